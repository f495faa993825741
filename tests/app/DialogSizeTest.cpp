// Every dialog of the program on a small screen: at its best size it fits
// 1024 x 768, less a panel and its own title bar, so that no button is
// squashed at the screen's edge.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "FrameFixture.h"
#include "app/KestrelView.h"
#include "app/MainFrame.h"
#include "editors/EventDisplayDlg.h"
#include "editors/ITextEditDlg.h"
#include "editors/ReadTextDlg.h"
#include "editors/SystemKonfigDlg.h"
#include "editors/TextDisplayDlg.h"
#include "editors/model/TextDlgInterface.h"
#include "gui/GuiTest.h"
#include "link/EventRecord.h"
#include "model/Daten.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "res/CommandIds.h"
#include "support/DocTestSupport.h"

using namespace DocTest;

namespace {

// What a 1024 x 768 screen leaves a dialog: a panel of 25 pixels, and the
// dialog's own title bar of about 30.
const wxSize kRoom(1024, 768 - 25 - 30);

// The buttons of the dialog itself; a notebook lays out its pages when it
// shows them, so their buttons are its business.
void CollectButtons(wxWindow* w, std::vector<wxButton*>& buttons)
{
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || dynamic_cast<wxBookCtrlBase*>(child) != nullptr)
            continue;
        if (auto* b = dynamic_cast<wxButton*>(child))
            buttons.push_back(b);
        CollectButtons(child, buttons);
    }
}

// A button is whole when it lies inside its dialog and its label fits it.
testing::AssertionResult Whole(wxButton* b)
{
    const wxSize label = b->GetTextExtent(wxStripMenuCodes(b->GetLabel()));
    const wxSize size = b->GetSize();
    if (size.x < label.x + 4 || size.y < label.y + 2)
        return testing::AssertionFailure() << b->GetLabel() << ": " << size.x << "x" << size.y
                                           << " for a label of " << label.x << "x" << label.y;
    for (wxWindow* w = b; !w->IsTopLevel() && w->GetParent() != nullptr; w = w->GetParent()) {
        const wxRect inside(w->GetParent()->GetClientSize());
        if (!inside.Contains(w->GetRect()))
            return testing::AssertionFailure() << b->GetLabel() << ": outside its parent";
    }
    return testing::AssertionSuccess();
}

// The dialog, initialised as it opens, wants no more than the room, and at
// its best size every button shows whole.
testing::AssertionResult FitsTheSmallScreen(wxDialog* d)
{
    d->InitDialog();
    const wxSize best = d->GetBestSize();
    if (best.x > kRoom.x || best.y > kRoom.y)
        return testing::AssertionFailure() << "\"" << d->GetTitle() << "\" needs " << best.x << "x" << best.y
                                           << ", the screen leaves " << kRoom.x << "x" << kRoom.y;
    d->SetSize(best);
    d->Layout();
    std::vector<wxButton*> buttons;
    CollectButtons(d, buttons);
    for (wxButton* b : buttons) {
        testing::AssertionResult whole = Whole(b);
        if (!whole)
            return testing::AssertionFailure() << "\"" << d->GetTitle() << "\": " << whole.message();
    }
    return testing::AssertionSuccess();
}

using DialogSizeTest = FrameFixture;

// A reader-less import target.
struct NoTarget : TextDlgInterface {
    void DeleteAllRows() override {}
    int AddRow(int, const TextImportRow*) override { return -1; }
};

}  // namespace

TEST_F(DialogSizeTest, EveryDialogFitsA1024By768Screen)
{
    // A project with a GSM module, so that every command opens its dialog.
    ASSERT_NE(StartWithProject(), nullptr);

    const int commands[] = {Cmd::TextData,       Cmd::SystemConfig,     Cmd::CodeTable,
                            Cmd::DocumentData,   Cmd::CompanyName,      Cmd::Info,
                            Cmd::GsmConfig,      Cmd::SystemOnyx,       Cmd::Espa,
                            Cmd::DownloadConfig, Cmd::FirmwareDownload, Cmd::PcSettings,
                            Cmd::UploadConfig,   Cmd::EventMemory,      Cmd::About,
                            Cmd::FilePrint,      Cmd::LinkTest};
    for (int cmd : commands) {
        bool opened = false;
        GuiTest::AnswerNextModal(wxID_CANCEL, [&](wxDialog* d) {
            opened = true;
            EXPECT_TRUE(FitsTheSmallScreen(d)) << "command " << cmd;
        });
        m_frame->RunCommand(cmd);
        EXPECT_TRUE(opened) << "command " << cmd;
        GuiTest::TakeModalLog();
    }

    // The dialogs that other dialogs open.
    wxWindow* parent = m_frame;
    DlgInfo info = DescriptorOf(37);
    CDaten data;
    NoTarget target;
    std::vector<std::function<wxDialog*()>> makers = {
        [&] { return new CReadTextDlg(&info, {}, &target, &data, parent, prompt); },
        [&] {
            static TextItem item{};
            return new CITextEditDlg(&item, parent);
        },
        [&] {
            static uint8_t block[64] = {};
            return new CExtSysDialog(block, parent);
        },
        [&] {
            static EventRecord record{};
            return new CEventDisplayDlg(&record, std::string(), parent);
        },
    };
    for (const auto& make : makers) {
        wxDialog* d = make();
        EXPECT_TRUE(FitsTheSmallScreen(d));
        d->Destroy();
    }
    GuiTest::Yield();
}

namespace {

// Where and how big a dialog opened: run for real, looked at once it is on
// the screen, then closed.
struct Opened {
    wxRect rect;
    wxSize minSize;
    std::vector<std::pair<wxSize, wxSize>> edits;  // size and least size of the display-line edits
};

void OpenForReal(const std::function<void()>& run, Opened* seen)
{
    wxTimer timer;
    wxDialog* shown = nullptr;
    GuiTest::AnswerNextModal(wxID_NONE, [&](wxDialog* d) {
        shown = d;
        timer.StartOnce(400);
    });
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (shown == nullptr)
            return;
        if (seen != nullptr) {
            seen->rect = shown->GetScreenRect();
            seen->minSize = shown->GetMinSize();
            for (int id : {TextDisplayId::ZoneDetEdit, TextDisplayId::Line1Edit, TextDisplayId::Line2Edit})
                if (wxWindow* edit = shown->FindWindow(id); edit != nullptr && edit->IsShown())
                    seen->edits.push_back({edit->GetSize(), edit->GetMinSize()});
        }
        shown->EndModal(wxID_CANCEL);
    });
    run();
}

}  // namespace

TEST_F(DialogSizeTest, TextConfigurationOpensCentredAtFullSizeEveryTime)
{
    InstallPlugin("Kanta37");
    InstallPlugin("Varnex37");
    ASSERT_NE(Start({std::string(KESTREL_SOURCE_DIR) + "/examples/Demo37.fat"}), nullptr);
    m_frame->SetSize(wxRect(120, 80, 900, 700));
    GuiTest::ShowLaidOut(m_frame);
    prompt.Clear();
    GuiTest::TakeModalLog();

    auto check = [&](const Opened& o, const char* when) {
        SCOPED_TRACE(when);
        const wxPoint centre(o.rect.x + o.rect.width / 2, o.rect.y + o.rect.height / 2);
        const wxRect main = m_frame->GetScreenRect();
        const wxPoint mainCentre(main.x + main.width / 2, main.y + main.height / 2);
        EXPECT_LE(std::abs(centre.x - mainCentre.x), 8) << centre.x << " " << mainCentre.x;
        EXPECT_LE(std::abs(centre.y - mainCentre.y), 8) << centre.y << " " << mainCentre.y;
        EXPECT_GE(o.rect.width, o.minSize.x);
        EXPECT_GE(o.rect.height, o.minSize.y);
        ASSERT_EQ(o.edits.size(), 3u);
        for (const auto& [size, least] : o.edits)
            EXPECT_GE(size.x, least.x);
    };
    Opened first;
    OpenForReal([&] { m_frame->RunCommand(Cmd::TextData); }, &first);
    check(first, "first time");

    // The project-data dialog of a print, opened and cancelled.
    OpenForReal([&] { m_frame->RunCommand(Cmd::FilePrint); }, nullptr);
    Opened again;
    OpenForReal([&] { m_frame->RunCommand(Cmd::TextData); }, &again);
    check(again, "after the project-data dialog");
    EXPECT_EQ(again.rect.GetSize(), first.rect.GetSize());
}
