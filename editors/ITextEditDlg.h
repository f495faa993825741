#pragma once
// The single-text editor: the raw fields of one text entry in the form the
// image of a current device carries them (the first 56 bytes of the entry).
// OK writes the fields back into the entry; the caller rebuilds the rest.

#include "editors/model/TextEditFields.h"
#include "ui/KestrelDialog.h"

class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

class CITextEditDlg : public KestrelDialog {
public:
    static constexpr unsigned IDD = 174;

    // Control ids of the fields.
    enum : int {
        IdType = 1185, IdCode = 6005, IdPanel = 6002, IdGroup = 6003, IdDetector = 6004,
        IdIndex1 = 6006, IdIndex2 = 6007, IdText1 = 6008, IdText2 = 6009,
        SpinType = 6010, SpinCode = 6011, SpinPanel = 6013, SpinGroup = 6014,
        SpinDetector = 6015, SpinIndex1 = 6016, SpinIndex2 = 6017,
    };

    CITextEditDlg(TextItem* item, wxWindow* parent);

    // Checks the fields and writes them into the entry. False, with the
    // message shown and the entry untouched, when a field is not valid.
    bool Apply();

    wxTextCtrl* Edit(int id) const;

    // OK: the fields are checked and written by Apply.
    bool TransferDataFromWindow() override;

private:
    void OnSpin(wxSpinEvent& event, wxTextCtrl* edit);

    TextItem* m_item;
    TextEditFields m_fields;
};
