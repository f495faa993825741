#include <chrono>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "GuiTest.h"
#include "ui/PopupMenuHook.h"

namespace {

struct QueuedAnswer {
    int answer;
    std::function<void(wxDialog*)> inspect;
};

std::deque<QueuedAnswer> g_answers;
std::deque<std::string> g_menuAnswers;
std::string g_log;
wxFrame* g_frame = nullptr;

class TestModalHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        std::string text = dialog->GetTitle().ToStdString();
        if (auto* msg = dynamic_cast<wxMessageDialogBase*>(dialog))
            text += ": " + msg->GetMessage().ToStdString();
        g_log += text + "\n";
        if (g_answers.empty()) {
            ADD_FAILURE() << "unexpected modal dialog: " << text;
            return wxID_CANCEL;
        }
        QueuedAnswer next = std::move(g_answers.front());
        g_answers.pop_front();
        if (next.inspect)
            next.inspect(dialog);
        return next.answer;
    }
    void Exit(wxDialog*) override {}
};

// The id of the item labelled `label` in `menu` or its submenus.
int FindMenuItem(const wxMenu& menu, const std::string& label)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu()) {
            const int id = FindMenuItem(*item->GetSubMenu(), label);
            if (id != wxID_NONE)
                return id;
        } else if (!item->IsSeparator() && item->GetItemLabelText().ToStdString() == label) {
            return item->GetId();
        }
    }
    return wxID_NONE;
}

class TestMenuHook : public PopupMenuHook {
public:
    int Choose(wxWindow*, wxMenu& menu) override
    {
        // The display shows a menu that belongs to another menu when it is
        // popped up by itself, but never reports it closed: the program
        // would wait for it forever.
        if (menu.GetParent() != nullptr)
            ADD_FAILURE() << "a submenu was popped up by itself: the program would hang in it";
        if (g_menuAnswers.empty()) {
            ADD_FAILURE() << "unexpected popup menu";
            return wxID_NONE;
        }
        const std::string label = std::move(g_menuAnswers.front());
        g_menuAnswers.pop_front();
        if (label.empty())
            return wxID_NONE;
        const int id = FindMenuItem(menu, label);
        if (id == wxID_NONE)
            ADD_FAILURE() << "the popup menu has no item \"" << label << "\"";
        return id;
    }
};

void ThrowingAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                           const wxString& msg)
{
    ADD_FAILURE() << "wx assertion at " << file << ":" << line << " in " << func << ": " << cond << " "
                  << msg;
}

// Every test starts with an empty modal log and no queued answers, so that
// one test's leftovers never decide another's outcome; answers a test queued
// but never used are reported as its failure.
class ModalStateListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        g_answers.clear();
        g_menuAnswers.clear();
        g_log.clear();
    }
    void OnTestEnd(const testing::TestInfo& info) override
    {
        if (!g_answers.empty()) {
            ADD_FAILURE() << info.name() << " left " << g_answers.size() << " queued modal answer(s) unused";
            g_answers.clear();
        }
        if (!g_menuAnswers.empty()) {
            ADD_FAILURE() << info.name() << " left " << g_menuAnswers.size()
                          << " queued menu answer(s) unused";
            g_menuAnswers.clear();
        }
    }
};

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}

namespace GuiTest {

wxWindow* HiddenFrame()
{
    return g_frame;
}

void AnswerNextModal(int answer, std::function<void(wxDialog*)> inspect)
{
    g_answers.push_back({answer, std::move(inspect)});
}

void DriveNextModal(std::function<void(wxDialog*)> drive)
{
    AnswerNextModal(wxID_NONE, [drive = std::move(drive)](wxDialog* dialog) {
        dialog->CallAfter([dialog, drive] {
            drive(dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the dialog \"" << dialog->GetTitle() << "\" was left open";
                dialog->EndModal(wxID_CANCEL);
            }
        });
    });
}

void AnswerNextMenu(const std::string& label)
{
    g_menuAnswers.push_back(label);
}

std::string TakeModalLog()
{
    std::string log;
    log.swap(g_log);
    return log;
}

int PendingAnswers()
{
    return static_cast<int>(g_answers.size());
}

namespace {

// Where the window and everything in it stand: it changes while the display
// still lays the window out.
std::vector<wxRect> Placement(wxWindow* window)
{
    std::vector<wxRect> rects;
    std::vector<wxWindow*> todo{window};
    while (!todo.empty()) {
        wxWindow* w = todo.back();
        todo.pop_back();
        rects.push_back(w->GetRect());
        for (wxWindow* child : w->GetChildren())
            todo.push_back(child);
    }
    return rects;
}

}

void ShowLaidOut(wxWindow* window)
{
    window->Show();
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The window is laid out once the loop has been idle for a while with
    // nothing in it moving. Events that move nothing (a page's timer that
    // keeps polling) do not make the wait longer.
    int quietSteps = 0;
    std::vector<wxRect> placed = Placement(window);
    while (std::chrono::steady_clock::now() < deadline) {
        if (loop.Pending()) {
            loop.Dispatch();
            continue;
        }
        // As the program's loop does when idle: queued calls, then idle events.
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        std::vector<wxRect> now = Placement(window);
        if (now != placed) {
            placed = std::move(now);
            quietSteps = 0;
        }
        if (++quietSteps >= 40 && window->GetClientSize().y > 0)
            break;
        wxMilliSleep(5);
    }
}

testing::AssertionResult ShowsWhole(wxWindow* control)
{
    if (control == nullptr)
        return testing::AssertionFailure() << "no control";
    const wxSize best = control->GetBestSize();
    const wxSize given = control->GetSize();
    if (given.x < best.x || given.y < best.y)
        return testing::AssertionFailure() << control->GetLabel() << ": given " << given.x << "x" << given.y
                                           << ", needs " << best.x << "x" << best.y;
    for (wxWindow* w = control; !w->IsTopLevel() && w->GetParent() != nullptr; w = w->GetParent()) {
        // A notebook places its pages itself: a page shows whole when its
        // content fits in it.
        if (dynamic_cast<wxBookCtrlBase*>(w->GetParent()) != nullptr) {
            const wxSize need = w->GetBestSize();
            if (w->GetSize().x < need.x || w->GetSize().y < need.y)
                return testing::AssertionFailure()
                       << control->GetLabel() << ": its page is " << w->GetSize().x << "x" << w->GetSize().y
                       << ", needs " << need.x << "x" << need.y;
            continue;
        }
        const wxRect inside(w->GetParent()->GetClientSize());
        if (!inside.Contains(w->GetRect()))
            return testing::AssertionFailure()
                   << control->GetLabel() << ": " << w->GetClassInfo()->GetClassName() << " at "
                   << w->GetRect().x << "," << w->GetRect().y << " " << w->GetRect().width << "x"
                   << w->GetRect().height << " outside its parent's " << inside.width << "x" << inside.height;
    }
    return testing::AssertionSuccess();
}

void Yield()
{
    for (int i = 0; i < 1000 && wxTheApp->Pending(); ++i)
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

}

int main(int argc, char** argv)
{
    std::vector<char*> original(argv, argv + argc);
    original.push_back(nullptr);
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();  // listing needs no display

    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        // While many test programs start at once the X server now and then
        // refuses a connection; start afresh a few times before giving up.
        const char* tried = std::getenv("KESTREL_GUI_START_TRIES");
        const int tries = tried != nullptr ? std::atoi(tried) : 0;
        if (tries < 5) {
            setenv("KESTREL_GUI_START_TRIES", std::to_string(tries + 1).c_str(), 1);
            usleep(static_cast<useconds_t>(200000 * (tries + 1)));
            execv(original[0], original.data());
        }
        fprintf(stderr, "cannot start the wx application (no display?)\n");
        return 1;
    }
    wxSetAssertHandler(ThrowingAssertHandler);
    TestModalHook hook;
    hook.Register();
    TestMenuHook menuHook;
    PopupMenuHook::Install(&menuHook);
    testing::UnitTest::GetInstance()->listeners().Append(new ModalStateListener);
    g_frame = new wxFrame(nullptr, wxID_ANY, "Kestrel tests");

    int result = RUN_ALL_TESTS();

    PopupMenuHook::Install(nullptr);
    hook.Unregister();
    g_frame->Destroy();
    GuiTest::Yield();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
