/*
 * A resizable modal editor for the project's text entries, backed by a TextRowTable and shown in a
 * list that reads its rows from that table. Nothing heavy is built until PrepareLayout, which runs
 * once from ShowModal or the init event. It creates the preview that fits the configuration, the
 * table, the columns, the code and type lists and the text readers, then hands the layout from
 * sizers to a resize manager. Rows are loaded and saved in batches driven by two timers:
 * TransferDataToWindow starts the load timer and OK starts the save timer. During either, list and
 * buttons are disabled and a busy cursor is held. OK never closes the dialog directly; the last
 * save step ends it with OK.
 */
#include "editors/TextDialog.h"

#include <algorithm>
#include <cstring>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wrapsizer.h>

#include "document/KestrelDoc.h"
#include "editors/ITextEditDlg.h"
#include "editors/ReadTextDlg.h"
#include "editors/TextListCtrl.h"
#include "editors/model/TextCsvExport.h"
#include "editors/model/TextRowTable.h"
#include "model/Code.h"
#include "model/Config.h"
#include "platform/HelpViewer.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "ui/WxText.h"

// Both timers are owned by the dialog and carry their own ids, so a single OnTimer serves them.
CTextDialog::CTextDialog(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Text configuration", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_doc(doc), m_loadTimer(this, LoadTimerId), m_saveTimer(this, SaveTimerId)
{
    // A fixed-width font keeps the columns of the display texts aligned.
    m_listFont = wxFont(wxFontInfo(wxSize(7, 15)).Family(wxFONTFAMILY_TELETYPE));
    CreateControls();
    Bind(wxEVT_INIT_DIALOG, &CTextDialog::OnInitDialog, this);
    Bind(wxEVT_TIMER, &CTextDialog::OnTimer, this);
    Bind(wxEVT_BUTTON, &CTextDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_HELP, &CTextDialog::OnHelp, this);
}

CTextDialog::~CTextDialog()
{
    // The timers stop first so that no pending step runs on a dialog being destroyed.
    // SetBusy(false) ends a busy cursor left on by an interrupted load or save.
    m_loadTimer.Stop();
    m_saveTimer.Stop();
    SetBusy(false);
    // The children go first, while their notifications still reach a
    // whole dialog (which no longer acts on them); the reader modules go
    // with the members.
    if (m_list != nullptr)
        m_list->table = nullptr;
    // The list's table pointer was cleared above, so a repaint during DestroyChildren finds no
    // table instead of a released one.
    m_table.reset();
    m_currentRow = -1;
    m_display = nullptr;
    DestroyChildren();
}

void CTextDialog::SetDescriptor(const DlgInfo* info)
{
    // A null descriptor leaves m_haveDescriptor false and the default descriptor in place.
    if (info == nullptr)
        return;
    // The whole descriptor is copied, so the dialog no longer depends on the pointer afterwards.
    m_dlgInfo = *info;
    for (int i = 0; i < DlgInfo::ParamCount; ++i) {
        m_params[i] = info->AddressParams[i];
        m_spins[i] = info->SpinRanges[i];
    }
    m_zoneFirstColumn = info->ZoneFirstColumn;
    m_zoneEndColumn = info->ZoneEndColumn;
    m_haveDescriptor = true;
}

wxListCtrl* CTextDialog::List() const
{
    return m_list;
}

void CTextDialog::CreateControls()
{
    // The list draws rows from its table pointer, which PrepareLayout sets; until then it has
    // nothing to show.
    m_list = new TextListCtrl(this, wxID_ANY);

    // The edit group. Its frame is a sibling of the controls, so that the
    // resize manager can move each of them on its own.
    m_editGroup = new wxStaticBox(this, wxID_ANY, "Edit text");
    auto* group = new wxBoxSizer(wxVERTICAL);
    auto* fields = new wxFlexGridSizer(2, 3, 2, 12);
    m_codeLabel = new wxStaticText(this, wxID_ANY, "Code");
    m_typeLabel = new wxStaticText(this, wxID_ANY, "Type (*)");
    m_sysAddrLabel = new wxStaticText(this, wxID_ANY, "System address(*)");
    fields->Add(m_codeLabel);
    fields->Add(m_typeLabel);
    fields->Add(m_sysAddrLabel);
    m_codeCombo = new wxChoice(this, IdCodeCombo);
    m_typeCombo = new wxChoice(this, IdTypeCombo);
    m_sysAddr = new wxTextCtrl(this, IdSysAddr, wxString(), wxDefaultPosition, wxSize(50, -1));
    m_sysAddrSpin = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    fields->Add(m_codeCombo);
    fields->Add(m_typeCombo);
    auto* sys = new wxBoxSizer(wxHORIZONTAL);
    sys->Add(m_sysAddr);
    sys->Add(m_sysAddrSpin, 0, wxEXPAND);
    fields->Add(sys);
    group->Add(fields, 0, wxALL, 4);

    // The address parameters: label above, edit with its up-down.
    auto* params = new wxWrapSizer(wxHORIZONTAL);
    // Every parameter gets its controls here; LayoutAddressFields later hides those the descriptor
    // does not use.
    for (int i = 0; i < DlgInfo::ParamCount; ++i) {
        auto* box = new wxBoxSizer(wxVERTICAL);
        m_paramLabels[i] = new wxStaticText(this, ParamLabelId(i), wxString());
        m_paramEdits[i] = new wxTextCtrl(this, ParamEditId(i));
        m_paramSpins[i] = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxSP_VERTICAL | wxSP_ARROW_KEYS);
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(m_paramEdits[i]);
        line->Add(m_paramSpins[i], 0, wxEXPAND);
        box->Add(m_paramLabels[i]);
        box->Add(line);
        params->Add(box, 0, wxRIGHT | wxBOTTOM, 9);
        // i is captured by value, so each edit and spin reports its own parameter index.
        m_paramEdits[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnParamChange(i); });
        m_paramSpins[i]->Bind(wxEVT_SPIN, [this, i](wxSpinEvent& e) { OnParamSpin(i, e); });
    }
    group->Add(params, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    // Place of the display preview.
    m_frame = new wxStaticText(this, wxID_ANY, wxString());
    group->Add(m_frame, 0, wxEXPAND | wxALL, 4);
    m_onyxNote = new wxStaticText(this, wxID_ANY, "(*) System Onyx");
    group->Add(m_onyxNote, 0, wxALL, 4);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_newButton = new wxButton(this, wxID_ANY, "&New");
    m_delButton = new wxButton(this, wxID_ANY, "&Del");
    m_importButton = new wxButton(this, wxID_ANY, "Text &import");
    m_exportButton = new wxButton(this, wxID_ANY, "Text &export");
    for (wxButton* button : {m_newButton, m_delButton, m_importButton, m_exportButton})
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
    m_nextDetector = new wxCheckBox(this, wxID_ANY, "Detector +1");
    buttons->Add(m_nextDetector, 0, wxBOTTOM, 4);
    buttons->AddStretchSpacer();
    // OK and Cancel as the base makes them; here they stand one under the
    // other below the editor's own buttons, as wide as those.
    // Enter belongs to the text fields: OK is not the default button.
    const std::vector<wxButton*> okCancel = CreateButtons(wxOK | wxCANCEL | wxNO_DEFAULT);
    m_ok = okCancel[0];
    m_cancel = okCancel[1];
    buttons->Add(m_ok, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(m_cancel, 0, wxEXPAND);

    m_editFrame = new wxBoxSizer(wxVERTICAL);
    m_editFrame->AddSpacer(18);
    m_editFrame->Add(group, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    lower->Add(m_editFrame, 1, wxEXPAND | wxRIGHT, 8);
    lower->Add(buttons, 0, wxEXPAND);

    auto* status = new wxBoxSizer(wxHORIZONTAL);
    m_count = new wxTextCtrl(this, IdCount, wxString(), wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    m_selected = new wxTextCtrl(this, IdSelected, wxString(), wxDefaultPosition, wxSize(200, -1),
                                wxTE_READONLY);
    status->Add(m_count, 0, wxRIGHT, 8);
    status->Add(m_selected, 1);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_list, 1, wxEXPAND | wxALL, 8);
    top->Add(lower, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(status, 0, wxEXPAND | wxALL, 8);
    SetSizer(top);
    // Esc acts as the Cancel button and so goes through OnCancel and its checks.
    SetEscapeId(wxID_CANCEL);

    m_codeCombo->Bind(wxEVT_CHOICE, &CTextDialog::OnCodeChange, this);
    m_typeCombo->Bind(wxEVT_CHOICE, &CTextDialog::OnTypeChange, this);
    m_sysAddr->Bind(wxEVT_TEXT, &CTextDialog::OnSysAddrChange, this);
    // SetValue sends a text event, so a spin step reaches OnSysAddrChange just like a typed value.
    m_sysAddrSpin->Bind(
        wxEVT_SPIN, [this](wxSpinEvent& e) { m_sysAddr->SetValue(wxString::Format("%d", e.GetPosition())); });
    m_nextDetector->Bind(wxEVT_CHECKBOX,
                         [this](wxCommandEvent&) { m_nextDetectorFlag = m_nextDetector->GetValue(); });
    m_newButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); });
    m_delButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDel(); });
    m_importButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ImportText(); });
    m_exportButton->Bind(wxEVT_BUTTON, &CTextDialog::OnExport, this);
    m_list->Bind(wxEVT_LIST_KEY_DOWN, &CTextDialog::OnListKey, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CTextDialog::OnListActivated, this);
    Bind(wxEVT_CHAR_HOOK, &CTextDialog::OnCharHook, this);
    // Selection, deselection and focus all go through one handler, so the editor follows the
    // current row however it changes.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CTextDialog::OnListSelection, this);
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, &CTextDialog::OnListSelection, this);
    m_list->Bind(wxEVT_LIST_ITEM_FOCUSED, &CTextDialog::OnListSelection, this);
    m_list->Bind(wxEVT_CONTEXT_MENU, &CTextDialog::OnContextMenu, this);
}

void CTextDialog::CreateDisplayDlg()
{
    const ConfigRecord* config = m_doc.Data().GetConfigRecord();
    // Bit 0x04 of OptionFlags1 selects the three-line preview; without a config record the normal
    // preview is used.
    m_threeLine = config != nullptr && (config->OptionFlags1 & 0x04) != 0;
    if (m_threeLine)
        m_display = new CTextDisplay3Z2Fat(this, this);
    else
        m_display = new CTextDisplayNormalDlg(this, this);
    m_display->Create();
    // The preview takes the place of the frame.
    GetSizer()->Replace(m_frame, m_display, true);
    m_frame->Hide();
    m_display->Show();
    m_display->Raise();
}

int CTextDialog::ShowModal()
{
    // Laying out before the base ShowModal fixes the size before the window appears. The init
    // event calls PrepareLayout again, and that call returns at once.
    PrepareLayout();
    return KestrelDialog::ShowModal();
}

void CTextDialog::OnInitDialog(wxInitDialogEvent&)
{
    PrepareLayout();
    TransferDataToWindow();
}

bool CTextDialog::TransferDataToWindow()
{
    // The rows are loaded once: a second call would add them again.
    if (m_loadState != LoadState::NotStarted || m_loadTimer.IsRunning())
        return true;
    // The first tick comes after 100 ms; LoadStep then restarts the timer at 10 ms for the
    // batches.
    m_loadTimer.Start(100);
    m_list->Disable();
    m_ok->Disable();
    // The keyboard must not lose its place with the list: Esc and the
    // buttons answer while the rows load.
    m_cancel->SetFocus();
    return true;
}

bool CTextDialog::TransferDataFromWindow()
{
    // The dialog stays open while the rows are written; the last save step
    // ends the run with OK.
    StartSave();
    // Returning false keeps the base from closing the dialog now.
    return false;
}

void CTextDialog::PrepareLayout()
{
    // The dialog's size comes from the preview and the address fields: a
    // dialog resized after it was shown keeps the place and the height the
    // window system gave the smaller one.
    if (m_prepared)
        return;
    // Set before the work, so any later call returns even if this one is still building.
    m_prepared = true;
    CreateDisplayDlg();
    // The table is built from the copied descriptor, so SetDescriptor has to run before the dialog
    // is shown.
    m_table = std::make_unique<TextRowTable>(m_dlgInfo, m_doc.Data(), m_doc.GetExportImport());
    // The geometry comes from the preview, which is why CreateDisplayDlg runs first.
    m_table->SetDisplayGeometry(m_display->GetAddressPartLength(&m_dlgInfo),
                                m_display->GetLine1TextLength(&m_dlgInfo));
    m_list->table = m_table.get();
    m_display->SetupEdits(&m_dlgInfo, m_listFont);
    LayoutAddressFields();

    m_list->SetFont(m_listFont);
    m_sysAddr->SetMaxLength(3);
    m_sysAddrSpin->SetRange(0, 255);
    m_sysAddrSpin->SetValue(0);
    SetupColumns();

    // MeaningText is read until it returns the "\n" sentinel, so the number of codes need not be
    // known in advance.
    for (int i = 0;; ++i) {
        std::string meaning = MeaningText(i);
        if (meaning == "\n")
            break;
        m_codeCombo->Append(FromCp1252(meaning));
    }
    // Names in byte order; each carries its code.
    for (const auto& [name, code] : m_table->TypeCodes())
        m_typeCombo->Append(FromCp1252(name), reinterpret_cast<void*>(static_cast<uintptr_t>(code)));

    m_nextDetector->SetValue(true);
    m_nextDetectorFlag = true;
    if (wxCheckBox* check = ZoneDetCheck())
        check->SetValue(false);
    m_zoneDetByHand = false;
    m_table->SetLine1Mode(m_dlgInfo.Line1TextStart);

    // The readers are loaded from the program folder for the descriptor's protocol, and the
    // preview shows its import button only when that load succeeds.
    const bool readers = m_readers.LoadTextReaders(m_doc.GetExeDir(), m_dlgInfo.ProtocolNumber);
    m_display->ShowImportButton(readers);
    UpdateEditState();

    Layout();
    Fit();
    // RegisterResizing has to follow Fit, because the anchors are taken from the positions the
    // sizers just gave. The size reached here becomes the minimum.
    RegisterResizing();
    SetMinSize(GetSize());
    CentreOnParent();
}

void CTextDialog::LayoutAddressFields()
{
    for (int i = 0; i < DlgInfo::ParamCount; ++i) {
        const DlgInfo::SpinRange& range = m_spins[i];
        // A SpinId of 0 marks an unused parameter, and its three controls are hidden.
        const bool shown = range.SpinId != 0;
        m_paramLabels[i]->Show(shown);
        m_paramEdits[i]->Show(shown);
        m_paramSpins[i]->Show(shown);
        if (!shown)
            continue;
        // The width is the number of decimal digits of Max, plus 2 when Radix is 16. For example,
        // Max 255 in radix 16 gives 3 + 2 = 5 characters, and the edit gets at least 6 * 5 + 27 =
        // 57 pixels.
        int chars = static_cast<int>(wxString::Format("%d", range.Max).length()) +
                    (range.Radix == 16 ? 2 : 0);
        m_paramEdits[i]->SetMaxLength(static_cast<unsigned long>(chars));
        m_paramEdits[i]->SetMinSize(wxSize(6 * chars + 27, -1));
        m_paramSpins[i]->SetRange(range.Min, range.Max);
        m_paramSpins[i]->SetValue(range.InitialValue);
        char title[DlgInfo::TitleSize];
        // A column index at or beyond TitleCount falls back to column 0, so the read stays inside
        // the titles array.
        const int column = m_params[i].Column < DlgInfo::TitleCount ? m_params[i].Column : 0;
        std::memcpy(title, m_dlgInfo.ColumnTitles[column], sizeof title);
        // A title may fill its whole array, so the last byte is forced to 0 before the label is
        // set.
        title[DlgInfo::TitleSize - 1] = '\0';
        m_paramLabels[i]->SetLabel(FromCp1252(title));
    }
}

void CTextDialog::SetupColumns()
{
    const ProgramSettings& settings = m_doc.Settings();
    // Floored at 1, so a zero char width cannot collapse the computed widths.
    const int average = std::max(1, m_list->GetCharWidth());
    for (int index = 0; index < m_table->ListColumnCount(); ++index) {
        const int key = m_table->KeyOfListColumn(index);
        wxString title;
        int width;
        if (key == TextRowTable::TypeKey) {
            title = FromCp1252(LoadResString(StrId::Type));
            width = 60;
        } else if (key == TextRowTable::SystemAddressKey) {
            title = FromCp1252(LoadResString(StrId::SysAdr));
            width = 70;
        } else {
            char text[DlgInfo::TitleSize];
            std::memcpy(text, m_dlgInfo.ColumnTitles[key], sizeof text);
            text[DlgInfo::TitleSize - 1] = '\0';
            title = FromCp1252(text);
            if (m_threeLine && key == m_dlgInfo.Text1Column)
                title = FromCp1252(LoadResString(StrId::TextLine2));
            else if (m_threeLine && key == m_dlgInfo.Text2Column)
                title = FromCp1252(LoadResString(StrId::TextLine3));
            // Stored widths apply only to descriptor columns whose index is below kColumns and
            // whose stored value is not negative. The type and system-address columns keep 60 and
            // 70.
            if (settings.WidthsStored && index < ProgramSettings::kColumns &&
                settings.ColumnWidths[index] >= 0) {
                width = settings.ColumnWidths[index];
            } else {
                // The width is the title length times the average char width plus 13; a
                // 6-character title at 7 pixels gives 55. The code, zone/detector and text columns
                // override this with 67, 75 and 100.
                width = static_cast<int>(std::strlen(text)) * average + 13;
                if (key == m_dlgInfo.CodeColumn)
                    width = 67;
                else if (key == m_dlgInfo.ZoneDetColumn)
                    width = 75;
                else if (key == m_dlgInfo.Text1Column || key == m_dlgInfo.Text2Column)
                    width = 100;
            }
        }
        m_list->InsertColumn(index, title, wxLIST_FORMAT_LEFT, width);
    }
}

void CTextDialog::RegisterResizing()
{
    // The sizers gave the first layout; from here on the resize manager
    // moves the controls by their anchors, so the sizers are dropped.
    FrameAround(m_editGroup, m_editFrame);
    // SetSizer(nullptr) deletes the old sizer tree, including m_editFrame, so the pointer is
    // cleared after FrameAround has used it.
    m_editFrame = nullptr;
    SetSizer(nullptr);
    using RM = ResizeManager;
    m_resize.Create(this);
    m_resize.AddControl(m_list, RM::LeftFixed | RM::TopFixed | RM::RightFollows | RM::BottomFollows, this);
    // OK, Cancel, the editor's buttons and the check keep their size and move with the
    // bottom-right corner.
    const uint8_t corner = RM::RightFollows | RM::BottomFollows | RM::KeepWidth | RM::KeepHeight;
    for (wxWindow* w :
         {static_cast<wxWindow*>(m_ok), static_cast<wxWindow*>(m_cancel), static_cast<wxWindow*>(m_newButton),
          static_cast<wxWindow*>(m_delButton), static_cast<wxWindow*>(m_importButton),
          static_cast<wxWindow*>(m_exportButton), static_cast<wxWindow*>(m_nextDetector)})
        m_resize.AddControl(w, corner, this);
    const uint8_t stretch = RM::LeftFixed | RM::RightFollows | RM::BottomFollows | RM::KeepHeight;
    m_resize.AddControl(m_editGroup, stretch, this, true);
    m_resize.AddControl(m_selected, stretch, this);
    // The edit fields, the count and the preview keep their size and stay at a fixed distance from
    // the left and bottom edges.
    const uint8_t bottom = RM::LeftFixed | RM::BottomFollows | RM::KeepWidth | RM::KeepHeight;
    for (wxWindow* w : {static_cast<wxWindow*>(m_count), static_cast<wxWindow*>(m_codeCombo),
                        static_cast<wxWindow*>(m_typeCombo), static_cast<wxWindow*>(m_sysAddr),
                        static_cast<wxWindow*>(m_sysAddrSpin), static_cast<wxWindow*>(m_codeLabel),
                        static_cast<wxWindow*>(m_typeLabel), static_cast<wxWindow*>(m_sysAddrLabel),
                        static_cast<wxWindow*>(m_onyxNote), static_cast<wxWindow*>(m_display)})
        m_resize.AddControl(w, bottom, this);
    for (int i = 0; i < DlgInfo::ParamCount; ++i)
        for (wxWindow* w : {static_cast<wxWindow*>(m_paramLabels[i]), static_cast<wxWindow*>(m_paramEdits[i]),
                            static_cast<wxWindow*>(m_paramSpins[i])})
            m_resize.AddControl(w, bottom, this);
    Bind(wxEVT_SIZE, &CTextDialog::OnSize, this);
}

void CTextDialog::OnSize(wxSizeEvent& event)
{
    // Size events before RegisterResizing created the grip move nothing; Skip lets the default
    // handling go on.
    if (m_resize.IsGripCreated())
        m_resize.MoveControls(GetClientSize());
    event.Skip();
}

void CTextDialog::SetStatus(wxTextCtrl* edit, const std::string& text)
{
    edit->ChangeValue(FromCp1252(text));
}

void CTextDialog::SetBusy(bool busy)
{
    // A repeated call with the same state is ignored, so each wxBeginBusyCursor is matched by
    // exactly one wxEndBusyCursor.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}

void CTextDialog::RefreshRows()
{
    if (m_table == nullptr)
        return;
    // The list takes its row count from the table and asks for rows as it draws them.
    m_list->SetItemCount(m_table->RowCount());
    m_list->Refresh();
}

void CTextDialog::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == LoadTimerId)
        LoadStep();
    else if (event.GetId() == SaveTimerId)
        SaveStep();
}

void CTextDialog::LoadStep()
{
    if (m_table == nullptr || m_loadState == LoadState::Done)
        return;
    // The first tick only starts the load and switches to 10 ms ticks; each later tick loads one
    // batch.
    if (m_loadState == LoadState::NotStarted) {
        m_table->BeginLoad();
        m_loadState = LoadState::Loading;
        SetBusy(true);
        m_loadTimer.Start(10);
        return;
    }
    // Freezing the list around the batch avoids a redraw for every row added.
    m_list->Freeze();
    const bool done = m_table->LoadBatch();
    m_list->SetItemCount(m_table->RowCount());
    m_list->Thaw();
    SetStatus(m_selected,
              FormatNewString(LoadResString(StrId::ProcessingEntries).c_str(), int(m_table->LoadIndex())));
    if (!done)
        return;
    m_loadState = LoadState::Done;
    m_loadTimer.Stop();
    m_list->Enable();
    m_ok->Enable();
    // Focus moves to the list only if it was still on Cancel or nowhere, so a control the user
    // moved to keeps the focus.
    if (wxWindow* focus = FindFocus(); focus == nullptr || focus == m_cancel)
        m_list->SetFocus();
    SetBusy(false);
    m_list->Refresh();
    UpdateEditState();
}

void CTextDialog::StartSave()
{
    // An OK pressed while rows are loading or already saving is ignored.
    if (m_table == nullptr || IsLoading() || IsSaving())
        return;
    ProgramSettings& settings = m_doc.Settings();
    // If the list has no columns yet, the table's column count is used instead. Widths are kept
    // only up to kColumns, and Dirty is set only when a width changed.
    const int columns = m_list->GetColumnCount() > 0 ? m_list->GetColumnCount() : m_table->ListColumnCount();
    for (int i = 0; i < columns && i < ProgramSettings::kColumns; ++i) {
        const int width = m_list->GetColumnWidth(i);
        if (width != settings.ColumnWidths[i]) {
            settings.ColumnWidths[i] = width;
            settings.Dirty = true;
        }
    }
    // WidthsStored makes later SetupColumns calls take these widths.
    settings.WidthsStored = true;
    m_saveState = SaveState::Started;
    m_saveTimer.Start(100);
}

void CTextDialog::SaveStep()
{
    if (m_table == nullptr || m_saveState == SaveState::Idle)
        return;
    // As with loading, the first save tick only prepares, and later ticks write.
    if (m_saveState == SaveState::Started) {
        // Nothing may leave the dialog half-written: OK and Cancel wait.
        m_list->Disable();
        m_ok->Disable();
        m_cancel->Disable();
        SetBusy(true);
        m_saveTimer.Start(10);
        m_table->BeginSave();
        m_saveState = SaveState::Writing;
        return;
    }
    // The table is given a callback it can use to mark the document modified.
    const TextRowTable::SaveState state = m_table->SaveStep([this] { m_doc.SetModifiedFlag(true); });
    SetStatus(m_selected,
              FormatNewString(LoadResString(StrId::ProcessingEntries).c_str(), int(m_table->SaveIndex())));
    if (state != TextRowTable::SaveState::Done)
        return;
    m_saveTimer.Stop();
    SetBusy(false);
    m_saveState = SaveState::Idle;
    // FinishSave may return a warning, which is shown before the dialog ends.
    if (const std::optional<PromptMessage> warning = m_table->FinishSave())
        ShowMessage(m_doc.Prompt(), *warning);
    EndRun(*this, wxID_OK);
}

void CTextDialog::OnCancel(wxCommandEvent&)
{
    // Ignored while a save runs, whatever sends it.
    if (IsSaving())
        return;
    // With unsaved edits the user must confirm, and the prompt's default button is the second one.
    // Any answer but OK keeps the dialog open.
    if (m_table != nullptr && m_table->Edited() &&
        m_doc.Prompt().Show(LoadResString(StrId::CurrentChangesWillBeLost),
                            Box::OkCancel | Box::IconExclamation | Box::DefButton2) != Answer::Ok)
        return;
    // A load still in progress is stopped.
    m_loadTimer.Stop();
    SetBusy(false);
    EndRun(*this, wxID_CANCEL);
}

void CTextDialog::OnHelp(wxHelpEvent&)
{
    const std::string& path = m_doc.GetHelpPath();
    if (!OpenHelpFile(path))
        m_doc.Prompt().Show("No help is installed for this program.", Box::Ok | Box::IconInformation);
}

void CTextDialog::OnNew()
{
    if (m_table == nullptr || IsLoading() || IsSaving())
        return;
    // NewRow returns the index of the row it made, and that row is then selected.
    const int row = m_table->NewRow(m_currentRow, m_nextDetectorFlag);
    RefreshRows();
    SelectRows({row});
    UpdateEditState();
}

void CTextDialog::OnDel()
{
    if (m_table == nullptr || IsLoading() || IsSaving())
        return;
    const int current = m_currentRow;
    const std::vector<int> rows = SelectedRows();
    m_list->Freeze();
    m_table->DeleteRows(rows);
    RefreshRows();
    m_list->Thaw();
    // The old current index is selected again if a row still exists there; otherwise nothing is
    // selected.
    if (current >= 0 && current < m_table->RowCount())
        SelectRows({current});
    else
        SelectRows({});
    UpdateEditState();
}

void CTextDialog::OpenSingleTextEditor()
{
    UpdateEditState();
    // Without a table or a current row there is nothing to edit.
    if (m_table == nullptr || m_currentRow < 0)
        return;
    TextItem* item = m_table->RowToRecord(m_currentRow);
    if (!m_table->HasInterpreter() || item == nullptr) {
        m_doc.Prompt().Show("Interpreter-DLL is not available!", Box::Ok);
        return;
    }
    // The editor works on a copy, and the table gets it back through ApplyImageRecord only on OK.
    TextItem edited = *item;
    CITextEditDlg dlg(&edited, this);
    if (dlg.ShowModal() != wxID_OK)
        return;
    m_table->ApplyImageRecord(m_currentRow, edited);
    RefreshRows();
    UpdateEditState();
}

void CTextDialog::ImportText()
{
    if (m_table == nullptr || IsLoading() || IsSaving())
        return;
    wxCheckBox* check = ZoneDetCheck();
    // The zone/detector choice is cleared for the import and restored only if the import is
    // cancelled; after OK it stays cleared.
    const bool savedFlag = m_zoneDetByHand;
    const bool savedCheck = check != nullptr && check->GetValue();
    m_zoneDetByHand = false;
    if (check != nullptr)
        check->SetValue(false);
    CReadTextDlg dlg(&m_dlgInfo, m_readers.Readers(), this, &m_doc.GetDaten(), this, m_doc.Prompt());
    if (dlg.ShowModal() == wxID_OK) {
        // Imported rows are sorted before the list is refreshed.
        m_table->SortRows();
        RefreshRows();
        UpdateEditState();
        if (m_currentRow >= 0)
            SelectRows({m_currentRow});
    } else {
        m_zoneDetByHand = savedFlag;
        if (check != nullptr)
            check->SetValue(savedCheck);
    }
}

void CTextDialog::OnExport(wxCommandEvent&)
{
    if (m_table == nullptr)
        return;
    wxFileDialog dialog(this, FromCp1252(LoadResString(StrId::ExportTextEntriesAsCsvData)), wxString(),
                        wxString(), FileDialogFilter(LoadResString(StrId::CsvFile)),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString path = dialog.GetPath();
    // .csv is added only when the file name part, after the last separator, has no dot at all:
    // "list" becomes "list.csv", and "list.txt" stays as it is.
    if (path.AfterLast(wxFileName::GetPathSeparator()).Find('.') == wxNOT_FOUND)
        path += ".csv";
    PromptMessage failure;
    if (!ExportTextCsv(*m_table, ToNativePath(path), failure))
        ShowMessage(m_doc.Prompt(), failure);
}

void CTextDialog::OnContextMenu(wxContextMenuEvent&)
{
    UpdateEditState();
    wxMenu menu;
    // The item ids are taken from the appended items, so each binding reaches its own entry.
    const int newId = menu.Append(wxID_ANY, "New\tIns.")->GetId();
    const int delId = menu.Append(wxID_ANY, "Clear\tDel.")->GetId();
    menu.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnNew(); }, newId);
    menu.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDel(); }, delId);
    PopupMenu(&menu);
}

void CTextDialog::DeleteAllRows()
{
    if (m_table == nullptr)
        return;
    // The selection is cleared, then the list count is reset to the now empty table.
    m_table->DeleteAllRows();
    SelectRows({});
    RefreshRows();
}

int CTextDialog::AddRow(int index, const TextImportRow* row)
{
    if (m_table == nullptr)
        return -1;
    // Returns the table's index for the added row, or -1 without a table. Only the list count is
    // updated here.
    const int added = m_table->AddRow(index, row);
    m_list->SetItemCount(m_table->RowCount());
    return added;
}

int RunTextDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CTextDialog dialog(doc, parent);
    // The descriptor must be set before ShowModal, since PrepareLayout builds the table from it. A
    // null copy leaves the default descriptor.
    dialog.SetDescriptor(doc.GetDlgInfoCopy());
    return dialog.ShowModal();
}
