// Cancel and Escape pressed the way a user presses them, with the pointer
// and the keyboard of the display while the transfer dialog runs modal:
// Cancel in the progress window of the connection phase against a device on
// a pseudo-terminal that never answers, Escape in the transfer dialogs idle
// and during a run against a device on a slow line.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "TransferGuiSupport.h"
#include "app/WxPrompt.h"
#include "editors/RueckleseDialog.h"
#include "editors/TransferFirmwareDlg.h"
#include "editors/TransferKonfigDlg.h"
#include "gui/GuiTest.h"
#include "link/IHex.h"
#include "platform/MessagePump.h"
#include "res/ResString.h"
#include "sim/SimDevice.h"
#include "sim/SimFrame.h"
#include "sim/SimPty.h"
#include "support/DocTestSupport.h"
#include "ui/IhexProgressDlg.h"
#include "ui/WxText.h"

namespace {

namespace fs = std::filesystem;

using namespace TransferGui;

// Clicks the Cancel button of the progress window once it has been shown
// for a while (the link is then waiting for an answer that never comes),
// with the pointer and button of the display. The display may be shared
// with other test programs, whose windows or pointer moves can take a click
// away: while the window stays, the click is repeated, and the time counts
// from the last one.
class CancelClicker : public wxTimer {
public:
    CancelClicker(TransferDialogBase& dlg, int afterMs) : m_dlg(dlg), m_afterMs(afterMs) {}
    void Notify() override
    {
        CIhexProgressDlg* progress = m_dlg.GetConnectProgress();
        if (progress == nullptr || !progress->IsShown()) {
            m_seen = Clock::time_point{};
            return;
        }
        if (m_seen == Clock::time_point{})
            m_seen = Clock::now();
        if (Clock::now() - m_seen < std::chrono::milliseconds(m_afterMs) ||
            (clicked != Clock::time_point{} && Clock::now() - clicked < std::chrono::milliseconds(250)))
            return;
        progress->Raise();
        wxButton* cancel = progress->GetCancelButton();
        const wxRect r = cancel->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
        clicked = Clock::now();
        ++clicks;
        sim.MouseClick();
    }
    Clock::time_point clicked;
    int clicks = 0;

private:
    TransferDialogBase& m_dlg;
    int m_afterMs;
    Clock::time_point m_seen;
};

// The example project open, and a link to the simulated device on a
// pseudo-terminal, waiting through the program's own message pump.
class DeviceOnAPty : public DocTest::DocFixture {
protected:
    explicit DeviceOnAPty(sim::PtyOptions options = {}) : pty{device, options} {}
    void SetUp() override
    {
        DocFixture::SetUp();
        doc = OpenExampleCopy(kExample);
        ASSERT_NE(doc, nullptr);
        PrepareDevice();
        ASSERT_TRUE(pty.Start());
        link.GetCommParam().SetPortName(pty.SlavePath());
        SetMessagePump(&pump);
        prompt.Clear();
    }
    void TearDown() override
    {
        SetMessagePump(nullptr);
        link.Close();
        pty.Stop();
        GuiTest::TakeModalLog();
        DocFixture::TearDown();
    }
    // What the device is before its line starts.
    virtual void PrepareDevice() {}

    sim::Device device;
    sim::PtyDevice pty;
    CIHex link;
    WxMessagePump pump;
    std::unique_ptr<CKestrelDoc> doc;
};

class TransferCancel : public DeviceOnAPty {
protected:
    // A device that takes every command and answers none.
    void PrepareDevice() override { device.AddFault({sim::Fault::DropAnswer, -1, 1000000}); }
    // Runs the dialog modal, presses Start, and Cancel in the progress window
    // `afterMs` after it appeared. Returns how long the phase took to end
    // after the click.
    long long RunAndCancel(TransferDialogBase& dlg, const std::function<void()>& start, int afterMs)
    {
        CancelClicker clicker(dlg, afterMs);
        clicker.Start(20);
        Clock::time_point ended;
        dlg.Bind(wxEVT_IDLE, [&](wxIdleEvent& e) {
            if (clicker.clicked != Clock::time_point{} && dlg.GetConnectProgress() == nullptr &&
                ended == Clock::time_point{})
                ended = Clock::now();
            e.Skip();
        });
        // A safety net: a phase that does not end is ended by the test.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { link.Cancel(); });
        guard.StartOnce(20000);
        GuiTest::AnswerNextModal(wxID_NONE);  // the transfer dialog runs for real
        dlg.CallAfter(start);
        dlg.ShowModal();
        clicker.Stop();
        guard.Stop();
        if (clicker.clicked == Clock::time_point{})
            return -1;
        if (ended == Clock::time_point{})
            ended = Clock::now();
        // Repeated clicks that all went astray would be the fault itself:
        // the button must take the first click that reaches the display.
        EXPECT_LE(clicker.clicks, 3);
        return std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(ended - clicker.clicked).count());
    }
};

TEST_F(TransferCancel, CancelInTheProgressWindowEndsTheConnectionAtOnce)
{
    // Clicked during the first pause, and later while start of communication
    // waits for its answer.
    for (int afterMs : {200, 900, 2500}) {
        SCOPED_TRACE(afterMs);
        prompt.Clear();
        CTransferKonfigDLG dlg(*doc, GuiTest::HiddenFrame(), &link);
        const long long took = RunAndCancel(
            dlg, [&] { dlg.OnStart(); }, afterMs);
        ASSERT_GE(took, 0) << "the progress window was never clicked";
        EXPECT_LT(took, 500);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        EXPECT_TRUE(dlg.WasClosed());
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST_F(TransferCancel, ReadBackAndFirmwareEndAtOnceToo)
{
    {
        CRueckleseDialog dlg(*doc, "", GuiTest::HiddenFrame(), &link);
        dlg.GetFileEdit()->ChangeValue(FromNativePath(ProjectDir() + "/back.fat"));
        const long long took = RunAndCancel(
            dlg, [&] { dlg.OnStart(); }, 900);
        ASSERT_GE(took, 0);
        EXPECT_LT(took, 500);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        EXPECT_FALSE(fs::exists(ProjectDir() + "/back.fat"));
        EXPECT_FALSE(link.IsOpen());
    }
    {
        const std::string hex = ProjectDir() + "/fw.hex";
        WriteFirmwareFile(hex, 1);
        CTransferFirmwareDlg dlg(*doc, "", GuiTest::HiddenFrame(), &link);
        dlg.ChooseFile(hex);
        const long long took = RunAndCancel(
            dlg, [&] { dlg.OnStart(); }, 900);
        ASSERT_GE(took, 0);
        EXPECT_LT(took, 500);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        EXPECT_FALSE(link.IsOpen());
    }
}

// The same keys in the progress window of the connection phase, whose
// Cancel holds the focus and underlines its C: only Escape and Alt+C
// cancel; Enter, the space bar, C alone and Alt with another letter do
// nothing.
TEST_F(TransferCancel, InTheProgressWindowOnlyEscapeAndAltCOfTheKeysCancel)
{
    const std::string hex = ProjectDir() + "/fw.hex";
    WriteFirmwareFile(hex, 1);
    const std::function<TransferDialogBase*()> openDownload = [&] {
        return new CTransferKonfigDLG(*doc, GuiTest::HiddenFrame(), &link);
    };
    const std::function<TransferDialogBase*()> openReadBack = [&] {
        auto* d = new CRueckleseDialog(*doc, "", GuiTest::HiddenFrame(), &link);
        d->GetFileEdit()->ChangeValue(FromNativePath(ProjectDir() + "/back.fat"));
        return d;
    };
    const std::function<TransferDialogBase*()> openFirmware = [&] {
        auto* d = new CTransferFirmwareDlg(*doc, "", GuiTest::HiddenFrame(), &link);
        d->ChooseFile(hex);
        return d;
    };
    const struct {
        const std::function<TransferDialogBase*()>& open;
        int key;  // the key that cancels, pressed last
        int modifiers;
    } cases[] = {
        {openDownload, WXK_ESCAPE, wxMOD_NONE},
        {openReadBack, WXK_ESCAPE, wxMOD_NONE},
        {openFirmware, WXK_ESCAPE, wxMOD_NONE},
        {openDownload, 'C', wxMOD_ALT},
    };
    for (const auto& c : cases) {
        prompt.Clear();
        std::unique_ptr<TransferDialogBase> dlg(c.open());
        TransferDialogBase& d = *dlg;
        SCOPED_TRACE(d.GetTitle().ToStdString() + (c.key == WXK_ESCAPE ? ", Escape" : ", Alt+C"));
        const auto status = [&d]() -> wxWindow* {
            CIhexProgressDlg* progress = d.GetConnectProgress();
            return progress != nullptr && progress->IsShownOnScreen() ? progress->GetStatus() : nullptr;
        };
        const auto shown = [&] { return status() != nullptr; };
        std::vector<Person::Step> steps;
        for (const auto& [key, modifiers] : {std::pair<int, int>{WXK_RETURN, wxMOD_NONE},
                                             {WXK_SPACE, wxMOD_NONE},
                                             {WXK_NUMPAD_ENTER, wxMOD_NONE},
                                             {WXK_TAB, wxMOD_NONE},
                                             {WXK_RETURN, wxMOD_NONE},
                                             {'X', wxMOD_ALT},
                                             {'C', wxMOD_NONE}})
            steps.push_back({shown, nullptr, key, modifiers, {}, status});
        bool cancelledBefore = false;
        steps.push_back({[&] {
                             if (!shown())
                                 return false;
                             cancelledBefore = cancelledBefore || link.IsCancelled();
                             return true;
                         },
                         nullptr, c.key, c.modifiers, [&] { return link.IsCancelled(); }, status});
        Person person(steps);
        d.CallAfter([&d] {
            if (auto* download = dynamic_cast<CTransferKonfigDLG*>(&d))
                download->OnStart();
            else if (auto* readBack = dynamic_cast<CRueckleseDialog*>(&d))
                readBack->OnStart();
            else
                static_cast<CTransferFirmwareDlg&>(d).OnStart();
        });
        RunModalWith(d, person, [this] { link.Cancel(); });
        EXPECT_TRUE(person.Acted(steps.size() - 1))
            << "the connection ended before the last key: " << prompt.All();
        EXPECT_FALSE(cancelledBefore);
        EXPECT_TRUE(d.WasClosed());
        EXPECT_FALSE(link.IsOpen());
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
    }
}

// Version 1.1, "FNT", customer data in bank 2 at 0x20000 (0x8000 bytes).
sim::Personality HoldingCustomerData(uint16_t headerLength)
{
    sim::Personality personality = sim::Personality::CurrentNormal();
    personality.pointerList = PointerListBytes(headerLength);
    return personality;
}

size_t EndsOfCommunication(const sim::Device& device)
{
    size_t n = 0;
    for (const sim::Line& l : device.Transcript())
        n += l.kind == sim::Line::Command && l.record.type == 0x05;
    return n;
}

// The transfer dialogs driven by a person, against the simulated device on
// a pseudo-terminal whose line runs at 2400 baud: a run takes far longer than
// a click or a key needs to arrive.
class TransferEscape : public DeviceOnAPty {
protected:
    TransferEscape() : DeviceOnAPty({2400}) {}
    // Runs the dialog modal while `person` acts on it; returns its result.
    // A dialog still open a minute later is closed by the test.
    int RunWith(TransferDialogBase& dlg, Person& person)
    {
        return RunModalWith(dlg, person, [this] { link.Cancel(); });
    }
    // The line is slow: what the program sent last may not have reached the
    // device yet. A command answered has come after all of it.
    void AwaitDevice()
    {
        ASSERT_EQ(link.Open(), 0);
        EXPECT_EQ(link.StartCommunication(), IHexResult::Ok);
        link.Close();
    }
    static wxWindow* StartButton(TransferDialogBase& dlg)
    {
        if (auto* download = dynamic_cast<CTransferKonfigDLG*>(&dlg))
            return download->GetStartButton();
        if (auto* readBack = dynamic_cast<CRueckleseDialog*>(&dlg))
            return readBack->GetStartButton();
        return dlg.FindWindow(CTransferFirmwareDlg::IdStart);
    }
    static Person::Step ClickWhenShown(TransferDialogBase& dlg, wxWindow* control, std::function<bool()> done)
    {
        return {[&dlg] { return dlg.IsShownOnScreen(); }, control, 0, wxMOD_NONE, std::move(done)};
    }
    // Each of the three dialogs as a run of it is cancelled.
    struct RunCase {
        sim::Personality device;
        bool holdsExample;  // the example's image in its customer data
        std::function<TransferDialogBase*()> open;
        StrId during;  // the status line while it transfers
        std::function<bool(TransferDialogBase&)> cancelRequested;
    };
    // The firmware run sends `hex`; the read-back saves to `target`.
    std::vector<RunCase> RunCases(const std::string& hex, const std::string& target)
    {
        return {
            {HoldingCustomerData(0), false,
             [&] { return new CTransferKonfigDLG(*doc, GuiTest::HiddenFrame(), &link); },
             StrId::WritingCustomerDataPage,
             [](TransferDialogBase& d) {
                 return static_cast<CTransferKonfigDLG&>(d).GetRun().IsCancelRequested();
             }},
            {HoldingCustomerData(160), true,
             [&] {
                 auto* d = new CRueckleseDialog(*doc, "", GuiTest::HiddenFrame(), &link);
                 d->GetFileEdit()->ChangeValue(FromNativePath(target));
                 return d;
             },
             StrId::ReadingCustomerDataPage,
             [](TransferDialogBase& d) {
                 return static_cast<CRueckleseDialog&>(d).GetRun().IsCancelRequested();
             }},
            {sim::Personality::BootloaderMode(), false,
             [&] {
                 auto* d = new CTransferFirmwareDlg(*doc, "", GuiTest::HiddenFrame(), &link);
                 d->ChooseFile(hex);
                 return d;
             },
             StrId::WritingAddressHex,
             [](TransferDialogBase& d) {
                 return static_cast<CTransferFirmwareDlg&>(d).GetRun().IsCancelRequested();
             }},
        };
    }
    // Escape, pressed with the pointer on the dialog's status line.
    static Person::Step Escape(TransferDialogBase& dlg, std::function<bool()> due, std::function<bool()> done)
    {
        return {std::move(due), dlg.GetStatus(), WXK_ESCAPE, wxMOD_NONE, std::move(done)};
    }
};

TEST_F(TransferEscape, EscapeDuringARunCancelsItAsCancelDoes)
{
    const std::string hex = ProjectDir() + "/fw.hex";
    WriteFirmwareFile(hex, 600);
    const std::string target = ProjectDir() + "/back.fat";
    const std::vector<RunCase> cases = RunCases(hex, target);
    // A person reads a message a moment before answering it; the line is
    // quiet by then (what the device was sending when the run was cancelled
    // has arrived).
    prompt.onShow = [](const std::string&) { wxMilliSleep(1000); };
    struct Outcome {
        int result = -1;
        std::vector<std::string> messages;
        size_t endsOfCommunication = 0;
    };
    for (const RunCase& c : cases) {
        std::string during = LoadResString(c.during);
        during.resize(during.find('%'));
        // Cancel clicked, Escape pressed, Alt with the letter Cancel
        // underlines pressed.
        Outcome outcome[3];
        for (int way = 0; way < 3; ++way) {
            device.SetPersonality(c.device);
            if (c.holdsExample)
                device.Poke(2, 0x20000, ReadBytes(kExampleImage));
            device.ClearTranscript();
            prompt.Clear();
            std::unique_ptr<TransferDialogBase> dlg(c.open());
            TransferDialogBase& d = *dlg;
            SCOPED_TRACE(d.GetTitle().ToStdString() + (way == 0   ? ", Cancel"
                                                       : way == 1 ? ", Escape"
                                                                  : ", Alt+C"));
            wxWindow* start = StartButton(d);
            // Pressed in the middle of the transfer: some of it is done.
            const auto transferring = [&] {
                return d.GetConnectProgress() == nullptr &&
                       ToCp1252(d.GetStatus()->GetLabel()).rfind(during, 0) == 0 &&
                       d.GetProgressBar()->GetValue() > 0;
            };
            const auto cancelSeen = [&] { return c.cancelRequested(d); };
            const Person::Step stop[] = {
                {transferring, d.FindWindow(wxID_CANCEL), 0, wxMOD_NONE, cancelSeen},
                Escape(d, transferring, cancelSeen),
                {transferring, d.GetStatus(), 'C', wxMOD_ALT, cancelSeen},
            };
            Person person({ClickWhenShown(d, start, [start] { return !start->IsEnabled(); }), stop[way]});
            outcome[way].result = RunWith(d, person);
            outcome[way].messages = prompt.messages;
            EXPECT_FALSE(link.IsOpen());
            AwaitDevice();
            outcome[way].endsOfCommunication = EndsOfCommunication(device);
            EXPECT_TRUE(c.cancelRequested(d));
            EXPECT_TRUE(d.WasClosed());  // by the run, at its end
            for (StrId success :
                 {StrId::ProgrammingFinishedSuccessfully, StrId::FirmwareTransferedSuccessfully,
                  StrId::DataWasTransferedAndSavedSuccessfully})
                EXPECT_FALSE(prompt.Shown(LoadResString(success))) << prompt.All();
        }
        SCOPED_TRACE(during);
        for (int way = 1; way < 3; ++way) {
            EXPECT_EQ(outcome[way].result, outcome[0].result) << way;
            EXPECT_EQ(outcome[way].messages, outcome[0].messages) << way;
            EXPECT_EQ(outcome[way].endsOfCommunication, outcome[0].endsOfCommunication) << way;
        }
        if (c.during == StrId::ReadingCustomerDataPage) {
            // The read-back says that nothing is saved, and ends the
            // device's communication once.
            const std::vector<std::string>& shown = outcome[1].messages;
            EXPECT_EQ(std::count(shown.begin(), shown.end(), LoadResString(StrId::DataTransferAborted)), 1);
            EXPECT_EQ(outcome[1].endsOfCommunication, 1u);
        }
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_LT(device.FirmwareRecords().size(), 600u);
}

// The keys a person may press by mistake during a run: Enter to dismiss a
// message they expect, the space bar, Tab, and Alt with each key the
// dialog's other buttons underline (and the download's Alt+S). None of them
// stops the run; Escape, pressed after them, still does.
TEST_F(TransferEscape, DuringARunOnlyEscapeOfTheKeysStopsIt)
{
    const std::string hex = ProjectDir() + "/fw.hex";
    WriteFirmwareFile(hex, 600);
    const std::string target = ProjectDir() + "/back.fat";
    const std::vector<RunCase> cases = RunCases(hex, target);
    prompt.onShow = [](const std::string&) { wxMilliSleep(1000); };
    for (const RunCase& c : cases) {
        device.SetPersonality(c.device);
        if (c.holdsExample)
            device.Poke(2, 0x20000, ReadBytes(kExampleImage));
        prompt.Clear();
        std::unique_ptr<TransferDialogBase> dlg(c.open());
        TransferDialogBase& d = *dlg;
        SCOPED_TRACE(d.GetTitle().ToStdString());
        std::string during = LoadResString(c.during);
        during.resize(during.find('%'));
        const auto transferring = [&] {
            return d.GetConnectProgress() == nullptr &&
                   ToCp1252(d.GetStatus()->GetLabel()).rfind(during, 0) == 0 &&
                   d.GetProgressBar()->GetValue() > 0;
        };
        std::vector<std::pair<int, int>> keys = {{WXK_RETURN, wxMOD_NONE},       {WXK_SPACE, wxMOD_NONE},
                                                 {WXK_NUMPAD_ENTER, wxMOD_NONE}, {WXK_TAB, wxMOD_NONE},
                                                 {WXK_RETURN, wxMOD_NONE},       {WXK_SPACE, wxMOD_NONE},
                                                 {WXK_TAB, wxMOD_SHIFT},         {WXK_RETURN, wxMOD_NONE}};
        // Cancel's own (Alt+C) cancels, as Escape does.
        for (wxWindow* child : d.GetChildren()) {
            const wxString label = child->IsKindOf(wxCLASSINFO(wxButton)) && child->GetId() != wxID_CANCEL
                                       ? child->GetLabel()
                                       : wxString();
            const int amp = label.Find('&');
            if (amp != wxNOT_FOUND && size_t(amp) + 1 < label.size())
                keys.emplace_back(int(wxToupper(label[size_t(amp) + 1])), wxMOD_ALT);
        }
        if (dynamic_cast<CTransferKonfigDLG*>(&d) != nullptr)
            keys.emplace_back('S', wxMOD_ALT);  // the save-only key
        wxWindow* start = StartButton(d);
        std::vector<Person::Step> steps = {ClickWhenShown(d, start, [start] { return !start->IsEnabled(); })};
        for (const auto& [key, modifiers] : keys)
            steps.push_back({transferring, d.GetStatus(), key, modifiers, {}});
        bool stoppedBeforeEscape = false;
        steps.push_back(Escape(
            d,
            [&] {
                if (!transferring())
                    return false;
                stoppedBeforeEscape = stoppedBeforeEscape || c.cancelRequested(d);
                return true;
            },
            [&] { return c.cancelRequested(d); }));
        Person person(steps);
        RunWith(d, person);
        EXPECT_TRUE(person.Acted(steps.size() - 1)) << "the run ended before Escape: " << prompt.All();
        EXPECT_FALSE(stoppedBeforeEscape) << prompt.All();
        EXPECT_TRUE(c.cancelRequested(d));
        EXPECT_TRUE(d.WasClosed());
        EXPECT_FALSE(link.IsOpen());
        AwaitDevice();
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(ProjectDir() + "/plant.kdf"));
}

TEST_F(TransferEscape, EscapeClosesAnIdleDialogAsCancelDoes)
{
    struct Case {
        std::function<TransferDialogBase*()> open;
        int before;  // a button clicked first, whose work returns to idle (0: none)
    };
    const Case cases[] = {
        {[&] { return new CTransferKonfigDLG(*doc, GuiTest::HiddenFrame(), &link); }, 0},
        {[&] { return new CRueckleseDialog(*doc, "", GuiTest::HiddenFrame(), &link); }, 0},
        {[&] { return new CTransferFirmwareDlg(*doc, "", GuiTest::HiddenFrame(), &link); }, 0},
        {[&] { return new CTransferFirmwareDlg(*doc, "", GuiTest::HiddenFrame(), &link); },
         CTransferFirmwareDlg::IdVersion},
    };
    for (const Case& c : cases) {
        device.ClearTranscript();
        std::unique_ptr<TransferDialogBase> dlg(c.open());
        TransferDialogBase& d = *dlg;
        SCOPED_TRACE(d.GetTitle().ToStdString() + (c.before ? ", after Version" : ""));
        const auto shown = [&d] { return d.IsShownOnScreen(); };
        const auto closed = [&d] { return !d.IsModal(); };
        std::vector<Person::Step> steps;
        if (c.before != 0) {
            wxWindow* shownDevice = d.FindWindow(CTransferFirmwareDlg::IdDevice);
            wxWindow* button = d.FindWindow(c.before);
            steps.push_back(ClickWhenShown(d, button, [shownDevice, button] {
                return !shownDevice->GetLabel().empty() && button->IsEnabled();
            }));
        }
        steps.push_back(Escape(d, shown, closed));
        Person person(steps);
        GuiTest::TakeModalLog();
        EXPECT_EQ(RunWith(d, person), wxID_CANCEL);
        EXPECT_EQ(GuiTest::TakeModalLog(), d.GetTitle().ToStdString() + "\n");  // and nothing else
        EXPECT_FALSE(d.WasClosed());                                            // not by a run
        if (c.before == 0) {
            EXPECT_TRUE(device.Transcript().empty());
        }
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
}

// The key that Start's label underlines, pressed with Alt, starts the
// download: it is not Alt+S, which only saves the image beside the project.
TEST_F(TransferEscape, AltWithTheKeyStartUnderlinesStartsTheDownload)
{
    device.SetPersonality(HoldingCustomerData(0));
    CTransferKonfigDLG dlg(*doc, GuiTest::HiddenFrame(), &link);
    wxButton* start = dlg.GetStartButton();
    const wxString label = start->GetLabel();
    const int mnemonic = label.Find('&');
    ASSERT_NE(mnemonic, wxNOT_FOUND) << label;
    const int key = int(wxToupper(label[size_t(mnemonic) + 1]));
    // Start goes off when a run starts; saving the image leaves it on.
    Person person({{[&dlg] { return dlg.IsShownOnScreen(); }, dlg.GetStatus(), key, wxMOD_ALT,
                    [start] { return !start->IsEnabled(); }},
                   // Not to wait for the whole download.
                   Escape(
                       dlg, [&dlg] { return dlg.GetConnectProgress() == nullptr && dlg.IsTimerRunning(); },
                       [&dlg] { return dlg.GetRun().IsCancelRequested(); })});
    EXPECT_EQ(RunWith(dlg, person), wxID_OK);  // closed by the run
    EXPECT_FALSE(fs::exists(ProjectDir() + "/plant.kdf"));
}

}
