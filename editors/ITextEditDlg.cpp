#include "editors/ITextEditDlg.h"

#include <algorithm>
#include <climits>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editors/TextLineEdit.h"
#include "ui/WxText.h"

namespace {

struct FieldRow {
    const char* label;
    int edit;
    int spin;  // 0: a text without up-down
};

const FieldRow kRows[] = {
    {"Type:", CITextEditDlg::IdType, CITextEditDlg::SpinType},
    {"Code:", CITextEditDlg::IdCode, CITextEditDlg::SpinCode},
    {"Panel:", CITextEditDlg::IdPanel, CITextEditDlg::SpinPanel},
    {"Group:", CITextEditDlg::IdGroup, CITextEditDlg::SpinGroup},
    {"Detector:", CITextEditDlg::IdDetector, CITextEditDlg::SpinDetector},
    {"Index 1:", CITextEditDlg::IdIndex1, CITextEditDlg::SpinIndex1},
    {"Index 2:", CITextEditDlg::IdIndex2, CITextEditDlg::SpinIndex2},
    {"Text 1:", CITextEditDlg::IdText1, 0},
    {"Text 2:", CITextEditDlg::IdText2, 0},
};

wxString Number(unsigned long long value)
{
    return wxString::Format("%llu", value);
}

}  // namespace

CITextEditDlg::CITextEditDlg(TextItem* item, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Edit text (FATOnyx only)"), m_item(item)
{
    m_fields = TextEditFields::FromItem(*item);
    const unsigned long long values[] = {m_fields.Type, m_fields.Code, m_fields.Panel, m_fields.Group,
                                         m_fields.Detector, m_fields.Index1, m_fields.Index2};

    auto* grid = new wxFlexGridSizer(3, 4, 8);
    grid->AddGrowableCol(1);
    int i = 0;
    for (const FieldRow& row : kRows) {
        grid->Add(new wxStaticText(this, wxID_ANY, row.label), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, row.edit, wxString(), wxDefaultPosition, wxSize(row.spin ? 100 : 180, -1));
        grid->Add(edit, 1, wxEXPAND);
        if (row.spin != 0) {
            edit->ChangeValue(Number(values[i++]));
            auto* spin = new wxSpinButton(this, row.spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
            spin->SetRange(0, INT_MAX);
            spin->SetValue(0);
            spin->Bind(wxEVT_SPIN, [this, edit](wxSpinEvent& e) { OnSpin(e, edit); });
            grid->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
        } else {
            edit->ChangeValue(FromCp1252(row.edit == IdText1 ? m_fields.Text1 : m_fields.Text2));
            RefuseUnfitChars(edit, row.edit == IdText1 ? DisplayLine::Line1 : DisplayLine::Line2);
            grid->AddSpacer(0);
        }
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    FitToSizer(top);
}

wxTextCtrl* CITextEditDlg::Edit(int id) const
{
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

void CITextEditDlg::OnSpin(wxSpinEvent& event, wxTextCtrl* edit)
{
    // The up-down counts from what the edit holds.
    unsigned long long value = 0;
    edit->GetValue().ToULongLong(&value);
    long long next = static_cast<long long>(std::min<unsigned long long>(value, INT_MAX));
    next += event.GetEventType() == wxEVT_SPIN_DOWN ? -1 : 1;
    edit->SetValue(Number(static_cast<unsigned long long>(std::clamp<long long>(next, 0, INT_MAX))));
    event.Veto();
}

bool CITextEditDlg::Apply()
{
    TextEditFields f = m_fields;
    std::string error;
    auto text = [this](int id) { return ToCp1252(Edit(id)->GetValue()); };
    auto fail = [&](int id) {
        RefuseField(Edit(id), FromCp1252(error));
        return false;
    };
    if (!ParseUnsignedField(text(IdType), f.Type, error))
        return fail(IdType);
    if (!ParseByteField(text(IdCode), f.Code, error))
        return fail(IdCode);
    if (!ParseByteField(text(IdPanel), f.Panel, error))
        return fail(IdPanel);
    if (!ParseUnsignedField(text(IdGroup), f.Group, error))
        return fail(IdGroup);
    if (!ParseUnsignedField(text(IdDetector), f.Detector, error))
        return fail(IdDetector);
    if (!ParseByteField(text(IdIndex1), f.Index1, error))
        return fail(IdIndex1);
    if (!ParseByteField(text(IdIndex2), f.Index2, error))
        return fail(IdIndex2);
    f.Text1 = text(IdText1);
    f.Text2 = text(IdText2);
    f.ApplyTo(*m_item);
    m_fields = f;
    return true;
}

bool CITextEditDlg::TransferDataFromWindow()
{
    return Apply();
}
