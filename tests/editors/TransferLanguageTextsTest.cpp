// The configuration download in a language whose text module is not in the
// program folder: asked before anything goes to the device, it stops or goes
// on as the operator says.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <vector>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "TransferGuiSupport.h"
#include "app/WxPrompt.h"
#include "editors/TransferKonfigDlg.h"
#include "gui/GuiTest.h"
#include "gui/HeldKey.h"
#include "link/IHex.h"
#include "platform/DynamicLibrary.h"
#include "res/CommandIds.h"
#include "res/ResString.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryPort.h"
#include "support/DocTestSupport.h"
#include "transfer/KdfParser.h"

namespace {

namespace fs = std::filesystem;
using namespace TransferGui;

class TransferLanguageTexts : public DocTest::DocFixture {
protected:
    TransferLanguageTexts() : port(device), link(&port) {}
    void SetUp() override
    {
        DocFixture::SetUp();
        // The language modules the program comes with.
        InstallPlugin("LexorDE");
        InstallPlugin("LexorEN");
        sim::Personality p = sim::Personality::CurrentNormal();
        p.pointerList = PointerListBytes(0);
        device.SetPersonality(p);
    }

    // The image the device holds in its customer-data area, as records.
    std::unique_ptr<KdfImage> ImageInTheDevice()
    {
        const std::vector<uint8_t> copy = ReadBytes(ExeDir() + "Original.dat");
        if (copy.size() < 2)
            return nullptr;
        const std::vector<uint8_t> bytes = device.Peek(2, 0x20000, copy.size());
        EXPECT_EQ(bytes, copy);
        const size_t header = size_t(bytes[0] | (bytes[1] << 8));
        RecordingPrompt parsePrompt;
        KdfParser parser(bytes.data(), header, bytes.data() + header, bytes.size() - header, parsePrompt);
        std::unique_ptr<KdfImage> image = parser.Parse();
        EXPECT_TRUE(parsePrompt.messages.empty()) << parsePrompt.All();
        return image;
    }

    sim::Device device;
    sim::MemoryPort port;
    CIHex link;
};

TEST_F(TransferLanguageTexts, TheOperatorIsAskedBeforeAnythingIsWritten)
{
    const struct {
        const char* name;
        const char* ini;     // kestrel.ini
        int chosen;          // a language command given after the start, or 0
        bool askedFor;       // the question names LexorFR
        int answer;          // to the question
        size_t chars;        // character records in the image; 0: nothing written
        bool languageTexts;  // system texts in the image
    } cases[] = {
        {"FR in kestrel.ini, stop", "[Common]\r\nLanguage=FR\r\n", 0, true, Answer::No, 0, false},
        {"FR in kestrel.ini, go on", "[Common]\r\nLanguage=FR\r\n", 0, true, Answer::Yes, 11, false},
        {"French chosen, go on", "[Common]\r\nLanguage=EN\r\n", Cmd::LangFrench, true, Answer::Yes, 11,
         false},
        {"English, not asked", "[Common]\r\nLanguage=EN\r\n", 0, false, 0, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(ExeDir() + "kestrel.ini", std::ios::binary) << c.ini;
        fs::remove(ExeDir() + "Original.dat");
        device.ClearTranscript();
        std::unique_ptr<CKestrelDoc> doc = OpenExampleCopy(kExample);
        ASSERT_NE(doc, nullptr);
        if (c.chosen != 0)
            doc->SetLanguage(c.chosen, "FR", 7);
        prompt.Clear();
        // What the device had received when the question came.
        size_t linesAtQuestion = size_t(-1);
        prompt.onShow = [&](const std::string&) {
            if (linesAtQuestion == size_t(-1))
                linesAtQuestion = device.Transcript().size();
        };
        if (c.askedFor)
            prompt.answers = {c.answer};

        // Start clicked on the display; where the operator stops, the idle
        // dialog is closed with Escape.
        CTransferKonfigDLG dlg(*doc, GuiTest::HiddenFrame(), &link);
        wxButton* start = dlg.GetStartButton();
        std::vector<Person::Step> steps = {
            {[&] { return dlg.IsShownOnScreen(); }, start, 0, wxMOD_NONE,
             [&] { return !start->IsEnabled() || !prompt.messages.empty(); }},
        };
        if (c.chars == 0)
            steps.push_back({[&] { return start->IsEnabled() && !prompt.messages.empty(); }, start,
                             WXK_ESCAPE, wxMOD_NONE, [&] { return !dlg.IsModal(); }});
        Person person(steps);
        RunModalWith(dlg, person, [this] { link.Cancel(); });
        prompt.onShow = nullptr;

        const std::string module = std::string("LexorFR") + DynamicLibrary::Suffix();
        if (c.askedFor) {
            ASSERT_FALSE(prompt.messages.empty());
            EXPECT_NE(prompt.messages[0].find(module), std::string::npos) << prompt.All();
            EXPECT_EQ(prompt.types[0] & Box::ButtonMask, Box::YesNo);
            EXPECT_EQ(linesAtQuestion, 0u);
        } else {
            EXPECT_FALSE(prompt.Shown(module)) << prompt.All();
        }
        if (c.chars == 0) {
            EXPECT_EQ(prompt.messages.size(), 1u) << prompt.All();
            EXPECT_TRUE(device.Transcript().empty());
            EXPECT_FALSE(fs::exists(ExeDir() + "Original.dat"));
            EXPECT_FALSE(dlg.WasClosed());
            EXPECT_TRUE(start->IsEnabled());
            continue;
        }
        EXPECT_TRUE(prompt.Shown(LoadResString(StrId::ProgrammingFinishedSuccessfully))) << prompt.All();
        std::unique_ptr<KdfImage> image = ImageInTheDevice();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_chars.size(), c.chars);
        if (c.chars == 11) {
            // e acute, e grave and o circumflex with their glyphs.
            EXPECT_EQ(image->m_chars[8].pcChar, 0xE9);
            EXPECT_EQ(image->m_chars[9].pcChar, 0xE8);
            EXPECT_EQ(image->m_chars[10].pcChar, 0xF4);
        }
        EXPECT_EQ(!image->m_lexors.empty(), c.languageTexts);
    }
}

// Return held down on Start past the display's auto-repeat delay: the
// question comes while the key is still down and stands, read or not, until
// a key pressed after it answers it (here Return once more: Yes).
TEST_F(TransferLanguageTexts, ReturnHeldOnStartLeavesTheQuestionStanding)
{
    std::ofstream(ExeDir() + "kestrel.ini", std::ios::binary) << "[Common]\r\nLanguage=FR\r\n";
    InstallPlugin("Kanta37");
    InstallPlugin("Varnex37");
    WxPrompt boxes;  // the program's own
    CKestrelDoc doc(boxes, ExeDir(), &host);
    const std::string project = ProjectDir() + "/plant.fat";
    fs::copy_file(kExample, project, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(doc.OpenPath(project));

    CTransferKonfigDLG dlg(doc, GuiTest::HiddenFrame(), &link);
    wxButton* start = dlg.GetStartButton();
    GuiTest::HeldKey hand(WXK_RETURN, 1500);
    std::string asked;
    // Start holds the focus; the key goes down on it once the dialog shows.
    wxTimer press;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dlg.IsShownOnScreen())
            return;
        press.Stop();
        // The question runs for real.
        GuiTest::AnswerNextModal(wxID_NONE, [&](wxDialog* box) {
            hand.Watch(box);
            asked = static_cast<wxMessageDialogBase*>(box)->GetMessage().ToStdString();
            GuiTest::AnswerNextModal(wxID_OK);  // the download's last word
        });
        start->SetFocus();
        const wxRect r = start->GetScreenRect();
        wxUIActionSimulator().MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
        hand.Press();
    });
    press.Start(100);
    Person nobody({});
    RunModalWith(dlg, nobody, [this] { link.Cancel(); });
    hand.Stop();

    EXPECT_NE(asked.find(std::string("LexorFR") + DynamicLibrary::Suffix()), std::string::npos) << asked;
    EXPECT_TRUE(hand.standingWhenLetGo) << "the held key answered the question";
    EXPECT_TRUE(hand.pressedAgain);
    EXPECT_TRUE(dlg.WasClosed());  // downloaded, after the fresh Return
    std::unique_ptr<KdfImage> image = ImageInTheDevice();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->m_lexors.empty());
}

}  // namespace
