#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Prompt.h"

namespace fuzz {

namespace {

class QuietPrompt : public IPrompt {
public:
    int Show(const std::string&, unsigned type) override
    {
        switch (type & Box::ButtonMask) {
        case Box::OkCancel: return Answer::Ok;
        case Box::AbortRetryIgnore: return Answer::Abort;
        case Box::YesNoCancel:
        case Box::YesNo: return Answer::Yes;
        case Box::RetryCancel: return Answer::Cancel;
        default: return Answer::Ok;
        }
    }
};

struct Scratch {
    std::filesystem::path folder;
    Scratch()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/kestrel-fuzz-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder = name.data();
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}

void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

void QuietPrompts()
{
    static QuietPrompt prompt;
    SetPrompt(&prompt);
}

std::string ScratchPath(const std::string& name)
{
    static Scratch scratch;
    return (scratch.folder / name).string();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    FUZZ_CHECK(out.good());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    WriteFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Input::Take(size_t n)
{
    n = std::min(n, Remaining());
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
    m_pos += n;
    return s;
}

}
