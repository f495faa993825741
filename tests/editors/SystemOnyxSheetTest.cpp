// The System Onyx sheet and its pages, driven as a person would.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include "editors/EditorGuiSupport.h"
#include "editors/OnyxAnzeigeDlg.h"
#include "editors/OnyxBmzTableDlg.h"
#include "editors/OnyxFbfOption2Dlg.h"
#include "editors/OnyxOutputsConfigDlg.h"
#include "editors/SioDlg.h"
#include "editors/SystemOnyxSheet.h"
#include "editors/UeberwachungDlg.h"
#include "link/IHex.h"
#include "model/Config.h"
#include "model/FatText.h"
#include "model/OutputOnyx.h"
#include "model/Sio.h"
#include "model/SystemOnyx.h"
#include "model/Ueberwachung.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "sim/StubSerialPort.h"
#include "support/RecordingPrompt.h"
#include "ui/ChildPropertyPage.h"
#include "ui/LinkStatic.h"
#include "ui/MyDiagramCtrl.h"
#include "ui/WxText.h"

using namespace EditorGui;

namespace {

// A port with no device behind it: it opens, takes every write and never
// answers.
class SilentPort : public StubSerialPort {
public:
    int Open(const CCommParam&, bool) override
    {
        ++opens;
        open = true;
        return 0;
    }
    int Close(int) override
    {
        open = false;
        return 0;
    }
    int Exit() override
    {
        open = false;
        ++exits;
        return 0;
    }
    // Reports all closed exactly when the last Open was followed by a Close or Exit.
    bool AllClosed() override { return !open; }
    int Write(int, const uint8_t*, size_t) override
    {
        ++writes;
        return 0;
    }

    std::atomic<int> opens{0}, exits{0}, writes{0};
    std::atomic<bool> open{false};
};

// Sends OK straight to the sheet's event handler. The sheets from MakeSheet are not run modally,
// so this is how their OK is pressed without a modal loop.
void PressOk(wxDialog* sheet)
{
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    sheet->GetEventHandler()->ProcessEvent(ok);
}

// Selecting a page is what initialises it, so after SetSelection the page must report
// IsInitialised. A wrong page type yields null and fails the first expectation.
template <typename T>
T* ShowPage(SystemOnyxSheet& sheet, int page)
{
    sheet.GetBookCtrl()->SetSelection(static_cast<size_t>(page));
    auto* p = dynamic_cast<T*>(sheet.GetBookCtrl()->GetPage(static_cast<size_t>(page)));
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(p && p->IsInitialised());
    return p;
}

// Polls the condition every 2 ms for up to 20 seconds and returns false on timeout, for waits on
// the supervision page's polling thread.
bool WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct SheetTest : ::testing::Test {
    // port is declared before link, so it exists when link is built with its address and is
    // destroyed after it.
    SheetTest() : doc(NewDoc(prompt)), link(&port) {}
    ~SheetTest() override
    {
        EXPECT_EQ(GuiTest::PendingAnswers(), 0);
        GuiTest::TakeModalLog();
    }

    // Every text item gets system address 99, so a test can see whether the address page overwrote
    // it.
    void AddTexts(int count)
    {
        for (int i = 0; i < count; ++i) {
            TextItem item{};
            item.SystemAddress = 99;
            doc->Data().SetTextItem(static_cast<uint32_t>(i), item);
        }
    }
    // A modeless sheet on the test's document and link, for tests that drive pages and OK
    // directly.
    std::unique_ptr<SystemOnyxSheet> MakeSheet()
    {
        return std::make_unique<SystemOnyxSheet>(*doc, GuiTest::HiddenFrame(), &link, 5);
    }

    RecordingPrompt prompt;
    std::unique_ptr<CKestrelDoc> doc;
    SilentPort port;
    CIHex link;
};

}

TEST_F(SheetTest, AddressPageAddsUniquePairsAndTextsTakeTheAddressAfterOk)
{
    CSystemOnyx onyx;
    onyx.SetSystemAddress(7);
    onyx.SetAssignAddressToTexts(true);
    doc->Data().SetSystemOnyx(onyx);
    AddTexts(3);

    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* d) {
        auto* sheet = dynamic_cast<SystemOnyxSheet*>(d);
        ASSERT_NE(sheet, nullptr);
        COnyxBmzTableDlg* page = sheet->GetAddressPage();
        // Only the first page is initialised when the sheet opens. Every other page waits until it
        // is shown.
        ASSERT_TRUE(page->IsInitialised());  // the first page is shown at once
        EXPECT_EQ(Text(page, COnyxBmzTableDlg::IdPanelAddress), "7");

        // After an Add, both fields move one step on, from 1 and 1 to 2 and 2.
        Type(page, COnyxBmzTableDlg::IdPanelId, "1");
        Type(page, COnyxBmzTableDlg::IdPairAddress, "1");
        Click(page, COnyxBmzTableDlg::IdAdd);
        EXPECT_EQ(Text(page, COnyxBmzTableDlg::IdPanelId), "2");
        EXPECT_EQ(Text(page, COnyxBmzTableDlg::IdPairAddress), "2");
        // Panel 1 with address 1 repeats the added pair, and panel 2 with address 1 repeats its
        // address. Both Adds are ignored, so the list keeps one entry.
        for (const char* again : {"1", "2"}) {  // same pair, then the same system address
            Type(page, COnyxBmzTableDlg::IdPanelId, again);
            Type(page, COnyxBmzTableDlg::IdPairAddress, "1");
            Click(page, COnyxBmzTableDlg::IdAdd);
        }
        EXPECT_EQ(page->GetList()->GetCount(), 1);
        Type(page, COnyxBmzTableDlg::IdPanelId, "5");
        // At address 254 the field stays at 254 after Add instead of moving to 255.
        Type(page, COnyxBmzTableDlg::IdPairAddress, "254");
        Click(page, COnyxBmzTableDlg::IdAdd);
        EXPECT_EQ(Text(page, COnyxBmzTableDlg::IdPairAddress), "254");  // never past the limit
        // Two pairs: no single address for the texts.
        EXPECT_EQ(Text(page, COnyxBmzTableDlg::IdPanelAddress), "0");
        EXPECT_FALSE(Find<wxCheckBox>(page, COnyxBmzTableDlg::IdAssign)->IsEnabled());
        page->GetList()->Select(1);
        Click(page, COnyxBmzTableDlg::IdRemove);
        // Removing the second pair leaves one, so its address 1 comes back and the assign box is
        // checked again.
        EXPECT_EQ(Text(page, COnyxBmzTableDlg::IdPanelAddress), "1");
        EXPECT_TRUE(Find<wxCheckBox>(page, COnyxBmzTableDlg::IdAssign)->GetValue());
        PressOk(sheet);
    });
    EXPECT_EQ(RunSystemOnyxSheet(*doc, GuiTest::HiddenFrame()), wxID_OK);

    const CSystemOnyx* now = doc->Data().GetSystemOnyxPtr();
    ASSERT_EQ(now->GetPanelAddressCount(), 1u);
    EXPECT_EQ(now->GetPanelAddress(0), (PanelAddress{1, 1}));
    EXPECT_TRUE(doc->IsModified());
    // All three texts, marked 99 by AddTexts, now carry address 1.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(doc->Data().GetTextItem(i).SystemAddress, 1) << i;
}

TEST_F(SheetTest, OutOfRangeAddressKeepsThePageAndCancelWritesNothing)
{
    CSystemOnyx onyx;
    onyx.SetSystemAddress(7);
    onyx.SetAssignAddressToTexts(true);
    doc->Data().SetSystemOnyx(onyx);
    AddTexts(1);

    GuiTest::AnswerNextModal(wxID_CANCEL, [](wxDialog* d) {
        auto* sheet = dynamic_cast<SystemOnyxSheet*>(d);
        COnyxBmzTableDlg* page = sheet->GetAddressPage();
        // 255 is one past the allowed range, so saving the pages raises the range message and
        // returns false.
        Type(page, COnyxBmzTableDlg::IdAdapterAddress, "255");
        GuiTest::AnswerNextModal(wxID_OK);  // the range message
        EXPECT_FALSE(sheet->SavePages());
        // A valid value added afterwards is dropped too, because the sheet is cancelled.
        Type(page, COnyxBmzTableDlg::IdAdapterAddress, "9");
        Click(page, COnyxBmzTableDlg::IdAdd);
    });
    EXPECT_EQ(RunSystemOnyxSheet(*doc, GuiTest::HiddenFrame()), wxID_CANCEL);
    EXPECT_NE(GuiTest::TakeModalLog().find("Enter an integer between 0 and 254."), std::string::npos);
    EXPECT_EQ(doc->Data().GetSystemOnyxPtr()->GetSystemAddress(), 7);
    EXPECT_EQ(doc->Data().GetSystemOnyxPtr()->GetPanelAddressCount(), 0u);
    // The text keeps its marker 99, so Cancel assigned no address.
    EXPECT_EQ(doc->Data().GetTextItem(0).SystemAddress, 99);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SheetTest, PagesNeverShownWriteNothing)
{
    CSystemOnyx onyx;
    FBFOption fbf;
    // Only one of bits 1 to 9 is set. Any write-back of this page would make them agree, so an
    // unchanged option shows the page wrote nothing.
    fbf[1] = true;  // bits 1 to 9 differ: an OK of that page would unify them
    onyx.SetFbfOption(fbf);
    doc->Data().SetSystemOnyx(onyx);
    COutputOnyx outputs;
    outputs.SetOutput(0, {0, 1u << 6});
    doc->Data().SetOutputs(outputs);
    // Values that an OK of the outputs and SIO pages would rewrite. Their staying as set shows
    // unshown pages write nothing.
    doc->Data().GetConfigRecordForUpdate()->Sys[11] = 0x02;
    doc->Data().GetConfigRecordForUpdate()->lkgdisp = 0x01;

    auto sheet = MakeSheet();
    PressOk(sheet.get());
    EXPECT_EQ(doc->Data().GetSystemOnyxPtr()->GetFbfOption(), fbf);
    EXPECT_EQ(doc->Data().GetOutputs(), outputs);
    EXPECT_EQ(doc->Data().GetConfigRecord()->Sys[11], 0x02);
    EXPECT_EQ(doc->Data().GetConfigRecord()->lkgdisp, 0x01);
    EXPECT_FALSE(doc->IsModified());
    // The supervision page polls only once shown, so the port is never opened.
    EXPECT_EQ(port.opens.load(), 0);  // the supervision page never polled
}

TEST_F(SheetTest, DisplayPageClampsDigitsAndEnablesThemWithLeadingZeros)
{
    auto sheet = MakeSheet();
    auto* page = ShowPage<COnyxAnzeigeDlg>(*sheet, SystemOnyxSheet::Display);
    // The zone digit count is disabled until leading zeros are turned on.
    EXPECT_FALSE(Find<wxTextCtrl>(page, COnyxAnzeigeDlg::IdDigitsZone)->IsEnabled());
    EXPECT_EQ(Text(page, COnyxAnzeigeDlg::IdPreview2), "Store room 1st floor");
    EXPECT_LE(Text(page, COnyxAnzeigeDlg::IdPreview1).size(), 20u);

    SetCheck(page, COnyxAnzeigeDlg::IdLeadingZeros, true);
    EXPECT_TRUE(Find<wxTextCtrl>(page, COnyxAnzeigeDlg::IdDigitsZone)->IsEnabled());
    EXPECT_TRUE(Find<wxSpinButton>(page, COnyxAnzeigeDlg::IdDigitsZoneSpin)->IsEnabled());
    // A count above the limit is clamped as typed: "12" becomes "9".
    Type(page, COnyxAnzeigeDlg::IdDigitsZone, "12");
    EXPECT_EQ(Text(page, COnyxAnzeigeDlg::IdDigitsZone), "9");
    // An empty field is left alone while typing and refused only at OK, with the message answered
    // by the queued OK.
    Type(page, COnyxAnzeigeDlg::IdDigitsZone, "");  // half typed: no message
    GuiTest::AnswerNextModal(wxID_OK);
    PressOk(sheet.get());  // the empty count is refused with a message
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(GuiTest::TakeModalLog().find("integer"), std::string::npos);

    Type(page, COnyxAnzeigeDlg::IdDigitsZone, "3");
    PressOk(sheet.get());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->Data().GetSystemOnyxPtr()->GetLeadingZeros());
    int32_t a, b, c;
    doc->Data().GetSystemOnyxPtr()->GetDigits(a, b, c);
    // GetDigits returns three counts, and the zone count typed here comes back as the second.
    EXPECT_EQ(b, 3);
}

TEST_F(SheetTest, DisplayPageShowsItsNoteWhole)
{
    auto sheet = MakeSheet();
    // Laid out before and after showing the page, so the check holds for the sheet's final size
    // with this page in front.
    GuiTest::ShowLaidOut(sheet.get());
    auto* page = ShowPage<COnyxAnzeigeDlg>(*sheet, SystemOnyxSheet::Display);
    GuiTest::ShowLaidOut(sheet.get());
    auto* note = Find<wxStaticText>(page, COnyxAnzeigeDlg::IdNote);
    wxString text = note->GetLabel();
    // The label is wrapped with line breaks. Replacing them with blanks gives back the resource
    // text, compared in Windows-1252.
    text.Replace("\n", " ");
    EXPECT_EQ(ToCp1252(text), LoadResString(StrId::DisplayingTheSystemAddressPanelNumber));
    EXPECT_TRUE(GuiTest::ShowsWhole(note));
    EXPECT_TRUE(GuiTest::ShowsWhole(note->GetParent()));
    sheet->Hide();
}

TEST_F(SheetTest, DisplayPageOkWithoutChangesIsNoModification)
{
    auto sheet = MakeSheet();
    ShowPage<COnyxAnzeigeDlg>(*sheet, SystemOnyxSheet::Display);
    // Showing a page initialises it. OK then has to see that each shown page holds what it was
    // loaded with and write no change.
    ShowPage<COnyxFbfOption2Dlg>(*sheet, SystemOnyxSheet::FbfSerial);
    ShowPage<CSioDlg>(*sheet, SystemOnyxSheet::Sio);
    PressOk(sheet.get());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SheetTest, FbfPageEnablingAndNote)
{
    auto sheet = MakeSheet();
    auto* page = ShowPage<COnyxFbfOption2Dlg>(*sheet, SystemOnyxSheet::FbfSerial);
    EXPECT_FALSE(Find<wxCheckBox>(page, COnyxFbfOption2Dlg::IdUsePanelSignals)->GetValue());
    using F = COnyxFbfOption2Dlg;
    // These six controls follow the use-panel-signals check, disabled until it is set. The other
    // five are enabled from the start.
    const int followTheCheck[] = {F::IdLedsGnd,           F::IdLedsUb,
                                  F::IdTransmitterOffNoc, F::IdFireControlsOffNcc,
                                  F::IdFeedbackNo,        F::IdFeedbackYes};
    for (int id : followTheCheck)
        EXPECT_FALSE(page->FindWindow(id)->IsEnabled()) << id;
    for (int id : {F::IdBehavesLikeSwitch, F::IdBehavesLikePushbutton, F::IdKeyLedNo, F::IdKeyLedYes,
                   F::IdUsePanelSignals})
        EXPECT_TRUE(page->FindWindow(id)->IsEnabled()) << id;
    SetCheck(page, COnyxFbfOption2Dlg::IdUsePanelSignals, true);
    for (int id : followTheCheck)
        EXPECT_TRUE(page->FindWindow(id)->IsEnabled()) << id;

    // Clicking the note link shows the note text in an information box with only OK, recorded by
    // the prompt.
    Find<CLinkStatic>(page, COnyxFbfOption2Dlg::IdNote)->Click();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], LoadResString(StrId::Note42120));
    EXPECT_EQ(prompt.types[0], Box::Ok | Box::IconInformation);

    ChooseRadio(page, F::IdFeedbackYes);            // feedback input used
    ChooseRadio(page, F::IdBehavesLikePushbutton);  // a pushbutton
    PressOk(sheet.get());
    EXPECT_TRUE(doc->IsModified());
    // The chosen feedback and pushbutton options set bit 0 of Ctrl1 and FBF options 0 and 20.
    EXPECT_EQ(doc->Data().GetConfigRecord()->Ctrl1 & 1, 1);
    const FBFOption fbf = doc->Data().GetSystemOnyxPtr()->GetFbfOption();
    EXPECT_TRUE(fbf[0]);
    EXPECT_TRUE(fbf[20]);
}

TEST_F(SheetTest, OutputsPageRtChoiceAndTabs)
{
    doc->Data().GetConfigRecordForUpdate()->Sys[11] = 0x0D;
    COutputOnyx outputs;
    // Output 0 carries bits 0, 6 and 10, and output 2 carries bit 7. Only output 0's tab is
    // opened.
    outputs.SetOutput(0, {1, (1u << 6) | (1u << 10) | 1u});
    outputs.SetOutput(2, {2, 1u << 7});
    doc->Data().SetOutputs(outputs);

    auto sheet = MakeSheet();
    auto* page = ShowPage<COnyxOutputsConfigDlg>(*sheet, SystemOnyxSheet::Outputs);
    // Sys[11] of 0x0D selects the first radio and combo index 1, and the child page is disabled
    // under that choice.
    EXPECT_EQ(page->GetRadio(), 0);
    EXPECT_EQ(page->GetCombo(), 1);
    EXPECT_FALSE(page->GetChildPage()->IsEnabled());
    ASSERT_NE(page->GetTab(0), nullptr);
    EXPECT_TRUE(page->GetTab(0)->IsInitialised());
    // The tab for output 2 has not been shown and so is not initialised. Its entry must pass
    // through OK unchanged.
    EXPECT_FALSE(page->GetTab(2)->IsInitialised());
    wxCheckListBox* functions = page->GetTab(0)->GetFunctions();
    ASSERT_EQ(functions->GetCount(), 15u);
    // Index 5 in the function list stands for bit 10. Bit 6 is set in the entry but is not
    // reflected in the list.
    EXPECT_TRUE(functions->IsChecked(0));  // "Fire"
    EXPECT_TRUE(functions->IsChecked(5));  // bit 10
    EXPECT_FALSE(functions->IsChecked(1));

    // Free usage enables the child page and disables the connection choice.
    ChooseRadio(page, COnyxOutputsConfigDlg::IdFreeUsage);
    EXPECT_TRUE(page->GetChildPage()->IsEnabled());
    EXPECT_FALSE(Find<wxChoice>(page, COnyxOutputsConfigDlg::IdConnection)->IsEnabled());
    PressOk(sheet.get());

    // Choosing free usage clears bit 0 of Sys[11]: 0x0D becomes 0x0C.
    EXPECT_EQ(doc->Data().GetConfigRecord()->Sys[11], 0x0C);
    EXPECT_EQ(doc->Data().GetOutputs().GetOutput(0), (OutputEntry{1, (1u << 10) | 1u}));  // bit 6 gone
    EXPECT_EQ(doc->Data().GetOutputs().GetOutput(2), (OutputEntry{2, 1u << 7}));          // never shown
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SheetTest, SioPagePresetsAndGsmFlag)
{
    auto sheet = MakeSheet();
    auto* page = ShowPage<CSioDlg>(*sheet, SystemOnyxSheet::Sio);
    // Choosing a protocol presets the line settings, here 9600 baud, no parity, 8 data bits and 1
    // stop bit.
    Choose(page, CSioDlg::IdProtocol, 2);  // "VUD uvuvu"
    EXPECT_EQ(page->GetList(SioPageModel::Baud)->GetStringSelection(), "9600");
    EXPECT_EQ(page->GetList(SioPageModel::Parity)->GetStringSelection(), "none");
    EXPECT_EQ(page->GetList(SioPageModel::DataBits)->GetStringSelection(), "8");
    EXPECT_EQ(page->GetList(SioPageModel::StopBits)->GetStringSelection(), "1");
    // List index 2 is stored as port 1, and protocol index 2 as kind 3.
    Choose(page, CSioDlg::IdPort, 2);  // "SIO2"
    PressOk(sheet.get());
    const SioEntry e = doc->Data().GetSio().GetSioEntry(0);
    EXPECT_EQ(e.Kind, 3);
    EXPECT_EQ(e.Baud, 9600u);
    EXPECT_EQ(e.Port, 1u);
    // The protocol choice also sets bit 0 of lkgdisp.
    EXPECT_EQ(doc->Data().GetConfigRecord()->lkgdisp & 1, 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SheetTest, SupervisionPagePollsWhileActiveAndShowsSamples)
{
    CUeberwachung s;
    s.Option1 = 0;
    s.Option2 = 18;
    s.GndInOffset = 300;
    doc->Data().SetSupervision(s);
    {
        auto sheet = MakeSheet();
        auto* page = ShowPage<CUeberwachungDlg>(*sheet, SystemOnyxSheet::Supervision);
        EXPECT_EQ(Text(page, CUeberwachungDlg::IdOption1), "00");
        // Option 1 shows as two hex digits and option 2 in 0x form: 18 shows as "0x12".
        EXPECT_EQ(Text(page, CUeberwachungDlg::IdOption2), "0x12");
        // No device: the port is opened once and polling goes on silently.
        ASSERT_TRUE(WaitFor([&] { return page->GetPoller().PollRounds() >= 2; }));
        EXPECT_EQ(port.opens.load(), 1);
        EXPECT_TRUE(page->GetChart(1)->m_disabled);
        EXPECT_TRUE(page->GetChart(2)->m_disabled);

        // Leaving the page stops the polling; coming back resumes it.
        sheet->GetBookCtrl()->SetSelection(SystemOnyxSheet::Sio);
        const int left = page->GetPoller().PollRounds();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // After leaving the page, one round already under way may still finish, so at most one
        // more round is counted.
        EXPECT_LE(page->GetPoller().PollRounds(), left + 1);
        sheet->GetBookCtrl()->SetSelection(SystemOnyxSheet::Supervision);
        EXPECT_TRUE(WaitFor([&] { return page->GetPoller().PollRounds() > left + 2; }));

        SupervisionSample sample;
        sample.values.fill(150);
        page->ShowSample(sample);
        EXPECT_FALSE(page->GetChart(1)->m_disabled);
        // A sample of 150 enables the chart and sets a full scale of at least 400. A later sample
        // of 90 leaves the scale where it was.
        EXPECT_GE(page->GetChart(1)->m_fullScale, 400);
        const int scale = page->GetChart(2)->m_fullScale;
        sample.values.fill(90);
        page->ShowSample(sample);
        EXPECT_EQ(page->GetChart(2)->m_fullScale, scale);  // never lowered
        EXPECT_EQ(page->FindWindow(CUeberwachungDlg::kValueIds[SupervisionSample::SioOutA])->GetLabel(),
                  "90");

        Type(page, CUeberwachungDlg::IdOption1, "1F");
        Type(page, CUeberwachungDlg::IdAdCount, "7");
        SetCheck(page, CUeberwachungDlg::IdSioAdOff, true);
        // Defaults resets the AD count to 40 and leaves option 1 and the ground offset as they
        // are.
        Click(page, CUeberwachungDlg::IdDefaults);
        EXPECT_EQ(Text(page, CUeberwachungDlg::IdAdCount), "40");
        EXPECT_EQ(Text(page, CUeberwachungDlg::IdOption1), "1F");  // left as typed
        EXPECT_EQ(Text(page, CUeberwachungDlg::IdGndOffset), "300");
        PressOk(sheet.get());
        EXPECT_TRUE(doc->IsModified());
        const CUeberwachung after = doc->Data().GetSupervision();
        // "1F" is read as hex, 31. The SIO AD off check set above comes back as 0 once Defaults
        // has run.
        EXPECT_EQ(after.Option1, 31u);
        EXPECT_EQ(after.AdDrop, 13);
        EXPECT_EQ(after.SioAdOff, 0);
        EXPECT_EQ(after.GndInOffset, 300);
    }
    // Destroying the page joined its thread and closed the port.
    EXPECT_FALSE(link.IsOpen());
    EXPECT_GE(port.exits.load(), 1);
    // Samples the write count, waits, and checks it again, so no thread is still writing to the
    // port.
    const int writes = port.writes.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(port.writes.load(), writes);
}

TEST_F(SheetTest, SupervisionEntryOutOfRangeKeepsThePage)
{
    auto sheet = MakeSheet();
    auto* page = ShowPage<CUeberwachungDlg>(*sheet, SystemOnyxSheet::Supervision);
    // 300 is outside 0 to 255, so leaving the page raises the range message, answered by the
    // handler below.
    Type(page, CUeberwachungDlg::IdAdInc, "300");
    // Timer 1 goes on inside the report's modal loop: a sample arriving then
    // must neither report the entry a second time nor overwrite it.
    GuiTest::AnswerNextModal(wxID_OK, [page](wxDialog*) {
        SupervisionSample sample;
        sample.values.fill(7);
        page->ShowSample(sample);
        // A sample and a timer tick inside the message's modal loop must not enable the chart,
        // report again or replace the typed 300.
        page->OnSampleTimer();
        EXPECT_TRUE(page->GetChart(1)->m_disabled);
        EXPECT_EQ(Text(page, CUeberwachungDlg::IdAdInc), "300");
    });
    sheet->GetBookCtrl()->SetSelection(SystemOnyxSheet::Sio);
    GuiTest::Yield();
    // The page is put back by a queued call, so pending events must be processed before the
    // selection is checked.
    wxTheApp->ProcessPendingEvents();  // the refused page is put back by a queued call
    EXPECT_EQ(sheet->GetBookCtrl()->GetSelection(), SystemOnyxSheet::Supervision);
    EXPECT_NE(GuiTest::TakeModalLog().find("between 0 and 255"), std::string::npos);
    Type(page, CUeberwachungDlg::IdAdInc, "30");
    // Option 2 must be hex. "0xZZ" is refused at save with a message naming it.
    Type(page, CUeberwachungDlg::IdOption2, "0xZZ");
    GuiTest::AnswerNextModal(wxID_OK);
    EXPECT_FALSE(sheet->SavePages());
    EXPECT_NE(GuiTest::TakeModalLog().find("hexadecimal"), std::string::npos);
}

TEST_F(SheetTest, SupervisionRefusalAtOkIsReportedOnceWhileSamplesArrive)
{
    auto sheet = MakeSheet();
    auto* page = ShowPage<CUeberwachungDlg>(*sheet, SystemOnyxSheet::Supervision);
    const struct {
        int id;
        const char* bad;
        const char* good;
        const char* refusal;
    } cases[] = {
        {CUeberwachungDlg::IdAdInc, "300", "30", "between 0 and 255"},
        {CUeberwachungDlg::IdOption2, "0xZZ", "12", "hexadecimal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        Type(page, c.id, c.bad);
        // Timer 1 goes on while OK's report is open: a sample arriving then
        // must not report the entry a second time.
        GuiTest::AnswerNextModal(wxID_OK, [page](wxDialog*) {
            SupervisionSample sample;
            sample.values.fill(7);
            page->ShowSample(sample);
            EXPECT_TRUE(page->GetChart(1)->m_disabled);
        });
        EXPECT_FALSE(sheet->SavePages());
        const std::string log = GuiTest::TakeModalLog();
        EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
        // Each refusal adds exactly one line to the log, so one report per bad entry.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // The refused entry is left as typed, so the bad text is still there to correct.
        EXPECT_EQ(Text(page, c.id), c.bad);
        Type(page, c.id, c.good);
    }
    // Once both fields hold good values, saving the pages succeeds.
    EXPECT_TRUE(sheet->SavePages());
}

TEST_F(SheetTest, SheetIsSizedOnceForItsLargestPage)
{
    auto sheet = MakeSheet();
    GuiTest::ShowLaidOut(sheet.get());
    const wxSize first = sheet->GetSize();
    wxBookCtrlBase* book = sheet->GetBookCtrl();
    // Every page in turn: the sheet keeps the size it opened with, so OK and
    // Cancel stay where they were, and every page fits in it.
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        book->SetSelection(i);
        GuiTest::ShowLaidOut(sheet.get());
        EXPECT_EQ(sheet->GetSize(), first) << "page " << i;
        EXPECT_TRUE(GuiTest::ShowsWhole(book->GetPage(i))) << "page " << i;
    }
    book->SetSelection(0);
    GuiTest::ShowLaidOut(sheet.get());
    EXPECT_EQ(sheet->GetSize(), first);
    sheet->Hide();
}
