// The frame's commands that open dialogs: each opens its dialog (answered by
// the test hook) and changes the document only as its dialog says.
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/textctrl.h>

#if defined(__WXGTK__)
#include <gtk/gtk.h>
#endif

#include "FrameFixture.h"
#include "app/KestrelView.h"
#include "app/MainFrame.h"
#include "app/WxPrompt.h"
#include "editors/EspaKonfigDlg.h"
#include "editors/FirmenDialog.h"
#include "editors/GsmKonfigDlg.h"
#include "editors/KommentarDlg.h"
#include "editors/SystemKonfigDlg.h"
#include "editors/TextDialog.h"
#include "gui/GuiTest.h"
#include "model/Sio.h"
#include "res/CommandIds.h"
#include "res/IconIds.h"
#include "support/DocTestSupport.h"
#include "ui/IconResource.h"
#include "ui/ListViewPrint.h"
#include "ui/PrintSetup.h"

using namespace DocTest;

namespace {

class FrameCommandsTest : public FrameFixture {
protected:
    // Runs the command with the dialog answered by `answer`; the title of
    // the dialog that opened.
    std::string RunAnswered(int cmd, int answer, std::function<void(wxDialog*)> inspect = {})
    {
        GuiTest::AnswerNextModal(answer, std::move(inspect));
        m_frame->RunCommand(cmd);
        EXPECT_EQ(GuiTest::PendingAnswers(), 0) << cmd << " opened no dialog";
        return GuiTest::TakeModalLog();
    }
};

void Press(wxWindow* w, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(w->FindWindow(id));
    w->GetEventHandler()->ProcessEvent(event);
}

void TypeInto(wxWindow* w, int id, const char* text)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(w->FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(text);
}

void ChooseIn(wxWindow* w, int id, int index)
{
    auto* choice = dynamic_cast<wxChoice*>(w->FindWindow(id));
    ASSERT_NE(choice, nullptr) << id;
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(event);
}

// The modal dialog of the platform's own that the display shows (the page
// setup, a message box): wx knows neither its place nor its size.
#if defined(__WXGTK__)
GtkWidget* PlatformModal()
{
    GtkWidget* found = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* l = tops; l != nullptr; l = l->next) {
        GtkWidget* w = GTK_WIDGET(l->data);
        if (gtk_widget_get_mapped(w) && gtk_window_get_modal(GTK_WINDOW(w)) && GTK_IS_DIALOG(w))
            found = w;
    }
    g_list_free(tops);
    return found;
}
#endif

// Where the display shows the modal dialog `d`.
wxRect ShownRect(wxDialog* d)
{
    const wxRect own = d->GetScreenRect();
#if defined(__WXGTK__)
    GtkWidget* platform = own.IsEmpty() ? PlatformModal() : nullptr;
    if (platform != nullptr) {
        GdkRectangle r;
        gdk_window_get_frame_extents(gtk_widget_get_window(platform), &r);
        return {r.x, r.y, r.width, r.height};
    }
#endif
    return own;
}

// Cancels the modal dialog `d`, a platform's own too.
void CancelShown(wxDialog* d)
{
    if (d->IsModal()) {
        d->EndModal(wxID_CANCEL);
        return;
    }
#if defined(__WXGTK__)
    if (GtkWidget* platform = PlatformModal())
        gtk_dialog_response(GTK_DIALOG(platform), GTK_RESPONSE_CANCEL);
#endif
}

}  // namespace

TEST_F(FrameCommandsTest, ShellCommandsOpenTheirDialogs)
{
    ASSERT_NE(StartWithProject(), nullptr);
    struct Case {
        int cmd;
        const char* title;
    };
    const Case cases[] = {
        {Cmd::About, "About Kestrel"},
        {Cmd::PcSettings, "PC settings"},
        {Cmd::DocumentData, "Doc-Daten-Anzeige"},
        {Cmd::LinkTest, "Test-Comm-Dialog"},
        {Cmd::FilePrint, "Project data"},
        {Cmd::FilePrintPreview, "Project data"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(m_frame->IsCommandEnabled(c.cmd)) << c.cmd;
        EXPECT_EQ(RunAnswered(c.cmd, wxID_CANCEL), std::string(c.title) + "\n") << c.cmd;
        EXPECT_FALSE(m_frame->GetDocument().IsModified()) << c.cmd;
    }
    // The link test has no menu entry.
    EXPECT_EQ(m_frame->GetMenuBar()->FindItem(Cmd::WxId(Cmd::LinkTest)), nullptr);
}

// The dialogs open centred on the main window wherever it stands (Project
// data is opened by the view inside it; the page setup and the message box
// of the program's prompt are the platform's own); at the display's edge
// they stay on the display.
TEST_F(FrameCommandsTest, DialogsOpenCentredOnTheWindowThatOpensThem)
{
    ASSERT_NE(StartWithProject(), nullptr);
    // The program's prompt asks over the main window, as in the program.
    wxWindow* const top = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(m_frame);
    WxPrompt programPrompt;
    constexpr int kHelpBox = -1;
    const wxRect display = wxDisplay(m_frame).GetClientArea();
    auto centre = [](const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); };
    const struct {
        wxRect frame;
        bool centred;  // else centring would cut the dialog at the display's right edge
    } placements[] = {
        {{display.x + 160, display.y + 90, 800, 600}, true},
        {{display.GetRight() - 400, display.y + 120, 800, 600}, false},
        {{display.x + 40, display.y + 330, 800, 600}, true},
    };
    for (const auto& p : placements) {
        m_frame->SetSize(p.frame);
        GuiTest::Yield();
        const wxRect frame = m_frame->GetScreenRect();
        for (int cmd : {Cmd::About, Cmd::PcSettings, Cmd::FilePrint, Cmd::TextData, Cmd::CompanyName,
                        Cmd::FilePrintSetup, kHelpBox}) {
            SCOPED_TRACE(testing::Message() << "command " << cmd << " at x " << p.frame.x);
            wxRect shown;
            GuiTest::DriveNextModal([&shown](wxDialog* d) {
                shown = ShownRect(d);
                CancelShown(d);
            });
            if (cmd == kHelpBox)
                programPrompt.Show("No help is installed for this program.", Box::Ok | Box::IconInformation);
            else
                m_frame->RunCommand(cmd);
            GuiTest::TakeModalLog();
            ASSERT_FALSE(shown.IsEmpty());
            EXPECT_NEAR(centre(shown).y, centre(frame).y, 2);
            if (p.centred) {
                EXPECT_NEAR(centre(shown).x, centre(frame).x, 2);
            } else {
                EXPECT_TRUE(display.Contains(shown)) << shown.x << "," << shown.width;
                EXPECT_EQ(shown.GetRight(), display.GetRight());
            }
        }
    }
    wxTheApp->SetTopWindow(top);
}

namespace {

struct PrintChoice {
    const char* printer;
    wxPaperSize paper;
    wxPrintOrientation orientation;
};

void ExpectChoice(wxPrintData& data, const PrintChoice& c)
{
    EXPECT_EQ(data.GetPrinterName(), c.printer);
    EXPECT_EQ(data.GetPaperId(), c.paper);
    EXPECT_EQ(data.GetOrientation(), c.orientation);
}

// The print dialog shows `shown`, and the person chooses `chosen` in it; the
// platform's dialog hands the choice back in its own settings.
std::function<void(wxDialog*)> PrintDialogChoosing(PrintChoice shown, PrintChoice chosen)
{
    return [shown, chosen](wxDialog* d) {
        auto* dialog = dynamic_cast<wxPrintDialogBase*>(d);
        ASSERT_NE(dialog, nullptr) << "not the print dialog";
        wxPrintData& data = dialog->GetPrintDialogData().GetPrintData();
        ExpectChoice(data, shown);
        data.SetPrinterName(chosen.printer);
        data.SetPaperId(chosen.paper);
        data.SetOrientation(chosen.orientation);
        data.ConvertToNative();
    };
}

}  // namespace

TEST_F(FrameCommandsTest, PrinterSetupChoosesThePrinterAndPageThatEveryPrintUses)
{
    ASSERT_NE(StartWithProject(), nullptr);
    const PrintChoice office{"Office", wxPAPER_A5, wxLANDSCAPE};
    const PrintChoice lab{"Lab", wxPAPER_LETTER, wxPORTRAIT};
    const PrintChoice hall{"Hall", wxPAPER_A4, wxLANDSCAPE};

    // Printer Setup is the page set-up dialog, not the print dialog.
    RunAnswered(Cmd::FilePrintSetup, wxID_OK, [&](wxDialog* d) {
        EXPECT_EQ(dynamic_cast<wxPrintDialogBase*>(d), nullptr);
        auto* setup = dynamic_cast<wxPageSetupDialogBase*>(d);
        ASSERT_NE(setup, nullptr) << "not the page set-up dialog";
        wxPrintData& data = setup->GetPageSetupDialogData().GetPrintData();
        data.SetPrinterName(office.printer);
        data.SetPaperId(office.paper);
        data.SetOrientation(office.orientation);
    });

    // The report prints with it, and what is chosen in its print dialog is
    // the set-up from then on.
    GuiTest::AnswerNextModal(wxID_OK);  // the project data, for paper
    GuiTest::AnswerNextModal(wxID_OK, PrintDialogChoosing(office, lab));
    m_frame->RunCommand(Cmd::FilePrint);
    EXPECT_EQ(GuiTest::PendingAnswers(), 0);

    // So does the list printing.
    auto* list = new wxListCtrl(GuiTest::HiddenFrame(), wxID_ANY, wxDefaultPosition, wxSize(300, 200),
                                wxLC_REPORT);
    list->AppendColumn("Event");
    list->InsertItem(0, "Fire");
    CListViewPrint print;
    GuiTest::AnswerNextModal(wxID_OK, PrintDialogChoosing(lab, hall));
    EXPECT_TRUE(print.Print("Kestrel3", "events", "", list));
    list->Destroy();

    // Cancel in a print dialog keeps the set-up.
    GuiTest::AnswerNextModal(wxID_OK);
    GuiTest::AnswerNextModal(wxID_CANCEL, PrintDialogChoosing(hall, office));
    m_frame->RunCommand(Cmd::FilePrint);

    RunAnswered(Cmd::FilePrintSetup, wxID_CANCEL, [&](wxDialog* d) {
        auto* setup = dynamic_cast<wxPageSetupDialogBase*>(d);
        ASSERT_NE(setup, nullptr);
        ExpectChoice(setup->GetPageSetupDialogData().GetPrintData(), hall);
    });
    SharedPrintData() = wxPrintData();
}

TEST_F(FrameCommandsTest, PcSettingsAppliesTheActiveSettingsToTheLink)
{
    ASSERT_NE(StartWithProject(), nullptr);
    CKestrelDoc& doc = m_frame->GetDocument();
    doc.SetActiveSerial(4, 57600, 'n');
    RunAnswered(Cmd::PcSettings, wxID_CANCEL);
    EXPECT_EQ(doc.GetLink()->GetCommParam().GetPort(), 4);
    EXPECT_EQ(doc.Settings().Port, 1);  // Cancel stores nothing
}

TEST_F(FrameCommandsTest, SystemAddressIconIsRegisteredAtStartUp)
{
    ASSERT_NE(StartWithProject(), nullptr);
    const wxIcon icon = LoadIconResource(IconId::SystemAddress);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 16);
}

TEST_F(FrameCommandsTest, ConfigurationCommandsMarkTheDocumentOnlyForAChange)
{
    ASSERT_NE(StartWithProject(), nullptr);
    struct Case {
        int cmd;
        const char* title;
        std::function<void(wxDialog*)> change;  // none: no simple change to make
    };
    const Case cases[] = {
        {Cmd::CompanyName, nullptr,
         [](wxDialog* d) { TypeInto(d, CFirmenDialog::IdLine2, "Kestrel Works"); }},
        {Cmd::Info, nullptr, [](wxDialog* d) { TypeInto(d, CKommentarDlg::IdComment, "abc"); }},
        {Cmd::Espa, "ESPA", [](wxDialog* d) { TypeInto(d, CEspaKonfigDlg::IdOwnAddress, "7"); }},
        {Cmd::GsmConfig, nullptr, [](wxDialog* d) { TypeInto(d, CGsmKonfigDlg::IdSmsCentre, "+49172000"); }},
        {Cmd::SystemConfig, nullptr, [](wxDialog* d) { ChooseIn(d, CSystemKonfigDlg::IdBaud, 5); }},
        {Cmd::CodeTable, "Edit code table", {}},
        {Cmd::SystemOnyx, nullptr, {}},
        {Cmd::TextData, "Text configuration", {}},
    };
    CKestrelDoc& doc = m_frame->GetDocument();
    // A comment and a panel interface as the dialogs would leave them: OK
    // without a change then has nothing to mend.
    doc.Data().SetComment(" note");
    CSio sio = doc.Data().GetSio();
    SioEntry panel{};
    panel.Kind = 0x80;
    panel.Baud = 19200;
    panel.DataBits = 7;
    panel.Parity = 1;
    panel.StopBits = 2;
    sio.SetSioEntry(1, panel);
    doc.Data().SetSio(sio);
    for (const Case& c : cases) {
        ASSERT_TRUE(m_frame->IsCommandEnabled(c.cmd)) << c.cmd;
        // OK without a change.
        const std::string log = RunAnswered(c.cmd, wxID_OK, [](wxDialog* d) {
            d->InitDialog();
            if (auto* text = dynamic_cast<CTextDialog*>(d))
                for (int i = 0; i < 1000 && text->IsLoading(); ++i)
                    text->LoadStep();
            Press(d, wxID_OK);
        });
        EXPECT_FALSE(log.empty()) << c.cmd;
        if (c.title != nullptr) {
            EXPECT_EQ(log, std::string(c.title) + "\n") << c.cmd;
        }
        EXPECT_FALSE(doc.IsModified()) << c.cmd << " " << log;
        if (!c.change)
            continue;
        // OK after a change.
        RunAnswered(c.cmd, wxID_OK, [&c](wxDialog* d) {
            d->InitDialog();
            c.change(d);
            Press(d, wxID_OK);
        });
        EXPECT_TRUE(doc.IsModified()) << c.cmd;
        doc.SetModifiedFlag(false);
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
}

TEST_F(FrameCommandsTest, TransferCommandsOpenTheirDialogs)
{
    ASSERT_NE(StartWithProject(), nullptr);
    for (int cmd : {Cmd::DownloadConfig, Cmd::UploadConfig, Cmd::FirmwareDownload, Cmd::EventMemory}) {
        ASSERT_TRUE(m_frame->IsCommandEnabled(cmd)) << cmd;
        EXPECT_FALSE(RunAnswered(cmd, wxID_CANCEL).empty()) << cmd;
        EXPECT_FALSE(m_frame->GetDocument().IsModified()) << cmd;
    }
}
