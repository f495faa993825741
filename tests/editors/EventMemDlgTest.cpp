// The event history dialog against the simulated device: reading, the
// messages of failed reads, event files, trace copies, sorting, detail,
// printing, resizing and closing.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <wx/button.h>
#include <wx/listctrl.h>

#include "EditorGuiSupport.h"
#include "EventMemDevice.h"
#include "editors/EventDisplayDlg.h"
#include "editors/EventMemDlg.h"
#include "gui/GuiTest.h"
#include "link/EventFile.h"
#include "link/IHex.h"
#include "platform/ByteOrder.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryPort.h"
#include "support/DocTestSupport.h"

namespace fs = std::filesystem;
using namespace EventMemDevice;

namespace {

// The file dialog answers with a path the test chose.
class TestEventMemDlg : public CEventMemDlg {
public:
    using CEventMemDlg::CEventMemDlg;
    // The path the replaced file dialog hands back. Left empty, the dialog counts as cancelled and
    // ChooseEventFile returns false.
    std::string nextPath;
    // Counts calls to the file dialog, so a check can prove that no dialog was opened at all.
    int fileDialogs = 0;

protected:
    // Replaces the file dialog with nextPath. The flag argument is not looked at, so opening and
    // saving get the same answer.
    bool ChooseEventFile(bool, std::string& path) override
    {
        ++fileDialogs;
        if (nextPath.empty())
            return false;
        path = nextPath;
        return true;
    }
};

}

// Each check gets a fresh document, a simulated device whose event memory is at kBase, and a
// dialog reading through the shared link. Trace files go to ProjectDir.
class EventMemDlgTest : public DocTest::DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        // NewDevice must run before the dialog is built: its first call creates the link whose
        // pointer the dialog keeps.
        doc = NewDoc();
        NewDevice();
        dlg = new TestEventMemDlg(*doc, GuiTest::HiddenFrame(), link.get());
        dlg->SetTraceDirectory(ProjectDir());
    }
    void TearDown() override
    {
        // Destroy may only schedule the deletion; Yield lets it happen before
        // DocFixture::TearDown.
        dlg->Destroy();
        GuiTest::Yield();
        DocFixture::TearDown();
    }
    // A fresh device behind the same link object.
    void NewDevice(sim::Personality p = sim::Personality::CurrentNormal())
    {
        // The device serves its event memory where EventMemDevice::PlaceEvents writes the state
        // block, the pointers and the ring.
        p.PlaceEventMemory(kBase);
        // Earlier devices and ports are kept alive in these vectors, not replaced, so nothing that
        // still points at them dangles while the run goes on.
        devices.push_back(std::make_unique<sim::Device>(p));
        ports.push_back(std::make_unique<sim::MemoryPort>(*devices.back()));
        device = devices.back().get();
        port = ports.back().get();
        // The link is created once, over the proxy. Later calls only swap the device and port
        // behind it, so the link pointer the dialog holds stays valid.
        if (!link)
            link = std::make_unique<CIHex>(&proxy);
    }
    // The link keeps its port; the port passes on to the current device's.
    struct Proxy : ISerialPort {
        // Each forwarding call reads t->port at the moment of the call, so the port of the newest
        // NewDevice answers from then on, including for a link that is already open.
        EventMemDlgTest* t;
        explicit Proxy(EventMemDlgTest* owner) : t(owner) {}
        int Init(int n) override { return t->port->Init(n); }
        int Open(const CCommParam& p, bool trace) override { return t->port->Open(p, trace); }
        int RestoreState(int c) override { return t->port->RestoreState(c); }
        int Close(int c) override { return t->port->Close(c); }
        int Exit() override { return t->port->Exit(); }
        bool AllClosed() override { return t->port->AllClosed(); }
        int SetDtr(int c, bool on) override { return t->port->SetDtr(c, on); }
        int Purge(int c) override { return t->port->Purge(c); }
        int Write(int c, const uint8_t* b, size_t n) override { return t->port->Write(c, b, n); }
        bool Read(int c, uint8_t* b, size_t& n) override { return t->port->Read(c, b, n); }
        int ReadWait(int c, uint8_t* b, size_t& n, int ms) override { return t->port->ReadWait(c, b, n, ms); }
        void Trace(int c, const char* tag, const uint8_t* b, size_t n) override
        {
            t->port->Trace(c, tag, b, n);
        }
        SerialOpenFailure LastOpenFailure(int c) override { return t->port->LastOpenFailure(c); }
    };
    void PlaceEvents(uint16_t read, uint16_t write, const std::vector<EventRecord>& events)
    {
        EventMemDevice::PlaceEvents(*device, read, write, events);
    }
    std::string WriteFile(const char* name, const std::vector<EventRecord>& events)
    {
        // EventFile::Write takes record pointers; these point into `events`, which outlives the
        // call.
        std::vector<const EventRecord*> p;
        for (const auto& e : events)
            p.push_back(&e);
        std::string path = (fs::path(ProjectDir()) / name).string();
        EventFile::Write(path, p);
        return path;
    }
    // Codes are taken in the list's current row order, so a sort shows up here.
    std::vector<int> ListCodes() const
    {
        std::vector<int> codes;
        for (int i = 0; i < dlg->GetList()->GetCount(); ++i)
            codes.push_back(dlg->GetList()->GetAt(i)->GetRecord()->Code);
        return codes;
    }
    std::vector<int> FileCodes(const std::string& path) const
    {
        // The file is read back through EventFile::Read into a separate event store, so the check
        // sees what was written, not the dialog's list.
        EreignisSpeicher m;
        EXPECT_EQ(EventFile::Read(path, m), EventFile::ReadResult::Ok);
        std::vector<int> codes;
        for (size_t i = 0; i < m.GetEventCount(); ++i)
            codes.push_back(m.GetEvent(i).Code);
        return codes;
    }

    std::vector<std::unique_ptr<sim::Device>> devices;
    std::vector<std::unique_ptr<sim::MemoryPort>> ports;
    sim::Device* device = nullptr;
    sim::MemoryPort* port = nullptr;
    // proxy is declared after devices and ports and before link. Members are destroyed in reverse
    // order, so link goes before the proxy, and the proxy before the ports and devices it reaches.
    Proxy proxy{this};
    std::unique_ptr<CIHex> link;
    std::unique_ptr<CKestrelDoc> doc;
    TestEventMemDlg* dlg = nullptr;
};

TEST_F(EventMemDlgTest, ReadFillsTheListAndSaveWritesNumberOrderWithTraceCopies)
{
    // With read index 1 and write index 4, only ring entries 1..3 are listed (codes 1, 2, 3).
    // Entries 0 and 4 (codes 9 and 8) lie outside the window.
    PlaceEvents(1, 4, {Event(9, 500), Event(1, 300), Event(2, 100), Event(3, 200), Event(8, 50)});
    dlg->ReadDevice();
    EXPECT_EQ(prompt.All(), "");
    ASSERT_EQ(ListCodes(), (std::vector<int>{1, 2, 3}));
    // Column 0 shows the row number plus one, so the third row (number 2) shows "3".
    EXPECT_EQ(dlg->GetList()->GetAt(2)->CellText(0), "3");
    EXPECT_TRUE(dlg->IsDeviceIdentified());
    EXPECT_FALSE(link->IsOpen());
    EXPECT_EQ(dlg->GetList()->GetListCtrl()->GetColumnCount(), 7);
    EXPECT_TRUE(dlg->GetTrace().HasCompletedFiles());

    // By time, descending: the list order changes, the file keeps numbers.
    dlg->GetList()->Sort(2);
    // The second click on the time column reverses the order. Times 300, 100 and 200 for codes 1,
    // 2, 3 give 1, 3, 2 in descending order.
    dlg->GetList()->Sort(2);
    EXPECT_EQ(ListCodes(), (std::vector<int>{1, 3, 2}));
    dlg->nextPath = (fs::path(ProjectDir()) / "saved.emf").string();
    // Saving writes the file in number order, puts the list back in number order, and copies the
    // trace next to the file. The .dab copy equals the trace buffer, and a .dat file appears
    // beside it.
    dlg->OnSave();
    EXPECT_EQ(FileCodes(dlg->nextPath), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ListCodes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(DocFixture::ReadAll((fs::path(ProjectDir()) / "saved.dab").string()),
              DocFixture::ReadAll(dlg->GetTrace().GetBufferPath()));
    EXPECT_TRUE(fs::exists(fs::path(ProjectDir()) / "saved.dat"));
}

// Equal read and write indices mean no events. One informational message appears, and the list
// loaded from old.emf (codes 5, 6) stays.
TEST_F(EventMemDlgTest, EqualIndicesInformAndKeepTheList)
{
    std::string file = WriteFile("old.emf", {Event(5, 1), Event(6, 2)});
    ASSERT_TRUE(dlg->OpenEventFile(file));
    PlaceEvents(2, 2, {Event(1, 1), Event(2, 2), Event(3, 3)});
    dlg->ReadDevice();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], LoadResString(StrId::ThereAreNoEventsInThe));
    EXPECT_EQ(prompt.types[0] & Box::IconMask, Box::IconInformation);
    EXPECT_EQ(ListCodes(), (std::vector<int>{5, 6}));
    EXPECT_FALSE(link->IsOpen());
    // The empty buffer was not read: state, pointers and header only.
    int reads = 0;
    // Counts the logged commands that start with record type 08, the read command.
    for (const auto& c : device->CommandLog())
        reads += c.rfind("08 ", 0) == 0;
    // And the identification's firmware information, asked for in the event
    // memory's bank: the device serves it in its system bank only, so every
    // try is refused.
    EXPECT_EQ(reads, 3 + CIHex::kTries);
}

TEST_F(EventMemDlgTest, ErasedHeaderIsNamedAndNothingIsRead)
{
    PlaceEvents(0, 2, {Event(1, 1), Event(2, 2), Event(3, 3)});
    // Overwrites the ring header: record size 0xFFFF and count 0xFFFF, both little-endian 16-bit
    // as Ring lays them out.
    device->Poke(kBank, kBase + 0x100, {0xFF, 0xFF, 0xFF, 0xFF});  // 0xFFFF x 0xFFFF bytes
    dlg->ReadDevice();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], LoadResString(StrId::TheEventMemoryHeaderOfThe));
    EXPECT_EQ(dlg->GetList()->GetCount(), 0);
    EXPECT_FALSE(link->IsOpen());
}

TEST_F(EventMemDlgTest, FailedReadsShowTheirMessageAndKeepTheList)
{
    std::string file = WriteFile("old.emf", {Event(5, 1)});
    // clang-format off
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    } cases[] = {
        {"port", [&] { port->openResult = 1; }, LoadResString(StrId::ErrorOpeningTheSerialInterface)},
        {"no answer", [&] { device->AddFault({sim::Fault::DropAnswer, -1, 1000}); },
         LoadResString(StrId::ErrorSendingSoc) + ":  " + CIHex::ErrorText(IHexResult::Timeout)},
        {"bootloader", [&] { NewDevice(sim::Personality::BootloaderMode()); }, LoadResString(StrId::ToReadOutTheEventHistory)},
        {"older device", [&] { NewDevice(sim::Personality::CheckResult2()); }, LoadResString(StrId::ReadingOutTheEventHinstoryIs)},
        {"read refused", [&] {
             // Events are placed so the read reaches the event buffer. The fault then refuses the
             // read command's record type with a Nak.
             PlaceEvents(0, 1, {Event(1, 1)});
             device->AddFault({sim::Fault::Nak, CIHex::GetRecordType(8), 1000, 0x22});
         }, LoadResString(StrId::ErrorReadingTheEventHistory)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloads the one-event file before each case, so the list {5} that must survive is the
        // same every time.
        ASSERT_TRUE(dlg->OpenEventFile(file));
        // A fresh device and port clear faults and openResult left by the case before.
        NewDevice();  // no faults left over from the case before
        c.arrange();
        prompt.Clear();
        dlg->ReadDevice();
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0], c.message);
        EXPECT_EQ(ListCodes(), (std::vector<int>{5}));
        EXPECT_FALSE(link->IsOpen());
    }
}

TEST_F(EventMemDlgTest, FilesOpenReplaceRowsAndForgetTheTrace)
{
    PlaceEvents(0, 2, {Event(1, 1), Event(2, 2)});
    dlg->ReadDevice();
    ASSERT_EQ(ListCodes(), (std::vector<int>{1, 2}));

    // A wrong signature is refused and the list stays.
    std::string bad = (fs::path(ProjectDir()) / "bad.emf").string();
    std::ofstream(bad, std::ios::binary) << "EMF.\x3E\0\0\0";
    dlg->nextPath = bad;
    // Opening a file with a wrong signature gives exactly the invalid-file message and leaves the
    // rows read from the device.
    dlg->OnOpen();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], LoadResString(StrId::ThisEventHistoryFileIsInvalid));
    EXPECT_EQ(ListCodes(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(dlg->GetTrace().HasCompletedFiles());  // Open forgets them first

    dlg->nextPath = WriteFile("three.emf", {Event(7, 1), Event(8, 2), Event(9, 3)});
    dlg->OnOpen();
    EXPECT_EQ(ListCodes(), (std::vector<int>{7, 8, 9}));

    dlg->nextPath = (fs::path(ProjectDir()) / "again.emf").string();
    // The rows came from a file, not a read, and the trace was forgotten on Open, so saving writes
    // no .dab or .dat copy.
    dlg->OnSave();
    EXPECT_EQ(FileCodes(dlg->nextPath), (std::vector<int>{7, 8, 9}));
    EXPECT_FALSE(fs::exists(fs::path(ProjectDir()) / "again.dab"));
    EXPECT_FALSE(fs::exists(fs::path(ProjectDir()) / "again.dat"));

    // A missing file passes without a message.
    prompt.Clear();
    // A file that does not exist makes OpenEventFile return false with no message, and the rows
    // stay.
    EXPECT_FALSE(dlg->OpenEventFile((fs::path(ProjectDir()) / "missing.emf").string()));
    EXPECT_EQ(prompt.All(), "");
    EXPECT_EQ(ListCodes(), (std::vector<int>{7, 8, 9}));
}

TEST_F(EventMemDlgTest, SavingAnEmptyListDoesNothing)
{
    dlg->nextPath = (fs::path(ProjectDir()) / "empty.emf").string();
    dlg->OnSave();
    // With no rows, OnSave returns before the file dialog: nothing is counted and no file is
    // written. SaveEventFile called directly also refuses.
    EXPECT_EQ(dlg->fileDialogs, 0);
    EXPECT_FALSE(fs::exists(dlg->nextPath));
    EXPECT_FALSE(dlg->SaveEventFile(dlg->nextPath));
}

TEST_F(EventMemDlgTest, AltDRevealsPrintAndPrintingCanBeCancelled)
{
    ASSERT_TRUE(dlg->OpenEventFile(WriteFile("one.emf", {Event(1, 1)})));
    EXPECT_FALSE(dlg->GetPrintButton()->IsShown());
    wxKeyEvent plain(wxEVT_CHAR_HOOK);
    plain.m_keyCode = 'D';
    // The key reaches the dialog as a char-hook event. 'D' without Alt leaves the Print button
    // hidden.
    dlg->ProcessWindowEvent(plain);
    EXPECT_FALSE(dlg->GetPrintButton()->IsShown());
    wxKeyEvent alt(wxEVT_CHAR_HOOK);
    alt.m_keyCode = 'D';
    alt.SetAltDown(true);
    dlg->ProcessWindowEvent(alt);
    EXPECT_TRUE(dlg->GetPrintButton()->IsShown());

    GuiTest::TakeModalLog();
    GuiTest::AnswerNextModal(wxID_CANCEL);
    wxCommandEvent press(wxEVT_BUTTON, CEventMemDlg::IdPrint);
    dlg->GetPrintButton()->ProcessWindowEvent(press);
    // No answer left pending shows that pressing Print opened a modal dialog, which took the
    // Cancel answer.
    EXPECT_EQ(GuiTest::PendingAnswers(), 0);
}

TEST_F(EventMemDlgTest, DoubleClickShowsTheSelectedEventAndColumnClickSorts)
{
    ASSERT_TRUE(dlg->OpenEventFile(WriteFile("two.emf", {Event(4, 20), Event(3, 10)})));
    wxString title;
    int rows = 0;
    GuiTest::AnswerNextModal(wxID_OK, [&](wxDialog* d) {
        title = d->GetTitle();
        if (auto* detail = dynamic_cast<CEventDisplayDlg*>(d))
            rows = detail->GetFieldList()->GetCount();
    });
    // Row 1 holds Event(3, 10). Activating it opens the detail dialog titled with the row number
    // plus one ("Event 2"), which shows 11 field rows.
    dlg->GetList()->Select(1);
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, CEventMemDlg::IdList);
    activate.SetEventObject(dlg->GetList()->GetListCtrl());
    dlg->GetList()->GetListCtrl()->ProcessWindowEvent(activate);
    EXPECT_EQ(title, "Event 2");
    EXPECT_EQ(rows, 11);

    wxListEvent click(wxEVT_LIST_COL_CLICK, CEventMemDlg::IdList);
    // One click on the time column sorts ascending. Times 20 and 10 put code 3 before code 4.
    click.m_col = 2;
    click.SetEventObject(dlg->GetList()->GetListCtrl());
    dlg->GetList()->GetListCtrl()->ProcessWindowEvent(click);
    EXPECT_EQ(ListCodes(), (std::vector<int>{3, 4}));
}

TEST_F(EventMemDlgTest, ResizeStretchesTheListAndMovesTheButtons)
{
    wxWindow* list = dlg->GetList()->GetListCtrl();
    wxWindow* read = dlg->FindWindow(CEventMemDlg::IdRead);
    ASSERT_NE(read, nullptr);
    const wxRect listBefore = list->GetRect();
    const wxRect readBefore = read->GetRect();
    const wxSize client = dlg->GetClientSize();
    // Growing the client area by 100 x 40 stretches the list in both directions but only moves the
    // Read button right, keeping its size and height.
    dlg->GetResizeManager().MoveControls(client.x + 100, client.y + 40);
    EXPECT_EQ(list->GetRect(),
              wxRect(listBefore.x, listBefore.y, listBefore.width + 100, listBefore.height + 40));
    EXPECT_EQ(read->GetRect(), wxRect(readBefore.x + 100, readBefore.y, readBefore.width, readBefore.height));
    EXPECT_EQ(dlg->GetMinSize(), wxSize(200, 200));
}

TEST_F(EventMemDlgTest, CloseAndEscapeEndTheDialog)
{
    // Close clicked, and Escape pressed, on the display.
    const std::function<void(wxDialog*)> ways[] = {
        [](wxDialog* d) {
            wxWindow* close = d->FindWindow(wxID_CLOSE);
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->GetLabel(), "&Close");
            EditorGui::ClickWithTheMouse(close);
        },
        [](wxDialog* d) { EditorGui::PressKey(d->FindWindow(wxID_CLOSE), WXK_ESCAPE); },
    };
    // Both ways run on the real display. Each must end the modal loop within WaitUntil's limit,
    // and ShowModal must return wxID_CLOSE, for Escape as well as for the click.
    for (const auto& way : ways) {
        GuiTest::DriveNextModal([&way](wxDialog* d) {
            way(d);
            EXPECT_TRUE(EditorGui::WaitUntil([d] { return !d->IsModal(); }));
        });
        EXPECT_EQ(dlg->ShowModal(), wxID_CLOSE);
    }
}
