#include "platform/Prompt.h"

#include <atomic>
#include <cstdio>

namespace {

class StderrPrompt : public IPrompt {
public:
    int Show(const std::string& message, unsigned type) override
    {
        std::fprintf(stderr, "%s\n", message.c_str());
        switch (type & Box::ButtonMask) {
        case Box::AbortRetryIgnore: return Answer::Abort;
        case Box::YesNoCancel:
        case Box::YesNo: return Answer::Yes;
        case Box::RetryCancel: return Answer::Retry;
        default: return Answer::Ok;
        }
    }
};

StderrPrompt g_default;
std::atomic<IPrompt*> g_prompt{nullptr};

}

void SetPrompt(IPrompt* prompt) { g_prompt.store(prompt); }

IPrompt* GetPrompt()
{
    IPrompt* p = g_prompt.load();
    return p != nullptr ? p : &g_default;
}

int ShowPrompt(const std::string& message, unsigned type)
{
    return GetPrompt()->Show(message, type);
}

int ShowPrompt(const std::string& message, unsigned type, const std::string& caption)
{
    return GetPrompt()->ShowCaptioned(message, type, caption);
}
