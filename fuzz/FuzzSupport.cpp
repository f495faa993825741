/*
 * Supports the fuzz targets: a failing check prints where it failed and aborts, a prompt answers
 * without showing anything, scratch files live in one temporary folder shared by the process, and
 * Input hands out bytes from the front of the data.
 */
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Prompt.h"
#include "tests/support/TestFiles.h"

namespace fuzz {

int QuietPrompt::Show(const std::string&, unsigned type)
{
    // Only the button bits of `type` choose the answer.
    switch (type & Box::ButtonMask) {
    case Box::OkCancel: return Answer::Ok;
    case Box::AbortRetryIgnore: return Answer::Abort;
    case Box::YesNoCancel:
    case Box::YesNo: return Answer::Yes;
    case Box::RetryCancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}

void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    // Flushing before abort keeps the message from being lost.
    std::fflush(stderr);
    std::abort();
}

std::string ScratchPath(const std::string& name)
{
    // Created on the first call and shared by every later one.
    static const TempDir scratch("kestrel-fuzz");
    FUZZ_CHECK(!scratch.Path().empty());
    return scratch / name;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    FUZZ_CHECK(WriteAll(path, bytes));
}

std::string Input::Take(size_t n)
{
    // Clamped to what is left, so asking past the end returns a shorter string.
    n = std::min(n, Remaining());
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
    m_pos += n;
    return s;
}

}
