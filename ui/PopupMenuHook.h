#pragma once
// Popup menus of the program's dialogs open through KestrelDialog, which asks
// an installed hook before it shows a menu on the display. The test programs
// install one that answers each menu in place of a person, as the modal
// dialog hook does for modal dialogs; the program itself installs none.

class wxMenu;
class wxWindow;

class PopupMenuHook {
public:
    virtual ~PopupMenuHook() = default;

    // The id of the item picked in `menu`, popped up over `window`, or
    // wxID_NONE for a menu that was dismissed (Escape, a click elsewhere).
    virtual int Choose(wxWindow* window, wxMenu& menu) = 0;

    // Installs `hook` (nullptr removes it); the caller keeps it alive.
    static void Install(PopupMenuHook* hook);
    static PopupMenuHook* Installed();
};

// Runs the pick of `hook` as the toolkit runs a pick: the item's menu and then
// the window the menu was popped up over receive the menu command. The menu's
// items are brought up to date first, and a disabled item is not picked.
void AnswerPopupMenu(PopupMenuHook& hook, wxWindow* window, wxMenu& menu);
