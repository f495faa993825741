#pragma once
// Files for tests: a private temporary folder removed with everything in it,
// and whole-file reads and writes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>

class TempDir {
public:
    // The folder's name ends in random letters; a name that exists already
    // is never taken over.
    explicit TempDir(const std::string& prefix = "kestrel-test")
    {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            return;
        std::random_device seed;
        std::mt19937 pick(seed());
        const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = prefix + "-";
            for (int i = 0; i < 8; ++i)
                name += letters[pick() % (sizeof letters - 1)];
            const std::filesystem::path candidate = base / name;
            if (std::filesystem::create_directory(candidate, ec)) {
                m_path = candidate.generic_string();
                return;
            }
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    std::string operator/(const std::string& name) const { return File(name); }

private:
    std::string m_path;
};

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// True when every byte reached the file.
inline bool WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    out.close();
    return !out.fail();
}

// A project file's text with the first lines after the section line
// `section` (as the file holds it, without its CR LF) replaced by `lines`;
// empty when the file has no such section.
inline std::string WithSectionLines(std::string text, const std::string& section,
                                    std::initializer_list<std::string> lines)
{
    size_t at = text.find(section + "\r\n");
    if (at == std::string::npos)
        return {};
    at += section.size() + 2;
    for (const std::string& line : lines) {
        const size_t end = text.find("\r\n", at);
        text.replace(at, end - at, line);
        at += line.size() + 2;
    }
    return text;
}
