#include "model/Comment.h"

#include <algorithm>
#include <cstring>

#include "model/DatenIo.h"

bool CComment::ReadSection(CFile& file)
{
    m_text.clear();
    // A file without a comment leaves the position where it was: the first
    // header search must not start inside the first line.
    const uint64_t start = file.GetPosition();
    auto noComment = [&] {
        file.Seek(static_cast<int64_t>(start), SeekFrom::Begin);
        return false;
    };
    file.Seek(0, SeekFrom::Begin);
    char c = 0;
    do {
        if (file.Read(&c, 1) != 1)
            return noComment();
    } while (c == '\r' || c == '\n');
    if (c != ' ')
        return noComment();
    // The comment ends at a "[" that begins a line: a "[" inside a line
    // is part of the text, not the next header.
    char previous = c;
    m_text.push_back(c);
    while (file.Read(&c, 1) == 1) {
        if (c == '[' && (previous == '\n' || previous == '\r')) {
            file.Seek(-1, SeekFrom::Current);
            break;
        }
        m_text.push_back(c);
        previous = c;
    }
    return !m_text.empty();
}

bool CComment::WriteSection(CFile& file)
{
    // The reader takes a comment only when it begins with a blank, and ends
    // it at a "[" that begins a line. A comment read back from an older
    // device may have neither blank: it gets them here, like the bare line
    // feeds their CR, so that the file reads back what is stored.
    // A text of nothing but line ends is the empty comment and stays so.
    const bool empty = m_text.find_first_not_of("\r\n") == std::string::npos;
    std::string fixed;
    fixed.reserve(m_text.size() + 8);
    for (size_t i = 0; i < m_text.size(); ++i) {
        const char c = m_text[i];
        const bool lineStart = i == 0 || m_text[i - 1] == '\n' || m_text[i - 1] == '\r';
        if (!empty && ((i == 0 && c != ' ') || (lineStart && c == '[')))
            fixed.push_back(' ');
        if (c == '\n' && !fixed.empty() && fixed.back() != '\r')
            fixed.push_back('\r');
        fixed.push_back(c);
    }
    if (fixed.size() < 2 || fixed.compare(fixed.size() - 2, 2, "\r\n") != 0)
        fixed += "\r\n\r\n";
    m_text = std::move(fixed);
    try {
        WriteText(file, m_text);
        return true;
    } catch (const FileException&) {
        return false;
    }
}

void CComment::GetDeviceImage(uint8_t* buffer, uint32_t& length)
{
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(length, m_text.size()));
    if (n > 0)
        std::memcpy(buffer, m_text.data(), n);
    length = n;
}

bool CComment::SetDeviceImage(const uint8_t* buffer, uint32_t length)
{
    m_text.clear();
    for (uint32_t i = 0; i < length; ++i) {
        uint8_t c = buffer[i];
        if ((c >= 0x20 && c <= 0x7A) || c == '\r' || c == '\n')
            m_text.push_back(static_cast<char>(c));
    }
    return true;
}
