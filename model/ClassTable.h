#pragma once
// The classes section "[TYP_CLASS]": eight class records with short names,
// carried unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/DataPool.h"

struct ClassRecord {
    uint8_t ClassId;
    uint8_t Unused1;
    uint16_t ClassWord1;
    uint8_t ClassByte1;
    uint8_t Unused5;
    uint16_t ClassWord2;
    uint8_t ClassByte2;
    char ClassName[9];  // up to 8 characters, NUL-terminated
    bool operator==(const ClassRecord&) const = default;
};
static_assert(sizeof(ClassRecord) == 18);
static_assert(offsetof(ClassRecord, ClassId) == 0);
static_assert(offsetof(ClassRecord, ClassWord1) == 2);
static_assert(offsetof(ClassRecord, ClassByte1) == 4);
static_assert(offsetof(ClassRecord, ClassWord2) == 6);
static_assert(offsetof(ClassRecord, ClassByte2) == 8);
static_assert(offsetof(ClassRecord, ClassName) == 9);

class CClass : public CDataPool {
public:
    static constexpr int RecordCount = 8;

    CClass();

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;

    // Indexes 0 to 7; outside that range a get gives the zero record and a
    // set does nothing.
    ClassRecord GetClassRecord(uint8_t index) const;
    void SetClassRecord(uint8_t index, ClassRecord record);
    // Lowest index with exactly this name; 8 when none.
    uint8_t FindClass(std::string name) const;
    uint8_t GetClassCount() const { return RecordCount; }
    void ResetClasses();

private:
    ClassRecord m_records[RecordCount];
    ClassRecord m_default;
};
