#include "link/IHex.h"
#include "res/ResString.h"

namespace {

struct ErrorEntry {
    int code;
    unsigned textId;
};

const ErrorEntry kErrors[] = {
    {0, 38100},   {1, 38101},   {2, 38102},   {3, 38103},   {4, 38104},   {5, 38105},
    {7, 38128},   {11, 38106},  {18, 38107},  {19, 38108},  {21, 38109},  {22, 38110},
    {26, 38111},  {27, 38112},  {28, 38113},  {29, 38114},  {32, 38115},  {33, 38116},
    {34, 38117},  {36, 38118},  {37, 38119},  {247, 38127}, {248, 38126}, {249, 38125},
    {250, 38124}, {251, 38123}, {252, 38122}, {253, 38121}, {254, 38120},
};

}

std::string CIHex::ErrorText(int code)
{
    if ((code & ~0x0F) == 0x80)
        return LoadResString(38010);
    return ProtocolErrorText(code);
}

std::string CIHex::ProtocolErrorText(int code)
{
    for (const ErrorEntry& e : kErrors)
        if (e.code == code)
            return LoadResString(e.textId);
    return LoadResString(38129) + FormatNewString(" %.2x", static_cast<unsigned>(code));
}
