// The firmware file: read and checked whole, then sent line by line to a
// device that acknowledges every line. A refused file names its problem; an
// accepted one leaves as one valid record and a CR per kept line, none with a
// line break inside.

#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "link/IHex.h"
#include "link/IHexRecord.h"
#include "platform/MemoryFile.h"
#include "tests/sim/StubSerialPort.h"
#include "transfer/FirmwareDownload.h"
#include "transfer/FirmwareFile.h"

namespace {

class AckPort final : public StubSerialPort {
public:
    int Write(int, const uint8_t* bytes, size_t n) override
    {
        lines.emplace_back(reinterpret_cast<const char*>(bytes), n);
        return 0;
    }
    int ReadWait(int, uint8_t* buffer, size_t& capacity, int) override
    {
        buffer[0] = 0x06;
        buffer[1] = '\r';
        capacity = 2;
        return 0;
    }
    std::vector<std::string> lines;
};

class Status final : public IFirmwareStatus {
public:
    void SetStatusText(const std::string&) override {}
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietPrompt prompt;
    const std::string text(reinterpret_cast<const char*>(data), size);
    MemoryFile memory(text);
    FirmwareFile file;
    if (!file.Read(memory)) {
        FUZZ_CHECK(file.GetProblem() != FirmwareFile::Problem::None);
        FUZZ_CHECK(!file.ProblemText().empty());
        return 0;
    }
    FUZZ_CHECK(file.GetProblem() == FirmwareFile::Problem::None);

    AckPort port;
    CIHex link(&port);
    FUZZ_CHECK(link.Open() == 0);
    Status status;
    FirmwareDownload download(link, status, prompt);
    download.SetRunning(true);
    download.SendLines(file);
    FUZZ_CHECK(!download.IsCancelRequested());
    FUZZ_CHECK(port.lines.size() == file.GetLines().size());
    for (const std::string& line : port.lines) {
        FUZZ_CHECK(line.size() >= 2 && line.size() <= FirmwareFile::kMaxRecordChars + 1);
        FUZZ_CHECK(line.front() == ':' && line.back() == '\r');
        FUZZ_CHECK(line.find_first_of("\r\n") == line.size() - 1);
        // The link's own record parser, not the file check, judges the line.
        CIHexRecord r;
        FUZZ_CHECK(r.Parse(line.data(), line.size()) == 0);
    }
    FUZZ_CHECK(download.ProgressPercent() == (port.lines.empty() ? 0 : 100));
    return 0;
}
