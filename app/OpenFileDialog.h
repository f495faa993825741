#pragma once
// The small dialog shown while the document reads a project file: the file
// name and a bar that follows the read position. The read runs from its
// first timer on the UI thread; the bar moves because the line readers let
// one pending event through per line.

#include <wx/timer.h>

#include "ui/KestrelDialog.h"

class CKestrelDoc;
class wxGauge;
class wxStaticText;

class COpenFileDialog : public KestrelDialog {
public:
    enum { IdStartTimer = 1, IdProgressTimer = 2 };

    COpenFileDialog(CKestrelDoc& doc, wxWindow* parent);

    bool ReadFinished() const { return m_finished; }
    bool ReadResult() const { return m_result; }
    wxGauge* Progress() const { return m_progress; }
    wxStaticText* FileNameText() const { return m_fileName; }

private:
    void OnStartTimer(wxTimerEvent& event);
    void OnProgressTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void Finish(int code);
    void UpdatePosition();

    CKestrelDoc& m_doc;
    wxStaticText* m_fileName = nullptr;
    wxGauge* m_progress = nullptr;
    wxTimer m_startTimer;
    wxTimer m_progressTimer;
    bool m_result = false;
    bool m_finished = false;
    bool m_ended = false;
    int m_scale = 1;  // file bytes per bar step, so that long files fit an int range
};
