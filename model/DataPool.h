#pragma once
// Base of every section of the project file, and the line and token readers
// the section readers share.

#include <cstdint>
#include <string>

#include "platform/File.h"

struct PromptMessage;

class CDataPool {
public:
    virtual ~CDataPool() = default;

    // Reads the body of the section; the file stands just after the header
    // line. False when the body does not fit the section's format. File
    // errors pass out: the project load reports them and fails, so that a
    // failing disk never passes for a section that is absent.
    virtual bool ReadSection(CFile& file) = 0;
    // Writes header, body and closing empty line at the current position.
    // False when the file failed; the save learns the cause from its file.
    virtual bool WriteSection(CFile& file) = 0;
    // The message for the user when the last WriteSection failed on the
    // file and the section tells it in words of its own (the save hands it
    // on); null for a section that leaves the telling to the save.
    virtual const PromptMessage* WriteFailure() const { return nullptr; }
    // The header key, brackets included ("[CONFIG]"); the comment answers " ".
    virtual std::string GetSectionName() const = 0;
    // Fills at most `length` bytes of `buffer` with the section's device
    // image and sets `length` to the bytes written. The base gives nothing.
    virtual void GetDeviceImage(uint8_t* buffer, uint32_t& length);
    // Takes the section from a device image. The base accepts nothing.
    virtual bool SetDeviceImage(const uint8_t* buffer, uint32_t length);

    // The next line, with its terminator (CR for CR LF and lone CR, LF for a
    // lone LF, none for a last unterminated line); "" at the end of the file.
    static std::string ReadLine(CFile& file);
    // The same into `line`, which keeps its room from line to line; false
    // (and an empty line) at the end of the file.
    static bool ReadLine(CFile& file, std::string& line);
    // The same without the pending event the readers let through: for the
    // header search, which runs over lines no reader takes.
    static bool ReadLineWithoutPump(CFile& file, std::string& line);
    // The next token (text between "@", "[", or a run of letters and digits,
    // "0x.." converted to decimal unless noHex); " " when empty.
    static std::string ReadToken(CFile& file, bool noHex);

    static uint8_t ToPcChar(uint8_t deviceChar);
    static uint8_t ToDeviceChar(uint8_t pcChar);
};
