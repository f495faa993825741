// The descriptor plug-in: one source for every protocol; KANTA_PROTOCOL picks
// the values. The module exports GetDlgInfo and nothing else.

#include <string>

#include "contract/DlgInfo.h"
#include "contract/PluginExport.h"
#include "plugins/descriptor/ProtocolValues.h"

#ifndef KANTA_PROTOCOL
#error "KANTA_PROTOCOL must give the protocol number of the module"
#endif

namespace {

constexpr ProtocolValues kValues = PickProtocolValues(KANTA_PROTOCOL);

// Built when the library is loaded, destroyed when it is unloaded.
const std::string kTitles[6] = {
    "Code", kValues.title1, kValues.title2, "Zone/Det", "Text line 1", "Text line 2",
};

DlgInfo g_info;  // static storage: zero until the first call

}  // namespace

KESTREL_PLUGIN_EXPORT const DlgInfo* GetDlgInfo()
{
    const char* titles[6];
    for (int i = 0; i < 6; ++i)
        titles[i] = kTitles[i].c_str();
    FillDescriptor(g_info, kValues, titles);
    return &g_info;
}
