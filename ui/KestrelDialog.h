#pragma once
// The base of the program's dialogs: the OK / Cancel / Help row, the Help
// button's request to the main window, refusing an entry, and sizing the
// window to its content. Data moves between the controls and the project
// through validators and TransferDataToWindow / TransferDataFromWindow: the
// dialog's initialisation transfers to the window, and OK validates,
// transfers from the window and closes (wxDialog's own OK handling). An
// entry is refused in its validator, or in an override of Validate or
// TransferDataFromWindow that returns false; the dialog then stays open.
// Popup menus go to an installed PopupMenuHook before the display.

#include <initializer_list>
#include <vector>

#include <wx/dialog.h>

class wxButton;
class wxSizer;

// Ends a dialog's run with `code`: a modal run returns it; a dialog shown
// modeless takes it as its return code and hides.
void EndRun(wxDialog& dialog, int code);

class KestrelDialog : public wxDialog {
public:
    // For two-step creation with Create().
    KestrelDialog();
    KestrelDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                  long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE);

    // Refuses the entry in `field`: says why in a message box captioned with
    // the title of the window the field is in, then puts the focus on the
    // field with its text selected, so that typing replaces it.
    static void RefuseField(wxWindow* field, const wxString& message);

    // Every time it opens (ShowModal shows it too), the dialog is centred on
    // the window that opens it, on every platform: wxMSW would otherwise
    // leave it where the system puts a new window, near the top-left corner
    // of that window.
    bool Show(bool show = true) override;

protected:
    // A button of the row that carries a label of its own.
    struct ButtonLabel {
        wxWindowID id;
        wxString label;
    };
    // The dialog's buttons: those named in `buttons` (wxOK, wxCANCEL,
    // wxCLOSE, wxHELP) in that order, with their stock ids (wxID_OK,
    // wxID_CANCEL, wxID_CLOSE, wxID_HELP) and labels, but those of `labels`
    // (by id) take the label given there. OK, or else Close, is the default
    // button, unless `buttons` holds wxNO_DEFAULT (a dialog in which Enter
    // belongs to its fields). A dialog that places them itself takes them
    // from here.
    std::vector<wxButton*> CreateButtons(long buttons, std::initializer_list<ButtonLabel> labels = {});
    // The same buttons in a row.
    wxSizer* CreateButtonRow(long buttons, std::initializer_list<ButtonLabel> labels = {});
    // OK (the default button), Cancel and Help in a row.
    wxSizer* CreateOkCancelHelp() { return CreateButtonRow(wxOK | wxCANCEL | wxHELP); }
    // The dialog takes its layout from `sizer` and the size that shows all
    // of it; that size is also the least it can be made.
    void FitToSizer(wxSizer* sizer);
    // `content` (a vertical sizer) with the row of `buttons` (as for
    // CreateButtons) under it at the right, fitted.
    void FitWithButtons(wxSizer* content, long buttons, std::initializer_list<ButtonLabel> labels = {});
    // PopupMenu: answered by the installed PopupMenuHook, else shown.
    bool DoPopupMenu(wxMenu* menu, int x, int y) override;

private:
    void CentreOnOpener();
    // Asks the program's main window for its help command.
    static void RequestProgramHelp();
    void OnHelpButton(wxCommandEvent& event);
};
