// The section images of older devices. The first byte picks the area, the
// rest is what the read-back received from it. Whatever a section takes, it
// gives back an image that survives the trip through the device: written
// where the download writes it into erased flash, read back where and as the
// read-back reads it (lengths and fill detection), and taken by a fresh
// configuration, it gives the same image again.

#include <algorithm>
#include <map>

#include "fuzz/FuzzSupport.h"
#include "model/Daten.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "transfer/LegacyAreas.h"

namespace {

// Flash as the download leaves it: erased pages, written areas.
class Flash {
public:
    void Write(uint16_t type, uint16_t address, const uint8_t* bytes, size_t n)
    {
        std::vector<uint8_t>& page = Page(type);
        FUZZ_CHECK(size_t(address) + n <= page.size());
        std::copy(bytes, bytes + n, page.begin() + address);
    }
    // A read stream of `length` bytes; with fill detection on, it stops at
    // the record that completes a run of `fillRecords` erased records.
    std::vector<uint8_t> Read(uint32_t address, size_t length, int fillRecords)
    {
        const std::vector<uint8_t>& page = Page(uint16_t(address >> 16));
        const size_t start = address & 0xFFFF;
        length = std::min(length, page.size() - start);
        std::vector<uint8_t> out;
        int run = 0;
        for (size_t at = 0; at < length; at += 16) {
            const size_t n = std::min<size_t>(16, length - at);
            const auto first = page.begin() + ptrdiff_t(start + at);
            const bool erased = std::all_of(first, first + ptrdiff_t(n), [](uint8_t b) { return b == 0xFF; });
            run = erased ? run + 1 : 0;
            if (fillRecords > 0 && erased && run >= fillRecords)
                break;
            out.insert(out.end(), first, first + ptrdiff_t(n));
        }
        return out;
    }

private:
    std::vector<uint8_t>& Page(uint16_t type)
    {
        auto it = m_pages.find(type);
        if (it == m_pages.end())
            it = m_pages.emplace(type, std::vector<uint8_t>(0x10000, 0xFF)).first;
        return it->second;
    }
    std::map<uint16_t, std::vector<uint8_t>> m_pages;
};

std::vector<uint8_t> Image(CDaten& data, SectionId id, uint32_t capacity)
{
    std::vector<uint8_t> buffer(capacity, 0);
    uint32_t length = capacity;
    data.GetSectionImage(id, buffer.data(), &length);
    FUZZ_CHECK(length <= capacity);
    buffer.resize(length);
    return buffer;
}

struct Trip {
    uint32_t capacity = 0;          // what the download asks the section for
    std::vector<uint8_t> image;     // what the section gives
    std::vector<uint8_t> sent;      // what the download writes
    std::vector<uint8_t> received;  // what the read-back hands to the section
};

// The download's and the read-back's way with one area.
Trip DeviceTrip(CDaten& data, SectionId id, bool gsm)
{
    Flash flash;
    Trip t;
    if (id == SectionId::Text) {
        t.capacity = 3 * kLegacyTextPage;
        t.sent = t.image = Image(data, id, t.capacity);
        for (size_t n = 0, offset = 0; n < 3 && offset < t.sent.size(); ++n) {
            const size_t chunk = std::min<size_t>(t.sent.size() - offset, kLegacyTextPage);
            flash.Write(kLegacyTextTypes[n], 0, t.sent.data() + offset, chunk);
            offset += chunk;
        }
        for (size_t n = 0; n < 3; ++n) {
            const size_t length = n == 2 && gsm ? kLegacyTextPageWithGsm : kLegacyTextPage;
            const std::vector<uint8_t> page = flash.Read(uint32_t(kLegacyTextTypes[n]) << 16, length,
                                                         kLegacyTextFillRecords);
            t.received.insert(t.received.end(), page.begin(), page.end());
        }
        return t;
    }
    if (id == SectionId::DNet) {
        const bool small = data.GetGsmEntryCount() <= 8;
        t.capacity = small ? kLegacyGsmSmallLength : kLegacyGsmLargeLength;
        t.sent = t.image = Image(data, id, t.capacity);
        if (!t.sent.empty())
            flash.Write(kLegacyGsmType, small ? kLegacyGsmSmall : kLegacyGsmLarge, t.sent.data(),
                        t.sent.size());
        t.received = flash.Read(kLegacyGsmRead, kLegacyGsmReadLength, 0);
        return t;
    }
    LegacyArea area = kLegacyHeaderArea;
    for (const LegacyArea& a : kLegacyAreas)
        if (a.section == id)
            area = a;
    t.capacity = area.length;
    t.sent = t.image = Image(data, id, t.capacity);
    if (t.sent.empty() && area.zeroWhenEmpty)
        t.sent.assign(area.length, 0);
    if (!t.sent.empty())
        flash.Write(area.memoryType, area.address, t.sent.data(), t.sent.size());
    t.received = flash.Read(area.readAddress, area.readLength, area.readFill ? 1 : 0);
    return t;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const DlgInfo info = DescriptorOf(37);
    static const SectionId kAreas[] = {SectionId::Comment,  SectionId::Config, SectionId::Permled,
                                       SectionId::TypClass, SectionId::Code,   SectionId::Event,
                                       SectionId::Text,     SectionId::DNet};
    fuzz::Input in(data, size);
    const SectionId id = kAreas[in.Byte() % std::size(kAreas)];
    const std::string image = in.Take(in.Remaining());

    CDaten first;
    first.SetDescriptor(&info);
    if (!first.SetSectionImage(id, reinterpret_cast<const uint8_t*>(image.data()), uint32_t(image.size())))
        return 0;
    const std::vector<uint8_t> config = Image(first, SectionId::Config, 64);
    const bool gsm = config.size() > kGsmFlagByte && HasGsmModule(config.data());
    const Trip trip = DeviceTrip(first, id, gsm);

    if (id == SectionId::Comment && trip.received.empty()) {
        // The read-back takes an erased header area for the empty comment:
        // only a comment without an image may leave it erased.
        FUZZ_CHECK(trip.image.empty());
        return 0;
    }
    CDaten second;
    second.SetDescriptor(&info);
    FUZZ_CHECK(second.SetSectionImage(id, trip.received.data(), uint32_t(trip.received.size())));
    // The read-back's fill detection cannot tell an image's own run of 0xFF
    // bytes from erased flash: such an image comes back cut where the run
    // begins. That is the older devices' format; only whole trips compare.
    const bool filled = id == SectionId::Comment || id == SectionId::Text || id == SectionId::Event;
    if (filled && (trip.received.size() < trip.sent.size() ||
                   !std::equal(trip.sent.begin(), trip.sent.end(), trip.received.begin())))
        return 0;
    // For the same reason a text record of 48 bytes 0xFF is an empty slot.
    if (id == SectionId::Text)
        for (size_t at = 0; at + 48 <= trip.image.size(); at += 48)
            if (std::all_of(trip.image.begin() + ptrdiff_t(at), trip.image.begin() + ptrdiff_t(at + 48),
                            [](uint8_t b) { return b == 0xFF; }))
                return 0;
    FUZZ_CHECK(Image(second, id, trip.capacity) == trip.image);
    return 0;
}
