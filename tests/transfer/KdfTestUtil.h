#pragma once
// Shared helpers of the customer-data tests: a prompt that records what is
// shown and answers from a script, and random record contents.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/Prompt.h"

class RecordingPrompt : public IPrompt {
public:
    RecordingPrompt() { SetPrompt(this); }
    ~RecordingPrompt() override { SetPrompt(nullptr); }
    int Show(const std::string& message, unsigned type) override
    {
        messages.push_back(message);
        types.push_back(type);
        captions.emplace_back();
        return answer;
    }
    int ShowCaptioned(const std::string& message, unsigned type, const std::string& caption) override
    {
        Show(message, type);
        captions.back() = caption;
        return answer;
    }
    std::vector<std::string> messages;
    std::vector<std::string> captions;  // empty where the program's own caption applies
    std::vector<unsigned> types;
    int answer = Answer::Ok;
};

inline void FillRandom(std::mt19937& rng, void* p, size_t n)
{
    auto* b = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(rng());
}

// `n` random bytes whose byte sum is zero, starting with `tag`.
inline std::vector<uint8_t> RandomDeviceRecord(std::mt19937& rng, uint8_t tag, size_t n)
{
    std::vector<uint8_t> r(n);
    FillRandom(rng, r.data(), n);
    r[0] = tag;
    uint8_t s = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        s = uint8_t(s + r[i]);
    r[n - 1] = uint8_t(0u - s);
    return r;
}

inline uint8_t ByteSum(const uint8_t* p, size_t n)
{
    uint8_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s = uint8_t(s + p[i]);
    return s;
}
