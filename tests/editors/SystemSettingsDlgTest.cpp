/*
 * Tests the system settings dialog on a hidden frame, starting from a document whose configuration
 * record and panel serial entry hold known values. Each fixture test opens the dialog, drives its
 * controls and checks what OK writes into the record, the serial table and the document's modified
 * flag. Alt+E opens an extended dialog that edits a working copy held by the main dialog; the
 * tests answer that modal through GuiTest and check that the main controls are refilled from the
 * copy. A parameterised suite opens example projects, presses OK and compares the saved [Sio]
 * section with the original file.
 */
#include <string>

#include <gtest/gtest.h>
#include <wx/spinctrl.h>

#include "EditorGuiSupport.h"
#include "editors/SystemKonfigDlg.h"
#include "editors/model/ExtSystemFields.h"
#include "model/Sio.h"
#include "support/DocTestSupport.h"
#include "support/RecordingPrompt.h"

using namespace EditorGui;
using D = CSystemKonfigDlg;

namespace {

// The id of the extended dialog's field shown under `label`.
int ExtId(const std::string& label)
{
    // Returns the id of the first field whose label matches exactly; an unknown label records a
    // non-fatal failure and yields wxID_NONE so the test goes on.
    for (const ExtSystemField& field : ExtSystemFields())
        if (field.label == label)
            return field.controlId;
    ADD_FAILURE() << "no field " << label;
    return wxID_NONE;
}

// The document is made from the recording prompt when the fixture is constructed, and SetUp fills
// it. Each test calls Open itself, so it can change the data before the dialog reads it.
struct SystemSettingsGui : testing::Test {
    void SetUp() override
    {
        ConfigRecord* rec = doc->Data().GetConfigRecordForUpdate();
        rec->SIObaud = 19200;
        rec->SIOparity = 'o';
        rec->ZetaCtrl = 0x40;      // selective mode
        rec->OptionFlags1 = 0x05;  // panel events shown, three rows
        rec->SelfChkLen = 12;
        CSio sio;
        // Value-initialised, so every field not set below is zero.
        SioEntry panel{};
        panel.Kind = 0x80;
        panel.Baud = 19200;
        panel.DataBits = 7;
        panel.Parity = 1;
        panel.StopBits = 2;
        panel.Port = 0;
        // Slot 1 holds the panel interface whose baud, data bits, parity and stop bits the
        // dialog's lists show; slot 0 is where the GSM check puts the GSM module kind.
        sio.SetSioEntry(1, panel);
        doc->Data().SetSio(sio);
    }
    void Open()
    {
        // Held as a raw pointer because a top-level wx window is ended with Destroy rather than
        // delete.
        dlg = new D(*doc, GuiTest::HiddenFrame());
        // InitDialog fills the controls from the document without showing the dialog.
        dlg->InitDialog();
    }
    void TearDown() override
    {
        // Tests that never call Open leave dlg null.
        if (dlg)
            dlg->Destroy();
        // Called after Destroy so the dialog's deferred destruction can run before the prompt
        // check.
        GuiTest::Yield();
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
    }
    RecordingPrompt prompt;
    // Declared after prompt, so prompt already exists when NewDoc takes it and outlives the
    // document.
    std::unique_ptr<CKestrelDoc> doc = NewDoc(prompt);
    D* dlg = nullptr;
};

}

TEST_F(SystemSettingsGui, ShowsTheRecordAndOkWithoutChangesWritesNothing)
{
    Open();
    // Each control reflects the fixture: baud and parity come from the record, data and stop bits
    // from panel slot 1, the spin from SelfChkLen, and the checks and radio button from ZetaCtrl
    // and OptionFlags1.
    EXPECT_EQ(Find<wxChoice>(dlg, D::IdBaud)->GetStringSelection(), "19200");
    EXPECT_EQ(Find<wxChoice>(dlg, D::IdParity)->GetStringSelection(), "odd");
    EXPECT_EQ(Find<wxChoice>(dlg, D::IdDataBits)->GetStringSelection(), "7");
    EXPECT_EQ(Find<wxChoice>(dlg, D::IdStopBits)->GetStringSelection(), "2");
    EXPECT_EQ(Find<wxSpinCtrl>(dlg, D::IdTestDuration)->GetValue(), 12);
    EXPECT_TRUE(Find<wxCheckBox>(dlg, D::IdSelective)->GetValue());
    EXPECT_TRUE(Find<wxCheckBox>(dlg, D::IdPanelEvents)->GetValue());
    EXPECT_TRUE(Find<wxCheckBox>(dlg, D::IdFatEvents)->GetValue());
    EXPECT_TRUE(Find<wxRadioButton>(dlg, D::IdThreeRows)->GetValue());
    Click(dlg, wxID_OK);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SystemSettingsGui, OkStoresTheStopBitsShown)
{
    // Code 1 is one and a half stop bits; the list shows it as "1", and OK
    // stores the code of "1".
    CSio sio = doc->Data().GetSio();
    sio.GetSioEntryPtr(1)->StopBits = 1;
    doc->Data().SetSio(sio);
    Open();
    EXPECT_EQ(Find<wxChoice>(dlg, D::IdStopBits)->GetStringSelection(), "1");
    Click(dlg, wxID_OK);
    EXPECT_EQ(doc->Data().GetSio().GetSioEntry(1).StopBits, 0);
    // Storing code 0 over code 1 counts as a change, so the document is modified although no
    // control was touched.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SystemSettingsGui, ControlsEditTheRecordAndThePanelInterface)
{
    Open();
    Choose(dlg, D::IdBaud, 5);      // 9600
    Choose(dlg, D::IdParity, 2);    // none
    Choose(dlg, D::IdDataBits, 1);  // 8
    SetCheck(dlg, D::IdSelective, false);
    SetCheck(dlg, D::IdGsm, true);
    ChooseRadio(dlg, D::IdTwoRows);
    Click(dlg, wxID_OK);
    EXPECT_TRUE(doc->IsModified());
    const ConfigRecord* rec = doc->Data().GetConfigRecord();
    EXPECT_EQ(rec->SIObaud, 9600);
    EXPECT_EQ(rec->SIOparity, 'n');
    EXPECT_EQ(rec->ZetaCtrl, 0x00);
    EXPECT_EQ(rec->OptionFlags1, 0x00);  // selective mode off clears bits 0 and 1
    // The GSM check sets bit 0 of lkgdisp.
    EXPECT_EQ(rec->lkgdisp & 1, 1);
    const CSio sio = doc->Data().GetSio();
    EXPECT_EQ(sio.GetSioEntry(1).Baud, 9600u);
    EXPECT_EQ(sio.GetSioEntry(1).DataBits, 8);
    EXPECT_EQ(sio.GetSioEntry(1).Parity, 0);
    // The GSM check also gives serial slot 0 the GSM module kind.
    EXPECT_EQ(sio.GetSioEntry(0).Kind, CSio::GsmModuleKind);
}

TEST_F(SystemSettingsGui, AltEOpensTheExtendedDialogOnTheCopy)
{
    Open();
    // With Shift held as well the key is not handled: the call returns false and no modal dialog
    // opens.
    EXPECT_FALSE(dlg->HandleSysChar('E', wxMOD_ALT | wxMOD_SHIFT));
    EXPECT_EQ(GuiTest::TakeModalLog(), "");

    // The answer is queued before the key press, so the extended dialog opened by HandleSysChar is
    // driven from inside its own modal loop and closed with OK.
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* ext) {
        ext->InitDialog();
        EXPECT_EQ(Text(ext, ExtId("SIObaud")), "19200");
        EXPECT_EQ(Text(ext, ExtId("SIOparity")), "o");
        EXPECT_EQ(Text(ext, ExtId("ZetaCtrl (0x)")), "0x40");
        Type(ext, ExtId("Printer"), "9");
        Type(ext, ExtId("Protocol"), "");  // empty stores 0
        // Typed into the copy's record, yet the refilled baud list still shows 19200.
        Type(ext, ExtId("SIObaud"), "57600");
        Click(ext, wxID_OK);
    });
    EXPECT_TRUE(dlg->HandleSysChar('E', wxMOD_ALT));
    EXPECT_EQ(GuiTest::TakeModalLog(), "Extended system settings\n");
    // The refill shows the copy again, each list item once.
    EXPECT_EQ(Find<wxChoice>(dlg, D::IdBaud)->GetCount(), 11u);
    EXPECT_EQ(Find<wxChoice>(dlg, D::IdParity)->GetCount(), 3u);
    EXPECT_EQ(Find<wxChoice>(dlg, D::IdDataBits)->GetCount(), 2u);
    EXPECT_EQ(Find<wxChoice>(dlg, D::IdBaud)->GetStringSelection(), "19200");  // the panel entry
    // OK in the extended dialog changes only the copy; the document is modified only by the main
    // dialog's OK below.
    EXPECT_FALSE(doc->IsModified());

    Click(dlg, wxID_OK);
    EXPECT_TRUE(doc->IsModified());
    const ConfigRecord* rec = doc->Data().GetConfigRecord();
    EXPECT_EQ(rec->Printer, 9);
    EXPECT_EQ(rec->Protocol, 0);
}

TEST_F(SystemSettingsGui, ExtendedDialogCancelLeavesTheCopy)
{
    Open();
    GuiTest::AnswerNextModal(wxID_CANCEL, [](wxDialog* ext) {
        ext->InitDialog();
        Type(ext, ExtId("Printer"), "9");
    });
    EXPECT_TRUE(dlg->HandleSysChar('E', wxMOD_ALT));
    // The log is taken only to empty it; its content is not checked here.
    GuiTest::TakeModalLog();
    Click(dlg, wxID_OK);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Data().GetConfigRecord()->Printer, 0);
}

TEST_F(SystemSettingsGui, ControlsWriteOnlyWhatTheOperatorChanged)
{
    // A test duration the spin cannot show stays while the spin is left alone.
    doc->Data().GetConfigRecordForUpdate()->SelfChkLen = 150;
    Open();
    // 150 is above the spin's range, so it shows 99; because the spin is left alone, OK still
    // stores 150.
    EXPECT_EQ(Find<wxSpinCtrl>(dlg, D::IdTestDuration)->GetValue(), 99);
    // The extended dialog edits the copy as the controls show it, and the
    // controls show what it stored.
    SetCheck(dlg, D::IdGsm, true);
    SetCheck(dlg, D::IdSelective, false);
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* ext) {
        ext->InitDialog();
        EXPECT_EQ(Text(ext, ExtId("lkgdisp")), "1");         // the GSM module
        EXPECT_EQ(Text(ext, ExtId("ZetaCtrl (0x)")), "00");  // selective mode off
        EXPECT_EQ(Text(ext, ExtId("SelfChkLen")), "150");
        Type(ext, ExtId("lkgdisp"), "0");
        Type(ext, ExtId("ZetaCtrl (0x)"), "0x40");
        Click(ext, wxID_OK);
    });
    EXPECT_TRUE(dlg->HandleSysChar('E', wxMOD_ALT));
    GuiTest::TakeModalLog();
    // After the refill the GSM check reads bit 0 of lkgdisp, which the extended dialog set to 0.
    EXPECT_FALSE(Find<wxCheckBox>(dlg, D::IdGsm)->GetValue());
    // The selective-mode check keeps what it showed; the bit stays as stored.
    EXPECT_FALSE(Find<wxCheckBox>(dlg, D::IdSelective)->GetValue());
    Click(dlg, wxID_OK);
    const ConfigRecord* rec = doc->Data().GetConfigRecord();
    EXPECT_EQ(rec->SelfChkLen, 150);
    EXPECT_EQ(rec->lkgdisp & 1, 0);
    // The 0x40 stored by the extended dialog survives OK because the selective-mode check was not
    // touched after the refill.
    EXPECT_EQ(rec->ZetaCtrl, 0x40);
}

namespace {

// The [Sio] section of a project file, header to the empty line that ends it.
std::string SioSection(const std::string& file)
{
    const size_t at = file.find("[Sio]");
    // A missing header gives an empty string. Without a following blank line, find returns npos
    // and substr clamps to the rest of the file.
    return at == std::string::npos ? std::string() : file.substr(at, file.find("\r\n\r\n", at) - at);
}

// The parameter is the example file's name under the source tree's examples folder.
class SystemSettingsOfAnExample : public DocTest::DocFixture,
                                  public testing::WithParamInterface<const char*> {};

}

TEST_P(SystemSettingsOfAnExample, OkWithoutAChangeLeavesItUnmodified)
{
    // An example as the program opens it, System settings opened and OK
    // pressed: nothing changes, and the next save writes the same panel
    // interface.
    const std::string example = std::string(KESTREL_SOURCE_DIR) + "/examples/" + GetParam();
    std::unique_ptr<CKestrelDoc> doc = OpenExampleCopy(example);
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->IsModified());
    // The queued driver presses OK with the mouse inside the dialog's modal loop;
    // RunSystemSettingsDialog returns that result.
    GuiTest::DriveNextModal(PressOkWithTheMouse);
    EXPECT_EQ(RunSystemSettingsDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    EXPECT_EQ(GuiTest::TakeModalLog(), "System settings\n");
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(doc->OnFileSave());
    const std::string sio = SioSection(ReadAll(example));
    ASSERT_FALSE(sio.empty());
    // The project saved from the opened copy must carry the same [Sio] section, byte for byte, as
    // the example file.
    EXPECT_EQ(SioSection(ReadAll(ProjectPath("plant.fat"))), sio);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
}

INSTANTIATE_TEST_SUITE_P(Examples, SystemSettingsOfAnExample, testing::Values("Demo37.fat", "Max37.fat"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             const std::string name = p.param;
                             // The test name is the file name up to its first dot, so "Demo37.fat"
                             // becomes "Demo37".
                             return name.substr(0, name.find('.'));
                         });
