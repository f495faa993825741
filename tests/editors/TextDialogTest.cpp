// The text table editor and its previews on the hidden frame: loading,
// field edits into the selected rows, New and Del, the three-line display,
// import, single-text editor, Cancel and the save back into the document.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "EditorGuiSupport.h"
#include "editors/ITextEditDlg.h"
#include "editors/ReadTextDlg.h"
#include "editors/TextDialog.h"
#include "editors/model/TextRowTable.h"
#include "editors/model/TextTestSupport.h"
#include "gui/GuiTest.h"
#include "support/DocTestSupport.h"
#include "support/TestFiles.h"

namespace {

using TextTest::Entry;
using TextTest::MakeItem;

// These are table column keys for TextRowTable::Text, not list positions: the list shows Zone/Det
// in column 5, while the table keeps it under key 3.
constexpr int Code = 0, Detector = 2, ZoneDet = 3, Text1 = 4, Text2 = 5;

// A field of the single-text editor by its id.
wxTextCtrl* Field(CITextEditDlg& dlg, int id)
{
    // Yields null when the id is missing or is not a text control; callers dereference it
    // directly.
    return dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id));
}

class TextDialogTest : public DocTest::DocFixture {
protected:
    // The document gets descriptor 37 in its dialog info, and the same descriptor is set on its
    // data, so items built by MakeItem and the dialog read addresses alike.
    void SetUp() override
    {
        DocFixture::SetUp();
        doc = NewDoc();
        *doc->GetDlgInfoCopy() = DescriptorOf(37);
        doc->GetDaten().SetDescriptor(doc->GetDlgInfoCopy());
    }
    void TearDown() override
    {
        // Pending events run while the document still exists; the document is then reset before
        // the base fixture tears down.
        GuiTest::Yield();
        doc.reset();
        DocFixture::TearDown();
    }

    // Entries in the order the project keeps them (sorted).
    void AddEntries(const std::vector<Entry>& entries)
    {
        // Each entry is appended at the current count, so callers must pass them already sorted;
        // nothing here sorts them.
        for (const Entry& e : entries)
            doc->Data().SetTextItem(doc->Data().GetTextCount(), MakeItem(*doc->GetDlgInfoCopy(), e));
    }

    std::unique_ptr<CTextDialog> Open()
    {
        // The dialog is never shown: SetDescriptor comes before InitDialog, and rows load step by
        // step while the list stays disabled. The loop runs the steps synchronously, and its cap
        // ends the test if loading never finishes.
        auto dlg = std::make_unique<CTextDialog>(*doc, GuiTest::HiddenFrame());
        dlg->SetDescriptor(doc->GetDlgInfoCopy());
        dlg->InitDialog();
        EXPECT_FALSE(dlg->List()->IsEnabled());
        for (int i = 0; i < 1000 && dlg->IsLoading(); ++i)
            dlg->LoadStep();
        return dlg;
    }

    static void Save(CTextDialog& dlg)
    {
        // Saving is also stepped synchronously, with a larger cap for the big tables below.
        dlg.StartSave();
        for (int i = 0; i < 10000 && dlg.IsSaving(); ++i)
            dlg.SaveStep();
    }

    template <class T>
    static T* Get(CTextDialog& dlg, int id)
    {
        // A wrong id or control type records a failure naming the id and returns null.
        auto* w = dynamic_cast<T*>(dlg.FindWindow(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }

    static void Choose(CTextDialog& dlg, int id, const wxString& text)
    {
        auto* choice = Get<wxChoice>(dlg, id);
        // SetStringSelection sends no event, so a wxEVT_CHOICE event is built and processed on the
        // control to run the dialog's handler as an operator's pick would.
        choice->SetStringSelection(text);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(choice);
        choice->ProcessWindowEvent(event);
    }

    std::unique_ptr<CKestrelDoc> doc;
};

TEST_F(TextDialogTest, LoadsEntriesIntoColumnsAndSavesUnchangedWithoutMarkingTheDocument)
{
    AddEntries({{0xFE, 5, 123, 0, "", ""}, {0x00, 7, 3, 10, "Hall", "Basement", TextEntryOutput, 12}});
    auto dlg = Open();
    wxListCtrl* list = dlg->List();
    EXPECT_TRUE(list->IsEnabled());
    ASSERT_EQ(list->GetItemCount(), 2);
    const char* titles[8] = {"Code",     "Type",     "Sys.Adr.",    "Zone",
                             "Detector", "Zone/Det", "Text line 1", "Text line 2"};
    ASSERT_EQ(list->GetColumnCount(), 8);
    for (int c = 0; c < 8; ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, column);
        EXPECT_EQ(column.GetText(), titles[c]);
    }
    EXPECT_EQ(list->GetColumnWidth(1), 60);
    EXPECT_EQ(list->GetColumnWidth(2), 70);
    // Row 1 is the second entry added, shown by its code's name.
    EXPECT_EQ(list->GetItemText(1, 0), "Fire");
    // Zone 7 and detector 3 give "07/3" after three leading blanks, padded with two trailing
    // blanks to nine characters.
    EXPECT_EQ(list->GetItemText(1, 5), "   07/3  ");
    EXPECT_EQ(Get<wxTextCtrl>(*dlg, CTextDialog::IdCount)->GetValue(), "Number of entries: 2");

    // Two address parameters: the fields of the other three are hidden.
    EXPECT_EQ(Get<wxStaticText>(*dlg, CTextDialog::ParamLabelId(0))->GetLabel(), "Zone");
    EXPECT_EQ(Get<wxStaticText>(*dlg, CTextDialog::ParamLabelId(1))->GetLabel(), "Detector");
    EXPECT_TRUE(Get<wxTextCtrl>(*dlg, CTextDialog::ParamEditId(1))->IsShown());
    for (int id : {CTextDialog::ParamEditId(2), CTextDialog::ParamEditId(3), CTextDialog::ParamEditId(4)})
        EXPECT_FALSE(Get<wxTextCtrl>(*dlg, id)->IsShown()) << id;

    // No row: the fields are disabled. A selected row fills them.
    EXPECT_FALSE(Get<wxChoice>(*dlg, CTextDialog::IdCodeCombo)->IsEnabled());
    dlg->SelectRows({1});
    // Every test follows SelectRows with UpdateEditState, which fills the fields from the current
    // row.
    dlg->UpdateEditState();
    EXPECT_EQ(dlg->CurrentRow(), 1);
    EXPECT_EQ(Get<wxChoice>(*dlg, CTextDialog::IdCodeCombo)->GetStringSelection(), "Fire");
    EXPECT_EQ(Get<wxChoice>(*dlg, CTextDialog::IdTypeCombo)->GetStringSelection(), "Output");
    EXPECT_EQ(Get<wxTextCtrl>(*dlg, CTextDialog::IdSysAddr)->GetValue(), "12");
    EXPECT_EQ(Get<wxTextCtrl>(*dlg, CTextDialog::ParamEditId(0))->GetValue(), "7");
    EXPECT_EQ(Get<wxTextCtrl>(*dlg, TextDisplayId::ZoneDetEdit)->GetValue(),
              "07/3  ");  // leading blanks dropped
    EXPECT_EQ(Get<wxTextCtrl>(*dlg, TextDisplayId::Line1Edit)->GetValue(), "Hall");
    EXPECT_EQ(Get<wxTextCtrl>(*dlg, TextDisplayId::Line2Edit)->GetValue(), "Basement");
    EXPECT_FALSE(dlg->IsZoneDetByHand());
    EXPECT_EQ(Get<wxTextCtrl>(*dlg, CTextDialog::IdSelected)->GetValue(), "Entries selected: 1");

    Save(*dlg);
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(doc->IsModified());
    // Even an unchanged save stores the list's column widths in the settings.
    EXPECT_TRUE(doc->Settings().WidthsStored);
    EXPECT_EQ(doc->Settings().ColumnWidths[1], 60);
}

TEST_F(TextDialogTest, OkOnAProjectReadFromAFileLeavesItUnmodified)
{
    InstallPlugin("Kanta37");
    InstallPlugin("Varnex37");
    const std::string path = ProjectDir() + "/Demo37.fat";
    // The example is copied into the project folder so the original file stays as it is.
    std::filesystem::copy_file(TextTest::ExampleFile("Demo37.fat"), path);
    ASSERT_TRUE(doc->OpenPath(path));
    ASSERT_NE(doc->GetExportImport(), nullptr);
    std::vector<TextItem> read;
    for (uint32_t i = 0; i < doc->Data().GetTextCount(); ++i)
        read.push_back(doc->Data().GetTextItem(i));
    ASSERT_EQ(read.size(), 46u);

    auto dlg = Open();
    for (int row : {0, 43, 45}) {  // looking at rows changes nothing either
        dlg->SelectRows({row});
        dlg->UpdateEditState();
    }
    Save(*dlg);
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(doc->Data().GetTextCount(), read.size());
    for (uint32_t i = 0; i < read.size(); ++i) {
        const TextItem now = doc->Data().GetTextItem(i);
        // memcmp compares whole structs, so the save must write back every byte exactly as it was
        // read.
        EXPECT_EQ(std::memcmp(&now, &read[i], sizeof now), 0) << i;
    }
}

TEST_F(TextDialogTest, GeneralChosenForAKindWithoutANameIsStoredAsGeneral)
{
    // The demo project with its first entry stored with kind 48, which has
    // no name of its own: the list shows "general", the code list names no
    // kind, so that "general" is a choice the operator can make.
    InstallPlugin("Kanta37");
    std::string project = ReadAll(TextTest::ExampleFile("Demo37.fat"));
    // Finds the first line starting "001" and a tab after the [TEXT] header; first+1 skips the
    // newline, and the three digits become "048".
    const size_t first = project.find("\n001\t", project.find("[TEXT]"));
    ASSERT_NE(first, std::string::npos);
    project.replace(first + 1, 3, "048");
    const std::string path = ProjectDir() + "/Kind48.fat";
    ASSERT_TRUE(WriteAll(path, project));
    ASSERT_TRUE(doc->OpenPath(path));

    auto dlg = Open();
    int row = 0;
    // The row is looked up by IndexByte 0x30 (48) instead of assuming where the loaded rows put
    // it.
    while (row < dlg->Table().RowCount() && dlg->Table().Item(row)->Record.IndexByte != 0x30)
        ++row;
    ASSERT_LT(row, dlg->Table().RowCount());
    dlg->SelectRows({row});
    dlg->UpdateEditState();
    EXPECT_EQ(dlg->List()->GetItemText(row, 0), "general");
    // Kind 48 has no entry in the code list, so nothing is selected there.
    EXPECT_EQ(Get<wxChoice>(*dlg, CTextDialog::IdCodeCombo)->GetSelection(), wxNOT_FOUND);
    Choose(*dlg, CTextDialog::IdCodeCombo, "general");
    Save(*dlg);
    EXPECT_TRUE(doc->IsModified());
    // Choosing "general" stores 0xFE; the unary plus prints the byte as a number.
    EXPECT_EQ(+doc->Data().GetTextItem(row).Record.IndexByte, 0xFE);
}

TEST_F(TextDialogTest, FieldEditsGoIntoEverySelectedRow)
{
    AddEntries({{0xFE, 1, 1, 0, "", ""}, {0xFE, 2, 1, 0, "", ""}, {0xFE, 3, 1, 0, "", ""}});
    auto dlg = Open();
    dlg->SelectRows({0, 2});
    dlg->UpdateEditState();
    // 300 is over the detector maximum of 255: the table stores 255 while the edit keeps the typed
    // text.
    Get<wxTextCtrl>(*dlg, CTextDialog::ParamEditId(1))->SetValue("300");  // detector edit, Max 255
    Choose(*dlg, CTextDialog::IdTypeCombo, "Input");
    Choose(*dlg, CTextDialog::IdCodeCombo, "Prealarm");
    Get<wxTextCtrl>(*dlg, CTextDialog::IdSysAddr)->SetValue("4");
    Get<wxTextCtrl>(*dlg, TextDisplayId::Line2Edit)->SetValue("Same text");
    Get<wxTextCtrl>(*dlg, TextDisplayId::Line1Edit)->SetValue("Line one");

    TextRowTable& table = dlg->Table();
    EXPECT_EQ(Get<wxTextCtrl>(*dlg, CTextDialog::ParamEditId(1))->GetValue(),
              "300");  // the edit keeps what was typed
    for (int row : {0, 2}) {
        EXPECT_EQ(table.Text(row, Detector), "255");
        EXPECT_EQ(table.Text(row, TextRowTable::TypeKey), "Input");
        EXPECT_EQ(table.Text(row, Code), "Prealarm");
        EXPECT_EQ(table.Text(row, TextRowTable::SystemAddressKey), "4");
        EXPECT_EQ(table.Text(row, Text2), "Same text");
        EXPECT_EQ(table.Text(row, Text1), "Line one");
    }
    // Zone 1 and detector 255 fill the nine characters with no trailing blank.
    EXPECT_EQ(table.Text(0, ZoneDet), "   01/255");
    // Row 1 was not selected and keeps its values.
    EXPECT_EQ(table.Text(1, Detector), "1");
    EXPECT_EQ(table.Text(1, Text2), "");

    Save(*dlg);
    EXPECT_TRUE(doc->IsModified());
    const TextItem first = doc->Data().GetTextItem(0);
    EXPECT_EQ(+first.EntryType, TextEntryInput);
    EXPECT_EQ(first.SystemAddress, 4);
    EXPECT_EQ(first.Record.AddressBytes[3], 255);
    EXPECT_EQ(std::string(first.Record.Line2), "Same text");
    EXPECT_EQ(std::string(first.Record.Line1), "Line one");
    EXPECT_EQ(first.Record.Line1Mode, 10);
}

TEST_F(TextDialogTest, DisplayTextsRefuseWhatTheProjectFileCannotCarry)
{
    // "@" ends line 1 and "#" line 2 in the project file; "$" and line ends
    // end either. Typed or pasted, they are dropped.
    AddEntries({{0xFE, 7, 3, 10, "Hall", "Two"}});
    auto dlg = Open();
    dlg->SelectRows({0});
    dlg->UpdateEditState();
    Get<wxCheckBox>(*dlg, TextDisplayId::ZoneDetCheck)->SetValue(true);
    // Hand mode makes the Zone/Det edit writable, so its filtering can be checked too.
    dlg->OnAddressEditToggle();
    const struct {
        int id;
        int column;
        const char* typed;
        const char* kept;
    } cases[] = {
        {TextDisplayId::Line1Edit, Text1, "Mail@Tor #2", "MailTor #2"},
        {TextDisplayId::Line1Edit, Text1, "5 $ 2", "5  2"},
        {TextDisplayId::Line2Edit, Text2, "Raum #3 @ Hof", "Raum 3 @ Hof"},
        {TextDisplayId::Line2Edit, Text2, "Eins\r\nZwei", "EinsZwei"},
        {TextDisplayId::ZoneDetEdit, ZoneDet, "Z@1 #2", "Z1 #2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* edit = Get<wxTextCtrl>(*dlg, c.id);
        edit->SetValue(c.typed);
        EXPECT_EQ(edit->GetValue(), c.kept);
        EXPECT_EQ(dlg->Table().Text(0, c.column), c.kept);
    }
    Save(*dlg);
    const TextItem saved = doc->Data().GetTextItem(0);
    // The hand-typed "Z1 #2" is padded with four blanks to the nine-character address part, then
    // the line-1 text "5  2" follows.
    EXPECT_EQ(std::string(saved.Record.Line1), "Z1 #2    5  2");
    EXPECT_EQ(std::string(saved.Record.Line2), "EinsZwei");
}

TEST_F(TextDialogTest, ZoneDetectorPartTypedByHand)
{
    AddEntries({{0xFE, 7, 3, 10, "Hall", ""}});
    auto dlg = Open();
    dlg->SelectRows({0});
    dlg->UpdateEditState();
    auto* check = Get<wxCheckBox>(*dlg, TextDisplayId::ZoneDetCheck);
    auto* zoneDet = Get<wxTextCtrl>(*dlg, TextDisplayId::ZoneDetEdit);
    // The Zone/Det edit is read-only while it is filled automatically.
    EXPECT_FALSE(zoneDet->IsEditable());
    check->SetValue(true);
    dlg->OnAddressEditToggle();
    EXPECT_TRUE(dlg->IsZoneDetByHand());
    EXPECT_TRUE(zoneDet->IsEditable());
    zoneDet->SetValue("Boiler");
    EXPECT_EQ(dlg->Table().Text(0, ZoneDet), "Boiler");
    // "Boiler" is padded to nine characters and followed by the line-1 text; hand mode sets
    // Line1Mode to 1.
    EXPECT_EQ(std::string(dlg->Table().Item(0)->Record.Line1), "Boiler   Hall");
    EXPECT_EQ(dlg->Table().Item(0)->Record.Line1Mode, 1);

    // Refreshing the fields keeps the mode: the text differs from the automatic one.
    dlg->UpdateEditState();
    EXPECT_TRUE(check->GetValue());
    check->SetValue(false);
    dlg->OnAddressEditToggle();
    // Leaving hand mode restores the automatic "   07/3  " and Line1Mode 10.
    EXPECT_EQ(dlg->Table().Text(0, ZoneDet), "   07/3  ");
    EXPECT_EQ(dlg->Table().Item(0)->Record.Line1Mode, 10);
}

TEST_F(TextDialogTest, NewAndDelete)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->List()->GetItemCount(), 0);
    dlg->OnDel();  // nothing current, nothing selected
    EXPECT_EQ(dlg->List()->GetItemCount(), 0);

    dlg->OnNew();
    ASSERT_EQ(dlg->List()->GetItemCount(), 1);
    EXPECT_EQ(dlg->CurrentRow(), 0);
    // A new row on an empty table starts as "general", type Zone, system address 0, zone 0 and
    // detector 0.
    EXPECT_EQ(dlg->List()->GetItemText(0, 0), "general");
    EXPECT_EQ(dlg->List()->GetItemText(0, 1), "Zone");
    EXPECT_EQ(dlg->List()->GetItemText(0, 2), "0");
    EXPECT_EQ(dlg->List()->GetItemText(0, 5), "   00/0  ");
    dlg->OnNew();
    dlg->OnNew();
    EXPECT_EQ(dlg->List()->GetItemText(2, 4), "2");  // "Detector +1" is set at start
    EXPECT_EQ(dlg->CurrentRow(), 2);

    dlg->SelectRows({0, 1});
    dlg->UpdateEditState();
    dlg->OnDel();
    ASSERT_EQ(dlg->List()->GetItemCount(), 1);
    // The two deleted rows were the first two, so the one left is the third, with detector 2.
    EXPECT_EQ(dlg->List()->GetItemText(0, 4), "2");
    Save(*dlg);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Data().GetTextCount(), 1u);
}

TEST_F(TextDialogTest, OkWithATextBeyondTheLimitSavesItAndSaysSo)
{
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < 4010; ++i)
        entries.push_back({0xFE, i / 2, uint8_t(i % 2), 10, "T", ""});  // sorted
    AddEntries(entries);
    auto dlg = Open();
    ASSERT_EQ(dlg->List()->GetItemCount(), 4010);
    // The extra row takes the table one past the 4010 limit; the save still stores all rows and
    // ends with OK, with one Ok box as a warning.
    dlg->OnNew();
    Save(*dlg);
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_EQ(doc->Data().GetTextCount(), 4011u);
    ASSERT_EQ(prompt.messages.size(), 1u) << prompt.All();
    EXPECT_EQ(prompt.messages[0],
              "FATVela text limit reached!\nMax. number of texts: 4010\nYour number of texts: 4011");
    EXPECT_EQ(prompt.types[0], Box::Ok);
}

TEST_F(TextDialogTest, ThreeLineDisplayRetitlesAndHidesTheHandMode)
{
    // Setting bit 2 of OptionFlags1 makes the dialog use the three-line display.
    doc->Data().GetConfigRecordForUpdate()->OptionFlags1 |= 0x04;
    AddEntries({{0xFE, 7, 3, 1, "Second line", "Third line"}});
    auto dlg = Open();
    EXPECT_TRUE(dlg->HasThreeLineDisplay());
    ASSERT_NE(dynamic_cast<CTextDisplay3Z2Fat*>(dlg->Display()), nullptr);
    const DlgInfo* info = doc->GetDlgInfoCopy();
    EXPECT_EQ(dlg->Display()->GetAddressPartLength(info), 0);
    EXPECT_EQ(dlg->Display()->GetLine1TextLength(info), 20);
    EXPECT_FALSE(Get<wxCheckBox>(*dlg, TextDisplayId::ZoneDetCheck)->IsShown());
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    dlg->List()->GetColumn(6, column);
    EXPECT_EQ(column.GetText(), "Text line 2");
    dlg->List()->GetColumn(7, column);
    EXPECT_EQ(column.GetText(), "Text line 3");
    EXPECT_EQ(dlg->List()->GetItemText(0, 6), "Second line");
    // The Zone/Det column is still filled in the three-line layout.
    EXPECT_EQ(dlg->List()->GetItemText(0, 5), "   07/3  ");
}

TEST_F(TextDialogTest, NormalPreviewSplitsLineOneAndUpDownMoveTheSelection)
{
    AddEntries({{0xFE, 1, 1, 10, "One", ""}, {0xFE, 2, 1, 10, "Two", ""}});
    auto dlg = Open();
    ASSERT_NE(dynamic_cast<CTextDisplayNormalDlg*>(dlg->Display()), nullptr);
    const DlgInfo* info = doc->GetDlgInfoCopy();
    EXPECT_EQ(dlg->Display()->GetAddressPartLength(info), 9);
    EXPECT_EQ(dlg->Display()->GetLine1TextLength(info), 11);
    EXPECT_EQ(dlg->Display()->GetItem(TextDisplayId::ImportButton), nullptr);
    dlg->Display()->ShowImportButton(true);  // no such button: nothing happens

    dlg->SelectRows({0});
    dlg->UpdateEditState();
    auto* line1 = Get<wxTextCtrl>(*dlg, TextDisplayId::Line1Edit);
    auto* zoneDet = Get<wxTextCtrl>(*dlg, TextDisplayId::ZoneDetEdit);
    dlg->OnDisplayKeyDown(line1, zoneDet, WXK_DOWN, 0);
    EXPECT_EQ(dlg->CurrentRow(), 1);
    EXPECT_EQ(line1->GetValue(), "Two");
    dlg->OnDisplayKeyDown(line1, zoneDet, WXK_DOWN, 0);  // stays on the last row
    EXPECT_EQ(dlg->CurrentRow(), 1);
    dlg->OnDisplayKeyDown(line1, zoneDet, 'A', 0);  // other keys are not the editor's
    EXPECT_EQ(dlg->CurrentRow(), 1);
    dlg->OnDisplayKeyDown(line1, zoneDet, WXK_UP, 0);
    EXPECT_EQ(dlg->CurrentRow(), 0);
}

TEST_F(TextDialogTest, StoredColumnWidthsReplaceTheComputedOnes)
{
    ProgramSettings& settings = doc->Settings();
    settings.WidthsStored = true;
    for (int i = 0; i < ProgramSettings::kColumns; ++i)
        settings.ColumnWidths[i] = 40 + i;
    auto dlg = Open();
    EXPECT_EQ(dlg->List()->GetColumnWidth(0), 40);
    // Columns 1 and 2 keep 60 and 70 whatever is stored.
    EXPECT_EQ(dlg->List()->GetColumnWidth(1), 60);
    EXPECT_EQ(dlg->List()->GetColumnWidth(2), 70);
    EXPECT_EQ(dlg->List()->GetColumnWidth(6), 46);
    dlg->List()->SetColumnWidth(6, 99);
    settings.Dirty = false;
    Save(*dlg);
    // The save reads the list's widths back into the settings and marks them dirty; column 1 is
    // stored as 60 again.
    EXPECT_EQ(settings.ColumnWidths[6], 99);
    EXPECT_EQ(settings.ColumnWidths[1], 60);
    EXPECT_TRUE(settings.Dirty);
}

TEST_F(TextDialogTest, ResizingGrowsTheListAndMovesTheButtons)
{
    auto dlg = Open();
    const wxSize start = dlg->GetSize();
    EXPECT_EQ(dlg->GetMinSize(), start);  // never smaller than after initialisation
    const wxRect list = dlg->List()->GetRect();
    const wxRect ok = dlg->FindWindow(wxID_OK)->GetRect();
    const wxRect preview = dynamic_cast<wxWindow*>(dlg->Display())->GetRect();
    dlg->SetSize(start.x + 100, start.y + 60);
    dlg->SendSizeEvent();
    const wxSize grown = dlg->GetClientSize();
    ASSERT_GT(grown.x, 0);
    // The growth is measured from the size the dialog actually took, not the size asked for.
    const int dx = dlg->GetSize().x - start.x, dy = dlg->GetSize().y - start.y;
    ASSERT_GT(dx, 0);
    EXPECT_EQ(dlg->List()->GetRect().width, list.width + dx);
    EXPECT_EQ(dlg->List()->GetRect().height, list.height + dy);
    // The OK button keeps its size and moves right and down by the full growth, while the preview
    // below moves down only.
    EXPECT_EQ(dlg->FindWindow(wxID_OK)->GetRect().GetPosition(), ok.GetPosition() + wxPoint(dx, dy));
    EXPECT_EQ(dlg->FindWindow(wxID_OK)->GetRect().GetSize(), ok.GetSize());
    const wxRect movedPreview = dynamic_cast<wxWindow*>(dlg->Display())->GetRect();
    EXPECT_EQ(movedPreview.GetPosition(), preview.GetPosition() + wxPoint(0, dy));
}

TEST_F(TextDialogTest, TheEditFieldsStayInTheirGroupWhenTheDialogGrows)
{
    auto dlg = Open();
    wxStaticBox* group = nullptr;
    for (wxWindow* child : dlg->GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(child); box != nullptr && box->GetLabel() == "Edit text")
            group = box;
    ASSERT_NE(group, nullptr);
    wxWindow* fields[] = {dlg->FindWindow(CTextDialog::IdCodeCombo), dlg->FindWindow(CTextDialog::IdSysAddr),
                          dynamic_cast<wxWindow*>(dlg->Display())};
    const int width = group->GetSize().x;
    // A growth of 0 checks the layout as initialised; 100 checks it after widening and
    // heightening.
    for (int grow : {0, 100}) {
        SCOPED_TRACE(grow);
        dlg->SetSize(dlg->GetSize() + wxSize(grow, grow));
        dlg->SendSizeEvent();
        EXPECT_EQ(group->GetSize().x, width + grow);
        for (wxWindow* field : fields)
            EXPECT_TRUE(group->GetRect().Contains(field->GetRect()));
    }
}

TEST_F(TextDialogTest, CancelAfterEditsAsksFirst)
{
    AddEntries({{0xFE, 1, 1, 10, "One", ""}});
    auto dlg = Open();
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    // The return code is reset to 0 so that wxID_CANCEL afterwards shows the dialog really closed.
    dlg->SetReturnCode(0);
    dlg->ProcessWindowEvent(cancel);  // nothing edited: closes without a question
    EXPECT_EQ(dlg->GetReturnCode(), wxID_CANCEL);
    EXPECT_TRUE(prompt.messages.empty());

    dlg->OnNew();
    dlg->SetReturnCode(0);
    // The queued answer Cancel refuses the warning, so the dialog stays and its return code stays
    // 0.
    prompt.answers.push_back(Answer::Cancel);
    dlg->ProcessWindowEvent(cancel);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "Current changes will be lost!");
    EXPECT_EQ(prompt.types[0], Box::OkCancel | Box::IconExclamation | Box::DefButton2);
    EXPECT_EQ(dlg->GetReturnCode(), 0);
    prompt.answers.push_back(Answer::Ok);
    dlg->ProcessWindowEvent(cancel);
    EXPECT_EQ(dlg->GetReturnCode(), wxID_CANCEL);
    // Closing after the warning writes nothing: the new row is lost and the document stays
    // unmodified.
    EXPECT_EQ(doc->Data().GetTextCount(), 1u);
    EXPECT_FALSE(doc->IsModified());
}

// The editor run modal, with keys pressed on the display as a person does.
using EditorGui::PressKey;
using EditorGui::WaitUntil;

class TextDialogKeys : public TextDialogTest {
protected:
    // Runs the editor modal; `drive` acts on it from inside its loop.
    int Run(std::function<void(CTextDialog&)> drive)
    {
        // Unlike Open, this dialog is shown modal and loads its rows in its own loop; drive runs
        // inside that loop through DriveNextModal.
        CTextDialog dlg(*doc, GuiTest::HiddenFrame());
        dlg.SetDescriptor(doc->GetDlgInfoCopy());
        GuiTest::DriveNextModal([&](wxDialog*) { drive(dlg); });
        const int result = dlg.ShowModal();
        GuiTest::TakeModalLog();
        return result;
    }
};

TEST_F(TextDialogKeys, EscCancelsFromTheMomentItOpens)
{
    // Enough rows that loading them takes a good while.
    std::vector<Entry> entries;
    for (int i = 1; i <= 800; ++i)
        entries.push_back({0xFE, uint32_t(1 + i / 200), uint8_t(i % 200 + 1), 10, "Text", ""});
    AddEntries(entries);
    // The first pass presses Esc while rows are still loading, the second after loading has
    // finished.
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "loading");
        bool pressedWhileLoading = false;
        const int result = Run([&](CTextDialog& dlg) {
            if (loaded) {
                EXPECT_TRUE(WaitUntil([&] { return !dlg.IsLoading(); }));
            }
            EXPECT_EQ(dlg.List()->IsEnabled(), loaded);
            // The keyboard has an enabled place in the dialog: the buttons
            // while the rows load, the list afterwards.
            wxWindow* focus = wxWindow::FindFocus();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(wxGetTopLevelParent(focus), &dlg);
            EXPECT_TRUE(focus->IsEnabled());
            EXPECT_EQ(focus, loaded ? static_cast<wxWindow*>(dlg.List()) : dlg.FindWindow(wxID_CANCEL));
            pressedWhileLoading = dlg.IsLoading();
            // Esc goes to the list even while it is disabled; the dialog must still end with
            // Cancel.
            PressKey(dlg.List(), WXK_ESCAPE);
            EXPECT_TRUE(WaitUntil([&] { return !dlg.IsModal(); }));
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(pressedWhileLoading, !loaded);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
    }
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(TextDialogKeys, AltAndTheUnderlinedLetterPressTheButtons)
{
    AddEntries({{0xFE, 1, 1, 10, "One", ""}});
    using Opens = bool (*)(wxDialog*);
    const struct {
        char letter;
        int rows;     // rows afterwards
        Opens opens;  // the dialog the button opens (answered Cancel)
    } presses[] = {
        {'n', 2, nullptr},
        {'d', 1, nullptr},
        {'i', 1, [](wxDialog* d) { return dynamic_cast<CReadTextDlg*>(d) != nullptr; }},
        {'e', 1, [](wxDialog* d) { return dynamic_cast<wxFileDialog*>(d) != nullptr; }},
    };
    Run([&](CTextDialog& dlg) {
        ASSERT_TRUE(WaitUntil([&] { return !dlg.IsLoading(); }));
        for (const auto& p : presses) {
            SCOPED_TRACE(testing::Message() << "Alt+" << p.letter);
            bool opened = false;
            if (p.opens != nullptr)
                GuiTest::AnswerNextModal(wxID_CANCEL, [&](wxDialog* d) { opened = p.opens(d); });
            PressKey(dlg.List(), p.letter, wxMOD_ALT);
            if (p.opens != nullptr) {
                // An empty answer queue means the opened dialog took the queued Cancel.
                EXPECT_TRUE(WaitUntil([] { return GuiTest::PendingAnswers() == 0; }));
                EXPECT_TRUE(opened);
            } else {
                EXPECT_TRUE(WaitUntil([&] { return dlg.List()->GetItemCount() == p.rows; }));
            }
            EXPECT_EQ(dlg.List()->GetItemCount(), p.rows);
            // Focus goes back to the list so the next key press starts from the same place.
            dlg.List()->SetFocus();
        }
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
}

TEST_F(TextDialogTest, EnterStaysWithTheFieldsAsNoButtonIsTheDefault)
{
    auto dlg = Open();
    ASSERT_NE(dlg->FindWindow(wxID_OK), nullptr);
    // With no default button, Enter in a field is not turned into OK.
    EXPECT_EQ(dlg->GetDefaultItem(), nullptr);
}

TEST_F(TextDialogTest, SingleTextEditorNeedsTheInterpreter)
{
    AddEntries({{0xFE, 1, 1, 10, "One", ""}});
    {
        auto dlg = Open();
        dlg->SelectRows({0});
        // Without the protocol plugins the single-text editor does not open and a message is shown
        // instead.
        dlg->OpenSingleTextEditor();
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0], "Interpreter-DLL is not available!");
    }

    InstallPlugin("Kanta37");
    InstallPlugin("Varnex37");
    ASSERT_TRUE(doc->OpenProtocolPlugins(37));
    ASSERT_NE(doc->GetExportImport(), nullptr);
    auto dlg = Open();
    dlg->SelectRows({0});
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* d) {
        auto* edit = dynamic_cast<CITextEditDlg*>(d);
        ASSERT_NE(edit, nullptr);
        Field(*edit, CITextEditDlg::IdText2)->SetValue("From #the $image");
        EXPECT_EQ(Field(*edit, CITextEditDlg::IdText2)->GetValue(), "From the image");  // cannot be carried
        Field(*edit, CITextEditDlg::IdText1)->SetValue("One@");
        EXPECT_EQ(Field(*edit, CITextEditDlg::IdText1)->GetValue(), "One");
        Field(*edit, CITextEditDlg::IdIndex2)->SetValue("1");
        // The panel field becomes the row's system address, as the checks after the call show.
        Field(*edit, CITextEditDlg::IdPanel)->SetValue("9");
        EXPECT_TRUE(edit->Apply());
    });
    dlg->OpenSingleTextEditor();
    // An empty answer queue shows the editor was really opened.
    EXPECT_EQ(GuiTest::PendingAnswers(), 0);
    EXPECT_EQ(dlg->Table().Text(0, Text2), "From the image");
    EXPECT_EQ(dlg->Table().Item(0)->SystemAddress, 9);
    EXPECT_EQ(dlg->Table().Text(0, TextRowTable::SystemAddressKey), "9");
    EXPECT_EQ(dlg->Table().Text(0, Text1), "One");
}

TEST_F(TextDialogTest, CtrlDoubleClickAndCtrlEnterEditTheRowUnderThePointerAlone)
{
    InstallPlugin("Kanta37");
    InstallPlugin("Varnex37");
    ASSERT_TRUE(doc->OpenProtocolPlugins(37));
    AddEntries({{0xFE, 1, 1, 10, "One", ""}, {0xFE, 1, 2, 10, "Two", ""}, {0xFE, 1, 3, 10, "Three", ""}});
    auto dlg = Open();
    wxListCtrl* list = dlg->List();
    // What the list does with a Ctrl+click before it reports the double-click:
    // the row's selection is turned over and the row gets the focus.
    auto ctrlClick = [&](int row) {
        const bool selected = list->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
        list->SetItemState(row, selected ? 0 : wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->SetItemState(row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    };
    // Ctrl+Enter in the list, as the dialog hears of it first.
    auto ctrlEnter = [&] {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_RETURN;
        key.SetControlDown(true);
        key.SetEventObject(list);
        dlg->GetEventHandler()->ProcessEvent(key);
    };
    const struct {
        const char* what;
        std::vector<int> selectedBefore;
        int row;
        bool enter;
        const char* text;
    } cases[] = {
        {"Ctrl+double-click on another row", {0}, 1, false, "Two"},
        {"Ctrl+double-click on the selected row", {0}, 0, false, "One"},
        {"Ctrl+Enter on the focused row", {0, 2}, 2, true, "Three"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg->SelectRows(c.selectedBefore);
        dlg->UpdateEditState();
        std::string shown;
        GuiTest::AnswerNextModal(wxID_CANCEL, [&](wxDialog* d) {
            auto* edit = dynamic_cast<CITextEditDlg*>(d);
            ASSERT_NE(edit, nullptr);
            shown = Field(*edit, CITextEditDlg::IdText1)->GetValue().ToStdString();
        });
        if (c.enter) {
            list->SetItemState(c.row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
            ctrlEnter();
        } else {
            ctrlClick(c.row);
            // The second argument tells the dialog Ctrl was held.
            dlg->OnRowActivated(c.row, true);
        }
        EXPECT_EQ(GuiTest::PendingAnswers(), 0);
        EXPECT_EQ(shown.substr(0, std::string(c.text).size()), c.text) << shown;
        // After either gesture only that row is selected and current, whatever was selected
        // before.
        EXPECT_EQ(dlg->SelectedRows(), std::vector<int>{c.row});
        EXPECT_EQ(dlg->CurrentRow(), c.row);
    }
    // Without Ctrl a double-click opens nothing.
    GuiTest::TakeModalLog();
    // A plain double-click opens no dialog, so the modal log stays empty.
    dlg->OnRowActivated(1, false);
    EXPECT_EQ(GuiTest::TakeModalLog(), "");
}

TEST_F(TextDialogTest, WithTheInterpreterAnUnchangedTableIsWrittenBackAsItWas)
{
    InstallPlugin("Kanta37");
    InstallPlugin("Varnex37");
    ASSERT_TRUE(doc->OpenProtocolPlugins(37));
    doc->GetDaten().SetDescriptor(doc->GetDlgInfoCopy());
    // One entry in hand mode (mode 1) and one automatic (mode 10), both written back unchanged
    // through the interpreter.
    AddEntries({{0x01, 9, 1, 1, "Hand ZD  Text", "Two", TextEntryZone, 3},
                {0x00, 7, 3, 10, "Hall", "Basement", TextEntryOutput, 12}});
    std::vector<TextItem> before;
    for (uint32_t i = 0; i < 2; ++i)
        before.push_back(doc->Data().GetTextItem(i));
    auto dlg = Open();
    Save(*dlg);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(doc->Data().GetTextCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const TextItem after = doc->Data().GetTextItem(i);
        EXPECT_EQ(std::memcmp(&after, &before[i], sizeof after), 0) << i;
    }
}

TEST(SingleTextEditor, ChecksFieldsAndWritesTheImageBytes)
{
    TextItem item{};
    item.Line1Mode = 10;
    // All 20 bytes are filled, so the dialog must read the field by its length, not up to a NUL.
    std::memcpy(item.Line1, "Twenty characters!!!", 20);  // no NUL inside the field
    item.CheckByte = 0x5A;
    const TextItem before = item;
    CITextEditDlg dlg(&item, GuiTest::HiddenFrame());
    const std::string title = dlg.GetTitle().ToStdString();
    EXPECT_EQ(Field(dlg, CITextEditDlg::IdText1)->GetValue(), "Twenty characters!!!");
    EXPECT_EQ(Field(dlg, CITextEditDlg::IdIndex1)->GetValue(), "10");

    // A refused field is named in a box captioned with the dialog's title.
    GuiTest::TakeModalLog();
    Field(dlg, CITextEditDlg::IdPanel)->SetValue("256");
    GuiTest::AnswerNextModal(wxID_OK);
    EXPECT_FALSE(dlg.Apply());
    EXPECT_EQ(GuiTest::TakeModalLog(), title + ": Enter an integer between 0 and 255.\n");
    // A refused field leaves the item untouched.
    EXPECT_EQ(std::memcmp(&item, &before, sizeof item), 0);
    Field(dlg, CITextEditDlg::IdPanel)->SetValue("255");
    Field(dlg, CITextEditDlg::IdGroup)->SetValue("-1");
    GuiTest::AnswerNextModal(wxID_OK);
    EXPECT_FALSE(dlg.Apply());
    EXPECT_EQ(GuiTest::TakeModalLog(), title + ": Enter a positive integer.\n");

    Field(dlg, CITextEditDlg::IdGroup)->SetValue("70000");
    Field(dlg, CITextEditDlg::IdDetector)->SetValue("65537");
    Field(dlg, CITextEditDlg::IdType)->SetValue("65779");  // 0x100F3
    Field(dlg, CITextEditDlg::IdCode)->SetValue("19");
    Field(dlg, CITextEditDlg::IdText1)->SetValue("A text longer than twenty characters");
    Field(dlg, CITextEditDlg::IdText2)->SetValue("Short");
    EXPECT_TRUE(dlg.Apply());
    EXPECT_EQ(item.SystemAddress, 255);
    // The group keeps 70000, while 65537 becomes 1 and 65779 (0x100F3) becomes 0xF3, the low bits
    // their fields hold.
    EXPECT_EQ(+item.GroupNumber, 70000);
    EXPECT_EQ(+item.ElementNumber, 1);
    EXPECT_EQ(+item.EntryType, 0xF3);
    EXPECT_EQ(item.IndexByte, 19);
    // Text longer than the field is cut to 20 characters, and a shorter one is padded with NULs.
    EXPECT_EQ(std::string(item.Line1, 20), "A text longer than t");
    EXPECT_EQ(std::string(item.Line2, 20), std::string("Short") + std::string(15, '\0'));
    EXPECT_EQ(item.CheckByte, 0x5A);  // left to the rebuild that follows
}

TEST(SingleTextEditor, RefusesATextCharacterTheProjectCannotKeep)
{
    // A character without a Windows-1252 form would be stored as "?".
    TextItem item{};
    std::memcpy(item.Line2, "Two", 3);
    const TextItem before = item;
    CITextEditDlg dlg(&item, GuiTest::HiddenFrame());
    GuiTest::TakeModalLog();
    Field(dlg, CITextEditDlg::IdText1)->SetValue(wxString::FromUTF8("Halle \xe2\x86\x92 Ost"));
    GuiTest::AnswerNextModal(wxID_OK);
    EXPECT_FALSE(dlg.Apply());
    // The message names the character, which the log cannot hold here.
    EXPECT_EQ(GuiTest::TakeModalLog().rfind(dlg.GetTitle().ToStdString() + ": ", 0), 0u);
    EXPECT_EQ(std::memcmp(&item, &before, sizeof item), 0);
    Field(dlg, CITextEditDlg::IdText1)
        ->SetValue(wxString::FromUTF8("Halle \xc3\xa4 Ost"));  // an umlaut has one
    EXPECT_TRUE(dlg.Apply());
    // The umlaut is stored as the single byte 0xE4.
    EXPECT_EQ(std::string(item.Line1), "Halle \xe4 Ost");
}

TEST_F(TextDialogTest, ImportAddsSortedRowsFromTheChosenFiles)
{
    InstallPlugin("GleanCsv");
    AddEntries({{0xFE, 50, 1, 10, "Existing", ""}});
    const std::string csv = ProjectDir() + "/texts.csv";
    // A header row and two data rows, zone 9 before zone 3, so the import has to sort them.
    std::ofstream(csv, std::ios::binary) << "Zone;Detector;Text line 1\r\n9;2;Imported\r\n3;1;First\r\n";
    auto dlg = Open();
    EXPECT_EQ(dlg->Readers().Readers().size(), 1u);

    GuiTest::AnswerNextModal(wxID_OK, [&](wxDialog* d) {
        auto* read = dynamic_cast<CReadTextDlg*>(d);
        ASSERT_NE(read, nullptr);
        read->AddFiles({csv, csv});
        std::string upper = csv;
        upper.replace(upper.size() - 3, 3, "CSV");
        read->AddFiles({upper});
        // Adding the same path twice, and again with the extension in capitals, leaves one file in
        // the list.
        EXPECT_EQ(read->Files().size(), 1u);
        EXPECT_TRUE(read->Options().importEmpty);
        EXPECT_FALSE(read->Options().removeExisting);
        EXPECT_EQ(read->Import(), 2);
    });
    dlg->ImportText();
    ASSERT_EQ(dlg->List()->GetItemCount(), 3);
    EXPECT_EQ(dlg->List()->GetItemText(0, 6), "First");
    EXPECT_EQ(dlg->List()->GetItemText(1, 6), "Imported");
    // The imported rows are merged in order with the existing zone-50 entry: zone 3, zone 9, then
    // zone 50.
    EXPECT_EQ(dlg->List()->GetItemText(2, 6), "Existing");
    ASSERT_FALSE(prompt.messages.empty());
    // The report names the character set the file was read in.
    EXPECT_EQ(prompt.messages.back(), "2 text entries load.\ntexts.csv read as Windows-1252.");

    // The hint link and Cancel: nothing is added.
    prompt.Clear();
    GuiTest::AnswerNextModal(wxID_CANCEL, [](wxDialog* d) {
        auto* read = dynamic_cast<CReadTextDlg*>(d);
        ASSERT_NE(read, nullptr);
        read->ShowHint();
    });
    dlg->ImportText();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind("Note:\nWhen importing Excel- (*.xls) or CSV- (*.csv) files", 0), 0u);
    EXPECT_EQ(prompt.types[0], Box::Ok | Box::IconInformation);
    // Showing the hint and then cancelling adds no row.
    EXPECT_EQ(dlg->List()->GetItemCount(), 3);
}

TEST_F(TextDialogTest, RunTextDialogRunsTheEditorModally)
{
    GuiTest::AnswerNextModal(wxID_CANCEL, [](wxDialog* d) {
        auto* dlg = dynamic_cast<CTextDialog*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->GetTitle(), "Text configuration");
    });
    // RunTextDialog returns the result the modal dialog ended with.
    EXPECT_EQ(RunTextDialog(*doc, GuiTest::HiddenFrame()), wxID_CANCEL);
}

}  // namespace
