// The device's event memory, read over the link from a device whose memory
// is the input: bytes 0-3 are the event memory base B, the rest is the
// device's memory from B on. Reads of memory the device does not have are
// refused with a NAK, as a device refuses an address it does not know.

#include <deque>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "link/DeviceMemory.h"
#include "link/EreignisSpeicher.h"
#include "link/EventMemoryReader.h"
#include "link/IHex.h"
#include "tests/sim/StubSerialPort.h"

namespace {

// The device side of the read command: ACK, 16-byte records on each ACK of
// the host, the end-of-file record; a NAK of the host repeats the record.
class MemoryDevicePort : public StubSerialPort {
public:
    MemoryDevicePort(uint32_t base, std::string memory) : m_base(base), m_memory(std::move(memory)) {}
    int Write(int, const uint8_t* bytes, size_t n) override
    {
        const std::string line(reinterpret_cast<const char*>(bytes), n);
        if (line == "\x06\r") {
            if (m_next < m_stream.size())
                ++m_next;
            Queue();
        } else if (!line.empty() && line[0] == '\x15') {
            Queue();
        } else {
            Command(line);
        }
        return 0;
    }
    int ReadWait(int, uint8_t* buffer, size_t& capacity, int) override
    {
        if (m_out.empty())
            return IHexResult::Timeout;
        std::string chunk = std::move(m_out.front());
        m_out.pop_front();
        FUZZ_CHECK(chunk.size() <= capacity);
        std::copy(chunk.begin(), chunk.end(), buffer);
        capacity = chunk.size();
        return 0;
    }

private:
    static std::string Record(uint16_t address, uint8_t type, const std::string& data)
    {
        CIHexRecord r;
        r.SetType(type);
        r.SetAddress16(address);
        r.SetData(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        char text[64];
        size_t length = sizeof text;
        r.Format(text, length);
        return std::string(text, length);
    }
    void Queue()
    {
        if (m_next < m_stream.size())
            m_out.push_back(m_stream[m_next]);
    }
    void Command(const std::string& line)
    {
        CIHexRecord r;
        m_stream.clear();
        m_next = 0;
        if (r.Parse(line.data(), line.size()) != 0) {
            m_out.push_back("\x15"
                            "15\r");
            return;
        }
        if (r.GetType() != 0x08 || r.GetLength() != 8) {
            m_out.push_back("\x06\r");
            return;
        }
        const uint8_t* d = r.Data();
        const uint32_t address = uint32_t(d[0]) << 24 | d[1] << 16 | d[2] << 8 | d[3];
        const uint32_t length = uint32_t(d[4]) << 24 | d[5] << 16 | d[6] << 8 | d[7];
        // The device has the memory from the base for as long as the input.
        const uint64_t offset = uint64_t(address) - m_base;
        if (address < m_base || offset + length > m_memory.size()) {
            m_out.push_back("\x15"
                            "13\r");
            return;
        }
        for (uint32_t at = 0; at < length; at += 16)
            m_stream.push_back(
                Record(uint16_t(at), 0x00,
                       m_memory.substr(size_t(offset + at), std::min<uint32_t>(16, length - at))));
        m_stream.push_back(Record(0, 0x01, {}));
        m_out.push_back("\x06\r");
        Queue();
    }

    uint32_t m_base;
    std::string m_memory;
    std::vector<std::string> m_stream;
    size_t m_next = 0;
    std::deque<std::string> m_out;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint32_t base = in.Le32();
    MemoryDevicePort port(base, in.Take(in.Remaining()));
    CIHex link(&port);
    FUZZ_CHECK(link.Open() == 0);
    link.SetAddressLow(4);
    PointerList list{};
    for (int i = 0; i < 4; ++i)
        list[EreignisSpeicher::kBaseOffsetInPointerList + i] = uint8_t(base >> (8 * i));

    EreignisSpeicher memory;
    const EventMemoryReader::Result r = EventMemoryReader::Read(link, list, memory, nullptr);
    if (r.damagedHeader || r.empty)
        FUZZ_CHECK(!r.parsed && memory.GetEventCount() == 0);
    for (size_t i = 0; i < memory.GetEventCount(); ++i) {
        FUZZ_CHECK(memory.GetEvent(i).HoldsEvent());
        (void)EreignisSpeicher::EventTimeText(memory.GetEvent(i).Time);
    }
    return 0;
}
