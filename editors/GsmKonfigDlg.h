#pragma once
// The GSM dialog: for 16 telephone numbers the event types that send them a
// text message, the SIM PIN and the SMS service-centre number.

#include "editors/model/GsmModel.h"
#include "ui/KestrelDialog.h"

class CKestrelDoc;
class wxChoice;
class wxTextCtrl;

class CGsmKonfigDlg : public KestrelDialog {
public:
    enum { IdPin = 1139, IdSmsCentre = 1140 };
    // Control ids of row `row`: its three event-code lists and its number.
    static int CodeListId(int row, int column) { return 1083 + row * 3 + column; }
    static int NumberId(int row);

    CGsmKonfigDlg(CKestrelDoc& doc, wxWindow* parent);

    wxChoice* CodeList(int row, int column) const;
    wxTextCtrl* NumberEdit(int row) const;

    // Shows the project's GSM settings.
    bool TransferDataToWindow() override;
    // Writes every field back (each was checked by its validator: only
    // what the project file reads back as shown is taken).
    bool TransferDataFromWindow() override;

private:
    void CreateControls();

    CKestrelDoc& m_doc;
    GsmModel m_model;
    wxChoice* m_codeLists[GsmModel::RowCount][GsmModel::CodesPerRow] = {};
    wxTextCtrl* m_numbers[GsmModel::RowCount] = {};
};

// The "GSM configuration" command: runs the dialog on the document.
int RunGsmDialog(CKestrelDoc& doc, wxWindow* parent);
