/*
 * Makes CKestrelApp the wx application object and supplies the program's entry point.
 */
#include <wx/app.h>

#include "app/KestrelApp.h"

wxIMPLEMENT_APP(CKestrelApp);
