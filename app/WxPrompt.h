#pragma once
// The wx side of the prompt and message-pump interfaces of the code below
// the user interface.

#include "platform/MessagePump.h"
#include "platform/Prompt.h"

class wxWindow;

// The program's prompt: a message box with the classic box types and
// answers, centred on the window that asks (the modal dialog in front, else
// the active window, else the program's main window). It answers only keys
// pressed after it appeared.
class WxPrompt : public IPrompt {
public:
    int Show(const std::string& message, unsigned type) override;
    // `caption` is Windows-1252 text like the message.
    int ShowCaptioned(const std::string& message, unsigned type, const std::string& caption) override;
    // Caption of every box.
    static const char* Caption() { return "Kestrel3"; }
};

// Dispatches pending wx events from inside long work on the UI thread.
class WxMessagePump : public IMessagePump {
public:
    bool DispatchOne() override;
    bool DispatchAll() override;
};
