/*
 * Holds the installed popup menu hook in a file-scope pointer and turns a hook's pick into a menu
 * command.
 */
#include "ui/PopupMenuHook.h"

#include <wx/menu.h>

namespace {

PopupMenuHook* g_hook = nullptr;

}

void PopupMenuHook::Install(PopupMenuHook* hook)
{
    g_hook = hook;
}

PopupMenuHook* PopupMenuHook::Installed()
{
    return g_hook;
}

void AnswerPopupMenu(PopupMenuHook& hook, wxWindow* window, wxMenu& menu)
{
    menu.UpdateUI();
    const int id = hook.Choose(window, menu);
    if (id == wxID_NONE)
        return;
    wxMenu* owner = nullptr;
    wxMenuItem* item = menu.FindItem(id, &owner);
    if (item == nullptr || owner == nullptr || !item->IsEnabled() || item->IsSubMenu() || item->IsSeparator())
        return;
    if (item->IsCheckable()) {
        // A checkable item is toggled first, so the event carries its new state (1 checked, 0
        // not).
        item->Check(!item->IsChecked());
        owner->SendEvent(id, item->IsChecked() ? 1 : 0);
        return;
    }
    owner->SendEvent(id);
}
