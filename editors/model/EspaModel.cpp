/*
 * Holds a copy of the ESPA section and the number fields the dialog edits, and puts the fields
 * back into the copy once they pass the range check. The constructor splits the section into these
 * fields and turns the wait from milliseconds into seconds. The dialog is expected to call
 * FirstInvalidField before StoreFields. SetFlag edits the flag bits in the copy directly, and
 * SampleLine reads them from it.
 */
#include "editors/model/EspaModel.h"

#include "res/ResString.h"

EspaModel::EspaModel(const CEspaKonfig& konfig)
    : ownAddress(konfig.m_ownAddress), remoteStation(konfig.m_remoteStation),
      maxWaitSeconds(konfig.m_maxWait / 1000), minDelay(konfig.m_minDelay), m_konfig(konfig),
      m_fire(LoadResString(StrId::Fire42500)), m_group(LoadResString(StrId::Text4_1)),
      m_text(LoadResString(StrId::Floor1Storeroom))
{
}

void EspaModel::SetFlag(unsigned bit, bool on)
{
    if (on)
        m_konfig.m_flags = static_cast<uint16_t>(m_konfig.m_flags | bit);
    else
        m_konfig.m_flags = static_cast<uint16_t>(m_konfig.m_flags & ~bit);
}

std::string EspaModel::SampleLine() const
{
    // A hidden part leaves an empty field but keeps its separating blanks.
    return FormatNewString("%s  %s  %s", Flag(HideEventCode) ? "" : m_fire.c_str(),
                           Flag(HideGroupInfo) ? "" : m_group.c_str(), m_text.c_str());
}

int EspaModel::FieldMaximum(int field)
{
    constexpr int limits[4] = {9, 9, 30, 30000};
    // Any field number outside 0..3 gets the maximum 0.
    return field >= 0 && field < 4 ? limits[field] : 0;
}

const char* EspaModel::FieldName(int field)
{
    static const char* const names[4] = {"Own address", "ESPA remote station", "Maximum delay (seconds)",
                                         "Minimum delay (milliseconds)"};
    return field >= 0 && field < 4 ? names[field] : "";
}

int EspaModel::FirstInvalidField() const
{
    const int values[4] = {ownAddress, remoteStation, maxWaitSeconds, minDelay};
    // Fields are checked in dialog order, so only the first bad one is reported.
    for (int i = 0; i < 4; ++i)
        if (values[i] < 0 || values[i] > FieldMaximum(i))
            return i;
    return -1;
}

void EspaModel::StoreFields()
{
    m_konfig.m_ownAddress = static_cast<uint8_t>(ownAddress);
    m_konfig.m_remoteStation = static_cast<uint8_t>(remoteStation);
    m_konfig.m_minDelay = static_cast<uint16_t>(minDelay);
    // After the check the largest wait, 30 s, becomes 30000, which fits in 16 bits.
    m_konfig.m_maxWait = static_cast<uint16_t>(maxWaitSeconds * 1000);
}
