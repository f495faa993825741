#pragma once
// The edited copy behind the ESPA dialog: the section copy the document
// prepared, the values of the number fields, and the sample line that shows
// what an ESPA message carries.

#include <string>

#include "model/EspaKonfig.h"

class EspaModel {
public:
    // Flag bits the checks edit.
    static constexpr unsigned HideEventCode = 0x01;
    static constexpr unsigned HideGroupInfo = 0x02;
    static constexpr unsigned Supervision = 0x04;
    static constexpr unsigned Active = 0x08;
    static constexpr unsigned WaitForText = 0x20;

    explicit EspaModel(const CEspaKonfig& konfig);

    bool Flag(unsigned bit) const { return (m_konfig.m_flags & bit) != 0; }
    void SetFlag(unsigned bit, bool on);

    // "Fire  4/1  Floor 1 storeroom", with the hidden parts left empty.
    std::string SampleLine() const;

    // The number fields as the dialog edits them.
    int ownAddress = 0;      // 0..9
    int remoteStation = 0;   // 0..9
    int maxWaitSeconds = 0;  // 0..30
    int minDelay = 0;        // 0..30000 ms

    // The first field out of range, or -1: 0 own address, 1 remote station,
    // 2 maximum wait, 3 minimum delay.
    int FirstInvalidField() const;
    // The largest value of that field (the least is 0).
    static int FieldMaximum(int field);
    // The field's name in a refusal, after its label in the dialog.
    static const char* FieldName(int field);
    // Stores the number fields into the copy (after they were checked).
    void StoreFields();
    const CEspaKonfig& GetKonfig() const { return m_konfig; }

private:
    CEspaKonfig m_konfig;
    std::string m_fire;
    std::string m_group;
    std::string m_text;
};
