/*
 * Builds the System Onyx property sheet from six page objects created on the sheet's book control.
 * They are added in a fixed order, and the sheet keeps their pointers for the accessors. Page
 * activation is tracked once Finish has run. OK first lets the base sheet check and take every
 * page's controls, and only then asks each page to Apply its part to the document. An accepted
 * sheet is followed by assigning the system address to the texts.
 */
#include "editors/SystemOnyxSheet.h"

#include "document/KestrelDoc.h"
#include "editors/OnyxAnzeigeDlg.h"
#include "editors/OnyxBmzTableDlg.h"
#include "editors/OnyxFbfOption2Dlg.h"
#include "editors/OnyxOutputsConfigDlg.h"
#include "editors/SioDlg.h"
#include "editors/UeberwachungDlg.h"
#include "res/ResString.h"
#include "ui/WxText.h"

SystemOnyxSheet::SystemOnyxSheet(CKestrelDoc& doc, wxWindow* parent, CIHex* link, int pollIntervalMs)
    : CMyPropertySheet(FromCp1252(LoadResString(StrId::SystemOnyxConfiguration)), parent)
{
    wxBookCtrlBase* book = GetBookCtrl();
    m_addresses = new COnyxBmzTableDlg(book, doc);
    m_display = new COnyxAnzeigeDlg(book, doc);
    m_fbf = new COnyxFbfOption2Dlg(book, doc);
    m_outputs = new COnyxOutputsConfigDlg(book, doc);
    m_sio = new CSioDlg(book, doc);
    // Only the supervision page gets the link and the poll interval; a null link is passed to it
    // unchanged.
    m_supervision = new CUeberwachungDlg(book, doc, link, pollIntervalMs);
    AddPage(m_addresses, "System addresses");
    AddPage(m_display, "Display");
    AddPage(m_fbf, "FBF serial");
    AddPage(m_outputs, "Outputs");
    AddPage(m_sio, "SIO");
    AddPage(m_supervision, "Supervision");
    Finish();
    TrackPageActivation(book);
}

bool SystemOnyxSheet::TransferDataFromWindow()
{
    // If the base transfer fails, no page applies anything to the project.
    if (!CMyPropertySheet::TransferDataFromWindow())
        return false;
    for (OnyxPage* page :
         std::initializer_list<OnyxPage*>{m_addresses, m_display, m_fbf, m_outputs, m_sio, m_supervision})
        page->Apply();
    return true;
}

int RunSystemOnyxSheet(CKestrelDoc& doc, wxWindow* parent)
{
    SystemOnyxSheet sheet(doc, parent);
    const int answer = sheet.ShowModal();
    // Only OK triggers the address assignment; any other answer is returned with the document as
    // the pages left it.
    if (answer == wxID_OK)
        doc.AssignSystemAddressToTexts();
    return answer;
}
