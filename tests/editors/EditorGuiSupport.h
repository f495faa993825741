#pragma once
// Driving the configuration dialogs in GUI tests: a document of its own and
// the control events a person would cause.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "document/KestrelDoc.h"
#include "gui/GuiTest.h"
#include "platform/Prompt.h"

namespace EditorGui {

// A document that asks through `prompt`.
inline std::unique_ptr<CKestrelDoc> NewDoc(IPrompt& prompt)
{
    return std::make_unique<CKestrelDoc>(prompt, testing::TempDir() + "kestrel-editors/");
}

template <typename T>
T* Find(wxWindow* dlg, int id)
{
    auto* w = dynamic_cast<T*>(dlg->FindWindow(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}

// Gives the button's command as its click would, without the display: for
// tests about what the command does. A test about the click itself clicks
// with ClickWithTheMouse or PressOkWithTheMouse.
inline void Click(wxWindow* dlg, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dlg->FindWindow(id));
    dlg->GetEventHandler()->ProcessEvent(event);
}

inline void SetCheck(wxWindow* dlg, int id, bool on)
{
    auto* box = Find<wxCheckBox>(dlg, id);
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

inline void ChooseRadio(wxWindow* dlg, int id)
{
    auto* radio = Find<wxRadioButton>(dlg, id);
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(event);
}

inline void Choose(wxWindow* dlg, int id, int index)
{
    auto* choice = Find<wxChoice>(dlg, id);
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(event);
}

// Typing replaces the text and reports the change, as the edit does.
inline void Type(wxWindow* dlg, int id, const wxString& text)
{
    Find<wxTextCtrl>(dlg, id)->SetValue(text);
}

inline std::string Text(wxWindow* dlg, int id)
{
    return Find<wxTextCtrl>(dlg, id)->GetValue().ToStdString();
}

// Handles events until `done` (a few seconds at most); whether it came.
inline bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 300 && !done(); ++i) {
        wxMilliSleep(10);
        GuiTest::Yield();
    }
    return done();
}

// The pointer of the display over the middle of `at`, its window in front.
inline void PointAt(wxUIActionSimulator& sim, wxWindow* at)
{
    WaitUntil([at] { return at->IsShownOnScreen(); });
    wxGetTopLevelParent(at)->Raise();
    GuiTest::Yield();
    const wxRect r = at->GetScreenRect();
    sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
    GuiTest::Yield();
}

// Presses `key` with `modifiers` on the keyboard of the display while the
// pointer rests on `at` (the key goes to the window under the pointer).
inline void PressKey(wxWindow* at, int key, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator sim;
    PointAt(sim, at);
    sim.Char(key, modifiers);
}

// Clicks `at` with the pointer and button of the display.
inline void ClickWithTheMouse(wxWindow* at)
{
    wxUIActionSimulator sim;
    PointAt(sim, at);
    sim.MouseClick();
}

// Clicks OK with the pointer and button of the display while the dialog runs
// modal. The display may be shared with other test programs, whose windows
// or pointer moves can take a click away: while the dialog stays, the click
// is given again.
inline void PressOkWithTheMouse(wxDialog* d)
{
    wxWindow* ok = d->FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    wxUIActionSimulator sim;
    for (int click = 0; click < 20 && d->IsModal(); ++click) {
        for (int i = 0; i < 200 && !ok->IsShownOnScreen(); ++i) {
            wxMilliSleep(10);
            GuiTest::Yield();
        }
        d->Raise();
        GuiTest::Yield();
        const wxRect r = ok->GetScreenRect();
        sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
        sim.MouseClick();
        for (int i = 0; i < 50 && d->IsModal(); ++i) {
            wxMilliSleep(10);
            GuiTest::Yield();
        }
    }
}

}
