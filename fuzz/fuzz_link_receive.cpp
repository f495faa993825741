// The link's receive path fed with device bytes in chunks: the answer to a
// read command, the record stream and its end, cut wherever the input says.
// Input: byte 0 picks the request (low bits) and fill detection (bit 7),
// bytes 1-2 the length wanted; then chunks, each a length byte and that many
// bytes (length 0: the device stays silent for one wait).
// The same chunks are played twice into buffers of different contents: a
// read that succeeds must report the same bytes both times, so no byte that
// no record brought is counted as received.

#include <deque>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "link/IHex.h"
#include "tests/sim/StubSerialPort.h"

namespace {

class ChunkPort : public StubSerialPort {
public:
    explicit ChunkPort(std::deque<std::string> chunks) : m_chunks(std::move(chunks)) {}
    int Write(int, const uint8_t*, size_t n) override
    {
        FUZZ_CHECK(n > 0 && n <= 50);
        ++writes;
        return 0;
    }
    int ReadWait(int, uint8_t* buffer, size_t& capacity, int) override
    {
        if (m_chunks.empty())
            return IHexResult::Timeout;
        std::string chunk = std::move(m_chunks.front());
        m_chunks.pop_front();
        if (chunk.empty())
            return IHexResult::Timeout;
        // What does not fit waits for the next read.
        if (chunk.size() > capacity) {
            m_chunks.push_front(chunk.substr(capacity));
            chunk.resize(capacity);
        }
        std::copy(chunk.begin(), chunk.end(), buffer);
        capacity = chunk.size();
        return 0;
    }
    int writes = 0;

private:
    std::deque<std::string> m_chunks;
};

struct Outcome {
    int result;
    size_t length;
    std::vector<uint8_t> bytes;
};

Outcome Play(const std::deque<std::string>& chunks, uint8_t request, size_t wanted, uint8_t fill)
{
    ChunkPort port(chunks);
    CIHex link(&port);
    FUZZ_CHECK(link.Open() == 0);
    if (request & 0x80)
        link.SetFillDetection(true, request >> 4 & 0x07, 0xFF);
    std::vector<uint8_t> buffer(wanted, fill);
    size_t length = wanted;
    int result = 0;
    switch (request & 0x03) {
    case 0: result = link.ReadMemoryAt(0x12345, buffer.data(), length); break;
    case 1: result = link.FetchPointerList(buffer.data(), length); break;
    case 2: result = link.ReadWithCommand(248, 2, buffer.data(), length); break;
    default:
        result = link.SendCommand(6, 0, 0);
        length = 0;
        break;
    }
    FUZZ_CHECK(length <= wanted);
    FUZZ_CHECK(link.GetProgressPosition() >= 0);
    buffer.resize(result == 0 ? length : 0);
    return {result, length, buffer};
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t request = in.Byte();
    const size_t wanted = in.Le16() % (CIHex::kMaxStream + 1);
    std::deque<std::string> chunks;
    while (in.Remaining() > 0)
        chunks.push_back(in.Take(in.Byte()));

    const Outcome a = Play(chunks, request, wanted, 0x00);
    const Outcome b = Play(chunks, request, wanted, 0xFF);
    FUZZ_CHECK(a.result == b.result);
    FUZZ_CHECK(a.bytes == b.bytes);
    return 0;
}
