#pragma once
// The code table section "[CODE]": the 16 panel message codes the FAT reacts
// to, and the text lists that name the values of a code entry.

#include <cstdint>
#include <string>

#include "model/DataPool.h"

struct CodeEntry {
    int32_t PanelCode = 0xFFFF;   // 0xFFFF marks a free entry
    int32_t InternalCode = 0xFF;  // event-type code of the FAT
    int32_t CodeFlags = 0;        // bit 0 relay, bits 4-5 buzzer, bits 6-7 ESPA
    int32_t LedNumber = 0;
    int32_t CodeExtra = 0;
    bool operator==(const CodeEntry&) const = default;
};

class CCode : public CDataPool {
public:
    static constexpr int EntryCount = 16;

    CCode();

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;

    // Indexes 0 to 15; outside that range a get gives the default entry, a
    // set does nothing and the pointer is null.
    CodeEntry GetCodeEntry(uint8_t index) const;
    void SetCodeEntry(uint8_t index, CodeEntry entry);
    void SetCodeEntry(uint8_t index, int32_t panelCode, int32_t internalCode, int32_t flags,
                      int32_t ledNumber, int32_t extra);
    CodeEntry* GetCodeEntryPtr(uint8_t index);
    uint8_t CountUsedCodes() const;
    void ResetCodes();
    uint8_t GetCodeProtocol() const { return m_protocol; }
    void SetCodeProtocol(uint8_t protocol) { m_protocol = protocol; }
    uint8_t GetUsedCount() const { return m_usedCount; }

private:
    CodeEntry m_entries[EntryCount];
    uint8_t m_usedCount = 0;
    uint8_t m_protocol = 0xFF;
    CodeEntry m_defaultEntry;
};

// Texts of the values of a code entry (string table).
std::string BuzzerModeText(int mode);     // 0 off, 1 static on, 2 pulsed on
std::string RelayText(int relay);         // 0, 1
std::string EspaModeText(int codeFlags);  // by flags AND 0xC0
std::string CodeColumnTitle(int column);  // 0 to 5
// Meaning index 0 to 8; above 8 "\n", the end of the list.
std::string MeaningText(int index);
// The meaning text of a panel message-kind code.
std::string MessageKindToIndex(uint8_t messageKind);
// The message-kind code of a meaning text; 0xFF when no meaning has it.
uint8_t IndexToMessageKind(const std::string& meaning);
