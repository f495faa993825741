/*
 * Declares CSystemOnyx, the data of the "[System Onyx]" section, and the bit types behind its FBF
 * options. FBFOption keeps its 22 bits in an IBitArray of three bytes. The non-const subscript of
 * either returns a BitReference, so an assignment such as option[i] = true reaches IBitArray::Set.
 * The panel addresses are a growing list of PanelAddress pairs, kept apart from the panel count,
 * which nothing here checks against the list's size.
 */
#pragma once
// The section "[System Onyx]": the FAT's place in a network of fire panels,
// how addresses are shown on the display, and the 22 FBF serial option bits.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/DataPool.h"

// A fixed array of N bits; an index at or above N throws.
template <size_t N>
class IBitArray {
public:
    // An empty type with no base, so a handler for std::exception does not catch it.
    class IndexOutOfBoundsException {};

    // Holds the array and a copy of the bit taken when the reference is made; reading returns that
    // copy, and the reference must not outlive the array.
    class BitReference {
    public:
        BitReference(IBitArray& array, bool value, size_t index)
            : m_array(array), m_value(value), m_index(index)
        {
        }
        BitReference& operator=(bool value)
        {
            // Calls Set only on a change and updates the copy, so later reads of this reference
            // agree with the array.
            if (value != m_value) {
                m_array.Set(m_index, value);
                m_value = value;
            }
            return *this;
        }
        operator bool() const { return m_value; }

    private:
        IBitArray& m_array;
        bool m_value;
        size_t m_index;
    };

    IBitArray() = default;
    IBitArray(const IBitArray&) = default;
    IBitArray& operator=(const IBitArray&) = default;
    virtual ~IBitArray() = default;

    // Get checks the index, so an index of N or more throws before any reference exists.
    BitReference operator[](size_t index) { return BitReference(*this, Get(index), index); }
    bool operator[](size_t index) const { return Get(index); }
    // A byte-wise comparison is exact here, because Set never reaches the spare high bits of the
    // last byte, so they stay zero.
    bool operator==(const IBitArray& other) const
    {
        for (size_t i = 0; i < ByteCount; ++i)
            if (m_bytes[i] != other.m_bytes[i])
                return false;
        return true;
    }

    bool Get(size_t index) const
    {
        Check(index);
        // For example, index 10 is bit 2 of byte 1.
        return (m_bytes[index / 8] >> (index % 8)) & 1;
    }
    void Set(size_t index, bool value)
    {
        Check(index);
        if (value)
            m_bytes[index / 8] = static_cast<uint8_t>(m_bytes[index / 8] | (1u << (index % 8)));
        else
            m_bytes[index / 8] = static_cast<uint8_t>(m_bytes[index / 8] & ~(1u << (index % 8)));
    }

    static constexpr size_t BitCount = N;
    static constexpr size_t ByteCount = (N + 7) / 8;

private:
    static void Check(size_t index)
    {
        if (index >= N)
            throw IndexOutOfBoundsException();
    }
    uint8_t m_bytes[ByteCount] = {};
};

class FBFOption {
public:
    // The section's bit line has one character per bit.
    static constexpr size_t BitCount = 22;

    FBFOption() = default;
    FBFOption(const FBFOption&) = default;
    FBFOption& operator=(const FBFOption&) = default;
    virtual ~FBFOption() = default;

    IBitArray<BitCount>::BitReference operator[](size_t index) { return m_bits[index]; }
    bool operator[](size_t index) const { return m_bits[index]; }
    bool operator==(const FBFOption& other) const { return m_bits == other.m_bits; }
    // Bit i of `value` becomes option bit i, for i from 0 to 21.
    FBFOption& operator=(uint32_t value);
    // The 22 bits as an integer (bit i = option bit i).
    uint32_t ToInteger() const;

private:
    IBitArray<BitCount> m_bits;
};

struct PanelAddress {
    int32_t firePanelId;
    int32_t systemAddress;
    bool operator==(const PanelAddress&) const = default;
};

class CSystemOnyx : public CDataPool {
public:
    CSystemOnyx();
    CSystemOnyx(const CSystemOnyx&) = default;
    CSystemOnyx& operator=(const CSystemOnyx&) = default;
    bool operator==(const CSystemOnyx& other) const;

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;

    void ResetSystemOnyx();

    int32_t GetSystemAddress() const { return m_systemAddress; }
    void SetSystemAddress(int32_t address) { m_systemAddress = address; }
    int32_t GetPanelCount() const { return m_panelCount; }
    void SetPanelCount(int32_t count) { m_panelCount = count; }
    bool GetShowSystemAddress() const { return m_showSystemAddress; }
    void SetShowSystemAddress(bool show) { m_showSystemAddress = show; }
    bool GetAssignAddressToTexts() const { return m_assignAddressToTexts; }
    void SetAssignAddressToTexts(bool assign) { m_assignAddressToTexts = assign; }
    bool GetLeadingZeros() const { return m_leadingZeros; }
    void SetLeadingZeros(bool zeros) { m_leadingZeros = zeros; }
    void GetDigits(int32_t& first, int32_t& second, int32_t& third) const;
    void SetDigits(int32_t first, int32_t second, int32_t third);
    bool GetNoRepresentationTakeover() const { return m_noRepresentationTakeover; }
    void SetNoRepresentationTakeover(bool value) { m_noRepresentationTakeover = value; }
    FBFOption GetFbfOption() const { return m_fbfOption; }
    void SetFbfOption(const FBFOption& option) { m_fbfOption = option; }

    size_t GetPanelAddressCount() const { return m_panelAddresses.size(); }
    // Throws std::out_of_range ("invalid vector<T> subscript") past the end.
    PanelAddress GetPanelAddress(size_t index) const;
    void AddPanelAddress(int32_t firePanelId, int32_t systemAddress);
    void ClearPanelAddresses() { m_panelAddresses.clear(); }

private:
    FBFOption m_fbfOption;
    int32_t m_systemAddress = 0;
    int32_t m_panelCount = 0;
    bool m_showSystemAddress = false;
    // ReadSection derives this from the fourth number and the size of the list, not from the
    // number alone.
    bool m_assignAddressToTexts = false;
    std::vector<PanelAddress> m_panelAddresses;
    bool m_leadingZeros = false;
    // These are also the values ReadSection uses when the last line is not five numbers.
    int32_t m_digits[3] = {2, 5, 2};
    bool m_noRepresentationTakeover = false;
};
