#pragma once
// The common ground of the System Onyx pages: a page reads its data the first
// time it becomes the active page (a page never shown checks, takes and
// writes nothing), is told when it becomes and stops being the active page
// (stopping may be refused while an entry is not valid), and builds its
// number edits with the spin buttons beside them. Its controls show and take
// the page's edited copy through validators; once the sheet's OK took the
// data of every page, each page writes its copy into the project (Apply).

#include <vector>

#include <wx/bookctrl.h>

#include "ui/PropertyPage.h"

class CKestrelDoc;
class DatenInterface;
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

    // A page never shown has nothing to show, check or take. Showing puts
    // the spin buttons where their edits' numbers are.
    bool TransferDataToWindow() override;
    bool Validate() override;
    bool TransferDataFromWindow() override;
    // Writes what the page took into the project and marks the document
    // modified when that changed it; a page never shown writes nothing.
    void Apply();

protected:
    // Reads the page's data and shows it.
    virtual void OnInitPage() = 0;
    virtual void OnSetActive() {}
    // Default: validate and take the controls' data.
    virtual bool OnKillActive();
    // Writes the page's edited copy into `data`; true when that changed it.
    virtual bool ApplyModel(DatenInterface& data) = 0;

    // An edit for a number with its spin button: the spin steps the number
    // in the edit. The pair is added to `sizer` behind `label` (none when
    // empty).
    wxTextCtrl* AddSpinEdit(wxWindow* parent, wxSizer* sizer, const wxString& label, int editId, int spinId,
                            int minimum, int maximum, int step = 1);
    // The spin button beside an edit made by AddSpinEdit.
    wxSpinButton* SpinOf(const wxTextCtrl* edit) const;
    // Shows the number of `edit` again through its validator; its spin
    // button follows.
    void ShowNumber(wxTextCtrl* edit);

    CKestrelDoc& m_doc;

private:
    struct SpinEdit {
        wxTextCtrl* edit;
        wxSpinButton* spin;
    };
    // Puts the spin where the number in its edit is (clamped to its range).
    static void FollowEdit(const SpinEdit& pair);

    std::vector<SpinEdit> m_spinEdits;
    bool m_initialised = false;
};

// Tells the pages of `book` when they become and stop being the active page,
// and activates the page selected now.
void TrackPageActivation(wxBookCtrlBase* book);
