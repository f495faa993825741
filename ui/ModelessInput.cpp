#include "ui/ModelessInput.h"

#include <wx/toplevel.h>

#if defined(__WXGTK__)
#include <gtk/gtk.h>
#endif

void AcceptInputBesideModal(wxTopLevelWindow& window)
{
#if defined(__WXGTK__)
    // A grab holds for the window group of the window that took it; the
    // modal dialogs' grabs are in the default group.
    GtkWidget* widget = static_cast<GtkWidget*>(window.GetHandle());
    if (widget == nullptr || !GTK_IS_WINDOW(widget))
        return;
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(widget));
    g_object_unref(group);  // the window keeps it
#else
    (void)window;
#endif
}
