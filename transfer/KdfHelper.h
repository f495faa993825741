#pragma once
// The fields of a current device's pointer list, and the checks the
// transfers make on it and on the customer-data header the device holds.

#include <cstdint>
#include <vector>

#include "link/DeviceInfo.h"

class CIHex;
class IFehlerAusgabe;

// Readers of the pointer-list fields (little-endian, the version big-endian).
namespace PointerListField {
uint32_t Version(const PointerList& p);
uint16_t HeaderLength(const PointerList& p);
uint8_t OverflowBank(const PointerList& p);
uint32_t OverflowAddress(const PointerList& p);
uint8_t DataBank(const PointerList& p);
uint32_t DataAddress(const PointerList& p);
uint32_t EventMemoryBase(const PointerList& p);
uint8_t SizeLimitFlag(const PointerList& p);
uint16_t SizeLimitKb(const PointerList& p);
uint32_t DataLength(const PointerList& p);
uint8_t ExtFlag(const PointerList& p);
uint8_t ExtBank(const PointerList& p);
uint32_t ExtAddress(const PointerList& p);
uint32_t ExtCapacity(const PointerList& p);
}

class KdfHelper {
public:
    KdfHelper(CIHex& link, IFehlerAusgabe& reporter) : m_link(link), m_reporter(reporter) {}
    virtual ~KdfHelper() = default;

    // 0 accepted, 10 refused (reported). Lifts the size limit of 1.0 lists.
    int CheckPointerList(PointerList& list);
    static bool HasExtensionMemory(const PointerList& list);
    // 0 accepted, 20 refused (reported). `header` holds what was read, also
    // after a refusal past the first read.
    int ReadHeader(const PointerList& list, std::vector<uint8_t>& header);

private:
    CIHex& m_link;
    IFehlerAusgabe& m_reporter;
};
