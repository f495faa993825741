#pragma once
// The comment editor: the free text at the head of the project file. On OK
// every line is made to begin with a blank, so that no comment line can be
// taken for a section header.

#include <memory>
#include <string>

#include <wx/string.h>

#include "ui/KestrelDialog.h"

class CKestrelDoc;
class wxButton;
class wxMenu;
class wxTextCtrl;
class wxContextMenuEvent;
class wxKeyEvent;

class CKommentarDlg : public KestrelDialog {
public:
    enum { IdComment = 1010, IdDateTime = 1012 };

    CKommentarDlg(CKestrelDoc& doc, wxWindow* parent);
    ~CKommentarDlg() override;

    wxTextCtrl* GetEdit() const { return m_edit; }
    // The popup menu "main" and its "&Insert date time" submenu.
    wxMenu* GetMainMenu() const { return m_menu.get(); }
    wxMenu* GetDateTimeMenu() const { return m_dateTimeMenu; }
    // The date/time entries on their own, the menu of the "<< date time"
    // button.
    wxMenu* GetButtonMenu() const { return m_buttonMenu.get(); }
    // Runs a command of the popup menu on the edit (wx menu ids).
    void RunMenuCommand(int id);
    // Whether a character typed at the caret is taken.
    bool AcceptsTypedChar(int key) const;

    bool TransferDataToWindow() override;
    // Every line gets its leading blank; the comment is written back. A
    // text as the edit showed it is no change: the stored comment stays as
    // it is, and the document is not marked modified.
    bool TransferDataFromWindow() override;

private:
    void CreateControls();
    void OnContextMenu(wxContextMenuEvent& event);
    void OnDateTimeButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);

    CKestrelDoc& m_doc;
    std::string m_text;  // as the edit shows it (Windows-1252)
    wxString m_shown;    // the edit's text when the comment was shown
    wxTextCtrl* m_edit = nullptr;
    wxButton* m_dateTimeButton = nullptr;
    std::unique_ptr<wxMenu> m_menu;
    wxMenu* m_dateTimeMenu = nullptr;  // owned by m_menu
    // The toolkit pops up only menus that belong to no other menu, so the
    // button has a copy of the submenu of its own.
    std::unique_ptr<wxMenu> m_buttonMenu;
};

// The "Info" command: runs the comment editor on the document.
int RunCommentDialog(CKestrelDoc& doc, wxWindow* parent);
