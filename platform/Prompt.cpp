/*
 * StderrPrompt answers without asking, choosing its answer from the box's button bits. ShowMessage
 * and ShowMessages forward a PromptMessage's text and type to any IPrompt.
 */
#include "platform/Prompt.h"

#include <cstdio>

int StderrPrompt::Show(const std::string& message, unsigned type)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    // Icon and default-button bits are masked off, so only the button set decides the answer.
    switch (type & Box::ButtonMask) {
    case Box::AbortRetryIgnore: return Answer::Abort;
    case Box::YesNoCancel:
    case Box::YesNo: return Answer::Yes;
    case Box::RetryCancel: return Answer::Retry;
    default: return Answer::Ok;
    }
}

int ShowMessage(IPrompt& prompt, const PromptMessage& message)
{
    return prompt.Show(message.Text, message.Type);
}

void ShowMessages(IPrompt& prompt, const std::vector<PromptMessage>& messages)
{
    for (const PromptMessage& message : messages)
        ShowMessage(prompt, message);
}
