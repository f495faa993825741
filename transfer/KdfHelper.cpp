#include "transfer/KdfHelper.h"

#include <cstring>

#include "link/DeviceMemory.h"
#include "link/IHex.h"
#include "transfer/KdfErrorCodes.h"
#include "transfer/KdfRecords.h"

namespace {

uint32_t Le(const PointerList& p, size_t at, size_t width)
{
    uint32_t v = 0;
    for (size_t i = width; i-- > 0;)
        v = v << 8 | p[at + i];
    return v;
}

void PutLe(PointerList& p, size_t at, size_t width, uint32_t v)
{
    for (size_t i = 0; i < width; ++i, v >>= 8)
        p[at + i] = uint8_t(v);
}

}

namespace PointerListField {
uint32_t Version(const PointerList& p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
// clang-format off
uint16_t HeaderLength(const PointerList& p) { return uint16_t(Le(p, 12, 2)); }
uint8_t OverflowBank(const PointerList& p) { return p[14]; }
uint32_t OverflowAddress(const PointerList& p) { return Le(p, 15, 4); }
uint8_t DataBank(const PointerList& p) { return p[19]; }
uint32_t DataAddress(const PointerList& p) { return Le(p, 20, 4); }
uint32_t EventMemoryBase(const PointerList& p) { return Le(p, 25, 4); }
uint8_t SizeLimitFlag(const PointerList& p) { return p[29]; }
uint16_t SizeLimitKb(const PointerList& p) { return uint16_t(Le(p, 30, 2)); }
uint32_t DataLength(const PointerList& p) { return Le(p, 32, 4); }
uint8_t ExtFlag(const PointerList& p) { return p[36]; }
uint8_t ExtBank(const PointerList& p) { return p[37]; }
uint32_t ExtAddress(const PointerList& p) { return Le(p, 38, 4); }
uint32_t ExtCapacity(const PointerList& p) { return Le(p, 46, 4); }
// clang-format on
}

int KdfHelper::CheckPointerList(PointerList& list)
{
    const uint8_t major = list[0];
    const uint8_t minor = list[1];
    if (major == 0) {
        m_reporter.Report(KdfErrorCodes::PointerListVersion, KdfBoxType::Warning);
        return KdfErrorCodes::PointerListInvalid;
    }
    if (major == 1 && minor == 0) {
        // These devices take an image of any size.
        list[29] = 0;
        PutLe(list, 30, 2, 0x7FFF);
    }
    list[7] = 0;
    if (std::memcmp(list.data() + 4, "FNT", 4) != 0) {
        m_reporter.Report(KdfErrorCodes::NoPointerList, KdfBoxType::Warning);
        return KdfErrorCodes::PointerListInvalid;
    }
    // The customer data, its header and then its records, lies in the data
    // bank: the read-back reads it there, the download clears it. An area
    // that runs past the bank's end comes from erased or damaged fields and
    // is refused before anything is read, allocated or cleared.
    using namespace PointerListField;
    const uint64_t recordsAt = uint64_t(DataAddress(list)) + HeaderLength(list);
    if (!FitsInBank(recordsAt, DataLength(list))) {
        m_reporter.Report(KdfErrorCodes::AreaDamaged, KdfBoxType::Warning);
        return KdfErrorCodes::PointerListInvalid;
    }
    return 0;
}

bool KdfHelper::HasExtensionMemory(const PointerList& list)
{
    return PointerListField::ExtFlag(list) == 1 && PointerListField::ExtCapacity(list) != 0;
}

int KdfHelper::ReadHeader(const PointerList& list, std::vector<uint8_t>& header)
{
    header.clear();
    auto refuse = [this](int code) {
        // A read that Cancel ended is no fault of the header.
        if (!m_link.CancelledSinceOpen())
            m_reporter.Report(code, KdfBoxType::Warning);
        return KdfErrorCodes::HeaderError;
    };
    m_link.SetFillDetection(false, 1, 0xFF);
    m_link.SetAddressLow(PointerListField::DataBank(list));
    const uint32_t address = PointerListField::DataAddress(list);

    uint8_t fixed[kKdfHeaderFixedSize] = {};
    size_t length = sizeof fixed;
    if (m_link.ReadMemoryAt(address, fixed, length) != IHexResult::Ok || length < sizeof fixed)
        return refuse(KdfErrorCodes::HeaderRead);

    const size_t stated = size_t(fixed[0]) | size_t(fixed[1]) << 8;
    header.assign(stated, 0);
    length = stated;
    // A stated length below the fixed fields cannot be a header; it is
    // refused as unreadable before anything is read into it.
    if (stated < sizeof fixed || m_link.CancelledSinceOpen() ||
        m_link.ReadMemoryAt(address, header.data(), length) != IHexResult::Ok || length < stated)
        return refuse(KdfErrorCodes::HeaderRead);

    uint8_t sum = 0;
    for (uint8_t b : header)
        sum = uint8_t(sum + b);
    if (sum != 0)
        return refuse(KdfErrorCodes::HeaderChecksum);
    if (std::memcmp(header.data() + 2, kKdfIdent, 8) != 0 || header[10] != 0)
        return refuse(KdfErrorCodes::HeaderIdent);
    if (header[12] > 1 || header[11] != 0)
        return refuse(KdfErrorCodes::HeaderVersion);
    return 0;
}
