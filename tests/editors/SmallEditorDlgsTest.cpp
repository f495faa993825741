// The ESPA, GSM, company name and comment dialogs, driven as a person would.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/menu.h>

#include "EditorGuiSupport.h"
#include "editors/EspaKonfigDlg.h"
#include "editors/FirmenDialog.h"
#include "editors/GsmKonfigDlg.h"
#include "editors/KommentarDlg.h"
#include "editors/model/CommentModel.h"
#include "editors/model/TextTestSupport.h"
#include "model/DNet.h"
#include "model/EspaKonfig.h"
#include "model/LogoImage.h"
#include "model/ProjectLoad.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "res/CommandIds.h"
#include "support/DocTestSupport.h"
#include "support/TestFiles.h"
#include "ui/MyPictureCtrl.h"

using namespace EditorGui;

namespace {

// Fixture for the dialog tests. Each test queues answers for the modal dialogs it expects, so
// TearDown fails the test if any queued answer was never used and drains the modal log so the next
// test starts with an empty one.
struct EditorDlgGui : testing::Test {
    void TearDown() override
    {
        EXPECT_EQ(GuiTest::PendingAnswers(), 0);
        GuiTest::TakeModalLog();
    }
    RecordingPrompt prompt;
    // prompt is declared before doc, so it is built first and outlives the document that records
    // its messages into it.
    std::unique_ptr<CKestrelDoc> doc = NewDoc(prompt);
};

}

TEST_F(EditorDlgGui, EspaChecksSampleLineAndWriteBack)
{
    // The maximum wait is stored in milliseconds and shown in whole seconds: 2500 ms shows as "2"
    // and comes back as 2000 after OK.
    CEspaKonfig k = doc->Data().GetEspa();
    k.m_maxWait = 2500;
    doc->Data().SetEspa(k);
    // The active bit is set only in the config record, so the dialog's active check has to be read
    // from the record rather than from the stored ESPA settings.
    doc->Data().GetConfigRecordForUpdate()->Ctrl2 = 0x08;  // active, only in the record

    using D = CEspaKonfigDlg;
    // The handler runs inside the dialog's modal loop. InitDialog is called first so the controls
    // hold their transferred values before they are read.
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* d) {
        d->InitDialog();
        EXPECT_TRUE(Find<wxCheckBox>(d, D::IdActive)->GetValue());
        EXPECT_EQ(Text(d, D::IdMaxWait), "2");
        EXPECT_EQ(Text(d, D::IdSample), "Fire  4/1  Floor 1 storeroom");
        // Hiding the code and the group strips the leading part of the sample line, so the preview
        // updates as each box is checked.
        SetCheck(d, D::IdHideCode, true);
        SetCheck(d, D::IdHideGroup, true);
        EXPECT_EQ(Text(d, D::IdSample), "    Floor 1 storeroom");
        Type(d, D::IdOwnAddress, "7");
        Click(d, wxID_OK);
        EXPECT_FALSE(d->IsShown());
    });
    EXPECT_EQ(RunEspaDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    const CEspaKonfig stored = doc->Data().GetEspa();
    // The two hide checks account for the 0x03 beyond the 0x08 already set, giving 0x0B. The same
    // value goes to both the ESPA flags and Ctrl2.
    EXPECT_EQ(stored.m_flags, 0x0B);
    EXPECT_EQ(stored.m_ownAddress, 7);
    EXPECT_EQ(stored.m_maxWait, 2000);
    EXPECT_EQ(doc->Data().GetConfigRecord()->Ctrl2, 0x0B);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(EditorDlgGui, EspaRefusesAnAddressOutOfRange)
{
    using D = CEspaKonfigDlg;
    // The dialog is cancelled at the end, so every refused value below must leave the document
    // untouched.
    GuiTest::AnswerNextModal(wxID_CANCEL, [](wxDialog* d) {
        d->InitDialog();
        // Drains the log of the dialog's own opening so each case compares only its own message.
        GuiTest::TakeModalLog();
        // The refusal names the field, as the GSM dialog's do.
        // clang-format off
        const struct {
            int id;
            const char* text;
            const char* log;
        } cases[] = {
            {D::IdOwnAddress, "10", "ESPA: Own address: Enter an integer between 0 and 9.\n"},
            {D::IdOwnAddress, "", "ESPA: Own address: Enter an integer.\n"},  // an empty field holds no number
            {D::IdRemote, "12", "ESPA: ESPA remote station: Enter an integer between 0 and 9.\n"},
            {D::IdMaxWait, "31", "ESPA: Maximum delay (seconds): Enter an integer between 0 and 30.\n"},
            {D::IdMinDelay, "30001",
             "ESPA: Minimum delay (milliseconds): Enter an integer between 0 and 30000.\n"},
        };
        // clang-format on
        for (const auto& c : cases) {
            // Keeps the valid value so it can be restored after the case, and each refusal stays
            // independent of the one before.
            const wxString before = Find<wxTextCtrl>(d, c.id)->GetValue();
            // Queues the answer for the message box that OK raises on the bad value. It is
            // consumed inside Click.
            GuiTest::AnswerNextModal(wxID_OK);  // the message
            Type(d, c.id, c.text);
            Click(d, wxID_OK);
            EXPECT_EQ(GuiTest::TakeModalLog(), c.log);
            EXPECT_NE(d->GetReturnCode(), wxID_OK);  // the dialog stays open
            Type(d, c.id, before);
        }
    });
    EXPECT_EQ(RunEspaDialog(*doc, GuiTest::HiddenFrame()), wxID_CANCEL);
    EXPECT_EQ(doc->Data().GetEspa().m_ownAddress, CEspaKonfig().m_ownAddress);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditorDlgGui, GsmListsNumbersAndPin)
{
    // Row 0 gets the third event item as its first code and a phone number, so the lists and the
    // edit must show both when the dialog opens.
    GsmEntry e = CDNet::EmptyEntry();
    e.EventCodes[0] = static_cast<uint8_t>(GsmModel::EventItems()[2].code);
    std::snprintf(e.PhoneNumber, sizeof e.PhoneNumber, "+4930123");
    doc->Data().SetGsmEntry(0, e);
    doc->Data().SetGsmPin("12");

    using D = CGsmKonfigDlg;
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* base) {
        auto* d = static_cast<D*>(base);
        d->InitDialog();
        // An unused code slot shows the blank entry "------    " at index 0. Row 0's first list
        // selects index 2, matching EventItems()[2], so list index and event item index line up.
        EXPECT_EQ(d->CodeList(5, 1)->GetString(0), "------    ");
        EXPECT_EQ(d->CodeList(5, 1)->GetSelection(), 0);
        EXPECT_EQ(d->CodeList(0, 0)->GetSelection(), 2);
        EXPECT_EQ(d->NumberEdit(0)->GetValue(), "+4930123");
        EXPECT_EQ(Text(d, D::IdPin), "12");
        // Choosing index 1 in row 1's third list writes EventItems()[1].code into EventCodes[2] of
        // row 1, as checked after the dialog.
        Choose(d, D::CodeListId(1, 2), 1);
        // 23 digits fill the number field exactly, and all 23 come back stored.
        d->NumberEdit(1)->SetValue(wxString('5', 23));  // the field takes no more
        Type(d, D::IdSmsCentre, "+49172000");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(RunGsmDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    EXPECT_TRUE(doc->IsModified());
    const GsmEntry row1 = doc->Data().GetGsmEntry(1);
    EXPECT_EQ(row1.EventCodes[2], GsmModel::EventItems()[1].code);
    EXPECT_EQ(std::string(row1.PhoneNumber), std::string(23, '5'));
    EXPECT_EQ(doc->Data().GetSmsCentre(), "+49172000");
    // Row 0 was never touched, so it must compare equal to what was put in.
    EXPECT_EQ(doc->Data().GetGsmEntry(0), e);
}

TEST_F(EditorDlgGui, GsmOkWithoutAChangeKeepsTheCodesItDoesNotShow)
{
    // Numbers after a first one, the second with five codes, the fourth with
    // codes the lists cannot show (250 has no name).
    const uint8_t codes[4][5] = {
        {1, 255, 255, 255, 255}, {1, 2, 37, 47, 19}, {2, 255, 255, 255, 255}, {250, 19, 37, 4, 5}};
    // Sets rows 0 to 3, then records all 16 rows so untouched rows are checked as well.
    for (uint8_t n = 0; n < 4; ++n) {
        GsmEntry e = CDNet::EmptyEntry();
        std::memcpy(e.EventCodes, codes[n], 5);
        std::snprintf(e.PhoneNumber, sizeof e.PhoneNumber, "+49301234%u", unsigned(n));
        doc->Data().SetGsmEntry(n, e);
    }
    std::vector<GsmEntry> before;
    for (uint8_t n = 0; n < 16; ++n)
        before.push_back(doc->Data().GetGsmEntry(n));

    // OK is pressed with the mouse and nothing else happens, so the check below needs every row
    // bit for bit as before and no modified flag.
    GuiTest::DriveNextModal(PressOkWithTheMouse);
    EXPECT_EQ(RunGsmDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    EXPECT_FALSE(doc->IsModified());
    for (uint8_t n = 0; n < 16; ++n)
        EXPECT_EQ(doc->Data().GetGsmEntry(n), before[n]) << int(n);
}

TEST_F(EditorDlgGui, GsmPinTakesDigitsOnly)
{
    using D = CGsmKonfigDlg;
    // The dialog answer is queued first. The second answer, queued below it, is taken by the
    // validator's message box that opens inside this handler.
    GuiTest::AnswerNextModal(wxID_CANCEL, [](wxDialog* d) {
        d->InitDialog();
        Type(d, D::IdPin, "12a4");
        Click(d, wxID_OK);  // refused with the validator's message
        EXPECT_NE(GuiTest::TakeModalLog().find("Validation conflict"), std::string::npos);
    });
    GuiTest::AnswerNextModal(wxID_OK);
    EXPECT_EQ(RunGsmDialog(*doc, GuiTest::HiddenFrame()), wxID_CANCEL);
    // Cancel after the refusal leaves the PIN empty and no GSM entries stored.
    EXPECT_EQ(doc->Data().GetGsmPin(), "");
    EXPECT_EQ(doc->Data().GetGsmEntryCount(), 0u);
}

TEST_F(EditorDlgGui, GsmKeepsOnlyNumbersThatReadBack)
{
    using D = CGsmKonfigDlg;
    const TempDir dir;
    // Numbers typed as people write them: blanks, hyphens and slashes go as
    // they are typed.
    const struct {
        int row;
        const char* typed;
        const char* shown;
    } numbers[] = {
        {0, "0171 2345678", "01712345678"},
        {1, "+49-89-1234567", "+49891234567"},
        {2, "089/123 456-78", "08912345678"},
    };
    // What cannot be stored as shown is refused at OK, naming the field.
    // clang-format off
    const struct {
        int id;
        const char* typed;
        const char* log;
    } refused[] = {
        {D::NumberId(1), "0171 234x", "GSM configuration: Telefon number 2: digits after an optional \"+\" only, at most 23 characters.\n"},
        {D::IdSmsCentre, "+49 1",
         "GSM configuration: SMS Service center: at least 4 digits after an optional \"+\", at most 23 characters.\n"},
    };
    // clang-format on
    GuiTest::AnswerNextModal(wxID_OK, [&](wxDialog* base) {
        auto* d = static_cast<D*>(base);
        d->InitDialog();
        GuiTest::TakeModalLog();
        for (const auto& n : numbers) {
            // SetValue is enough to trigger the reformatting, so the value is read straight back.
            d->NumberEdit(n.row)->SetValue(n.typed);
            EXPECT_EQ(d->NumberEdit(n.row)->GetValue(), n.shown) << n.typed;
        }
        // A valid PIN is typed first, so the refusals below come only from the number fields and
        // not from the PIN's validator.
        Type(d, D::IdPin, "4711");
        for (const auto& r : refused) {
            const wxString before = Find<wxTextCtrl>(d, r.id)->GetValue();
            GuiTest::AnswerNextModal(wxID_OK);  // the message
            Type(d, r.id, r.typed);
            Click(d, wxID_OK);
            EXPECT_EQ(GuiTest::TakeModalLog(), r.log);
            EXPECT_NE(d->GetReturnCode(), wxID_OK);  // the dialog stays open
            Type(d, r.id, before);
        }
        // The SMS centre is also reformatted as typed, and its blanks are dropped before OK.
        Type(d, D::IdSmsCentre, "+49 172 0000");
        EXPECT_EQ(Text(d, D::IdSmsCentre), "+491720000");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(RunGsmDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);

    // Saved and read again: what the dialog showed.
    ASSERT_TRUE(doc->GetDaten().SaveProject(dir / "gsm.fat"));
    CDaten back;
    ASSERT_TRUE(LoadProjectFile(back, dir / "gsm.fat", DescriptorOf(37)));
    // Reads back through the DatenInterface view, the same interface the dialogs write through.
    DatenInterface& read = back;
    for (const auto& n : numbers)
        EXPECT_STREQ(read.GetGsmEntry(uint8_t(n.row)).PhoneNumber, n.shown);
    EXPECT_EQ(read.GetSmsCentre(), "+491720000");
    EXPECT_EQ(read.GetGsmPin(), "4711");
}

TEST_F(EditorDlgGui, CompanyNameLinesAndLogo)
{
    const std::string path = testing::TempDir() + "g4_gui.fatLogo";
    {
        std::ofstream out(path, std::ios::binary);
        // Writes 1000 bytes of a repeating byte pattern. Loading it yields 768 bytes of picture
        // data, so a file longer than a logo is accepted and cut.
        for (int i = 0; i < 1000; ++i)
            out.put(static_cast<char>(i));
    }
    using D = CFirmenDialog;
    GuiTest::AnswerNextModal(wxID_OK, [&](wxDialog* base) {
        auto* d = static_cast<D*>(base);
        d->InitDialog();
        // Previews are 20 characters wide. The fourth preview is disabled and only displays.
        EXPECT_EQ(Text(d, D::IdPreview1), "      FAT Vela      ");
        EXPECT_EQ(Text(d, D::IdLine1), "   Normalbetrieb");  // shown without its padding
        EXPECT_EQ(Text(d, D::IdPreview4).size(), 20u);
        EXPECT_FALSE(d->FindWindow(D::IdPreview4)->IsEnabled());
        // The Load button asks for the file; cancelled, nothing changes.
        GuiTest::AnswerNextModal(wxID_CANCEL, [&](wxDialog* files) {
            auto* fd = dynamic_cast<wxFileDialog*>(files);
            ASSERT_NE(fd, nullptr);
            EXPECT_EQ(fd->GetMessage(), "Logo-Datei laden");
            EXPECT_EQ(fd->GetWildcard(), "Logo-Datei (*.fatLogo)|*.fatLogo|Alle Dateien (*.*)|*.*");
        });
        Click(d, D::IdLoad);
        EXPECT_TRUE(d->GetPicture()->GetData().empty());
        // LoadLogoFile is called directly with the path, in place of the file dialog that was just
        // cancelled.
        d->LoadLogoFile(path);  // what the Load button does with the chosen file
        EXPECT_EQ(d->GetPicture()->GetData().size(), 768u);
        Type(d, D::IdLine2, "Kestrel Works");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(RunCompanyNameDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Data().GetIdleLine1(), "   Normalbetrieb    ");
    EXPECT_EQ(doc->Data().GetIdleLine2(), "Kestrel Works");
    EXPECT_EQ(doc->Data().GetLogoPtr()->m_bytes.size(), 768u);
    EXPECT_EQ(doc->GetDaten().GetLogoFileName(), path);

    // Remove, then OK: an empty logo, and the file name stays.
    doc->SetModifiedFlag(false);
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* base) {
        auto* d = static_cast<D*>(base);
        d->InitDialog();
        EXPECT_EQ(d->GetPicture()->GetData().size(), 768u);
        Click(d, D::IdRemove);
        EXPECT_TRUE(d->GetPicture()->GetData().empty());
        Click(d, wxID_OK);
    });
    RunCompanyNameDialog(*doc, GuiTest::HiddenFrame());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->Data().GetLogoPtr()->m_bytes.empty());
    // Remove empties the logo bytes but leaves the remembered logo file name as it was.
    EXPECT_EQ(doc->GetDaten().GetLogoFileName(), path);
    std::remove(path.c_str());
}

TEST_F(EditorDlgGui, CompanyLinesShowWithoutTheirPaddingAndAreWrittenPadded)
{
    // A saved project keeps its idle lines blank-padded to 20 characters.
    ASSERT_TRUE(LoadProjectFile(doc->GetDaten(), TextTest::ExampleFile("Demo37.fat"), DescriptorOf(37)));
    // The example's lines are 20 characters: " Feuerwehr-Tableau" is 18 characters plus 2 blanks.
    ASSERT_EQ(doc->Data().GetIdleLine1(), " Feuerwehr-Tableau  ");
    // The literal is split after \xFC so the hex escape does not swallow the following 'd'. The
    // byte is the Windows-1252 form of ü.
    ASSERT_EQ(doc->Data().GetIdleLine2(), " Werk S\xFC"
                                          "d, Tor 3    ");
    using D = CFirmenDialog;
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* d) {
        d->InitDialog();
        EXPECT_EQ(Text(d, D::IdLine1), " Feuerwehr-Tableau");
        auto* line2 = Find<wxTextCtrl>(d, D::IdLine2);
        // The edit shows the Windows-1252 byte as the Unicode character ü.
        EXPECT_EQ(line2->GetValue(), wxString(L" Werk S\u00FCd, Tor 3"));
        // A character typed at the end goes in.
        line2->SetInsertionPointEnd();
        // WriteText at the end goes through the control's insertion path rather than SetValue, so
        // a length or character filter on typing would show here.
        line2->WriteText("a");
        EXPECT_EQ(line2->GetValue(), wxString(L" Werk S\u00FCd, Tor 3a"));
        Click(d, wxID_OK);
    });
    RunCompanyNameDialog(*doc, GuiTest::HiddenFrame());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Data().GetIdleLine1(), " Feuerwehr-Tableau  ");
    EXPECT_EQ(doc->Data().GetIdleLine2(), " Werk S\xFC"
                                          "d, Tor 3a");

    // Confirming without an edit changes nothing, padding or not.
    doc->SetModifiedFlag(false);
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* d) {
        d->InitDialog();
        Click(d, wxID_OK);
    });
    RunCompanyNameDialog(*doc, GuiTest::HiddenFrame());
    EXPECT_FALSE(doc->IsModified());

    // The file carries both lines padded, as before.
    TempDir dir;
    ASSERT_TRUE(doc->GetDaten().SaveProject(dir / "idle.fat"));
    EXPECT_NE(ReadAll(dir / "idle.fat")
                  .find("@ Feuerwehr-Tableau  @ Werk S\xFC"
                        "d, Tor 3a     "),
              std::string::npos);
}

TEST_F(EditorDlgGui, CompanyLinesRefuseWhatTheProjectFileCannotCarry)
{
    // The idle lines are stored as lines 1 and 2 of a text entry.
    using D = CFirmenDialog;
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* d) {
        d->InitDialog();
        Type(d, D::IdLine1, "Mail@Werk #1 $");
        EXPECT_EQ(Text(d, D::IdLine1), "MailWerk #1 ");
        Type(d, D::IdLine2, "Tor #2 @ Hof");
        EXPECT_EQ(Text(d, D::IdLine2), "Tor 2 @ Hof");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(RunCompanyNameDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    EXPECT_EQ(doc->Data().GetIdleLine1(), "MailWerk #1 ");
    EXPECT_EQ(doc->Data().GetIdleLine2(), "Tor 2 @ Hof");
}

TEST_F(EditorDlgGui, CompanyLinesKeepUmlautsAndRefuseWhatWindows1252Lacks)
{
    // A character without a Windows-1252 form would be stored as "?".
    using D = CFirmenDialog;
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* d) {
        d->InitDialog();
        GuiTest::TakeModalLog();
        Type(d, D::IdLine2, wxString::FromUTF8("Tor Ω"));
        GuiTest::AnswerNextModal(wxID_OK);  // the message
        Click(d, wxID_OK);
        EXPECT_NE(d->GetReturnCode(), wxID_OK);  // the dialog stays open
        EXPECT_EQ(wxWindow::FindFocus(), d->FindWindow(D::IdLine2));
        // Umlauts do have Windows-1252 forms and are stored as bytes, e.g. ü as \xFC.
        Type(d, D::IdLine2, wxString::FromUTF8("Tür Süd"));
        Click(d, wxID_OK);
    });
    EXPECT_EQ(RunCompanyNameDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    EXPECT_EQ(doc->Data().GetIdleLine2(), "T\xFCr S\xFC"
                                          "d");
}

TEST_F(EditorDlgGui, CompanyLogoShorterThanALogoIsRefused)
{
    // Taken, it would be saved and read back as no logo at all.
    const TempDir dir;
    // 700 bytes is fewer than the 768 a logo takes. A logo and a file name are already set, so the
    // refusal can be seen to keep both.
    WriteAll(dir / "short.fatLogo", std::string(700, '\x5A'));
    CLogoImage stored;
    stored.m_bytes.assign(768, 0x11);
    doc->Data().SetLogo(stored);
    doc->GetDaten().SetLogoFileName("/logos/plant.fatLogo");
    using D = CFirmenDialog;
    GuiTest::AnswerNextModal(wxID_OK, [&](wxDialog* base) {
        auto* d = static_cast<D*>(base);
        d->InitDialog();
        GuiTest::TakeModalLog();
        GuiTest::AnswerNextModal(wxID_OK);  // the message
        d->LoadLogoFile(dir / "short.fatLogo");
        // The message gives both byte counts and says the existing logo stays.
        EXPECT_EQ(GuiTest::TakeModalLog(),
                  "Edit company name: The logo file holds 700 bytes; a logo needs 768 bytes. "
                  "The logo stays as it was.\n");
        EXPECT_EQ(d->GetPicture()->GetData(), stored.m_bytes);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(RunCompanyNameDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    EXPECT_EQ(doc->Data().GetLogoPtr()->m_bytes, stored.m_bytes);
    EXPECT_EQ(doc->GetDaten().GetLogoFileName(), "/logos/plant.fatLogo");
    // Nothing was taken, so OK does not mark the document modified.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditorDlgGui, CompanyLogoThatDoesNotOpenKeepsTheLogo)
{
    // A directory does not open as a logo file: no message, the logo stays,
    // the chosen path is taken all the same.
    const std::string dir = testing::TempDir() + "g4_logo_dir";
    // A directory cannot be opened as a file, so LoadLogoFile fails to read it.
    std::filesystem::create_directories(dir);
    CLogoImage stored;
    stored.m_bytes.assign(10, 0x5A);
    doc->Data().SetLogo(stored);

    GuiTest::AnswerNextModal(wxID_OK, [&](wxDialog* base) {
        auto* d = static_cast<CFirmenDialog*>(base);
        d->InitDialog();
        d->LoadLogoFile(dir);
        EXPECT_EQ(d->GetPicture()->GetData().size(), 10u);
        Click(d, wxID_OK);
    });
    RunCompanyNameDialog(*doc, GuiTest::HiddenFrame());
    EXPECT_TRUE(prompt.messages.empty());
    // The log holds only the dialog's own title, so the failed open raised no message box.
    EXPECT_EQ(GuiTest::TakeModalLog(), "Edit company name\n");
    EXPECT_EQ(doc->Data().GetLogoPtr()->m_bytes, stored.m_bytes);
    // The path is remembered even though no bytes came from it.
    EXPECT_EQ(doc->GetDaten().GetLogoFileName(), dir);
}

TEST_F(EditorDlgGui, CommentLinesGetTheirBlank)
{
    using D = CKommentarDlg;
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* d) {
        d->InitDialog();
        // Each typed line is stored with a leading blank and lines joined by CR LF: "abc\ndef"
        // becomes " abc\r\n def".
        Type(d, D::IdComment, "abc\ndef");
        Click(d, wxID_OK);
    });
    RunCommentDialog(*doc, GuiTest::HiddenFrame());
    EXPECT_EQ(doc->Data().GetComment(), " abc\r\n def");
    EXPECT_TRUE(doc->IsModified());

    // Opening and confirming again changes nothing.
    doc->SetModifiedFlag(false);
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* d) {
        d->InitDialog();
        // Reopened, the edit shows the blanks and LF line ends. OK without an edit must not add a
        // second blank, so the document stays unmodified.
        EXPECT_EQ(Text(d, D::IdComment), " abc\n def");
        Click(d, wxID_OK);
    });
    RunCommentDialog(*doc, GuiTest::HiddenFrame());
    EXPECT_FALSE(doc->IsModified());
}

namespace {

// The comment of a project as the program reads it from its file: an
// example's, and one the program wrote after "abc" was typed.
class CommentOfAProject : public DocTest::DocFixture, public testing::WithParamInterface<const char*> {
protected:
    // Each parameter names an example project under the source tree, except "TypedAbc", which
    // builds a project whose comment was committed as if "abc" had been typed.
    std::string ProjectFile()
    {
        const std::string name = GetParam();
        if (name != "TypedAbc")
            return std::string(KESTREL_SOURCE_DIR) + "/examples/" + name + ".fat";
        return MakeProject("typed.fat", 37, 37, [](CDaten& d) { CommentModel::Commit(d, "abc"); });
    }
    // The file's text before its first section.
    static std::string Head(const std::string& file) { return file.substr(0, file.find("\r\n[")); }
};

}

TEST_P(CommentOfAProject, OkWithoutAChangeLeavesItAsStored)
{
    const std::string file = ProjectFile();
    // Works on a copy of the file, so saving does not touch the example itself.
    std::unique_ptr<CKestrelDoc> doc = OpenExampleCopy(file);
    ASSERT_NE(doc, nullptr);
    const std::string stored = doc->Data().GetComment();
    // Each example has a non-empty comment, so the test has something to compare.
    ASSERT_FALSE(stored.empty());
    ASSERT_FALSE(doc->IsModified());

    GuiTest::DriveNextModal(PressOkWithTheMouse);
    EXPECT_EQ(RunCommentDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    EXPECT_EQ(GuiTest::TakeModalLog(), "Edit FAT comment\n");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Data().GetComment(), stored);
    ASSERT_TRUE(doc->OnFileSave());
    // Compares only the text before the first section, which holds the comment. This shows a save
    // after an unchanged OK writes the comment exactly as it was read.
    EXPECT_EQ(Head(ReadAll(ProjectPath("plant.fat"))), Head(ReadAll(file)));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
}

INSTANTIATE_TEST_SUITE_P(Projects, CommentOfAProject, testing::Values("Demo37", "Max37", "TypedAbc"));

TEST_F(EditorDlgGui, CommentMenuAndTypingLimit)
{
    // The dialog is created modeless with new, so the test can call its menu and key handlers
    // directly. It is destroyed with Destroy, and Yield lets the deferred deletion run.
    auto* d = new CKommentarDlg(*doc, GuiTest::HiddenFrame());
    d->InitDialog();
    wxTextCtrl* edit = d->GetEdit();
    ASSERT_NE(d->GetMainMenu(), nullptr);
    EXPECT_EQ(d->GetMainMenu()->GetMenuItemCount(), 10u);  // 7 items, 3 separators
    EXPECT_EQ(d->GetDateTimeMenu()->GetMenuItemCount(), 4u);

    edit->SetValue("x");
    edit->SetInsertionPointEnd();
    // The date command inserts "dd.mm.yyyy " at the caret after "x", giving 12 characters. Index 3
    // is the first '.', after "x" and the two day digits.
    d->RunMenuCommand(Cmd::WxId(Cmd::CommentDateOnly));
    const std::string text = edit->GetValue().ToStdString();
    ASSERT_EQ(text.size(), 12u);  // x, then "dd.mm.yyyy "
    EXPECT_EQ(text[3], '.');
    EXPECT_EQ(text.back(), ' ');

    d->RunMenuCommand(wxID_SELECTALL);
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, edit->GetLastPosition());
    // After select all, the clear command empties the whole edit.
    d->RunMenuCommand(wxID_CLEAR);
    EXPECT_EQ(edit->GetValue(), "");

    // A line of 80 characters still takes a typed character with the caret inside it, while 81
    // refuses one. Enter (13) is always taken, and at the end the caret is in the short line,
    // which accepts.
    edit->SetValue(wxString('a', 80) + "\nshort");
    edit->SetInsertionPoint(10);
    EXPECT_TRUE(d->AcceptsTypedChar('b'));
    edit->SetValue(wxString('a', 81) + "\nshort");
    edit->SetInsertionPoint(10);
    EXPECT_FALSE(d->AcceptsTypedChar('b'));
    EXPECT_TRUE(d->AcceptsTypedChar(13));
    edit->SetInsertionPointEnd();
    EXPECT_TRUE(d->AcceptsTypedChar('b'));
    d->Destroy();
    GuiTest::Yield();
}
