/*
 * A dialog that edits the code table. A list shows every row of a CodeTableModel loaded from the
 * document. Selecting a row copies its state into m_row, which the validators of the edit group
 * are bound to. Each edit, spin, radio button or check box then writes its value back through a
 * model setter and redraws that list row. OK commits the model to the document, and Cancel leaves
 * the document untouched. m_loading suppresses the handlers while a row is being loaded, and after
 * creation a resize manager, not the sizers, places the controls.
 */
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
#include <wx/valgen.h>

#include "document/KestrelDoc.h"
#include "model/Code.h"
#include "ui/Cp1252TextValidator.h"
#include "ui/RadioValueValidator.h"
#include "ui/WxText.h"

namespace {

// The least widths of the list's columns: TransferDataToWindow widens a column beyond these but
// never narrows it below them.
constexpr int kColumnWidths[CodeTableModel::ColumnCount] = {68, 55, 90, 42, 85, 100};
// The value each ESPA radio button stores in m_row.espaFlags: button i stands for kEspaFlags[i].
constexpr int kEspaFlags[3] = {0x00, 0x40, 0xC0};

// Puts `made` into `column`, one under the other, with `flags` (wxEXPAND
// and the borders).
void StackButtons(const std::vector<wxButton*>& made, wxSizer* column, int flags, wxWindow** into)
{
    // `into` is advanced past each button, so a later call continues at the next free slot of the
    // same array.
    for (wxButton* button : made) {
        column->Add(button, 0, flags, 4);
        *into++ = button;
    }
}

// Upper case as the edits take it; the caret stays where it was.
void UpperCaseInPlace(wxTextCtrl* edit)
{
    const wxString text = edit->GetValue();
    const wxString upper = text.Upper();
    if (upper != text) {
        // ChangeValue, unlike SetValue, sends no text event, so the text handler that called this
        // is not entered again. It does move the caret, hence the saved position.
        const long pos = edit->GetInsertionPoint();
        edit->ChangeValue(upper);
        edit->SetInsertionPoint(pos);
    }
}

}

CCodeTabDialog::CCodeTabDialog(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Edit code table", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER), m_doc(doc)
{
    // The controls are created before binding, because several handlers are bound directly on
    // control pointers that CreateControls sets.
    CreateControls();
    Bind(wxEVT_INIT_DIALOG, &CCodeTabDialog::OnInitDialog, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CCodeTabDialog::OnListSelection, this, IdList);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CCodeTabDialog::OnListSelection, this, IdList);
    Bind(wxEVT_TEXT, &CCodeTabDialog::OnPanelCodeText, this, IdPanelCode);
    Bind(wxEVT_TEXT, &CCodeTabDialog::OnIntCodeText, this, IdIntCode);
    m_panelEdit->Bind(wxEVT_KILL_FOCUS, &CCodeTabDialog::OnPanelCodeKillFocus, this);
    m_intEdit->Bind(wxEVT_KILL_FOCUS, &CCodeTabDialog::OnIntCodeKillFocus, this);
    m_panelSpin->Bind(wxEVT_SPIN, &CCodeTabDialog::OnPanelSpin, this);
    m_intSpin->Bind(wxEVT_SPIN, &CCodeTabDialog::OnIntSpin, this);
    for (int i = 0; i < 3; ++i) {
        // Each lambda captures the button's index, so one handler serves all three buttons of a
        // group.
        m_buzzer[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent& event) { OnBuzzer(i, event); });
        m_espa[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent& event) { OnEspa(i, event); });
    }
    Bind(wxEVT_CHECKBOX, &CCodeTabDialog::OnRelay, this, IdRelay);
    Bind(wxEVT_BUTTON, &CCodeTabDialog::OnReset, this, IdReset);
    Bind(wxEVT_SIZE, &CCodeTabDialog::OnSize, this);
}

void CCodeTabDialog::CreateControls()
{
    m_list = new wxListCtrl(this, IdList, wxDefaultPosition, wxSize(460, 300),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER);

    // OK, Cancel, Reset and Help one under the other: Reset, a button of
    // this dialog, between the base's buttons.
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // m_buttons ends up as OK, Cancel, Reset, Help in that order; RegisterResizing registers them
    // all alike.
    StackButtons(CreateButtons(wxOK | wxCANCEL), buttons, wxEXPAND | wxBOTTOM, m_buttons);
    m_reset = new wxButton(this, IdReset, "Reset");
    // Reset stays disabled until a row is selected; EnableEditGroup switches it with the rest of
    // the group.
    m_reset->Disable();
    buttons->Add(m_reset, 0, wxEXPAND | wxBOTTOM, 4);
    m_buttons[2] = m_reset;
    StackButtons(CreateButtons(wxHELP), buttons, wxEXPAND, m_buttons + 3);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_list, 1, wxEXPAND | wxALL, 6);
    top->Add(buttons, 0, wxTOP | wxRIGHT, 6);

    // The edit group. Its frame is a sibling of the controls, so that the
    // resize manager can move each of them on its own.
    m_editBox = new wxStaticBox(this, wxID_ANY, "Edit");
    // Two rows of three columns: the labels above, with an empty cell where the arrow stands
    // below, and the two edits with their spins on either side of the arrow.
    auto* codes = new wxFlexGridSizer(2, 3, 2, 6);
    m_labels[0] = new wxStaticText(this, wxID_ANY, "Panel code");
    codes->Add(m_labels[0]);
    codes->AddSpacer(0);
    m_labels[1] = new wxStaticText(this, wxID_ANY, "int. code");
    codes->Add(m_labels[1]);
    auto* panelRow = new wxBoxSizer(wxHORIZONTAL);
    m_panelEdit = new wxTextCtrl(this, IdPanelCode, wxEmptyString, wxDefaultPosition, wxSize(60, -1), 0,
                                 Cp1252TextValidator(&m_row.panelCode));
    // At most four characters, as many as OnPanelSpin asks HexText for.
    m_panelEdit->SetMaxLength(4);
    m_panelSpin = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    panelRow->Add(m_panelEdit, 0, wxALIGN_CENTER_VERTICAL);
    panelRow->Add(m_panelSpin, 0, wxALIGN_CENTER_VERTICAL);
    codes->Add(panelRow);
    m_labels[2] = new wxStaticText(this, wxID_ANY, "-->");
    codes->Add(m_labels[2], 0, wxALIGN_CENTER_VERTICAL);
    auto* intRow = new wxBoxSizer(wxHORIZONTAL);
    m_intEdit = new wxTextCtrl(this, IdIntCode, wxEmptyString, wxDefaultPosition, wxSize(44, -1), 0,
                               Cp1252TextValidator(&m_row.internalCode));
    m_intEdit->SetMaxLength(2);
    m_intSpin = new wxSpinButton(this, IdIntSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    intRow->Add(m_intEdit, 0, wxALIGN_CENTER_VERTICAL);
    intRow->Add(m_intSpin, 0, wxALIGN_CENTER_VERTICAL);
    codes->Add(intRow);

    m_buzzerBox = new wxStaticBox(this, wxID_ANY, "Buzzer");
    auto* buzzer = new wxBoxSizer(wxVERTICAL);
    m_buzzer[0] = new wxRadioButton(this, wxID_ANY, "Off", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_buzzer[1] = new wxRadioButton(this, IdBuzzerStatic, "statically on");
    m_buzzer[2] = new wxRadioButton(this, IdBuzzerPulsed, "pulsating on");
    for (int i = 0; i < 3; ++i) {
        // Button i stands for buzzer mode i: the validator checks the button whose value equals
        // m_row.buzzerMode and stores that value when the button is read.
        m_buzzer[i]->SetValidator(RadioValueValidator(&m_row.buzzerMode, i));
        buzzer->Add(m_buzzer[i]);
    }
    auto* buzzerFrame = new wxBoxSizer(wxVERTICAL);
    buzzerFrame->AddSpacer(18);
    buzzerFrame->Add(buzzer, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    m_espaBox = new wxStaticBox(this, wxID_ANY, "ESPA");
    auto* espa = new wxBoxSizer(wxVERTICAL);
    m_espa[0] = new wxRadioButton(this, wxID_ANY, "Off", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_espa[1] = new wxRadioButton(this, IdEspaComing, "coming");
    m_espa[2] = new wxRadioButton(this, IdEspaGoing, "coming + going");
    for (int i = 0; i < 3; ++i) {
        m_espa[i]->SetValidator(RadioValueValidator(&m_row.espaFlags, kEspaFlags[i]));
        espa->Add(m_espa[i]);
    }
    auto* espaFrame = new wxBoxSizer(wxVERTICAL);
    espaFrame->AddSpacer(18);
    espaFrame->Add(espa, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    m_relay = new wxCheckBox(this, IdRelay, "Relay special function\n(FATVela only!)", wxDefaultPosition,
                             wxDefaultSize, 0, wxGenericValidator(&m_row.relay));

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

    // The frames are placed only after FitToSizer has laid out the sizers they surround.
    FrameAround(m_editBox, editFrame);
    FrameAround(m_buzzerBox, buzzerFrame);
    FrameAround(m_espaBox, espaFrame);
    // From here on the resize manager places the controls.
    SetAutoLayout(false);
}

void CCodeTabDialog::OnInitDialog(wxInitDialogEvent& event)
{
    // The ranges match the masks applied to parsed codes, 0xFFFF for the panel code and 0xFF for
    // the internal code.
    m_panelSpin->SetRange(0, 0xFFFF);
    m_panelSpin->SetValue(0);
    m_intSpin->SetRange(0, 0xFF);
    m_intSpin->SetValue(0);
    // Columns are removed before being inserted again; without this a second initialisation would
    // add a second set of columns.
    m_list->DeleteAllItems();
    m_list->DeleteAllColumns();
    for (int c = 0; c < CodeTableModel::ColumnCount; ++c)
        m_list->InsertColumn(c, FromCp1252(CodeColumnTitle(c)), wxLIST_FORMAT_LEFT, kColumnWidths[c]);
    if (!m_resize.IsGripCreated()) {  // a modeless Show initialises once more
        RegisterResizing();
        // The size after the first layout becomes the least size, so the dialog cannot be shrunk
        // below it.
        SetMinSize(GetSize());
    }
    event.Skip();  // the data follow (TransferDataToWindow)
}

bool CCodeTabDialog::TransferDataToWindow()
{
    // The model is reloaded from the document each time. Edits stay in the model until
    // TransferDataFromWindow commits them.
    m_model.Load(m_doc.Data());
    FillList();
    // The widths are the least: a title or a text in a font wider than the
    // one they were chosen for widens its column instead of being cut.
    for (int c = 0; c < CodeTableModel::ColumnCount; ++c) {
        // The column is autosized to its title and contents, then raised to its least width. For
        // column 0, an autosize of 50 gives 68, while one of 120 stays 120.
        m_list->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
        m_list->SetColumnWidth(c, std::max(kColumnWidths[c], m_list->GetColumnWidth(c)));
    }
    // No row is selected yet: the group shows an empty row, ESPA off.
    m_row = CodeTableModel::RowState();
    m_row.espaFlags = kEspaFlags[0];
    // The base transfer shows the empty m_row. RefreshSelection then loads the selected row, if
    // any, over it.
    const bool shown = KestrelDialog::TransferDataToWindow();
    RefreshSelection();
    return shown;
}

bool CCodeTabDialog::TransferDataFromWindow()
{
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    // The document is marked modified only when Commit reports a change, so OK on an unchanged
    // table leaves the flag as it was.
    if (m_model.Commit(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
    return true;
}

void CCodeTabDialog::FillList()
{
    for (int r = 0; r < CodeTableModel::RowCount; ++r) {
        // Items are inserted only when missing, so a refill keeps the existing items and any
        // selection on them.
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
        // Only cells whose text differs from the model are set.
        if (m_list->GetItemText(row, c) != text)
            m_list->SetItem(row, c, text);
    }
}

void CCodeTabDialog::RegisterResizing()
{
    using RM = ResizeManager;
    m_resize.Create(this);
    // The list keeps its left and top edges and grows with the dialog to the right and downwards.
    m_resize.AddControl(m_list, RM::LeftFixed | RM::TopFixed | RM::RightFollows | RM::BottomFollows, this);
    for (wxWindow* button : m_buttons)
        m_resize.AddControl(button, RM::TopFixed | RM::RightFollows | RM::KeepWidth | RM::KeepHeight, this);
    m_resize.AddControl(m_editBox, RM::LeftFixed | RM::RightFollows | RM::BottomFollows | RM::KeepHeight,
                        this, true);
    // These controls keep their size and distance from the left edge and move with the bottom
    // edge.
    const uint8_t followBottom = RM::LeftFixed | RM::BottomFollows | RM::KeepWidth | RM::KeepHeight;
    wxWindow* const group[] = {m_labels[0], m_labels[1], m_labels[2], m_panelEdit, m_panelSpin,
                               m_intEdit,   m_intSpin,   m_buzzer[0], m_buzzer[1], m_buzzer[2],
                               m_espa[0],   m_espa[1],   m_espa[2],   m_relay};
    for (wxWindow* control : group)
        m_resize.AddControl(control, followBottom, this);
    m_resize.AddControl(m_buzzerBox, followBottom, this, true);
    m_resize.AddControl(m_espaBox, followBottom, this, true);
}

void CCodeTabDialog::OnSize(wxSizeEvent& event)
{
    // Size events that arrive before RegisterResizing has run only reach the base handling.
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
    // With single selection this is the selected row, or -1 when none is selected.
    m_currentRow = static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    EnableEditGroup(m_currentRow >= 0);
    if (m_currentRow >= 0)
        LoadRowIntoEdits(m_currentRow);
}

void CCodeTabDialog::LoadRowIntoEdits(int row)
{
    m_row = m_model.GetRowState(row);
    // The transfer and the spin updates below raise text and radio events; m_loading keeps their
    // handlers from writing the loaded values back into the model.
    m_loading = true;
    // The group's controls are the dialog's only ones with validators.
    KestrelDialog::TransferDataToWindow();
    // The spins follow the parsed codes, masked to their ranges.
    m_panelSpin->SetValue(CodeTableModel::ParseHex(m_row.panelCode) & 0xFFFF);
    m_intSpin->SetValue(CodeTableModel::ParseHex(m_row.internalCode) & 0xFF);
    m_loading = false;
}

void CCodeTabDialog::OnListSelection(wxListEvent& event)
{
    RefreshSelection();
    event.Skip();
}

void CCodeTabDialog::OnPanelCodeText(wxCommandEvent&)
{
    // The text is upper-cased even while loading or with no row selected; only the model update
    // depends on a selected row.
    UpperCaseInPlace(m_panelEdit);
    if (m_loading || m_currentRow < 0)
        return;
    // The validator copies the edit's text into m_row.panelCode. The model stores it, the spin
    // follows the parsed value, and the list row is redrawn.
    m_panelEdit->GetValidator()->TransferFromWindow();
    m_model.SetPanelCodeText(m_currentRow, m_row.panelCode);
    m_panelSpin->SetValue(CodeTableModel::ParseHex(m_row.panelCode) & 0xFFFF);
    ShowRow(m_currentRow);
}

void CCodeTabDialog::OnIntCodeText(wxCommandEvent&)
{
    UpperCaseInPlace(m_intEdit);
    if (m_loading || m_currentRow < 0)
        return;
    m_intEdit->GetValidator()->TransferFromWindow();
    m_model.SetInternalCodeText(m_currentRow, m_row.internalCode);
    const int code = CodeTableModel::ParseHex(m_row.internalCode) & 0xFF;
    m_intSpin->SetValue(code);
    // The model derives the row's meaning from the new internal code, so the redraw after it shows
    // both changes.
    m_model.SetMeaningFromCode(m_currentRow, code);
    ShowRow(m_currentRow);
}

void CCodeTabDialog::NormalizePanelCode()
{
    // SetValue sends a text event, so OnPanelCodeText stores the normalized text in the model.
    m_panelEdit->SetValue(FromCp1252(CodeTableModel::NormalizePanelCode(ToCp1252(m_panelEdit->GetValue()))));
}

void CCodeTabDialog::NormalizeInternalCode()
{
    m_intEdit->SetValue(FromCp1252(CodeTableModel::NormalizeInternalCode(ToCp1252(m_intEdit->GetValue()))));
}

void CCodeTabDialog::OnPanelCodeKillFocus(wxFocusEvent& event)
{
    // Skip lets the default focus handling go on after the text is normalized.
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
    // SetValue sends a text event, so OnIntCodeText updates the model, the row's meaning and the
    // list.
    m_intEdit->SetValue(FromCp1252(CodeTableModel::HexText(event.GetPosition(), 2)));
}

void CCodeTabDialog::OnBuzzer(int mode, wxCommandEvent& event)
{
    if (m_loading)
        return;
    // Both the button being checked and the one being unchecked send events; only the checked one
    // stores its value.
    if (event.IsChecked()) {
        m_buzzer[mode]->GetValidator()->TransferFromWindow();
        m_model.SetBuzzerMode(m_currentRow, m_row.buzzerMode);
    }
    ShowRow(m_currentRow);
}

void CCodeTabDialog::OnEspa(int index, wxCommandEvent& event)
{
    if (m_loading)
        return;
    if (event.IsChecked()) {
        m_espa[index]->GetValidator()->TransferFromWindow();
        m_model.SetEspaFlags(m_currentRow, m_row.espaFlags);
    }
    ShowRow(m_currentRow);
}

void CCodeTabDialog::OnRelay(wxCommandEvent&)
{
    if (m_loading)
        return;
    // The validator copies the check box's state into m_row.relay before the model takes it.
    m_relay->GetValidator()->TransferFromWindow();
    m_model.SetRelay(m_currentRow, m_row.relay);
    ShowRow(m_currentRow);
}

void CCodeTabDialog::OnReset(wxCommandEvent&)
{
    if (m_currentRow < 0)
        return;
    const int row = m_currentRow;
    // ResetRow gives the row the reset entry ends up on. Every row from the reset one through that
    // one is redrawn, and the selection moves there.
    const int moved = m_model.ResetRow(row);
    for (int r = row; r <= moved; ++r)
        ShowRow(r);
    m_currentRow = moved;
    m_list->SetItemState(moved, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(moved);
    // This reloads the edit group from the row that is now selected.
    RefreshSelection();
}

int RunCodeTableDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CCodeTabDialog dlg(doc, parent);
    // The dialog lives on the stack; the result is the id of the button that closed it.
    return dlg.ShowModal();
}
