#pragma once
// The GSM dialog: for 16 telephone numbers the event types that send them a
// text message, the SIM PIN and the SMS service-centre number.

#include <wx/dialog.h>

#include "editors/model/GsmModel.h"

class CKestrelDoc;
class wxChoice;
class wxTextCtrl;

class CGsmKonfigDlg : public wxDialog {
public:
    enum { IDC_PIN = 1139, IDC_SMS_CENTRE = 1140 };
    // Control ids of row `row`: its three event-code lists and its number.
    static int CodeListId(int row, int column) { return 1083 + row * 3 + column; }
    static int NumberId(int row);

    CGsmKonfigDlg(CKestrelDoc& doc, wxWindow* parent);

    wxChoice* CodeList(int row, int column) const;
    wxTextCtrl* NumberEdit(int row) const;

private:
    void CreateControls();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    // Drops blanks, hyphens and slashes from a number field as they are typed.
    void OnNumberText(wxCommandEvent& event);

    CKestrelDoc& m_doc;
    GsmModel m_model;
};

// The "GSM configuration" command: runs the dialog on the document.
int RunGsmDialog(CKestrelDoc& doc, wxWindow* parent);
