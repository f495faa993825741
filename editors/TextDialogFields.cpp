// The text table editor's edit fields: the selection shown in the fields,
// and field edits written into the selected rows.

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "editors/TextDialog.h"
#include "editors/TextLineEdit.h"
#include "editors/TextListCtrl.h"
#include "editors/model/TextRowTable.h"
#include "res/ResString.h"
#include "ui/WxText.h"

namespace {

// Strips leading spaces only, so an empty or all-space string gives an empty string; the
// zone/detector text is compared and shown without its padding.
std::string TrimLeft(const std::string& s)
{
    size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

}  // namespace

// Each preview accessor returns null while there is no preview, so every caller below checks the
// result before use.
wxTextCtrl* CTextDialog::ZoneDetEdit() const
{
    return m_display != nullptr ? m_display->ZoneDetEdit() : nullptr;
}

wxTextCtrl* CTextDialog::Line1Edit() const
{
    return m_display != nullptr ? m_display->Line1Edit() : nullptr;
}

wxTextCtrl* CTextDialog::Line2Edit() const
{
    return m_display != nullptr ? m_display->Line2Edit() : nullptr;
}

wxCheckBox* CTextDialog::ZoneDetCheck() const
{
    return m_display != nullptr ? m_display->ZoneDetCheck() : nullptr;
}

std::vector<int> CTextDialog::SelectedRows() const
{
    // Walks the selected items from -1 until GetNextItem returns -1, so the indices come out in
    // ascending list order.
    std::vector<int> rows;
    long item = -1;
    while ((item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        rows.push_back(static_cast<int>(item));
    return rows;
}

void CTextDialog::SelectRows(const std::vector<int>& rows)
{
    // The old selection is cleared first, so exactly the given rows end up selected. With an empty
    // vector nothing stays selected and focus is left where it was.
    for (int row : SelectedRows())
        m_list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    for (int row : rows)
        m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    if (!rows.empty()) {
        m_list->SetItemState(rows.front(), wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        m_list->EnsureVisible(rows.front());
    }
}

void CTextDialog::UpdateEditState()
{
    // Cleared first, so that a later selection event can queue a new refresh.
    m_refreshQueued = false;
    if (m_table == nullptr)
        return;
    // The current row: the focused row when it is selected, else the first
    // selected one.
    const std::vector<int> selected = SelectedRows();
    // For example, with rows {2,5,7} selected and row 5 focused, the current row is 5; with row 9
    // focused it is 2.
    const long focused = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused >= 0 && std::find(selected.begin(), selected.end(), focused) != selected.end())
        m_currentRow = static_cast<int>(focused);
    else
        m_currentRow = selected.empty() ? -1 : selected.front();
    // An index at or past the table's row count counts as no current row, which disables the
    // fields below.
    if (m_currentRow >= m_table->RowCount())
        m_currentRow = -1;

    const bool enable = m_currentRow >= 0;
    // Only parameters to which the descriptor gives an edit or spin id are switched; the other
    // parameters' controls are left as they are.
    for (int i = 0; i < DlgInfo::ParamCount; ++i) {
        if (m_params[i].EditId != 0 || m_spins[i].SpinId != 0) {
            m_paramEdits[i]->Enable(enable);
            m_paramSpins[i]->Enable(enable);
        }
    }
    for (wxWindow* w : {static_cast<wxWindow*>(ZoneDetCheck()), static_cast<wxWindow*>(ZoneDetEdit()),
                        static_cast<wxWindow*>(Line1Edit()), static_cast<wxWindow*>(Line2Edit())})
        if (w != nullptr)
            w->Enable(enable);
    m_codeCombo->Enable(enable);
    m_typeCombo->Enable(enable);
    m_sysAddr->Enable(enable);
    m_sysAddrSpin->Enable(enable);

    // The counts are refreshed even with nothing selected; the fields are refilled only when there
    // is a current row.
    SetStatus(m_count, LoadResString(StrId::NumberOfEntries) + std::to_string(m_table->RowCount()));
    SetStatus(m_selected, LoadResString(StrId::EntriesSelected) + std::to_string(selected.size()));
    if (enable)
        ShowRowInEdits(m_currentRow);
}

void CTextDialog::ShowRowInEdits(int row)
{
    const DlgInfo& info = m_table->Info();
    // The entry naming the row's kind; none for a kind without a name of
    // its own (the list shows "general"), so that choosing "general" for it
    // is a change the combo reports.
    m_codeCombo->SetSelection(
        m_codeCombo->FindString(FromCp1252(TextRowTable::MessageKindText(m_table->MessageKind(row))), true));
    // Parameters whose FirstByte is 0 are skipped. The spin gets the text parsed in radix 16 or
    // else 10, capped at INT32_MAX to fit the int the spin takes.
    for (int i = 0; i < DlgInfo::ParamCount; ++i) {
        if (m_params[i].FirstByte == 0)
            continue;
        const std::string& text = m_table->Text(row, m_params[i].Column);
        m_paramEdits[i]->ChangeValue(FromCp1252(text));
        const uint64_t value = TextRowTable::ParseParamValue(text, m_spins[i].Radix == 16 ? 16 : 10);
        m_paramSpins[i]->SetValue(static_cast<int>(std::min<uint64_t>(value, INT32_MAX)));
    }
    const std::string zoneDet = TrimLeft(m_table->Text(row, info.ZoneDetColumn));
    if (wxTextCtrl* edit = ZoneDetEdit())
        edit->ChangeValue(FromCp1252(zoneDet));
    if (wxTextCtrl* edit = Line1Edit())
        edit->ChangeValue(FromCp1252(m_table->Text(row, info.Text1Column)));
    if (wxTextCtrl* edit = Line2Edit())
        edit->ChangeValue(FromCp1252(m_table->Text(row, info.Text2Column)));

    // Hand mode is chosen when the stored zone/detector text differs from what the table would
    // build itself, with leading spaces ignored on both sides; the three-line display always gets
    // the built mode.
    if (!m_threeLine && zoneDet != TrimLeft(m_table->AutoZoneDetText(row)))
        SetAddressEditMode(true);
    else
        SetAddressEditMode(false);

    m_sysAddr->ChangeValue(FromCp1252(m_table->Text(row, TextRowTable::SystemAddressKey)));
    // The spin is clamped to 0..255 and atoi gives 0 for text that is not a number, so stored
    // "300" shows 300 in the edit but 255 in the spin.
    m_sysAddrSpin->SetValue(
        std::clamp(std::atoi(m_table->Text(row, TextRowTable::SystemAddressKey).c_str()), 0, 255));
    // The match is case-sensitive; text that is not found gives wxNOT_FOUND, which leaves the
    // combo with no selection.
    m_typeCombo->SetSelection(
        m_typeCombo->FindString(FromCp1252(m_table->Text(row, TextRowTable::TypeKey)), true));
}

void CTextDialog::SetAddressEditMode(bool on)
{
    m_zoneDetByHand = on;
    if (m_table != nullptr) {
        wxTextCtrl* line1 = Line1Edit();
        const bool empty = line1 == nullptr || line1->IsEmpty();
        // Line-1 mode is 1 in hand mode; otherwise it is 0 when the line-1 edit is missing or
        // empty, else the descriptor's Line1TextStart. OnLine1TextKillFocus goes back to 0 when
        // the edit is emptied.
        m_table->SetLine1Mode(on ? 1 : empty ? 0 : m_table->Info().Line1TextStart);
    }
    if (wxCheckBox* check = ZoneDetCheck())
        check->SetValue(on);
    // The three-line display's zone/detector part is never typed.
    if (wxTextCtrl* edit = ZoneDetEdit())
        edit->SetEditable(on && !m_threeLine);
}

void CTextDialog::SetColumnOfSelected(int key, const std::string& text)
{
    if (m_table == nullptr)
        return;
    // The text goes into every selected row; then the first selected row becomes current and only
    // those rows are redrawn.
    const std::vector<int> rows = SelectedRows();
    m_table->SetColumnOfRows(rows, key, text);
    m_currentRow = rows.empty() ? -1 : rows.front();
    for (int row : rows)
        m_list->RefreshItem(row);
}

void CTextDialog::OnCodeChange(wxCommandEvent&)
{
    // Changes made while there is no current row are ignored. The combo's text is stored in CP1252
    // in the descriptor's code column of each selected row.
    if (m_table != nullptr && m_currentRow >= 0)
        SetColumnOfSelected(m_table->Info().CodeColumn, ToCp1252(m_codeCombo->GetStringSelection()));
}

void CTextDialog::OnTypeChange(wxCommandEvent&)
{
    if (m_table != nullptr && m_currentRow >= 0)
        SetColumnOfSelected(TextRowTable::TypeKey, ToCp1252(m_typeCombo->GetStringSelection()));
}

void CTextDialog::OnSysAddrChange(wxCommandEvent&)
{
    if (m_table != nullptr && m_currentRow >= 0)
        SetColumnOfSelected(TextRowTable::SystemAddressKey, ToCp1252(m_sysAddr->GetValue()));
}

void CTextDialog::OnParamChange(int param)
{
    // Programmatic fills use ChangeValue, so every change here is typed.
    if (m_table == nullptr || m_currentRow < 0)
        return;
    // The table clamps the typed text before it is stored. Then each selected row's zone/detector
    // text is rebuilt from the new address, with the edit's own text passed along for hand mode.
    // The edit gets the last built text through ChangeValue, so no further change event follows.
    const std::string value = m_table->ClampedParamText(param, ToCp1252(m_paramEdits[param]->GetValue()));
    SetColumnOfSelected(m_params[param].Column, value);
    const std::vector<int> rows = SelectedRows();
    wxTextCtrl* zoneDet = ZoneDetEdit();
    const std::string hand = zoneDet != nullptr ? ToCp1252(zoneDet->GetValue()) : std::string();
    const std::string last = m_table->RebuildZoneDet(rows, m_zoneDetByHand, hand);
    for (int row : rows)
        m_list->RefreshItem(row);
    if (zoneDet != nullptr && !rows.empty())
        zoneDet->ChangeValue(FromCp1252(TrimLeft(last)));
}

void CTextDialog::OnParamSpin(int param, wxSpinEvent& event)
{
    // Negative positions become 0. SetValue, unlike ChangeValue, raises the edit's change event,
    // so a spin reaches the rows through OnParamChange.
    m_paramEdits[param]->SetValue(FromCp1252(TextRowTable::FormatParamValue(
        static_cast<uint64_t>(std::max(event.GetPosition(), 0)), m_spins[param].Radix == 16 ? 16 : 10)));
}

void CTextDialog::OnListKey(wxListEvent& event)
{
    // Insert and Delete run the commands. Other keys go on to the list, and the fields are
    // refreshed after the list has moved its selection.
    switch (event.GetKeyCode()) {
    case WXK_INSERT: OnNew(); break;
    case WXK_DELETE: OnDel(); break;
    default:
        event.Skip();
        CallAfter([this] { UpdateEditState(); });
        break;
    }
}

void CTextDialog::OnListActivated(wxListEvent& event)
{
    // Ctrl is read from the keyboard state at the time the event is handled.
    OnRowActivated(event.GetIndex(), wxGetKeyState(WXK_CONTROL));
}

void CTextDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    auto* from = dynamic_cast<wxWindow*>(event.GetEventObject());
    // A key counts as in the list when it comes from the list or from a direct child of it. Only
    // Ctrl alone, with either Enter key, opens the editor; every other key is skipped on for
    // normal handling.
    const bool inList = from != nullptr && (from == m_list || from->GetParent() == m_list);
    if (inList && event.GetModifiers() == wxMOD_CONTROL && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
        OnRowActivated(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), true);
        return;
    }
    event.Skip();
}

void CTextDialog::OnRowActivated(long row, bool ctrlDown)
{
    // Without Ctrl the activation does nothing here. An out-of-range row is ignored, such as -1
    // when no item has focus.
    if (!ctrlDown || m_table == nullptr || row < 0 || row >= m_table->RowCount())
        return;
    // The Ctrl+click of the double-click has just turned the row's selection
    // over: the editor is for the row under the pointer, and that row alone
    // stays selected, so that later field edits go into it only.
    SelectRows({static_cast<int>(row)});
    OpenSingleTextEditor();
}

void CTextDialog::OnListSelection(wxListEvent& event)
{
    // Skipping lets the list keep its default handling of the event.
    event.Skip();
    // One refresh for a burst of selection events.
    if (!m_refreshQueued) {
        m_refreshQueued = true;
        CallAfter([this] { UpdateEditState(); });
    }
}

void CTextDialog::OnDisplayKeyDown(wxWindow* focus, wxWindow* zoneDetEdit, uint16_t key, uint32_t)
{
    // Only Up and Down move the current row, and only from one of the three preview edits.
    if (m_table == nullptr || (key != WXK_UP && key != WXK_DOWN))
        return;
    auto* edit = dynamic_cast<wxTextCtrl*>(focus);
    if (edit == nullptr || (edit != zoneDetEdit && edit != Line1Edit() && edit != Line2Edit()))
        return;
    const int count = m_table->RowCount();
    if (m_currentRow < 0 || count == 0)
        return;
    // Clamped at both ends: with 5 rows and row 4 current, Down gives clamp(5,0,4) = 4, so the row
    // stays.
    const int row = std::clamp(m_currentRow + (key == WXK_UP ? -1 : 1), 0, count - 1);
    const bool inZoneDet = edit == zoneDetEdit;
    // Taken before UpdateEditState, which resets the mode from the new row; for the zone/detector
    // edit it is put back, so moving between rows keeps the mode.
    const bool byHand = m_zoneDetByHand;
    // The caret keeps its place: counted from the start, in the
    // zone/detector part from the end.
    const long length = edit->GetLastPosition();
    const long fromEnd = length - edit->GetInsertionPoint();
    const long fromStart = edit->GetInsertionPoint();

    SelectRows({row});
    UpdateEditState();
    if (inZoneDet)
        SetAddressEditMode(byHand);
    edit->SetFocus();
    const long newLength = edit->GetLastPosition();
    // For example, in the zone/detector edit with length 10 and the caret at 7, fromEnd is 3, so a
    // new length of 12 puts the caret at 9. In a line edit a caret at 7 with a new length of 5
    // lands at 5.
    edit->SetInsertionPoint(inZoneDet ? std::max(0L, newLength - fromEnd) : std::min(fromStart, newLength));
}

// The zone/detector part and the text of line 1 are display line 1 (on the
// three-line display the first text edit is line 2 of the display, but line
// 1 of the entry), the last text edit is line 2.
void CTextDialog::OnLine1TextChange()
{
    wxTextCtrl* edit = Line1Edit();
    // DropUnfitChars runs on the edit before its text is stored in the selected rows.
    DropUnfitChars(edit, DisplayLine::Line1);
    if (m_table != nullptr && m_currentRow >= 0 && edit != nullptr)
        SetColumnOfSelected(m_table->Info().Text1Column, ToCp1252(edit->GetValue()));
}

void CTextDialog::OnLine2Change()
{
    wxTextCtrl* edit = Line2Edit();
    DropUnfitChars(edit, DisplayLine::Line2);
    if (m_table != nullptr && m_currentRow >= 0 && edit != nullptr)
        SetColumnOfSelected(m_table->Info().Text2Column, ToCp1252(edit->GetValue()));
}

void CTextDialog::OnAddressPartChange()
{
    if (wxTextCtrl* edit = ZoneDetEdit()) {
        DropUnfitChars(edit, DisplayLine::Line1);
        SetColumnOfSelected(m_table != nullptr ? m_table->Info().ZoneDetColumn : 0,
                            ToCp1252(edit->GetValue()));
    }
}

void CTextDialog::OnLine1TextKillFocus()
{
    if (m_table == nullptr)
        return;
    wxTextCtrl* edit = Line1Edit();
    // This happens only when the edit was emptied while the mode is still Line1TextStart. The
    // selected rows' line-1 text is then cleared and the mode goes back to 0, which is what
    // SetAddressEditMode picks for an empty edit.
    if (edit != nullptr && edit->IsEmpty() && m_table->Line1Mode() == m_table->Info().Line1TextStart) {
        SetColumnOfSelected(m_table->Info().Text1Column, std::string());
        m_table->SetLine1Mode(0);
    }
}

void CTextDialog::OnAddressPartSetFocus()
{
    if (wxTextCtrl* edit = ZoneDetEdit()) {
        // The selection is collapsed to the caret, so that focusing does not leave text selected,
        // and the caret is scrolled into view.
        const long at = edit->GetInsertionPoint();
        edit->SetSelection(at, at);
        edit->ShowPosition(at);
    }
}

void CTextDialog::OnAddressEditToggle()
{
    wxCheckBox* check = ZoneDetCheck();
    if (check == nullptr || m_table == nullptr)
        return;
    // The selected rows' zone/detector text is rebuilt in the new mode. Switching on focuses the
    // edit and selects all of it for overtyping; switching off clears the selection.
    const bool on = check->GetValue();
    SetAddressEditMode(on);
    wxTextCtrl* zoneDet = ZoneDetEdit();
    const std::vector<int> rows = SelectedRows();
    const std::string hand = zoneDet != nullptr ? ToCp1252(zoneDet->GetValue()) : std::string();
    const std::string last = m_table->RebuildZoneDet(rows, on, hand);
    for (int row : rows)
        m_list->RefreshItem(row);
    if (zoneDet == nullptr)
        return;
    if (!rows.empty())
        zoneDet->ChangeValue(FromCp1252(TrimLeft(last)));
    if (on) {
        zoneDet->SetFocus();
        zoneDet->SelectAll();
    } else {
        zoneDet->SelectNone();
    }
}
