// Sees nothing of the application but the interface header, as the
// interpreter plug-in does.

#include <cstdint>

#include "contract/PluginExport.h"
#include "model/DatenInterface.h"

KESTREL_PLUGIN_EXPORT uint32_t TextCountThroughInterface(DatenInterface* data)
{
    return data->GetTextCount();
}

// The way a plug-in from another compiler reaches the operation: by its
// position in the table of operations.
KESTREL_PLUGIN_EXPORT uint32_t TextCountThroughSlot55(DatenInterface* data)
{
    using Operation = uint32_t (*)(DatenInterface*);
    void** table = *reinterpret_cast<void***>(data);
    return reinterpret_cast<Operation>(table[55])(data);
}
