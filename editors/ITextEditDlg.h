#pragma once
// The single-text editor: the raw fields of one text entry in the form the
// image of a current device carries them (the first 56 bytes of the entry).
// OK writes the fields back into the entry; the caller rebuilds the rest.

#include "editors/model/TextEditFields.h"
#include "ui/KestrelDialog.h"

class wxSpinEvent;
class wxTextCtrl;

class CITextEditDlg : public KestrelDialog {
public:
    // Ids of the field edits, by which the tests reach them.
    enum : int {
        IdType = 1185,
        IdCode = 6005,
        IdPanel = 6002,
        IdGroup = 6003,
        IdDetector = 6004,
        IdIndex1 = 6006,
        IdIndex2 = 6007,
        IdText1 = 6008,
        IdText2 = 6009,
    };

    // The fields show the entry from the start.
    CITextEditDlg(TextItem* item, wxWindow* parent);

    // What OK does: checks the fields and writes them into the entry. False,
    // with the message shown and the entry untouched, when a field is not
    // valid.
    bool Apply();

    // Takes the fields and writes them into the entry.
    bool TransferDataFromWindow() override;

private:
    void OnSpin(wxSpinEvent& event, wxTextCtrl* edit);

    TextItem* m_item;
    TextEditFields m_fields;
};
