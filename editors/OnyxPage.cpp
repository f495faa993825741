/*
 * Gives every System Onyx page lazy first-time initialisation, transfers that do nothing until
 * then, the apply step and number edits paired with spin buttons. TrackPageActivation connects a
 * book's page-change events to these pages. Before a switch it asks the old page to Deactivate and
 * vetoes the switch if the page refuses. After a switch it activates the new page, and if the
 * toolkit switched anyway it puts the refused page back later.
 */
#include "editors/OnyxPage.h"

#include <algorithm>
#include <memory>

#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "document/KestrelDoc.h"
#include "ui/IntValidator.h"

OnyxPage::OnyxPage(wxWindow* parent, CKestrelDoc& doc) : CPropertyPage(parent), m_doc(doc) {}

void OnyxPage::Activate()
{
    // The flag is set before OnInitPage runs, so transfers made inside OnInitPage pass the guards
    // below.
    if (!m_initialised) {
        m_initialised = true;
        OnInitPage();
    }
    OnSetActive();
}

bool OnyxPage::Deactivate()
{
    // A page that was never initialised always lets go.
    return !m_initialised || OnKillActive();
}

bool OnyxPage::OnKillActive()
{
    return CPropertyPage::Validate() && CPropertyPage::TransferDataFromWindow();
}

bool OnyxPage::TransferDataToWindow()
{
    if (!m_initialised)
        return true;
    if (!CPropertyPage::TransferDataToWindow())
        return false;
    // After the validators have filled the edits, each spin moves to its edit's number.
    for (const SpinEdit& pair : m_spinEdits)
        FollowEdit(pair);
    return true;
}

bool OnyxPage::Validate()
{
    return !m_initialised || CPropertyPage::Validate();
}

bool OnyxPage::TransferDataFromWindow()
{
    return !m_initialised || CPropertyPage::TransferDataFromWindow();
}

void OnyxPage::Apply()
{
    if (m_initialised && ApplyModel(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
}

wxTextCtrl* OnyxPage::AddSpinEdit(wxWindow* parent, wxSizer* sizer, const wxString& label, int editId,
                                  int spinId, int minimum, int maximum, int step)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (!label.empty())
        row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* edit = new wxTextCtrl(parent, editId, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    auto* spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    spin->SetRange(minimum, maximum);
    // Parses the edit, falling back to the spin's value when the text is not a number, then steps
    // and clamps. Example: range 0 to 10, step 5, edit "8", spin up gives 13, clamped to 10, which
    // both controls then show.
    auto step_ = [edit, spin, minimum, maximum, step](int direction) {
        long value = 0;
        if (!edit->GetValue().ToLong(&value))
            value = spin->GetValue();
        value = std::clamp<long>(value + direction * step, minimum, maximum);
        spin->SetValue(static_cast<int>(value));
        edit->SetValue(wxString::Format("%ld", value));
    };
    spin->Bind(wxEVT_SPIN_UP, [step_](wxSpinEvent& e) {
        step_(1);
        // The veto stops the spin's own step, so only step_ sets its value.
        e.Veto();
    });
    spin->Bind(wxEVT_SPIN_DOWN, [step_](wxSpinEvent& e) {
        step_(-1);
        e.Veto();
    });
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxEXPAND);
    sizer->Add(row, 0, wxALL, 3);
    m_spinEdits.push_back({edit, spin});
    return edit;
}

wxSpinButton* OnyxPage::SpinOf(const wxTextCtrl* edit) const
{
    for (const SpinEdit& pair : m_spinEdits)
        if (pair.edit == edit)
            return pair.spin;
    return nullptr;
}

void OnyxPage::ShowNumber(wxTextCtrl* edit)
{
    if (wxValidator* validator = edit->GetValidator())
        validator->TransferToWindow();
    if (wxSpinButton* spin = SpinOf(edit))
        FollowEdit({edit, spin});
}

void OnyxPage::FollowEdit(const SpinEdit& pair)
{
    int value = 0;
    // If the edit's text does not parse, the spin stays where it is.
    if (IntValidator::Parse(pair.edit->GetValue(), value))
        pair.spin->SetValue(std::clamp(value, pair.spin->GetMin(), pair.spin->GetMax()));
}

void TrackPageActivation(wxBookCtrlBase* book)
{
    // Some toolkits switch the page even when the change was vetoed: the
    // refused page is then selected again, without events.
    auto refused = std::make_shared<int>(wxNOT_FOUND);
    // The book is gone when a queued call runs after the sheet closed.
    wxWeakRef<wxBookCtrlBase> weak(book);
    auto restore = [weak, refused] {
        wxBookCtrlBase* target = weak.get();
        if (target == nullptr)
            return;
        const int back = *refused;
        *refused = wxNOT_FOUND;
        // The refused page is reselected only if the toolkit moved away from it. ChangeSelection
        // sends no change events, so the handlers do not run again.
        if (back != wxNOT_FOUND && target->GetSelection() != back)
            target->ChangeSelection(static_cast<size_t>(back));
    };
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, [book, refused, restore](wxBookCtrlEvent& e) {
        // Events from nested books propagate up to this handler; only this book's own events are
        // handled here.
        if (e.GetEventObject() != book)
            return e.Skip();
        const int old = e.GetOldSelection();
        if (old != wxNOT_FOUND)
            if (auto* page = dynamic_cast<OnyxPage*>(book->GetPage(static_cast<size_t>(old))))
                if (!page->Deactivate()) {
                    e.Veto();
                    *refused = old;
                    // The restore is queued so that it runs after the toolkit has finished its
                    // switch.
                    book->CallAfter(restore);
                    return;
                }
        e.Skip();
    });
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [book, refused, restore](wxBookCtrlEvent& e) {
        e.Skip();
        if (e.GetEventObject() != book)
            return;
        if (*refused != wxNOT_FOUND)
            return;  // put back once the toolkit has finished the switch
        const int now = e.GetSelection();
        if (now != wxNOT_FOUND)
            if (auto* page = dynamic_cast<OnyxPage*>(book->GetPage(static_cast<size_t>(now))))
                page->Activate();
    });
    // No change event comes for the page shown now, so it is activated here.
    const int now = book->GetSelection();
    if (now != wxNOT_FOUND)
        if (auto* page = dynamic_cast<OnyxPage*>(book->GetPage(static_cast<size_t>(now))))
            page->Activate();
}
