#pragma once
// Shared pieces of the fuzz targets: a check that stops the run (a finding
// for libFuzzer, a failed test for the replay), a quiet prompt, scratch files
// and a reader that takes typed values from the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Prompt.h"

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::Fail(#cond, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] void Fail(const char* what, const char* file, int line);

// A prompt that shows nothing and answers the way a careful operator would:
// OK, Yes, Abort, and Cancel where Retry would loop.
class QuietPrompt : public IPrompt {
public:
    int Show(const std::string& message, unsigned type) override;
};

// A path in this process's scratch folder (removed at exit).
std::string ScratchPath(const std::string& name);
// Writes the whole file; a write that fails stops the run.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
void WriteFile(const std::string& path, const std::string& bytes);

// Takes values from the front of the input; past its end every value is 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t Le16()
    {
        uint16_t v = Byte();
        return uint16_t(v | Byte() << 8);
    }
    uint32_t Le32()
    {
        uint32_t v = Le16();
        return v | uint32_t(Le16()) << 16;
    }
    // At most `n` bytes.
    std::string Take(size_t n);
    const uint8_t* Rest() const { return m_data + m_pos; }
    size_t Remaining() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}
