// Language plug-ins that misbehave within their contract, for the document
// tests: texts that are null (ODD_NULL_TEXTS), or no catalogue at all.
#include "contract/ITextCatalog.h"
#include "contract/PluginExport.h"

#ifdef ODD_NULL_TEXTS
namespace {

class NullTexts final : public ITextCatalog {
public:
    const char* GetText(unsigned) override { return nullptr; }
    uint16_t GetTextCount() override { return 200; }
    const char* GetEventText(unsigned) override { return nullptr; }
    uint16_t GetEventTextCount() override { return 10; }
};

NullTexts g_catalog;

}
#endif

KESTREL_PLUGIN_EXPORT ITextCatalog* Exemplar()
{
#ifdef ODD_NULL_TEXTS
    return &g_catalog;
#else
    return nullptr;
#endif
}
