#pragma once
// The prompt of the tests, handed to what they make (the document, a
// transfer, a reader): it keeps every message with its box type and caption,
// and answers from `answers` in order, then with `answer`. Left at 0,
// `answer` is an operator who agrees: Yes to a Yes/No question, OK to
// anything else.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Prompt.h"

class RecordingPrompt : public IPrompt {
public:
    RecordingPrompt() = default;
    RecordingPrompt(const RecordingPrompt&) = delete;
    RecordingPrompt& operator=(const RecordingPrompt&) = delete;

    int Show(const std::string& message, unsigned type) override { return Record(message, type, {}); }
    int ShowCaptioned(const std::string& message, unsigned type, const std::string& caption) override
    {
        return Record(message, type, caption);
    }

    // Whether a message holding `text` was shown.
    bool Shown(const std::string& text) const
    {
        for (const std::string& m : messages)
            if (m.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Every message, each followed by a separator line (for failure output).
    std::string All() const
    {
        std::string all;
        for (const std::string& m : messages)
            all += m + "\n--\n";
        return all;
    }
    void Clear()
    {
        messages.clear();
        types.clear();
        captions.clear();
    }

    std::vector<std::string> messages;
    std::vector<unsigned> types;
    std::vector<std::string> captions;  // empty where the program's own caption applies
    std::deque<int> answers;
    int answer = 0;
    std::function<void(const std::string& message)> onShow;

private:
    int Record(const std::string& message, unsigned type, const std::string& caption)
    {
        messages.push_back(message);
        types.push_back(type);
        captions.push_back(caption);
        if (onShow)
            onShow(message);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        if (answer != 0)
            return answer;
        const unsigned buttons = type & Box::ButtonMask;
        return buttons == Box::YesNo || buttons == Box::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
};
