/*
 * Maps resource ids to XPM data in one process-wide map built on first use; an unregistered id
 * gives an invalid icon.
 */
#include "ui/IconResource.h"

#include <map>

namespace {

std::map<unsigned, const char* const*>& Registry()
{
    static std::map<unsigned, const char* const*> icons;
    return icons;
}

}

void RegisterIconResource(unsigned id, const char* const* xpm)
{
    // A null pointer unregisters the id.
    if (xpm == nullptr)
        Registry().erase(id);
    else
        Registry()[id] = xpm;
}

wxIcon LoadIconResource(unsigned id)
{
    const auto it = Registry().find(id);
    if (it == Registry().end())
        return wxIcon();
    return wxIcon(it->second);
}
