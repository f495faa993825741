#pragma once
// The common ground of the System Onyx pages: a page reads its data the first
// time it becomes the active page (a page never shown writes nothing on OK),
// is told when it becomes and stops being the active page (stopping may be
// refused while an entry is not valid), and builds its number edits with the
// spin buttons beside them.

#include <wx/bookctrl.h>

#include "ui/PropertyPage.h"

class CKestrelDoc;
class wxSizer;
class wxSpinButton;
class wxTextCtrl;

class OnyxPage : public CPropertyPage {
public:
    OnyxPage(wxWindow* parent, CKestrelDoc& doc);

    bool IsInitialised() const { return m_initialised; }
    // The page became the active page: the first time it reads its data.
    void Activate();
    // The page stops being the active page; false keeps it.
    bool Deactivate();

    // A page never shown has nothing to check or save.
    bool Validate() override;
    bool TransferDataFromWindow() override;

protected:
    virtual void OnInitPage() = 0;
    virtual void OnSetActive() {}
    // Default: validate and store the controls.
    virtual bool OnKillActive();

    // An edit for a number with its spin button: the spin sets the edit.
    // The pair is added to `sizer` behind `label` (none when empty).
    wxTextCtrl* AddSpinEdit(wxWindow* parent, wxSizer* sizer, const wxString& label, int editId,
                            int spinId, int minimum, int maximum, int step = 1);
    // Shows `value` in the edit and puts its spin there (clamped to its range).
    void ShowNumber(int editId, int spinId, int value);

    CKestrelDoc& m_doc;

private:
    bool m_initialised = false;
};

// Tells the pages of `book` when they become and stop being the active page,
// and activates the page selected now.
void TrackPageActivation(wxBookCtrlBase* book);
