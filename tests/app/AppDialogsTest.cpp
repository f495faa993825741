// The About box, the project-data dialog with the view's print commands, the
// PC settings dialog, the link test dialog and the summary view, on the
// hidden frame with modal dialogs answered by the test hook.
#include <filesystem>
#include <fstream>

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/AboutDlg.h"
#include "app/KestrelView.h"
#include "app/PcEinstellDlg.h"
#include "app/PrintProjectDataDlg.h"
#include "app/ReportPrintout.h"
#include "app/TestCommDlg.h"
#include "editors/EditorGuiSupport.h"
#include "gui/GuiTest.h"
#include "link/IHex.h"
#include "model/PanelTypeTable.h"
#include "platform/PathText.h"
#include "platform/VersionRecord.h"
#include "res/ResString.h"
#include "sim/SimMemoryPort.h"
#include "support/DocTestSupport.h"
#include "ui/WxText.h"

namespace fs = std::filesystem;
using namespace DocTest;

namespace {

using EditorGui::Choose;
using EditorGui::Click;
using EditorGui::Find;
using EditorGui::SetCheck;

// Reads the label of the static text with this id under w and converts it with ToCp1252, so tests
// can compare it with the Windows-1252 byte strings the program keeps its texts in.
std::string Label(wxWindow* w, int id)
{
    return ToCp1252(Find<wxStaticText>(w, id)->GetLabel());
}

// Same as Label, for the current value of a text control.
std::string Text(wxWindow* w, int id)
{
    return ToCp1252(Find<wxTextCtrl>(w, id)->GetValue());
}

// Tests here queue answers for modal dialogs with GuiTest::AnswerNextModal and record unwanted
// prompts in the fixture's prompt object, whose messages and types they check after each step.
class AppDialogsTest : public DocFixture {
protected:
    // An answer left in the queue means a dialog the test expected never appeared, so it fails
    // here. The modal log is then emptied so the next test starts without entries from this one.
    void TearDown() override
    {
        EXPECT_EQ(GuiTest::PendingAnswers(), 0);
        GuiTest::TakeModalLog();
        DocFixture::TearDown();
    }

    // A document with a protocol 37 project open.
    std::unique_ptr<CKestrelDoc> OpenDoc(const std::function<void(CDaten&)>& edit = {})
    {
        // The plugin is installed before the document opens the project made for it.
        InstallPlugin("Kanta37");
        auto doc = NewDoc();
        EXPECT_TRUE(doc->OpenPath(MakeProject("report.fat", 37, 37, edit)));
        // Opening may already have produced prompts, so they are cleared; the tests then see only
        // the messages from their own steps.
        prompt.Clear();
        return doc;
    }

    // Binary mode keeps the bytes unchanged, so "\r\n" stays as written, and trunc replaces an
    // older file. The temporary stream is closed at the end of the statement, so the file is
    // complete before the next line reads it.
    void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

}  // namespace

// Branding comes from Kestrel.ltf beside the executable. The cases show its first line as the
// maker and the last non-blank line as the contact: with three lines the contact is the third,
// trailing blank lines are skipped, and a single line leaves the default contact.
TEST_F(AppDialogsTest, AboutBoxBrandingLines)
{
    struct Case {
        const char* file;  // nullptr: no branding file
        std::string maker, contact;
    };
    auto doc = NewDoc();
    // The defaults are taken from the dialog itself, so the test does not depend on their wording.
    std::string defaultMaker, defaultContact;
    {
        // The block ends this dialog before the loop builds its own dialogs on the same frame.
        CAboutDlg dlg(*doc, GuiTest::HiddenFrame());
        defaultMaker = Label(&dlg, CAboutDlg::IdMaker);
        defaultContact = Label(&dlg, CAboutDlg::IdContact);
    }
    const Case cases[] = {
        {nullptr, defaultMaker, defaultContact},
        {"Maker Ltd\r\nCall 123\r\n\r\n", "Maker Ltd", "Call 123"},
        {"Maker Ltd\r\nCall 123\r\nMail us\r\n", "Maker Ltd", "Mail us"},
        {"Only maker\n", "Only maker", defaultContact},
    };
    for (const Case& c : cases) {
        // The file is removed on each pass, so a case without a branding file never sees the file
        // of the case before it.
        const std::string path = ExeDir() + "Kestrel.ltf";
        fs::remove(path);
        if (c.file != nullptr)
            WriteFile(path, c.file);
        CAboutDlg dlg(*doc, GuiTest::HiddenFrame());
        // The streamed file text, or "none", names the failing case in the test output.
        EXPECT_EQ(Label(&dlg, CAboutDlg::IdMaker), c.maker) << (c.file ? c.file : "none");
        EXPECT_EQ(Label(&dlg, CAboutDlg::IdContact), c.contact) << (c.file ? c.file : "none");
    }
}

TEST_F(AppDialogsTest, AboutBoxVersionAndPluginList)
{
    // A program file of version 3.2.37.0 without a date in its record.
    const std::string program = ExeDir() + "prog";
    const auto rec = VersionRecord::Make(3, 2, 37, 0, 0);
    // The record's raw bytes become the whole program file, whose version the dialog reads through
    // its third constructor argument.
    WriteFile(program, std::string(reinterpret_cast<const char*>(rec.data()), rec.size()));
    // The plugins are installed in an order that is not alphabetical; the list below shows them
    // sorted by file name.
    InstallPlugin("Varnex37");
    InstallPlugin("LexorEN");
    InstallPlugin("LexorDE");
    // A plugin file without a version record still gets a row, with an empty third column.
    WriteFile(ExeDir() + "VarnexPlain.so", "no record here");

    auto doc = NewDoc();
    CAboutDlg dlg(*doc, GuiTest::HiddenFrame(), program);
    const std::string version = ToCp1252(dlg.GetVersionText());
    // The first line starts with a tab and ends with a space after the version number.
    EXPECT_EQ(version.substr(0, version.find('\n')), "\tVersion:    3.2.37.0 ");
    // The date line begins with "\n\n", right at the first newline, so a blank line separates it
    // from the version line.
    EXPECT_EQ(version.find("\n\n\tDatum:     "), version.find('\n'));
    // The label shows the same text the dialog returns from GetVersionText.
    EXPECT_EQ(Label(&dlg, CAboutDlg::IdVersion), version);

    ObjectList_T<ObjectAdapter>* list = dlg.GetPluginList();
    // The list holds the three installed plugins and the plain file, four rows in all.
    ASSERT_EQ(list->GetCount(), 4);
    const char* names[] = {"LexorDE.so", "LexorEN.so", "Varnex37.so", "VarnexPlain.so"};
    for (int i = 0; i < 4; ++i) {
        // Column 0 is the 1-based row number, column 1 the file name.
        EXPECT_EQ(list->GetAt(i)->GetText(0), wxString::Format("%d", i + 1));
        EXPECT_EQ(list->GetAt(i)->GetText(1), names[i]);
    }
    // A plugin with a record gets text in column 2; the plain file gets none.
    EXPECT_FALSE(list->GetAt(0)->GetText(2).empty());
    EXPECT_TRUE(list->GetAt(3)->GetText(2).empty());
}

// The Windows static control expands a tab to the next multiple of eight
// average character widths and breaks a line that does not fit; the version
// control is wide enough for both of its lines laid out so.
TEST_F(AppDialogsTest, AboutBoxVersionLinesFitWithTheirTabs)
{
    const std::string program = ExeDir() + "prog";
    const auto rec = VersionRecord::Make(3, 2, 37, 0, 0);
    WriteFile(program, std::string(reinterpret_cast<const char*>(rec.data()), rec.size()));
    auto doc = NewDoc();
    CAboutDlg dlg(*doc, GuiTest::HiddenFrame(), program);
    auto* version = Find<wxStaticText>(&dlg, CAboutDlg::IdVersion);
    // A tab at the start of a line moves the text to the first stop, eight average character
    // widths in.
    const int tabStop = 8 * version->GetCharWidth();
    // DateText with 0 gives the date text for a program whose record has no date, the line the
    // dialog lays out for this program.
    const std::string date = CAboutDlg::DateText(0, program);
    for (const std::string& afterTab : {std::string("Version:    3.2.37.0 "), "Datum:     " + date}) {
        // The width each line needs is that tab stop plus the pixel width of the text after the
        // tab.
        const int needed = tabStop + version->GetTextExtent(afterTab).x;
        EXPECT_GE(version->GetSize().x, needed) << afterTab;
    }
    // Three lines high: the version, a blank line and the date.
    EXPECT_GE(version->GetSize().y, 3 * version->GetTextExtent("W").y);
}

TEST(AboutDate, VersionDateThenFileDateThenFixedText)
{
    // A program file that does not exist falls back to the fixed text.
    EXPECT_EQ(CAboutDlg::DateText(0, "/no/such/program"), "Oct 18 2016");
    const std::string path = (fs::temp_directory_path() / "kestrel-about-date").string();
    std::ofstream(path) << "x";
    // The file's time is set to now, so the date comes from its modification time. Only the form
    // is checked, ten characters with a dot at index 2, so the test passes on any day.
    fs::last_write_time(path, fs::file_time_type::clock::now());
    const std::string modified = CAboutDlg::DateText(0, path);
    EXPECT_EQ(modified.size(), 10u);
    EXPECT_EQ(modified[2], '.');
    // The file is gone before the last call, so a nonzero date is shown here without any file to
    // read.
    fs::remove(path);
    // 1 March 2020, noon UTC.
    EXPECT_EQ(CAboutDlg::DateText(1583064000, path), "01.03.2020");
}

TEST_F(AppDialogsTest, ProjectDataAskedBeforePrinting)
{
    auto doc = OpenDoc();
    // The view is a window on the hidden frame and is destroyed at the end of the test with
    // Destroy and GuiTest::Yield.
    auto* view = new CKestrelView(*doc, GuiTest::HiddenFrame());

    // Cancel: nothing is printed.
    GuiTest::AnswerNextModal(wxID_CANCEL);
    view->OnFilePrint();
    EXPECT_NE(GuiTest::TakeModalLog().find("Project data"), std::string::npos);

    // The text file box without a path: the message, and the dialog stays.
    const std::string out = ProjectDir() + "/report.txt";
    GuiTest::AnswerNextModal(wxID_OK, [&](wxDialog* dlg) {
        // InitDialog fills the controls before the callback reads them.
        dlg->InitDialog();
        EXPECT_EQ(Label(dlg, CPrintProjectDataDlg::IdPanelBrand), GetPanelBrand(37));
        // The path field stays disabled until the text file box is checked; SetCheck enables it.
        EXPECT_FALSE(Find<wxTextCtrl>(dlg, CPrintProjectDataDlg::IdPath)->IsEnabled());
        Find<wxTextCtrl>(dlg, CPrintProjectDataDlg::IdProjectName)->SetValue("Depot");
        SetCheck(dlg, CPrintProjectDataDlg::IdTextFile, true);
        EXPECT_TRUE(Find<wxTextCtrl>(dlg, CPrintProjectDataDlg::IdPath)->IsEnabled());
        // The log is emptied so that after the click it holds only the message box.
        GuiTest::TakeModalLog();
        // This answer is for the message box that OK with an empty path brings up; the project
        // data dialog itself stays open.
        GuiTest::AnswerNextModal(wxID_OK);
        Click(dlg, wxID_OK);
        // Each log entry has the form "title: message\n".
        EXPECT_EQ(GuiTest::TakeModalLog(),
                  dlg->GetTitle().ToStdString() + ": " + LoadResString(StrId::YouHaveToGiveAFile) + "\n");
        Find<wxTextCtrl>(dlg, CPrintProjectDataDlg::IdPath)->SetValue(FromNativePath(out));
        // With a path, OK closes the dialog and the print goes to the text file. No answer may be
        // left over and no prompt raised.
        Click(dlg, wxID_OK);
        EXPECT_EQ(GuiTest::PendingAnswers(), 0);
        EXPECT_TRUE(prompt.messages.empty());
    });
    view->OnFilePrint();
    EXPECT_TRUE(view->IsTextFileMode());
    const std::string report = ReadAll(out);
    // rfind with position 0 checks that the report starts with this line; its lines end in "\r\n".
    EXPECT_EQ(report.rfind("FAT text information\r\n", 0), 0u);
    EXPECT_NE(report.find("Project:Name:               Depot\r\n"), std::string::npos);
    EXPECT_NE(report.find(" FAT text data      report.fat\r\n"), std::string::npos);

    // The next print offers the entries typed before; the box off keeps the
    // path without using it.
    GuiTest::AnswerNextModal(wxID_CANCEL, [&](wxDialog* dlg) {
        dlg->InitDialog();
        EXPECT_EQ(Text(dlg, CPrintProjectDataDlg::IdProjectName), "Depot");
        EXPECT_EQ(Text(dlg, CPrintProjectDataDlg::IdPath), out);
        SetCheck(dlg, CPrintProjectDataDlg::IdTextFile, false);
        EXPECT_FALSE(Find<wxTextCtrl>(dlg, CPrintProjectDataDlg::IdPath)->IsEnabled());
    });
    // AskProjectData returns false when the dialog is cancelled.
    EXPECT_FALSE(view->AskProjectData());

    // A report file that cannot be made: nothing is written, and the
    // message says why.
    const std::string missing = ProjectDir() + "/no/such/folder/r.txt";
    // A folder that does not exist makes WriteTextReport fail. It shows exactly one error box with
    // OK and an error icon, and leaves no file behind.
    EXPECT_FALSE(view->WriteTextReport(missing));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0],
              "The text report could not be written to " + missing + ".\nThe folder does not exist.");
    EXPECT_EQ(prompt.types[0], Box::Ok | Box::IconError);
    EXPECT_FALSE(fs::exists(missing));
    view->Destroy();
    GuiTest::Yield();
}

TEST_F(AppDialogsTest, ChosenTextFileGetsItsExtension)
{
    // Overriding ChooseTextFile lets the Browse button take a path without a file dialog, as if
    // the user had confirmed the choice.
    struct Chooser : CPrintProjectDataDlg {
        using CPrintProjectDataDlg::CPrintProjectDataDlg;
        bool ChooseTextFile(wxString& path) override
        {
            path = chosen;
            return true;
        }
        wxString chosen;
    };
    auto doc = NewDoc();
    Chooser dlg(*doc, GuiTest::HiddenFrame());
    // The text file box is checked first, as a user does before browsing.
    SetCheck(&dlg, CPrintProjectDataDlg::IdTextFile, true);
    const struct {
        std::string chosen, shown;
    } cases[] = {{"/p/report", "/p/report.txt"}, {"/p/report.lst", "/p/report.lst"}};
    for (const auto& c : cases) {
        dlg.chosen = FromNativePath(c.chosen);
        Click(&dlg, CPrintProjectDataDlg::IdBrowse);
        EXPECT_EQ(Text(&dlg, CPrintProjectDataDlg::IdPath), c.shown);
    }
    // An empty path stays empty; no bare ".txt" is made.
    EXPECT_EQ(CPrintProjectDataDlg::WithTextExtension(""), "");
}

TEST_F(AppDialogsTest, ProjectDataWithoutProject)
{
    auto doc = NewDoc();
    CPrintProjectDataDlg dlg(*doc, GuiTest::HiddenFrame());
    // The dialog is cancelled, yet GetReportData still gives the data it was filled with.
    GuiTest::AnswerNextModal(wxID_CANCEL, [](wxDialog* d) { d->InitDialog(); });
    dlg.ShowModal();
    const ProjectReportData data = dlg.GetReportData();
    // With no project open, the brand and type are those for 0, and the save date is empty.
    EXPECT_EQ(data.panelBrand, GetPanelBrand(0));
    EXPECT_EQ(data.panelType, GetPanelTypeText(0));
    EXPECT_EQ(data.saveDate, "");
}

TEST_F(AppDialogsTest, ProjectDataFieldsRefuseWhatTheReportCannotPrint)
{
    // The report is Windows-1252 text: a character without such a form would
    // print as "?", so every field refuses it and OK leaves the dialog open.
    auto doc = OpenDoc();
    CPrintProjectDataDlg dlg(*doc, GuiTest::HiddenFrame());
    const int fields[] = {CPrintProjectDataDlg::IdProjectName,     CPrintProjectDataDlg::IdProjectAddress,
                          CPrintProjectDataDlg::IdProjectCity,     CPrintProjectDataDlg::IdCustomerName,
                          CPrintProjectDataDlg::IdCustomerAddress, CPrintProjectDataDlg::IdCustomerCity};
    GuiTest::AnswerNextModal(wxID_OK, [&](wxDialog* d) {
        d->InitDialog();
        for (int id : fields) {
            SCOPED_TRACE(id);
            // The first character here outside Windows-1252 is "Ł", so that is the one the message
            // names; "ó" would have a Windows-1252 form.
            Find<wxTextCtrl>(d, id)->SetValue(wxString::FromUTF8("Łódź"));
            wxString message;
            // The nested answer closes the message box and keeps its text for the check below.
            GuiTest::AnswerNextModal(wxID_OK, [&message](wxDialog* box) {
                if (auto* m = dynamic_cast<wxMessageDialogBase*>(box))
                    message = m->GetMessage();
            });
            Click(d, wxID_OK);
            EXPECT_EQ(message.utf8_string(), "The character \"Ł\" is not in the character set (Windows-1252) "
                                             "the program keeps its texts in.");
            EXPECT_EQ(GuiTest::PendingAnswers(), 0);
            // The field gets text that Windows-1252 can hold before the next field is tried. Each
            // pass therefore has one bad field, and the one being tested is what blocks OK.
            Find<wxTextCtrl>(d, id)->SetValue(wxString::FromUTF8("Süd €"));
        }
        GuiTest::TakeModalLog();
        // With every field valid, OK closes the dialog without showing any box.
        Click(d, wxID_OK);
        EXPECT_EQ(GuiTest::TakeModalLog(), "");
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    const ProjectReportData data = dlg.GetReportData();
    // Each field is stored as Windows-1252 bytes.
    for (const std::string* text : {&data.projectName, &data.projectAddress, &data.projectCity,
                                    &data.customerName, &data.customerAddress, &data.customerCity})
        EXPECT_EQ(*text, "S\xFC"
                         "d \x80");  // as the user typed it: "Süd €"
}

TEST_F(AppDialogsTest, SummaryViewShowsTheProjectOnlyWhenLoaded)
{
    auto doc = NewDoc();
    auto* view = new CKestrelView(*doc, GuiTest::HiddenFrame());
    view->SetSize(400, 200);
    // The view is drawn onto a white bitmap, and pixels with red below 128 are counted as drawn.
    auto drawnPixels = [view] {
        wxBitmap bitmap(400, 200);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        view->OnDraw(dc);
        // The bitmap is taken out of the memory DC before it is turned into an image.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        int dark = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                dark += image.GetRed(x, y) < 128;
        return dark;
    };
    // With no project loaded the view draws nothing.
    EXPECT_EQ(drawnPixels(), 0);

    InstallPlugin("Kanta37");
    // A name beyond ASCII ("Müller summary.fat") shows as the user wrote it.
    const std::string path = MakeProject("M\xC3\xBCller summary.fat", 37, 37);
    ASSERT_TRUE(doc->OpenPath(path));
    // More than 100 dark pixels means the summary was drawn.
    EXPECT_GT(drawnPixels(), 100);
    // The four lines are file, panel brand, panel type and file date, each a pair of caption and
    // value.
    const auto lines = view->SummaryLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].first, "File:");
    EXPECT_EQ(lines[0].second, PathToMessageText(path));
    // The name is checked as Windows-1252 bytes, one byte for the umlaut.
    EXPECT_NE(lines[0].second.find("M\xFCller summary.fat"), std::string::npos) << lines[0].second;
    EXPECT_EQ(lines[1], std::make_pair(std::string("Panel brand:"), GetPanelBrand(37)));
    EXPECT_EQ(lines[2], std::make_pair(std::string("Panel type:"), GetPanelTypeText(37)));
    EXPECT_EQ(lines[3].second, GetFileDateText(path));
    view->Destroy();
    GuiTest::Yield();
}

// A preview that cannot be laid out for a printer (on Windows: none is
// installed) shows no frame and says why, as Print and Printer Setup do.
TEST_F(AppDialogsTest, PreviewWithoutAPrinterSaysWhy)
{
    auto doc = OpenDoc();
    auto* view = new CKestrelView(*doc, GuiTest::HiddenFrame());
    // Only frames not already being deleted are counted, so a frame closing from an earlier step
    // does not change the result.
    auto countPreviewFrames = [] {
        int n = 0;
        for (wxWindow* w : wxTopLevelWindows)
            n += w->IsKindOf(wxCLASSINFO(wxPreviewFrame)) && !w->IsBeingDeleted() ? 1 : 0;
        return n;
    };
    const int framesBefore = countPreviewFrames();
    // The preview gets no printout for printing, and SetOk(false) puts it in the failed state that
    // a preview without a printer would have.
    auto* preview = new wxPrintPreview(new ReportPrintout(view->MakeReport(), "report"), nullptr);
    preview->SetOk(false);
    EXPECT_FALSE(view->ShowPreview(preview, "report"));
    EXPECT_EQ(countPreviewFrames(), framesBefore);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], LoadResString(StrId::ThePrintPreviewNeedsAPrinter));
    // The message uses OK with the exclamation icon.
    EXPECT_EQ(prompt.types[0], Box::Ok | Box::IconExclamation);
    view->Destroy();
    GuiTest::Yield();
}

TEST_F(AppDialogsTest, PreviewSwitchesTheTextFileModeOff)
{
    auto doc = OpenDoc();
    auto* view = new CKestrelView(*doc, GuiTest::HiddenFrame());
    // The dialog asked before the preview is answered with the text file box on and a path.
    GuiTest::AnswerNextModal(wxID_OK, [&](wxDialog* dlg) {
        SetCheck(dlg, CPrintProjectDataDlg::IdTextFile, true);
        Find<wxTextCtrl>(dlg, CPrintProjectDataDlg::IdPath)
            ->SetValue(FromNativePath(ProjectDir() + "/never.txt"));
        Click(dlg, wxID_OK);
    });
    view->OnFilePrintPreview();
    // After the preview, text file mode is off, and no file is written to the path that was given.
    EXPECT_FALSE(view->IsTextFileMode());
    EXPECT_FALSE(fs::exists(ProjectDir() + "/never.txt"));
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsKindOf(wxCLASSINFO(wxPreviewFrame)))
            w->Close(true);  // as the user closes it: the other windows come back
    view->Destroy();
    GuiTest::Yield();
}

TEST_F(AppDialogsTest, PreviewShowsTheRealPagesAndItsLastPageButtonGoesThere)
{
    InstallPlugin("Kanta37");
    // How many rows a page holds depends on the fonts the machine has, so
    // only the empty project has a fixed count; the others must end where
    // their last row is printed.
    struct Case {
        std::string project;
        int pages;  // 0: at least minPages, as many as the rows need
        int minPages;
    };
    const Case cases[] = {
        {MakeProject("empty.fat", 37, 37), 1, 1},  // the title page only
        {std::string(KESTREL_SOURCE_DIR) + "/examples/Demo37.fat", 0, 2},
        {std::string(KESTREL_SOURCE_DIR) + "/examples/Max37.fat", 0, 3},
    };
    for (const Case& c : cases) {
        auto doc = NewDoc();
        ASSERT_TRUE(doc->OpenPath(c.project)) << c.project;
        auto* view = new CKestrelView(*doc, GuiTest::HiddenFrame());
        // OK goes to the project data dialog the preview shows first.
        GuiTest::AnswerNextModal(wxID_OK);
        view->OnFilePrintPreview();
        wxPreviewFrame* frame = nullptr;
        // The shown preview frame is the one this step opened.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* f = dynamic_cast<wxPreviewFrame*>(w); f != nullptr && f->IsShown())
                frame = f;
        ASSERT_NE(frame, nullptr) << c.project;
        wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
        // The first page is rendered before the page count is read.
        ASSERT_TRUE(preview->RenderPage(1));

        const int pages = preview->GetMaxPage();
        if (c.pages != 0)
            EXPECT_EQ(pages, c.pages) << c.project;
        else
            EXPECT_GE(pages, c.minPages) << c.project;
        // Printed in order, no page before the last ends the report, and the
        // last one does: more pages than rows need, or fewer, fail here.
        wxPrintout* printout = preview->GetPrintout();
        // The pages between the first and the last are rendered in order. After each one the
        // printout must still report the last page: for three pages, page 2 is rendered and
        // HasPage(3) must hold.
        for (int page = 2; page < pages; ++page) {
            ASSERT_TRUE(preview->RenderPage(page));
            ASSERT_TRUE(printout->HasPage(pages)) << c.project << ": ended on page " << page;
        }
        // This sends the click of the preview's Last page button to its control bar.
        wxCommandEvent last(wxEVT_BUTTON, wxID_PREVIEW_LAST);
        frame->GetControlBar()->GetEventHandler()->ProcessEvent(last);
        EXPECT_EQ(preview->GetCurrentPage(), pages) << c.project;
        ASSERT_TRUE(preview->RenderPage(pages));
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), wxString::Format("Page %d of %d", pages, pages));
        EXPECT_TRUE(printout->HasPage(pages)) << c.project;
        // No page past the count exists.
        EXPECT_FALSE(printout->HasPage(pages + 1)) << c.project;

        // The frame and view are closed before the next case opens another project.
        frame->Close(true);
        view->Destroy();
        GuiTest::Yield();
    }
}

TEST_F(AppDialogsTest, PcSettingsPortList)
{
    auto doc = NewDoc();
    {
        // No serial devices: thirty numbered ports, named by their device
        // files as everywhere else; the one in use is selected.
        CPcEinstellDlg dlg(*doc, GuiTest::HiddenFrame(), std::vector<SerialDevice>{});
        auto* ports = Find<wxChoice>(&dlg, CPcEinstellDlg::IdPort);
        // Thirty entries, one per numbered port; entry i names /dev/ttyS<i>.
        EXPECT_EQ(ports->GetCount(), 30u);
        EXPECT_EQ(ports->GetStringSelection(), "/dev/ttyS0");
        EXPECT_EQ(ports->GetString(6), "/dev/ttyS6");
        Choose(&dlg, CPcEinstellDlg::IdPort, 6);
        // The port number is the entry index plus one: entry 6 gives port 7. A numbered port keeps
        // no name.
        EXPECT_EQ(dlg.GetPort(), 7);
        EXPECT_EQ(dlg.GetPortName(), "");
        EXPECT_EQ(Find<wxChoice>(&dlg, CPcEinstellDlg::IdBaud)->GetStringSelection(), "57600");
        EXPECT_EQ(Find<wxChoice>(&dlg, CPcEinstellDlg::IdParity)->GetStringSelection(), "none");
    }
    // The device order sets the entry order: ttyS10 is entry 0, ttyS0 entry 1 and ttyUSB0 entry 2.
    const std::vector<SerialDevice> devices = {
        {"serial8250", "ttyS10"}, {"serial8250", "ttyS0"}, {"FT232R USB UART", "ttyUSB0"}};
    struct Case {
        const char* name;
        int port;
        std::string path;
        int selected;  // -1: none
        wxString shown;
    } const cases[] = {
        {"port 1: ttyS0, not ttyS10", 1, "", 1, "/dev/ttyS0 (serial8250)"},
        {"port 11", 11, "", 0, "/dev/ttyS10 (serial8250)"},
        {"adapter", 1, "/dev/ttyUSB0", 2, "/dev/ttyUSB0 (FT232R USB UART)"},
        {"adapter by its name", 1, "ttyUSB0", 2, "/dev/ttyUSB0 (FT232R USB UART)"},
        {"adapter unplugged", 1, "/dev/ttyUSB1", -1, "/dev/ttyUSB1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->SetActiveSerial(c.port, 57600, 'n');
        doc->SetPortName(c.path);
        CPcEinstellDlg dlg(*doc, GuiTest::HiddenFrame(), devices);
        auto* ports = Find<wxChoice>(&dlg, CPcEinstellDlg::IdPort);
        // List entries read "path: name", while the active port label reads "path (name)".
        EXPECT_EQ(ports->GetString(2), "/dev/ttyUSB0: FT232R USB UART");
        EXPECT_EQ(ports->GetSelection(), c.selected);
        auto* shown = Find<wxStaticText>(&dlg, CPcEinstellDlg::IdActivePort);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetLabel(), c.shown);
        // Nothing chosen: the port in use stays.
        EXPECT_EQ(dlg.GetPort(), c.port);
        EXPECT_EQ(dlg.GetPortName(), c.path);
    }
    doc->SetActiveSerial(3, 57600, 'n');
    doc->SetPortName("");
    CPcEinstellDlg dlg(*doc, GuiTest::HiddenFrame(), devices);
    // An adapter is kept by its path; the number stays for older readers.
    Choose(&dlg, CPcEinstellDlg::IdPort, 2);
    // The adapter is stored as its path, and the port number stays 3.
    EXPECT_EQ(dlg.GetPort(), 3);
    EXPECT_EQ(dlg.GetPortName(), "/dev/ttyUSB0");
    // A port that a COM number stands for is kept as that number.
    Choose(&dlg, CPcEinstellDlg::IdPort, 0);
    // Entry 0 is ttyS10, which stands for port 11, so that number is stored and the name is
    // cleared.
    EXPECT_EQ(dlg.GetPort(), 11);
    EXPECT_EQ(dlg.GetPortName(), "");
}

TEST_F(AppDialogsTest, PcSettingsChoosingTheRateOrParityKeepsThePortAsItIs)
{
    // The adapter in use is kept by the name it has in the settings, not
    // by the path of the entry that shows it.
    auto doc = NewDoc();
    doc->SetActiveSerial(4, 57600, 'n');
    // The name is set without "/dev/", as a user might have written it in the settings.
    doc->SetPortName("ttyUSB0");
    CPcEinstellDlg dlg(*doc, GuiTest::HiddenFrame(),
                       std::vector<SerialDevice>{{"FT232R USB UART", "ttyUSB0"}});
    ASSERT_EQ(Find<wxChoice>(&dlg, CPcEinstellDlg::IdPort)->GetSelection(), 0);
    // Baud entry 2 is 19200 and parity entry 0 is 'e'. These are not the standard settings, so OK
    // asks first, and the queued Yes lets them through.
    Choose(&dlg, CPcEinstellDlg::IdBaud, 2);
    Choose(&dlg, CPcEinstellDlg::IdParity, 0);
    prompt.answers = {Answer::Yes};
    Click(&dlg, wxID_OK);
    EXPECT_EQ(doc->GetActiveBaud(), 19200);
    EXPECT_EQ(doc->GetActiveParity(), 'e');
    EXPECT_EQ(doc->GetActivePort(), 4);
    // The port stays 4 and the name stays "ttyUSB0", both in the document and in its saved
    // settings.
    EXPECT_EQ(doc->GetPortName(), "ttyUSB0");
    EXPECT_EQ(doc->Settings().PortPath, "ttyUSB0");
}

TEST_F(AppDialogsTest, PcSettingsShowALongPathWhole)
{
    auto doc = NewDoc();
    const std::string path = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    doc->SetPortName(path);
    CPcEinstellDlg dlg(*doc, GuiTest::HiddenFrame(),
                       std::vector<SerialDevice>{{"FT232R USB UART", "ttyUSB0"}});
    GuiTest::ShowLaidOut(&dlg);
    auto* shown = Find<wxStaticText>(&dlg, CPcEinstellDlg::IdActivePort);
    ASSERT_NE(shown, nullptr);
    wxString label = shown->GetLabel();
    // A path too long for one line is broken with inserted newlines. Taking them out gives back
    // the path unchanged, and the label is fully visible.
    EXPECT_TRUE(label.Contains("\n")) << label;
    label.Replace("\n", "");
    EXPECT_EQ(label, path);
    EXPECT_TRUE(GuiTest::ShowsWhole(shown));
    dlg.Hide();
}

TEST_F(AppDialogsTest, PcSettingsOkAsksBeforeOtherThanStandardSettings)
{
    auto doc = NewDoc();
    CPcEinstellDlg dlg(*doc, GuiTest::HiddenFrame(), std::vector<SerialDevice>{{"ftdi_sio", "ttyUSB0"}});
    Choose(&dlg, CPcEinstellDlg::IdBaud, 2);
    // No leaves the old rate in place.
    prompt.answers = {Answer::No};
    Click(&dlg, wxID_OK);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], LoadResString(StrId::Attention));
    EXPECT_EQ(doc->GetActiveBaud(), 57600);

    // Entry 0 is the only device, the adapter. Yes applies the new rate, marks the settings dirty,
    // stores the adapter's path and gives it port 1.
    Choose(&dlg, CPcEinstellDlg::IdPort, 0);
    prompt.answers = {Answer::Yes};
    Click(&dlg, wxID_OK);
    EXPECT_EQ(doc->GetActiveBaud(), 19200);
    EXPECT_EQ(doc->Settings().Baud, 19200);
    EXPECT_TRUE(doc->Settings().Dirty);
    EXPECT_EQ(doc->GetPortName(), "/dev/ttyUSB0");
    EXPECT_EQ(doc->Settings().PortPath, "/dev/ttyUSB0");
    EXPECT_EQ(doc->GetActivePort(), 1);

    // The standard settings go through without a question.
    prompt.Clear();
    // Baud entry 3 is 57600. Parity is changed to entry 0 and back to entry 2, 'n', so the
    // settings end up standard and OK asks nothing.
    Choose(&dlg, CPcEinstellDlg::IdBaud, 3);
    Choose(&dlg, CPcEinstellDlg::IdParity, 0);
    Choose(&dlg, CPcEinstellDlg::IdParity, 2);
    Click(&dlg, wxID_OK);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(doc->GetActiveBaud(), 57600);
    EXPECT_EQ(doc->GetActiveParity(), 'n');
}

TEST_F(AppDialogsTest, PcSettingsTraceSwitch)
{
    auto doc = NewDoc();
    CPcEinstellDlg dlg(*doc, GuiTest::HiddenFrame(), std::vector<SerialDevice>{});
    // Each call switches link logging the other way and shows an information message saying so.
    dlg.ToggleTrace();
    EXPECT_TRUE(doc->GetLink()->IsLogging());
    dlg.ToggleTrace();
    EXPECT_FALSE(doc->GetLink()->IsLogging());
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0], "SIO logging switched on!");
    EXPECT_EQ(prompt.messages[1], "SIO logging switched off!");
    EXPECT_EQ(prompt.types[0], Box::Ok | Box::IconInformation);
}

TEST(LinkTestDlg, ReceivedBytesAsText)
{
    // 81 bytes in all. The first two are a carriage return and a byte above 0x7F, each shown as
    // '.'.
    std::vector<uint8_t> bytes(81, 'A');
    bytes[0] = 0x0D;
    bytes[1] = 0x80;
    const std::string text = CTestCommDlg::FormatReceived(bytes.data(), bytes.size());
    EXPECT_EQ(text.substr(0, 3), "..A");
    // The text is 41 characters, "\r\n", then 40 more and a closing "\r\n": 41 + 2 + 40 + 2 = 85.
    EXPECT_EQ(text.find("\r\n"), 41u);
    EXPECT_EQ(text.size(), 81u + 4u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(LinkTestDlg, ClosesOnlyWithThePortClosed)
{
    sim::Device device;
    sim::MemoryPort port(device);
    CTestCommDlg dlg(GuiTest::HiddenFrame(), &port);
    Click(&dlg, CTestCommDlg::IdOpen);
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdResult), "Init & Open OK.");
    // Opening a port that is already open reports success again.
    Click(&dlg, CTestCommDlg::IdOpen);
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdResult), "Init & Open OK.");
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdSample).size(), 999u);

    // OK with the port still open writes a warning into the result field instead of closing the
    // dialog.
    Click(&dlg, wxID_OK);
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdResult), " COM-Port Schlie\xDF"
                                                  "en !!! ");
    Click(&dlg, CTestCommDlg::IdClose);
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdResult), "Close & Shutdown OK.");
}

TEST(LinkTestDlg, SendWritesTheTextIntoDeviceMemory)
{
    sim::Device device;
    sim::MemoryPort port(device);
    CTestCommDlg dlg(GuiTest::HiddenFrame(), &port);
    Click(&dlg, CTestCommDlg::IdOpen);

    // The count field follows the send text as it changes. 1000 characters are too many, so Send
    // refuses them.
    Find<wxTextCtrl>(&dlg, CTestCommDlg::IdSendText)->SetValue(wxString(1000, 'x'));
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdCount), "1000");
    Click(&dlg, CTestCommDlg::IdSend);
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdResult), "zu viele Zeichen!");

    const std::string text(999, 'k');
    Find<wxTextCtrl>(&dlg, CTestCommDlg::IdSendText)->SetValue(text);
    Click(&dlg, CTestCommDlg::IdSend);
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdResult), "Send OK!");
    int dataRecords = 0;
    // Counts the device's command log lines that begin with "00 ".
    for (const std::string& line : device.CommandLog())
        dataRecords += line.rfind("00 ", 0) == 0;
    EXPECT_EQ(dataRecords, 63);
    // The text is read back from device memory and must equal exactly what was sent.
    const std::vector<uint8_t> written = device.Peek(5, (3u << 16) | CTestCommDlg::kSendAddress,
                                                     text.size());  // memory type 3 selects the page
    EXPECT_EQ(std::string(written.begin(), written.end()), text);

    // Erased memory: the read stops after the first record of fill bytes.
    Click(&dlg, CTestCommDlg::IdReceive);
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdResult), "Recieve Ok!");
    EXPECT_LT(Text(&dlg, CTestCommDlg::IdBuffer).size(), CTestCommDlg::kReceiveLength);

    // After 16 bytes are written at the receive address, they come back at the start of the
    // buffer.
    device.Poke(5, CTestCommDlg::kReceiveAddress, std::vector<uint8_t>(16, 'R'));
    Click(&dlg, CTestCommDlg::IdReceive);
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdResult), "Recieve Ok!");
    EXPECT_EQ(Text(&dlg, CTestCommDlg::IdBuffer).substr(0, 16), std::string(16, 'R'));
    Click(&dlg, CTestCommDlg::IdClose);
}
