// A language text plug-in: system and event texts of one language, chosen by
// the build (LEXOR_LANG_DE or LEXOR_LANG_EN). Texts are Windows-1252 bytes
// like every text the program hands to the device.
#include "contract/ITextCatalog.h"
#include "contract/PluginExport.h"

#include <cstddef>
#include <iterator>

namespace {

struct Entry {
    unsigned number;
    const char* text;
};

#if defined(LEXOR_LANG_DE)
// clang-format off
const Entry kTexts[] = {
    {10, "%G/%M"},         {28, "Zentrale"},       {32, "Netzteil"},
    {33, "Erdschluss"},    {34, "Batterie"},       {39, "Drucker"},
    {42, "Ausgang %d"},    {43, "Ring "},          {44, "Ladeger\xE4t"},
    {47, "Gruppe"},        {49, "Modul "},         {50, "System"},
    {51, "\xDC" "bertragung"}, {90, "Ereignistyp %d"}, {109, "Steuerung %d"},
    {147, "%B:%G/%M"},     {189, "Netzwerk"},      {199, "FBF"},
};
// clang-format on
const char* const kEvents[] = {"Ruhe", "Feueralarm", "St\xF6rung", "Abschaltung", "Revision"};
#else
// clang-format off
const Entry kTexts[] = {
    {10, "%G/%M"},         {28, "Panel"},          {32, "Power supply"},
    {33, "Earth fault"},   {34, "Battery"},        {39, "Printer"},
    {42, "Output %d"},     {43, "Loop "},          {44, "Charger"},
    {47, "Zone"},          {49, "Module "},        {50, "System"},
    {51, "Transmission"},  {90, "Event type %d"},  {109, "Control %d"},
    {147, "%B:%G/%M"},     {189, "Network"},       {199, "FBF"},
};
// clang-format on
const char* const kEvents[] = {"Normal", "Fire alarm", "Fault", "Disablement", "Test"};
#endif

class TextCatalog final : public ITextCatalog {
public:
    const char* GetText(unsigned number) override
    {
        for (const Entry& e : kTexts)
            if (e.number == number)
                return e.text;
        return "";
    }
    uint16_t GetTextCount() override { return 199; }
    const char* GetEventText(unsigned code) override
    {
        return code < std::size(kEvents) ? kEvents[code] : "";
    }
    uint16_t GetEventTextCount() override { return static_cast<uint16_t>(std::size(kEvents) - 1); }
};

TextCatalog g_catalog;

}

KESTREL_PLUGIN_EXPORT ITextCatalog* Exemplar()
{
    return &g_catalog;
}
