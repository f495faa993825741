// The three transfer dialogs driven on the hidden frame against the
// simulated device: buttons, the Alt+S key, texts shown, the document's part.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "TransferGuiSupport.h"
#include "editors/RueckleseDialog.h"
#include "editors/TransferFirmwareDlg.h"
#include "editors/TransferKonfigDlg.h"
#include "gui/GuiTest.h"
#include "link/IHex.h"
#include "res/ResString.h"
#include "sim/SimDevice.h"
#include "sim/SimFrame.h"
#include "sim/SimMemoryPort.h"
#include "support/DocTestSupport.h"
#include "ui/WxText.h"

namespace {

namespace fs = std::filesystem;
using namespace TransferGui;

// What a control of the firmware dialog shows: the file edit's value, the
// label of the others.
wxString ControlText(const CTransferFirmwareDlg& dlg, int id)
{
    // The control is tried as a text edit first because an edit's label is not the value it shows;
    // every other control falls through to its label.
    if (auto* edit = dynamic_cast<const wxTextCtrl*>(dlg.FindWindow(id)))
        return edit->GetValue();
    // A missing id gives an empty string rather than a null dereference, so an absent control
    // reads the same as an empty one.
    const wxWindow* w = dlg.FindWindow(id);
    return w ? w->GetLabel() : wxString();
}

// Each test gets its own project copy, a simulated device in normal mode, and a link whose memory
// port talks to that device; the dialogs under test are all given this link.
class TransferDlg : public DocTest::DocFixture {
protected:
    // Members are initialised in declaration order, so device exists before port binds to it, and
    // port exists before link takes its address; reordering the fields below would break this.
    TransferDlg() : port(device), link(&port) {}
    void SetUp() override
    {
        DocFixture::SetUp();
        doc = OpenExampleCopy(kExample);
        // An ASSERT failing inside SetUp makes gtest skip the test body, so the tests may
        // dereference doc without checking it.
        ASSERT_NE(doc, nullptr);
        // Checked here so that a missing export/import object fails setup instead of crashing a
        // dialog later.
        ASSERT_NE(doc->GetExportImport(), nullptr);
        // A header length of 0 is the default for every test; the read-back test calls
        // SetDevice(160) itself.
        SetDevice(0);
        // Messages from opening the project are dropped, so Shown and the message-count checks see
        // only the test's own.
        prompt.Clear();
    }
    // Only the pointer list of the current normal personality is replaced, built from
    // headerLength.
    void SetDevice(uint16_t headerLength)
    {
        sim::Personality p = sim::Personality::CurrentNormal();
        p.pointerList = PointerListBytes(headerLength);
        device.SetPersonality(p);
    }
    // This is an exact match against the loaded resource text, so a message with arguments
    // formatted in is not found this way; that is why the Alt+S test compares prompt.messages[0]
    // directly.
    bool Shown(StrId id) const
    {
        for (const std::string& m : prompt.messages)
            if (m == LoadResString(id))
                return true;
        return false;
    }

    // Tests set the device's personality, peek its memory and read its transcript and firmware
    // records.
    sim::Device device;
    sim::MemoryPort port;
    // Tests read back the link's comm parameters, progress position and open state.
    CIHex link;
    std::unique_ptr<CKestrelDoc> doc;
};

TEST_F(TransferDlg, StatusLineSaysWhatStartWillDoAndShowsWhole)
{
    struct Case {
        std::string port;  // empty: the numbered port 7
        std::function<std::unique_ptr<TransferDialogBase>()> open;
        const char* what;
        std::string shown;  // how the port is named: by its device file, as everywhere
    };
    const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    // clang-format off
    const Case cases[] = {
        {"", [&] { return std::make_unique<CTransferKonfigDLG>(*doc, GuiTest::HiddenFrame(), &link); }, "plant.fat",
         "/dev/ttyS6"},
        {"ttyUSB1", [&] { return std::make_unique<CTransferKonfigDLG>(*doc, GuiTest::HiddenFrame(), &link); },
         "plant.fat", "/dev/ttyUSB1"},
        {byId, [&] { return std::make_unique<CTransferKonfigDLG>(*doc, GuiTest::HiddenFrame(), &link); },
         "plant.fat", byId},
        {"", [&] { return std::make_unique<CRueckleseDialog>(*doc, "", GuiTest::HiddenFrame(), &link); }, "project",
         "/dev/ttyS6"},
        {byId, [&] { return std::make_unique<CTransferFirmwareDlg>(*doc, "", GuiTest::HiddenFrame(), &link); },
         "firmware", byId},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Port number 7 is set before every case; with an empty name the test expects it shown as
        // /dev/ttyS6.
        link.GetCommParam().SetPort(7);
        // A non-empty name wins over the number: "ttyUSB1" is expected as /dev/ttyUSB1, and a full
        // path stays as given.
        link.GetCommParam().SetPortName(c.port);
        std::unique_ptr<TransferDialogBase> dlg = c.open();
        wxString label = dlg->GetStatus()->GetLabel();
        // Wrapping inserts line breaks; turning them into spaces lets the prefix and the transfer
        // object be searched as one line.
        label.Replace("\n", " ");
        const std::string line = ToCp1252(label);
        // rfind from position 0 can only match at the very start, so this is a prefix test.
        EXPECT_EQ(line.rfind("Start ", 0), 0u) << line;
        label.Replace(" ", "");  // a long path is wrapped at its slashes and dashes
        // The search uses the space-free copy because a wrapped path had its break turned into a
        // space at the step above.
        EXPECT_NE(ToCp1252(label).find(c.shown), std::string::npos) << line;
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
        EXPECT_TRUE(GuiTest::ShowsWhole(dlg->GetStatus())) << line;

        // The run's texts take the line over; a long one is shown whole too.
        dlg->SetStatusText(LoadResString(StrId::ToTransferCustomerDataTheFatOnyx));
        // npos means the idle text was replaced rather than appended to.
        EXPECT_EQ(ToCp1252(dlg->GetStatus()->GetLabel()).find("Start "), std::string::npos);
        EXPECT_TRUE(GuiTest::ShowsWhole(dlg->GetStatus()))
            << LoadResString(StrId::ToTransferCustomerDataTheFatOnyx);
    }
    link.GetCommParam().SetPortName("");
}

TEST_F(TransferDlg, DownloadRunsFromStartAndClosesTheDialog)
{
    CTransferKonfigDLG dlg(*doc, GuiTest::HiddenFrame(), &link);
    // The bar stands at zero before any run.
    EXPECT_EQ(dlg.GetProgressBar()->GetValue(), 0);
    // OnStart runs the whole transfer against the simulated device before it returns, so
    // everything below is checked on the finished run.
    dlg.OnStart();
    EXPECT_TRUE(dlg.WasClosed());
    // Start stays disabled after a completed run, and neither the connect progress nor the timer
    // is left over.
    EXPECT_FALSE(dlg.GetStartButton()->IsEnabled());
    EXPECT_EQ(dlg.GetConnectProgress(), nullptr);
    EXPECT_FALSE(dlg.IsTimerRunning());
    EXPECT_TRUE(Shown(StrId::ProgrammingFinishedSuccessfully)) << prompt.All();
    const std::vector<uint8_t> golden = ReadBytes(kExampleImage);
    // The bytes on the device must equal the example image, and the same bytes must also be saved
    // as Original.dat in the exe directory.
    EXPECT_EQ(device.Peek(2, 0x20000, golden.size()), golden);
    EXPECT_EQ(ReadBytes(doc->GetExeDir() + "Original.dat"), golden);
    // The status line ends on closing the serial interface; the success text goes to the prompt,
    // not to this line.
    EXPECT_EQ(ToCp1252(dlg.GetStatus()->GetLabel()), LoadResString(StrId::ClosingTheSerialInterface));
}

TEST_F(TransferDlg, ByteCounterShowsItsCountWhole)
{
    // The count a tick shows while the dialog's other lines stay as they
    // are: at the end of the download, after its last status line.
    CTransferKonfigDLG dlg(*doc, GuiTest::HiddenFrame(), &link);
    wxStaticText* counter = dlg.GetByteCounter();
    EXPECT_TRUE(GuiTest::ShowsWhole(counter));
    dlg.OnStart();
    ASSERT_TRUE(Shown(StrId::ProgrammingFinishedSuccessfully)) << prompt.All();
    // The timer's update is called by hand, since no tick runs during the test.
    dlg.UpdateProgress();
    const wxString count = counter->GetLabel();
    // The count is the link's progress position in hex; for example, a position of 4096 shows as
    // "1000".
    EXPECT_EQ(count, wxString::Format("%X", unsigned(link.GetProgressPosition())));
    // At least three digits are required, so that the width check below measures a count of real
    // length.
    EXPECT_GE(count.size(), 3u);
    EXPECT_LE(counter->GetTextExtent(count).x, counter->GetClientSize().x) << count;
    EXPECT_TRUE(GuiTest::ShowsWhole(counter)) << count;
}

TEST_F(TransferDlg, BarStandsFullWhenTheRunSaysItIsDone)
{
    // The runs end between two ticks of the progress timer (here no tick
    // comes at all): the bar shows the end all the same.
    device.SetPersonality(sim::Personality::BootloaderMode());
    device.PlaceModeRecord(0x40);
    const std::string hex = ProjectDir() + "/fw.hex";
    WriteFirmwareFile(hex);
    // Pass 0 is the download and pass 1 the firmware transfer, both watched by the same prompt
    // hook.
    for (int firmware = 0; firmware < 2; ++firmware) {
        SCOPED_TRACE(firmware ? "firmware" : "download");
        prompt.Clear();
        std::unique_ptr<TransferDialogBase> dlg;
        const StrId done = firmware ? StrId::FirmwareTransferedSuccessfully
                                    : StrId::ProgrammingFinishedSuccessfully;
        int barWhenDone = -1;
        // The hook reads the bar at the moment the success message appears; with no timer tick, a
        // value of 100 there means the run itself filled the bar.
        prompt.onShow = [&](const std::string& message) {
            if (message == LoadResString(done))
                barWhenDone = dlg->GetProgressBar()->GetValue();
        };
        // Each dialog is put into dlg before OnStart, because the hook dereferences dlg when the
        // message appears.
        if (firmware) {
            auto* fw = new CTransferFirmwareDlg(*doc, "", GuiTest::HiddenFrame(), &link);
            dlg.reset(fw);
            fw->ChooseFile(hex);
            fw->OnStart();
        } else {
            SetDevice(0);
            auto* download = new CTransferKonfigDLG(*doc, GuiTest::HiddenFrame(), &link);
            dlg.reset(download);
            download->OnStart();
        }
        // A value still at -1 means the success message was never shown.
        EXPECT_EQ(barWhenDone, 100) << prompt.All();
        // The hook captures dlg and done from this pass by reference, so it is cleared before they
        // go out of scope.
        prompt.onShow = nullptr;
    }
}

// Pressed on the display (the test runs alone): Alt+Shift+S does nothing,
// Alt+S saves the image, and the dialog stays open until Escape.
TEST_F(TransferDlg, AltSSavesTheImageBesideTheProject)
{
    CTransferKonfigDLG dlg(*doc, GuiTest::HiddenFrame(), &link);
    const std::string kdf = ProjectDir() + "/plant.kdf";
    // This flag is set only if the .kdf file already exists when the Alt+S step is reached, that
    // is, if Alt+Shift+S had saved it.
    bool savedByAltShiftS = false;
    const auto shown = [&dlg] { return dlg.IsShownOnScreen(); };
    // The three presses go to the status control in this order: Alt+Shift+S, Alt+S, then Escape.
    Person person(
        {{shown, dlg.GetStatus(), 'S', wxMOD_ALT | wxMOD_SHIFT, {}},
         {[&] {
              // The file's existence is sampled at this step, and true is returned so the step
              // proceeds either way.
              savedByAltShiftS = savedByAltShiftS || fs::exists(kdf);
              return true;
          },
          dlg.GetStatus(), 'S', wxMOD_ALT, [&] { return fs::exists(kdf) && !prompt.messages.empty(); }},
         {shown, dlg.GetStatus(), WXK_ESCAPE, wxMOD_NONE, [&dlg] { return !dlg.IsModal(); }}});
    // Escape ends the modal loop with wxID_CANCEL.
    EXPECT_EQ(RunModalWith(dlg, person), wxID_CANCEL);
    EXPECT_FALSE(savedByAltShiftS);
    EXPECT_EQ(ReadBytes(kdf), ReadBytes(kExampleImage));
    // There must be exactly one message: the save confirmation with the .kdf path formatted in.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0],
              FormatNewString(LoadResString(StrId::TheBinaryCustomerDataWasSaved).c_str(), kdf.c_str()));
    EXPECT_FALSE(dlg.WasClosed());
    EXPECT_TRUE(dlg.GetStartButton()->IsEnabled());
    // An empty transcript shows the save sent nothing to the device.
    EXPECT_TRUE(device.Transcript().empty());
}

TEST_F(TransferDlg, ReadBackSavesAndOpensTheReadProject)
{
    {
        // The download runs in its own scope so this dialog is gone before the read-back dialog
        // opens.
        CTransferKonfigDLG download(*doc, GuiTest::HiddenFrame(), &link);
        download.OnStart();
    }
    SetDevice(160);
    prompt.Clear();
    CRueckleseDialog dlg(*doc, "", GuiTest::HiddenFrame(), &link);
    // ChangeValue sets the target path without firing a text event.
    dlg.GetFileEdit()->ChangeValue(FromNativePath(ProjectDir() + "/back.cfg"));
    dlg.OnStart();  // the recording prompt takes the read data over (OK)
    EXPECT_TRUE(dlg.WasClosed());
    EXPECT_TRUE(Shown(StrId::DataWasTransferedAndSavedSuccessfully)) << prompt.All();
    EXPECT_EQ(dlg.GetLastDirectory(), ProjectDir() + "/");
    // The document is now back.fat in the target's folder, even though the target was given as
    // back.cfg.
    EXPECT_EQ(doc->GetPathName(), ProjectDir() + "/back.fat");
    EXPECT_EQ(dlg.GetProgressBar()->GetValue(), 100);
    EXPECT_EQ(doc->Data().GetTextCount(), 6u);
}

TEST_F(TransferDlg, ReadBackWithoutTargetAsksForOne)
{
    CRueckleseDialog dlg(*doc, "", GuiTest::HiddenFrame(), &link);
    // Any earlier modal log is drained, so the check below sees only this run's dialogs.
    GuiTest::TakeModalLog();
    // The prompt asking for a file is answered OK, so OnStart can return.
    GuiTest::AnswerNextModal(wxID_OK);
    dlg.OnStart();
    EXPECT_EQ(GuiTest::TakeModalLog(),
              dlg.GetTitle().ToStdString() + ": " + LoadResString(StrId::PleaseChooseAFileForStoring) + "\n");
    EXPECT_TRUE(prompt.messages.empty());
    // Without a target, nothing is sent to the device and the dialog stays usable.
    EXPECT_TRUE(dlg.GetStartButton()->IsEnabled());
    EXPECT_FALSE(dlg.WasClosed());
    EXPECT_TRUE(device.Transcript().empty());
}

TEST_F(TransferDlg, FirmwareFileIsShownSentAndTheDeviceDescribed)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    device.PlaceModeRecord(0x40);  // through which it is brought back to normal operation
    const std::string hex = ProjectDir() + "/fw.hex";
    WriteFirmwareFile(hex);
    CTransferFirmwareDlg dlg(*doc, "", GuiTest::HiddenFrame(), &link);
    dlg.ChooseFile(hex);
    // The file field shows only the base name, and the size is given in decimal with " Bytes".
    EXPECT_EQ(ControlText(dlg, CTransferFirmwareDlg::IdFileName), "fw.hex");
    EXPECT_EQ(ControlText(dlg, CTransferFirmwareDlg::IdFileSize),
              wxString::Format("%d Bytes", int(fs::file_size(hex))));
    EXPECT_EQ(dlg.GetLastDirectory(), ProjectDir() + "/");
    // The chosen folder is also stored in the document's settings, which are marked dirty.
    EXPECT_EQ(doc->Settings().Path, ProjectDir() + "/");
    EXPECT_TRUE(doc->Settings().Dirty);

    dlg.OnStart();
    EXPECT_TRUE(dlg.WasClosed());
    EXPECT_TRUE(Shown(StrId::FirmwareTransferedSuccessfully)) << prompt.All();
    // 4 lines, the file's end record, the download's own and the mode
    // record that brings the device back to normal operation.
    EXPECT_EQ(device.FirmwareRecords().size(), 7u);
    EXPECT_FALSE(device.InBootloader());
    // After the run, the dialog shows the bootloader version the device reported, while the
    // firmware name stays empty.
    EXPECT_EQ(ControlText(dlg, CTransferFirmwareDlg::IdBootloader), "V1.02.03.04");
    EXPECT_EQ(ControlText(dlg, CTransferFirmwareDlg::IdFirmwareName), "");
    dlg.UpdateProgress();
    EXPECT_EQ(dlg.GetProgressBar()->GetValue(), 100);
}

TEST_F(TransferDlg, LongFirmwareFileNameShowsItsStartAndEnd)
{
    const std::string name = "FAT-Onyx-Firmware-Release-2026-12-01-Werk-Sued-Halle-3-Kundenversion-final.hex";
    const std::string hex = ProjectDir() + "/" + name;
    // A lone end-of-file record is enough, since only the file name is displayed here.
    std::ofstream(hex, std::ios::binary) << ":00000001FF\n";
    CTransferFirmwareDlg dlg(*doc, "", GuiTest::HiddenFrame(), &link);
    dlg.ChooseFile(hex);
    auto* shown = dynamic_cast<wxStaticText*>(dlg.FindWindow(CTransferFirmwareDlg::IdFileName));
    ASSERT_NE(shown, nullptr);
    const wxString text = shown->GetLabel();
    // The text fits the control, which lies inside the dialog, and keeps
    // the name's start and its end; the tool tip gives the whole path.
    EXPECT_LE(shown->GetTextExtent(text).x, shown->GetClientSize().x) << text;
    // The label's rectangle must lie inside the dialog's client area.
    EXPECT_TRUE(wxRect(dlg.GetClientSize()).Contains(shown->GetRect()));
    EXPECT_TRUE(text.StartsWith("FAT-Onyx")) << text;
    EXPECT_TRUE(text.EndsWith("final.hex")) << text;
    // The middle of the name is replaced by "...".
    EXPECT_NE(text.Find("..."), wxNOT_FOUND) << text;
    EXPECT_EQ(shown->GetToolTipText(), FromNativePath(hex));

    // A short name stands whole.
    const std::string shortName = ProjectDir() + "/fw.hex";
    std::ofstream(shortName, std::ios::binary) << ":00000001FF\n";
    // Choosing another file replaces the shortened text with the new name.
    dlg.ChooseFile(shortName);
    EXPECT_EQ(shown->GetLabel(), "fw.hex");
}

TEST_F(TransferDlg, FirmwareWithoutFileAsksForOne)
{
    CTransferFirmwareDlg dlg(*doc, "", GuiTest::HiddenFrame(), &link);
    GuiTest::TakeModalLog();
    GuiTest::AnswerNextModal(wxID_OK);
    dlg.OnStart();
    EXPECT_EQ(GuiTest::TakeModalLog(),
              dlg.GetTitle().ToStdString() + ": " + LoadResString(StrId::PleaseChooseAFileToLoad) + "\n");
    EXPECT_TRUE(prompt.messages.empty());
    // Start is enabled again after the prompt is answered.
    EXPECT_TRUE(dlg.FindWindow(CTransferFirmwareDlg::IdStart)->IsEnabled());
}

TEST_F(TransferDlg, VersionShowsTheDeviceAndReturnsToIdle)
{
    CTransferFirmwareDlg dlg(*doc, "", GuiTest::HiddenFrame(), &link);
    // OnVersion queries the device without any file chosen.
    dlg.OnVersion();
    EXPECT_EQ(ControlText(dlg, CTransferFirmwareDlg::IdDevice), "Tessel-Q7E");
    EXPECT_FALSE(dlg.WasClosed());
    // The link is closed afterwards, and all four buttons are enabled again.
    EXPECT_FALSE(link.IsOpen());
    for (int id : {int(CTransferFirmwareDlg::IdStart), int(CTransferFirmwareDlg::IdVersion),
                   int(CTransferFirmwareDlg::IdBrowse), int(wxID_CANCEL)})
        EXPECT_TRUE(dlg.FindWindow(id)->IsEnabled()) << id;
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
}

}
