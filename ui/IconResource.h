#pragma once
// Icons by resource id, for rows that name their icon by id. The program
// registers the icons it has; an id without one gives an invalid icon.

#include <wx/icon.h>

void RegisterIconResource(unsigned id, const char* const* xpm);
wxIcon LoadIconResource(unsigned id);
