/*
 * Shows the progress of a project file read and ends with its outcome. The constructor sizes a
 * gauge from the length the document reports for the open file, and a one-shot start timer then
 * runs the document's ReadData on the UI thread. A second timer, started just before the read,
 * polls the read position into the gauge and ends the dialog once the read has returned. Cancel
 * and closing end the dialog with wxID_CANCEL, and Finish makes sure it ends only once.
 */
#include "app/OpenFileDialog.h"

#include <climits>

#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/KestrelDoc.h"
#include "res/ResString.h"
#include "ui/WxText.h"

COpenFileDialog::COpenFileDialog(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, wxString(), wxCAPTION | wxCLOSE_BOX), m_doc(doc),
      m_startTimer(this, IdStartTimer), m_progressTimer(this, IdProgressTimer)
{
    uint64_t length = 0;
    uint64_t position = 0;
    std::string path;
    m_doc.GetOpenFileState(path, position, length);
    // Halves the range until it fits an int: for 5,000,000,000 bytes the scale goes 1 → 2 → 4,
    // giving a range of 1,250,000,000.
    while (length / static_cast<uint64_t>(m_scale) > static_cast<uint64_t>(INT_MAX))
        m_scale *= 2;

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_fileName = new wxStaticText(this, wxID_ANY,
                                  FromCp1252(LoadResString(StrId::OpenFile)) + "  " + FromNativePath(path));
    m_progress = new wxGauge(this, wxID_ANY, static_cast<int>(length / m_scale), wxDefaultPosition,
                             wxSize(360, -1));
    m_progress->SetValue(0);
    sizer->Add(m_fileName, 0, wxALL | wxEXPAND, 10);
    sizer->Add(m_progress, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    FitToSizer(sizer);
    if (parent != nullptr)
        CentreOnParent();

    Bind(wxEVT_TIMER, &COpenFileDialog::OnStartTimer, this, IdStartTimer);
    Bind(wxEVT_TIMER, &COpenFileDialog::OnProgressTimer, this, IdProgressTimer);
    Bind(wxEVT_BUTTON, &COpenFileDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &COpenFileDialog::OnCloseWindow, this);
    SetEscapeId(wxID_CANCEL);
    m_startTimer.Start(100);
}

void COpenFileDialog::UpdatePosition()
{
    uint64_t length = 0;
    uint64_t position = 0;
    std::string path;
    m_doc.GetOpenFileState(path, position, length);
    // The position is clamped to the length, so the value never passes the gauge range.
    m_progress->SetValue(static_cast<int>(std::min(position, length) / m_scale));
}

void COpenFileDialog::OnStartTimer(wxTimerEvent&)
{
    m_startTimer.Stop();
    m_progressTimer.Start(100);
    // The progress timer starts before the blocking read so its ticks can arrive while ReadData
    // runs; m_finished is set only after it returns.
    m_result = m_doc.ReadData();
    m_finished = true;
}

void COpenFileDialog::OnProgressTimer(wxTimerEvent&)
{
    UpdatePosition();
    if (m_finished) {
        // The last section read need not end at the file's end; a finished
        // read shows the full bar.
        if (m_result)
            m_progress->SetValue(m_progress->GetRange());
        m_progressTimer.Stop();
        Finish(m_result ? wxID_OK : wxID_CANCEL);
    }
}

void COpenFileDialog::OnCancel(wxCommandEvent&)
{
    // During the read the progress timer is left running. Its first tick after the read stops it,
    // and Finish then returns early.
    m_startTimer.Stop();
    Finish(wxID_CANCEL);
}

void COpenFileDialog::OnCloseWindow(wxCloseEvent&)
{
    m_startTimer.Stop();
    Finish(wxID_CANCEL);
}

void COpenFileDialog::Finish(int code)
{
    // Cancel may come while the read still runs; the dialog ends only once.
    if (m_ended)
        return;
    m_ended = true;
    m_startTimer.Stop();
    if (m_finished)
        m_progressTimer.Stop();
    EndRun(*this, code);
}
