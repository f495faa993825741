#include "editors/CodeTabDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/KestrelDoc.h"
#include "model/Code.h"
#include "ui/WxText.h"

namespace {

constexpr int kColumnWidths[CodeTableModel::ColumnCount] = {68, 55, 90, 42, 85, 100};
constexpr int kEspaFlags[3] = {0x00, 0x40, 0xC0};

// Upper case as the edits take it; the caret stays where it was.
void UpperCaseInPlace(wxTextCtrl* edit)
{
    const wxString text = edit->GetValue();
    const wxString upper = text.Upper();
    if (upper != text) {
        const long pos = edit->GetInsertionPoint();
        edit->ChangeValue(upper);
        edit->SetInsertionPoint(pos);
    }
}

}

CCodeTabDialog::CCodeTabDialog(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Edit code table", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_doc(doc)
{
    CreateControls();
    Bind(wxEVT_INIT_DIALOG, &CCodeTabDialog::OnInitDialog, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CCodeTabDialog::OnListSelection, this, IDC_LIST);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CCodeTabDialog::OnListSelection, this, IDC_LIST);
    Bind(wxEVT_TEXT, &CCodeTabDialog::OnPanelCodeText, this, IDC_PANEL_CODE);
    Bind(wxEVT_TEXT, &CCodeTabDialog::OnIntCodeText, this, IDC_INT_CODE);
    m_panelEdit->Bind(wxEVT_KILL_FOCUS, &CCodeTabDialog::OnPanelCodeKillFocus, this);
    m_intEdit->Bind(wxEVT_KILL_FOCUS, &CCodeTabDialog::OnIntCodeKillFocus, this);
    m_panelSpin->Bind(wxEVT_SPIN, &CCodeTabDialog::OnPanelSpin, this);
    m_intSpin->Bind(wxEVT_SPIN, &CCodeTabDialog::OnIntSpin, this);
    for (int i = 0; i < 3; ++i) {
        m_buzzer[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent& event) { OnBuzzer(i, event); });
        m_espa[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent& event) { OnEspa(i, event); });
    }
    Bind(wxEVT_CHECKBOX, &CCodeTabDialog::OnRelay, this, IDC_RELAY);
    Bind(wxEVT_BUTTON, &CCodeTabDialog::OnReset, this, IDC_RESET);
    Bind(wxEVT_SIZE, &CCodeTabDialog::OnSize, this);
}

void CCodeTabDialog::CreateControls()
{
    m_list = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxSize(460, 300),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxBOTTOM, 4);
    m_reset = new wxButton(this, IDC_RESET, "Reset");
    m_reset->Disable();
    buttons->Add(m_reset, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_list, 1, wxEXPAND | wxALL, 6);
    top->Add(buttons, 0, wxTOP | wxRIGHT, 6);

    // The edit group. Its frame is a sibling of the controls, so that the
    // resize manager can move each of them on its own.
    auto* editBox = new wxStaticBox(this, IDC_GROUP_EDIT, "Edit");
    auto* codes = new wxFlexGridSizer(2, 3, 2, 6);
    codes->Add(new wxStaticText(this, IDC_LABEL_PANEL, "Panel code"));
    codes->AddSpacer(0);
    codes->Add(new wxStaticText(this, IDC_LABEL_INT, "int. code"));
    auto* panelRow = new wxBoxSizer(wxHORIZONTAL);
    m_panelEdit = new wxTextCtrl(this, IDC_PANEL_CODE, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    m_panelEdit->SetMaxLength(4);
    m_panelSpin = new wxSpinButton(this, IDC_PANEL_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    panelRow->Add(m_panelEdit, 0, wxALIGN_CENTER_VERTICAL);
    panelRow->Add(m_panelSpin, 0, wxALIGN_CENTER_VERTICAL);
    codes->Add(panelRow);
    codes->Add(new wxStaticText(this, IDC_LABEL_ARROW, "-->"), 0, wxALIGN_CENTER_VERTICAL);
    auto* intRow = new wxBoxSizer(wxHORIZONTAL);
    m_intEdit = new wxTextCtrl(this, IDC_INT_CODE, wxEmptyString, wxDefaultPosition, wxSize(44, -1));
    m_intEdit->SetMaxLength(2);
    m_intSpin = new wxSpinButton(this, IDC_INT_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    intRow->Add(m_intEdit, 0, wxALIGN_CENTER_VERTICAL);
    intRow->Add(m_intSpin, 0, wxALIGN_CENTER_VERTICAL);
    codes->Add(intRow);

    auto* buzzerBox = new wxStaticBox(this, IDC_GROUP_BUZZER, "Buzzer");
    auto* buzzer = new wxBoxSizer(wxVERTICAL);
    m_buzzer[0] = new wxRadioButton(this, IDC_BUZZER_OFF, "Off", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_buzzer[1] = new wxRadioButton(this, IDC_BUZZER_STATIC, "statically on");
    m_buzzer[2] = new wxRadioButton(this, IDC_BUZZER_PULSED, "pulsating on");
    for (wxRadioButton* radio : m_buzzer)
        buzzer->Add(radio);
    auto* buzzerFrame = new wxBoxSizer(wxVERTICAL);
    buzzerFrame->AddSpacer(18);
    buzzerFrame->Add(buzzer, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* espaBox = new wxStaticBox(this, IDC_GROUP_ESPA, "ESPA");
    auto* espa = new wxBoxSizer(wxVERTICAL);
    m_espa[0] = new wxRadioButton(this, IDC_ESPA_OFF, "Off", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_espa[1] = new wxRadioButton(this, IDC_ESPA_COMING, "coming");
    m_espa[2] = new wxRadioButton(this, IDC_ESPA_GOING, "coming + going");
    for (wxRadioButton* radio : m_espa)
        espa->Add(radio);
    auto* espaFrame = new wxBoxSizer(wxVERTICAL);
    espaFrame->AddSpacer(18);
    espaFrame->Add(espa, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    m_relay = new wxCheckBox(this, IDC_RELAY, "Relay special function\n(FATVela only!)");

    auto* editRow = new wxBoxSizer(wxHORIZONTAL);
    editRow->Add(codes, 0, wxALL, 4);
    editRow->Add(buzzerFrame, 0, wxALL, 4);
    editRow->Add(espaFrame, 0, wxALL, 4);
    editRow->Add(m_relay, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    auto* editFrame = new wxBoxSizer(wxVERTICAL);
    editFrame->AddSpacer(18);
    editFrame->Add(editRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(editFrame, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    FitToSizer(all);

    // The frames are drawn around the rectangles their sizers got.
    auto frameAround = [](wxStaticBox* box, wxSizer* sizer) {
        box->SetSize(wxRect(sizer->GetPosition(), sizer->GetSize()));
        box->Lower();
    };
    frameAround(editBox, editFrame);
    frameAround(buzzerBox, buzzerFrame);
    frameAround(espaBox, espaFrame);
    // From here on the resize manager places the controls.
    SetAutoLayout(false);
}

void CCodeTabDialog::OnInitDialog(wxInitDialogEvent& event)
{
    m_panelSpin->SetRange(0, 0xFFFF);
    m_panelSpin->SetValue(0);
    m_intSpin->SetRange(0, 0xFF);
    m_intSpin->SetValue(0);
    m_list->DeleteAllItems();
    m_list->DeleteAllColumns();
    for (int c = 0; c < CodeTableModel::ColumnCount; ++c)
        m_list->InsertColumn(c, FromCp1252(CodeColumnTitle(c)), wxLIST_FORMAT_LEFT, kColumnWidths[c]);
    if (!m_resize.IsGripCreated()) {  // a modeless Show initialises once more
        RegisterResizing();
        SetMinSize(GetSize());
    }
    event.Skip();  // the data follow (TransferDataToWindow)
}

bool CCodeTabDialog::TransferDataToWindow()
{
    m_model.Load(m_doc.Data());
    FillList();
    // The widths are the least: a title or a text in a font wider than the
    // one they were chosen for widens its column instead of being cut.
    for (int c = 0; c < CodeTableModel::ColumnCount; ++c) {
        m_list->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
        m_list->SetColumnWidth(c, std::max(kColumnWidths[c], m_list->GetColumnWidth(c)));
    }
    for (wxRadioButton* radio : m_buzzer)
        radio->SetValue(false);
    m_espa[0]->SetValue(true);
    RefreshSelection();
    return KestrelDialog::TransferDataToWindow();
}

bool CCodeTabDialog::TransferDataFromWindow()
{
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    if (m_model.Commit(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
    return true;
}

void CCodeTabDialog::FillList()
{
    for (int r = 0; r < CodeTableModel::RowCount; ++r) {
        if (r >= m_list->GetItemCount())
            m_list->InsertItem(r, wxString());
        ShowRow(r);
    }
}

void CCodeTabDialog::ShowRow(int row)
{
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    for (int c = 0; c < CodeTableModel::ColumnCount; ++c) {
        const wxString text = FromCp1252(m_model.Text(row, c));
        if (m_list->GetItemText(row, c) != text)
            m_list->SetItem(row, c, text);
    }
}

void CCodeTabDialog::RegisterResizing()
{
    using RM = ResizeManager;
    m_resize.Create(this);
    m_resize.AddControl(IDC_LIST, RM::LeftFixed | RM::TopFixed | RM::RightFollows | RM::BottomFollows, this);
    for (int id : {int(wxID_OK), int(wxID_CANCEL), int(IDC_RESET), int(wxID_HELP)})
        m_resize.AddControl(id, RM::TopFixed | RM::RightFollows | RM::KeepWidth | RM::KeepHeight, this);
    m_resize.AddControl(IDC_GROUP_EDIT, RM::LeftFixed | RM::RightFollows | RM::BottomFollows | RM::KeepHeight,
                        this, true);
    const uint8_t followBottom = RM::LeftFixed | RM::BottomFollows | RM::KeepWidth | RM::KeepHeight;
    for (int id : {int(IDC_LABEL_PANEL), int(IDC_LABEL_INT), int(IDC_LABEL_ARROW), int(IDC_PANEL_CODE),
                   int(IDC_PANEL_SPIN), int(IDC_INT_CODE), int(IDC_INT_SPIN), int(IDC_BUZZER_OFF),
                   int(IDC_BUZZER_STATIC), int(IDC_BUZZER_PULSED), int(IDC_ESPA_OFF), int(IDC_ESPA_COMING),
                   int(IDC_ESPA_GOING), int(IDC_RELAY)})
        m_resize.AddControl(id, followBottom, this);
    m_resize.AddControl(IDC_GROUP_BUZZER, followBottom, this, true);
    m_resize.AddControl(IDC_GROUP_ESPA, followBottom, this, true);
}

void CCodeTabDialog::OnSize(wxSizeEvent& event)
{
    if (m_resize.IsGripCreated())
        m_resize.MoveControls(GetClientSize());
    event.Skip();
}

void CCodeTabDialog::EnableEditGroup(bool enable)
{
    wxWindow* const controls[] = {m_panelEdit, m_intEdit, m_panelSpin, m_intSpin, m_reset};
    for (wxWindow* w : controls)
        w->Enable(enable);
    for (int i = 0; i < 3; ++i) {
        m_buzzer[i]->Enable(enable);
        m_espa[i]->Enable(enable);
    }
}

void CCodeTabDialog::RefreshSelection()
{
    m_currentRow = static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    EnableEditGroup(m_currentRow >= 0);
    if (m_currentRow >= 0)
        LoadRowIntoEdits(m_currentRow);
}

void CCodeTabDialog::LoadRowIntoEdits(int row)
{
    const CodeTableModel::RowState state = m_model.GetRowState(row);
    m_loading = true;
    m_panelEdit->ChangeValue(FromCp1252(state.panelCode));
    m_intEdit->ChangeValue(FromCp1252(state.internalCode));
    m_panelSpin->SetValue(CodeTableModel::ParseHex(state.panelCode) & 0xFFFF);
    m_intSpin->SetValue(CodeTableModel::ParseHex(state.internalCode) & 0xFF);
    m_buzzer[state.buzzerMode]->SetValue(true);
    m_relay->SetValue(state.relay);
    for (int i = 0; i < 3; ++i)
        if (state.espaFlags == kEspaFlags[i])
            m_espa[i]->SetValue(true);
    m_loading = false;
}

void CCodeTabDialog::OnListSelection(wxListEvent& event)
{
    RefreshSelection();
    event.Skip();
}

void CCodeTabDialog::OnPanelCodeText(wxCommandEvent&)
{
    UpperCaseInPlace(m_panelEdit);
    if (m_loading || m_currentRow < 0)
        return;
    const std::string text = ToCp1252(m_panelEdit->GetValue());
    m_model.SetPanelCodeText(m_currentRow, text);
    m_panelSpin->SetValue(CodeTableModel::ParseHex(text) & 0xFFFF);
    ShowRow(m_currentRow);
}

void CCodeTabDialog::OnIntCodeText(wxCommandEvent&)
{
    UpperCaseInPlace(m_intEdit);
    if (m_loading || m_currentRow < 0)
        return;
    const std::string text = ToCp1252(m_intEdit->GetValue());
    m_model.SetInternalCodeText(m_currentRow, text);
    const int code = CodeTableModel::ParseHex(text) & 0xFF;
    m_intSpin->SetValue(code);
    m_model.SetMeaningFromCode(m_currentRow, code);
    ShowRow(m_currentRow);
}

void CCodeTabDialog::NormalizePanelCode()
{
    m_panelEdit->SetValue(FromCp1252(CodeTableModel::NormalizePanelCode(ToCp1252(m_panelEdit->GetValue()))));
}

void CCodeTabDialog::NormalizeInternalCode()
{
    m_intEdit->SetValue(FromCp1252(CodeTableModel::NormalizeInternalCode(ToCp1252(m_intEdit->GetValue()))));
}

void CCodeTabDialog::OnPanelCodeKillFocus(wxFocusEvent& event)
{
    NormalizePanelCode();
    event.Skip();
}

void CCodeTabDialog::OnIntCodeKillFocus(wxFocusEvent& event)
{
    NormalizeInternalCode();
    event.Skip();
}

void CCodeTabDialog::OnPanelSpin(wxSpinEvent& event)
{
    // The spin shows its position as the edit's hexadecimal text.
    m_panelEdit->SetValue(FromCp1252(CodeTableModel::HexText(event.GetPosition(), 4)));
}

void CCodeTabDialog::OnIntSpin(wxSpinEvent& event)
{
    m_intEdit->SetValue(FromCp1252(CodeTableModel::HexText(event.GetPosition(), 2)));
}

void CCodeTabDialog::OnBuzzer(int mode, wxCommandEvent& event)
{
    if (m_loading)
        return;
    if (event.IsChecked())
        m_model.SetBuzzerMode(m_currentRow, mode);
    ShowRow(m_currentRow);
}

void CCodeTabDialog::OnEspa(int index, wxCommandEvent& event)
{
    if (m_loading)
        return;
    if (event.IsChecked())
        m_model.SetEspaFlags(m_currentRow, kEspaFlags[index]);
    ShowRow(m_currentRow);
}

void CCodeTabDialog::OnRelay(wxCommandEvent& event)
{
    if (m_loading)
        return;
    m_model.SetRelay(m_currentRow, event.IsChecked());
    ShowRow(m_currentRow);
}

void CCodeTabDialog::OnReset(wxCommandEvent&)
{
    if (m_currentRow < 0)
        return;
    const int row = m_currentRow;
    const int moved = m_model.ResetRow(row);
    for (int r = row; r <= moved; ++r)
        ShowRow(r);
    m_currentRow = moved;
    m_list->SetItemState(moved, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(moved);
    RefreshSelection();
}

int RunCodeTableDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CCodeTabDialog dlg(doc, parent);
    return dlg.ShowModal();
}
