#pragma once
// Messages and questions from code below the user interface. Whoever must
// ask while it works is handed the prompt of whoever owns the window when it
// is made: the program's shows a message box, the tests' records and
// answers. Box types and answers use the classic message-box numbering, which
// is what the messages of this program are written against.

#include <string>
#include <vector>

namespace Box {
// Buttons (low nibble).
constexpr unsigned Ok = 0x00;
constexpr unsigned OkCancel = 0x01;
constexpr unsigned AbortRetryIgnore = 0x02;
constexpr unsigned YesNoCancel = 0x03;
constexpr unsigned YesNo = 0x04;
constexpr unsigned RetryCancel = 0x05;
// Icons.
constexpr unsigned IconError = 0x10;
constexpr unsigned IconQuestion = 0x20;
constexpr unsigned IconExclamation = 0x30;
constexpr unsigned IconInformation = 0x40;
// Default button.
constexpr unsigned DefButton2 = 0x100;
constexpr unsigned DefButton3 = 0x200;

constexpr unsigned ButtonMask = 0x0F;
constexpr unsigned IconMask = 0xF0;
}

namespace Answer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
}

class IPrompt {
public:
    virtual ~IPrompt() = default;
    // Shows the message with the buttons and icon of `type` and returns the
    // answer (one of Answer::*).
    virtual int Show(const std::string& message, unsigned type) = 0;
    // The same with a caption of its own instead of the program's; a prompt
    // that shows no captions ignores it.
    virtual int ShowCaptioned(const std::string& message, unsigned type, const std::string& caption)
    {
        return Show(message, type);
    }
};

// A prompt without a window for the tests that do not look at what is shown:
// writes the message to standard error and answers with the box's first
// button (Ok, Abort, Yes or Retry).
class StderrPrompt : public IPrompt {
public:
    int Show(const std::string& message, unsigned type) override;
};

// A message that code below the user interface hands to its caller instead
// of showing it: the text (Windows-1252, like every model string) and the box
// type it is shown with.
struct PromptMessage {
    std::string Text;
    unsigned Type = Box::Ok;
};

// Shows `message` through `prompt` and returns the answer.
int ShowMessage(IPrompt& prompt, const PromptMessage& message);
// Shows each of `messages` through `prompt`, in order.
void ShowMessages(IPrompt& prompt, const std::vector<PromptMessage>& messages);
