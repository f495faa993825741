#pragma once
// A firmware file (Intel HEX) read whole and checked before anything goes to
// the device. A line the device refuses half way through the download would
// leave it in its bootloader holding part of a firmware, so a file with such
// a line is refused before the device is touched.

#include <cstddef>
#include <string>
#include <vector>

#include "link/IHexRecord.h"

class CFile;

class FirmwareFile {
public:
    enum class Problem {
        None,
        NotARecord,  // does not begin with ':'
        TooLong,     // more data than one record of the link carries
        NotHex,      // a character that is not a hexadecimal digit
        BadLength,   // the length field does not match the characters
        BadChecksum,
        AfterEnd,     // a record behind the end-of-file record
        NoEndRecord,  // the file has no end-of-file record
    };

    // The longest record: the link's longest line without its CR.
    static constexpr size_t kMaxRecordChars = CIHexRecord::kMaxText - 1;

    // Reads and checks the whole file; false when it is refused. File errors
    // throw FileException.
    bool Read(CFile& file);

    Problem GetProblem() const { return m_problem; }
    // The message for a refused file.
    std::string ProblemText() const;

    // The records to send, in file order, without line ends. Blank lines and
    // trailing white space are not part of them; neither is a last line
    // without a line end (only the end-of-file record can stand there, and
    // the download ends with an end record of its own).
    const std::vector<std::string>& GetLines() const { return m_lines; }

    // The problem of one line with its trailing white space removed (None
    // for a record that can be sent); `end` tells whether it is the
    // end-of-file record.
    static Problem CheckLine(const std::string& line, bool& end);

private:
    std::vector<std::string> m_lines;
    Problem m_problem = Problem::None;
    // 1-based number of the refused line; 0 when the file as a whole is.
    unsigned m_problemLine = 0;
};
