/*
 * Drives CCodeTabDialog on a hidden frame and checks its list, its edit controls and what it does
 * to the document. The fixture opens the dialog on a fresh document and selects rows the way a
 * user would. On teardown it destroys the window and fails the test if any prompt was shown. Edits
 * typed into the controls show in the selected row's cells at once. Normalising rewrites them, and
 * OK stores the row, marking the document modified only when something changed.
 */
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/spinbutt.h>

#include "EditorGuiSupport.h"
#include "editors/CodeTabDialog.h"
#include "model/Code.h"
#include "res/ResString.h"
#include "support/RecordingPrompt.h"

using namespace EditorGui;

namespace {

struct CodeTableGui : testing::Test {
    void Open()
    {
        // InitDialog is called directly, so the controls are filled without the dialog being
        // shown.
        dlg = std::make_unique<CCodeTabDialog>(*doc, GuiTest::HiddenFrame());
        dlg->InitDialog();
        list = Find<wxListCtrl>(dlg.get(), CCodeTabDialog::IdList);
    }
    void Select(int row)
    {
        // The row is marked selected, then a yield lets the list's events run. RefreshSelection
        // then brings the edit controls to that row.
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        GuiTest::Yield();
        dlg->RefreshSelection();
    }
    std::string Cell(int row, int col) { return list->GetItemText(row, col).ToStdString(); }
    void TearDown() override
    {
        if (dlg)
            dlg->Destroy();
        // Destroy hands the window to wxWidgets for deletion, so the pointer is released rather
        // than deleted a second time.
        dlg.release();
        GuiTest::Yield();
        // Any message the document prompted during the test fails it.
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
    }
    static CodeEntry Entry(int panel, int internal, int flags)
    {
        CodeEntry e;
        e.PanelCode = panel;
        e.InternalCode = internal;
        e.CodeFlags = flags;
        return e;
    }

    RecordingPrompt prompt;
    std::unique_ptr<CKestrelDoc> doc = NewDoc(prompt);
    std::unique_ptr<CCodeTabDialog> dlg;
    wxListCtrl* list = nullptr;
};

}

TEST_F(CodeTableGui, ShowsTheTableAndEditsTheSelectedRow)
{
    Open();
    // All 16 rows of the table are listed, and the last shows the panel code FFFF.
    ASSERT_EQ(list->GetItemCount(), 16);
    ASSERT_EQ(list->GetColumnCount(), 6);
    EXPECT_EQ(Cell(15, 0), "FFFF");
    EXPECT_EQ(Cell(15, 4), EventTypeName(255));
    // No row is selected at first, so the edit controls and Reset are disabled.
    EXPECT_EQ(dlg->GetCurrentRow(), -1);
    EXPECT_FALSE(dlg->FindWindow(CCodeTabDialog::IdPanelCode)->IsEnabled());
    EXPECT_FALSE(dlg->FindWindow(CCodeTabDialog::IdReset)->IsEnabled());

    Select(2);
    EXPECT_EQ(dlg->GetCurrentRow(), 2);
    EXPECT_TRUE(dlg->FindWindow(CCodeTabDialog::IdPanelCode)->IsEnabled());
    EXPECT_EQ(Text(dlg.get(), CCodeTabDialog::IdPanelCode), "FFFF");

    // "12g" shows upper-cased in the cell at once. NormalizePanelCode then makes it "0120", which
    // OK stores as 0x120.
    Type(dlg.get(), CCodeTabDialog::IdPanelCode, "12g");
    EXPECT_EQ(Cell(2, 0), "12G");
    dlg->NormalizePanelCode();
    EXPECT_EQ(Text(dlg.get(), CCodeTabDialog::IdPanelCode), "0120");
    EXPECT_EQ(Cell(2, 0), "0120");

    // The meaning column follows the internal code as it is typed. Normalising pads the code to
    // two digits, "07".
    Type(dlg.get(), CCodeTabDialog::IdIntCode, "7");
    EXPECT_EQ(Cell(2, 4), EventTypeName(7));
    dlg->NormalizeInternalCode();
    EXPECT_EQ(Cell(2, 1), "07");

    // The spin writes its position as hexadecimal digits, and the meaning follows.
    auto* spin = Find<wxSpinButton>(dlg.get(), CCodeTabDialog::IdIntSpin);
    // The control and the event are both given 0x21, and the handler writes "21", not the decimal
    // 33.
    spin->SetValue(0x21);
    wxSpinEvent turn(wxEVT_SPIN, CCodeTabDialog::IdIntSpin);
    turn.SetPosition(0x21);
    turn.SetEventObject(spin);
    spin->GetEventHandler()->ProcessEvent(turn);
    EXPECT_EQ(Cell(2, 1), "21");
    EXPECT_EQ(Cell(2, 4), EventTypeName(0x21));

    // These three choices, together with the code fields, make up the row that OK stores below.
    SetCheck(dlg.get(), CCodeTabDialog::IdRelay, true);
    ChooseRadio(dlg.get(), CCodeTabDialog::IdBuzzerPulsed);
    ChooseRadio(dlg.get(), CCodeTabDialog::IdEspaGoing);
    EXPECT_EQ(Cell(2, 2), "puls. On");
    EXPECT_EQ(Cell(2, 3), "On");
    EXPECT_EQ(Cell(2, 5), "coming + going");

    Click(dlg.get(), wxID_OK);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Data().GetCodeEntry(2), Entry(0x120, 0x21, 0xE1));
}

TEST_F(CodeTableGui, ColumnsShowTheirTitlesAndTextsWhole)
{
    // The widest value texts: "puls. On", "On", "coming + going".
    doc->Data().SetCodeEntry(0, Entry(0x1234, 0x02, 0xE1));
    Open();
    // Room a header button and a cell keep beside their text.
    constexpr int kTitlePadding = 12, kCellPadding = 8;
    // Each column must be at least as wide as its title plus 12, and as each of its cells plus 8.
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetColumn(c, column));
        const int width = list->GetColumnWidth(c);
        EXPECT_GE(width, list->GetTextExtent(column.GetText()).x + kTitlePadding) << column.GetText();
        for (int row = 0; row < list->GetItemCount(); ++row)
            EXPECT_GE(width, list->GetTextExtent(list->GetItemText(row, c)).x + kCellPadding)
                << list->GetItemText(row, c);
    }
    EXPECT_EQ(Cell(0, 5), "coming + going");
}

TEST_F(CodeTableGui, OkWithoutChangesLeavesTheDocumentUnmodified)
{
    // Loading the flags into the controls and storing them back leaves 0x51 unchanged, so OK finds
    // nothing to mark modified.
    doc->Data().SetCodeEntry(0, Entry(0x10, 0x20, 0x51));
    Open();
    Select(0);
    EXPECT_TRUE(Find<wxCheckBox>(dlg.get(), CCodeTabDialog::IdRelay)->GetValue());
    EXPECT_TRUE(Find<wxRadioButton>(dlg.get(), CCodeTabDialog::IdBuzzerStatic)->GetValue());
    EXPECT_TRUE(Find<wxRadioButton>(dlg.get(), CCodeTabDialog::IdEspaComing)->GetValue());
    Click(dlg.get(), wxID_OK);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Data().GetCodeEntry(0), Entry(0x10, 0x20, 0x51));
}

TEST_F(CodeTableGui, ResetMovesTheRowDownAndKeepsItSelected)
{
    // Rows 0..4 get the panel codes 0x100..0x104.
    for (int i = 0; i < 5; ++i)
        doc->Data().SetCodeEntry(static_cast<uint8_t>(i), Entry(0x100 + i, i, 0));
    Open();
    Select(2);
    Click(dlg.get(), CCodeTabDialog::IdReset);
    // After Reset the selected entry moves from row 2 to row 4 and stays selected. Rows 3 and 4
    // move up one, and the reset row shows FFFF in the list and in the panel code field.
    EXPECT_EQ(dlg->GetCurrentRow(), 4);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 4);
    EXPECT_EQ(Cell(2, 0), "0103");
    EXPECT_EQ(Cell(3, 0), "0104");
    EXPECT_EQ(Cell(4, 0), "FFFF");
    EXPECT_EQ(Text(dlg.get(), CCodeTabDialog::IdPanelCode), "FFFF");
}

TEST_F(CodeTableGui, CannotBeMadeSmallerThanItsFirstSize)
{
    Open();
    const wxSize first = dlg->GetSize();
    // The size after opening becomes the minimum size.
    EXPECT_EQ(dlg->GetMinSize(), first);
    dlg->SetSize(first.x + 100, first.y + 80);
    GuiTest::Yield();
    // The list grows with the window.
    EXPECT_GT(list->GetSize().x, 300);
}

TEST_F(CodeTableGui, CommandCancelWritesNothing)
{
    // The next modal dialog is answered with Cancel once InitDialog has run in the callback.
    GuiTest::AnswerNextModal(wxID_CANCEL, [](wxDialog* d) {
        d->InitDialog();
        auto* code = static_cast<CCodeTabDialog*>(d);
        ASSERT_NE(code, nullptr);
    });
    EXPECT_EQ(RunCodeTableDialog(*doc, GuiTest::HiddenFrame()), wxID_CANCEL);
    // Exactly one modal dialog, titled "Edit code table", was run.
    EXPECT_EQ(GuiTest::TakeModalLog(), "Edit code table\n");
    EXPECT_FALSE(doc->IsModified());
}
