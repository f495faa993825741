// The "PC settings" command: whatever the dialog ends with, the document's
// active serial settings go to its link.

#include <wx/choice.h>
#include <wx/dialog.h>

#include "app/PcEinstellDlg.h"
#include "document/KestrelDoc.h"
#include "gui/GuiTest.h"
#include "link/IHex.h"
#include "support/DocTestSupport.h"

using namespace DocTest;

namespace {

void Choose(wxWindow* w, int id, int index)
{
    auto* choice = dynamic_cast<wxChoice*>(w->FindWindow(id));
    ASSERT_NE(choice, nullptr) << "control " << id;
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(event);
}

void ClickOk(wxWindow* w)
{
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    event.SetEventObject(w->FindWindow(wxID_OK));
    w->GetEventHandler()->ProcessEvent(event);
}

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
        ClickOk(dlg);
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
