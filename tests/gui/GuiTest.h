#pragma once
// GUI test harness: the tests run inside a real wx application under Xvfb.
// A hidden frame serves as parent, every wx assertion fails the test, and
// modal dialogs never wait for a person: each ShowModal takes the next queued
// answer (or wxID_CANCEL when none was queued, which the test also reports).
// Popup menus of the dialogs likewise take the next queued menu answer.

#include <functional>
#include <string>

#include <gtest/gtest.h>

class wxDialog;
class wxWindow;

namespace GuiTest {

// The hidden top-level frame to use as a parent.
wxWindow* HiddenFrame();

// Queues the answer for the next modal dialog. `inspect`, when given, sees
// the dialog before it "closes" (to read its texts or fill its controls).
void AnswerNextModal(int answer, std::function<void(wxDialog*)> inspect = {});

// Lets the next modal dialog run its own modal loop and calls `drive` from
// inside that loop; `drive` ends the dialog as a person would. A dialog that
// `drive` leaves open is closed with Cancel, and the test fails.
void DriveNextModal(std::function<void(wxDialog*)> drive);

// Queues the answer for the next popup menu: the item labelled `label`
// (without its mnemonic and accelerator; submenus are searched), or, with an
// empty label, dismissing the menu as Escape or a click elsewhere does.
void AnswerNextMenu(const std::string& label);

// Titles and messages of the modal dialogs shown since the last call.
std::string TakeModalLog();

// Number of queued answers not yet taken.
int PendingAnswers();

// Processes pending events until none is left (bounded).
void Yield();

// Shows a top-level window and lets the display lay it out: an event loop
// runs until it has been idle for a while with nothing in the window moving.
// (The display sizes the pages of a notebook only once it is shown.)
void ShowLaidOut(wxWindow* window);

// Whether a control shows all of its content at the size it was given: its
// best size fits in that size, and it lies inside its parent's client area,
// and so on up to its top-level window (a window is cut at its parent's edge).
testing::AssertionResult ShowsWhole(wxWindow* control);

}
