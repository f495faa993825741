// The "PC settings" command: whatever the dialog ends with, the document's
// active serial settings go to its link.

#include <wx/choice.h>
#include <wx/dialog.h>

#include "app/PcEinstellDlg.h"
#include "document/KestrelDoc.h"
#include "editors/EditorGuiSupport.h"
#include "gui/GuiTest.h"
#include "link/IHex.h"
#include "support/DocTestSupport.h"

using namespace DocTest;

namespace {

using EditorGui::Choose;
using EditorGui::Click;

class PcSettingsCommandTest : public DocFixture {
protected:
    void TearDown() override
    {
        EXPECT_EQ(GuiTest::PendingAnswers(), 0);
        GuiTest::TakeModalLog();
        DocFixture::TearDown();
    }
};

}

TEST_F(PcSettingsCommandTest, LinkTakesTheActiveSettingsWhateverTheDialogEndsWith)
{
    auto doc = NewDoc();
    doc->SetActiveSerial(3, 19200, 'e');
    doc->SetPortName("ttyUSB1");
    const int storedBaud = doc->Settings().Baud;
    const CCommParam& param = doc->GetLink()->GetCommParam();

    // Cancel changes nothing, yet the link is set from the active settings.
    GuiTest::AnswerNextModal(wxID_CANCEL, [](wxDialog* dlg) { Choose(dlg, CPcEinstellDlg::IdBaud, 0); });
    EXPECT_EQ(RunPcSettingsDialog(*doc, GuiTest::HiddenFrame()), wxID_CANCEL);
    EXPECT_EQ(doc->GetActiveBaud(), 19200);
    EXPECT_EQ(doc->Settings().Baud, storedBaud);
    EXPECT_EQ(param.GetPort(), 3);
    EXPECT_EQ(param.GetBaud(), 19200u);
    EXPECT_EQ(param.GetParityChar(), 'e');
    EXPECT_EQ(param.GetPortName(), "ttyUSB1");
    EXPECT_TRUE(prompt.messages.empty());

    // OK with the standard settings: no question; stored, active and applied.
    // The port combo was not touched, so the port in use stays.
    GuiTest::AnswerNextModal(wxID_OK, [](wxDialog* dlg) {
        Choose(dlg, CPcEinstellDlg::IdBaud, 3);
        Choose(dlg, CPcEinstellDlg::IdParity, 2);
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(RunPcSettingsDialog(*doc, GuiTest::HiddenFrame()), wxID_OK);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(doc->Settings().Dirty);
    EXPECT_EQ(doc->Settings().Port, 3);
    EXPECT_EQ(doc->Settings().Baud, 57600);
    EXPECT_EQ(doc->Settings().Parity, 'n');
    EXPECT_EQ(doc->GetPortName(), "ttyUSB1");
    EXPECT_EQ(doc->Settings().PortPath, "ttyUSB1");
    EXPECT_EQ(param.GetPort(), 3);
    EXPECT_EQ(param.GetBaud(), 57600u);
    EXPECT_EQ(param.GetParityChar(), 'n');
    EXPECT_EQ(param.GetPortName(), "ttyUSB1");
}
