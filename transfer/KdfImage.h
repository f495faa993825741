#pragma once
// One customer-data image in memory: the header with its directory, the
// general record and the typed records of every other kind, in the order in
// which they were added (which is the order in which they are encoded).
// The interpreter plug-in is built against this same definition and reads
// and writes the members directly.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "transfer/KdfRecords.h"

class KdfImage {
public:
    KdfImage();
    KdfImage(const KdfImage&) = delete;
    KdfImage& operator=(const KdfImage&) = delete;

    // Creates a record of kind T with its tag and defaults, appends it and
    // returns it. References stay valid while records are appended, except
    // for TKDText, whose records are one contiguous sequence.
    template <class T>
    T& AddRecord();
    // A character-set record holding the first bytes of `bytes`, zero-filled.
    TKDCharSet& AddCharSet(const uint8_t* bytes, size_t count);
    // An empty holder for the records of a tag without a decoder.
    KdfRawSection& AddRawSection();

    // The default header: length 160, 16 directory entries.
    void InitHeader();
    // Takes a header as read from a device: fixed fields, directory entries
    // and the bytes between the directory and the check byte. False (and the
    // header unchanged) when the bytes are too short for the length they
    // state, the stated length cannot hold the directory, or the directory
    // names a tag twice. The check byte is not tested here.
    bool SetHeader(const uint8_t* bytes, size_t length);
    // Sets each entry's record count from the records and the offsets from
    // the running sum that starts at the header length.
    void UpdateDirectory(bool split);

    // Display character conversions of the text records through the
    // character records of this image.
    void TextsToDisplayCodes();
    void TextsToPcChars();
    // The display lines of one text record in display codes.
    void TextToDisplayCodes(TKDText& text) const;
    template <class List>
    void ListTextsToDisplayCodes(List& list) const
    {
        for (auto& rec : list)
            for (uint8_t& c : rec.text)
                c = ToDisplayCode(c);
    }
    uint8_t ToDisplayCode(uint8_t pcChar) const;
    uint8_t ToPcChar(uint8_t displayCode) const;

    // Text records whose index byte is 0xFD, and those whose is not.
    size_t CountMainTexts() const;
    size_t CountExtensionTexts() const;

    uint8_t GetProtocolNumber() const { return m_general.config[7]; }
    const KdfRawSection* FindRawSection(uint8_t tag) const;

    // Members in the order of the shared layout.
    TKDHeader m_header;
    TKDAllgemein m_general;
    std::vector<std::unique_ptr<TKDCode>> m_codes;
    std::vector<TKDText> m_texts;
    std::deque<TKDOutput> m_outputs;
    std::deque<TKDSio> m_sios;
    std::deque<TKDGSM> m_gsm;
    std::deque<TKDEspa> m_espa;
    std::deque<TKDSysAddress> m_sysAddresses;
    std::deque<TKDCharSet> m_charSets;
    std::deque<TKDLogo> m_logos;
    std::deque<TKDCharMap> m_charMaps;
    std::deque<TKDADChannel> m_adChannels;
    std::deque<KdfRawSection> m_rawSections;
    std::deque<TKDLexor> m_lexors;
    std::deque<TKDCodeText> m_codeTexts;
    std::deque<TKDChar> m_chars;
    std::deque<TKDInfo> m_infos;
    std::deque<TKDUeberwachung> m_supervision;

private:
    template <class T>
    auto& Collection();
};

template <class T>
auto& KdfImage::Collection()
{
    // clang-format off
    if constexpr (std::is_same_v<T, TKDText>) return m_texts;
    else if constexpr (std::is_same_v<T, TKDOutput>) return m_outputs;
    else if constexpr (std::is_same_v<T, TKDSio>) return m_sios;
    else if constexpr (std::is_same_v<T, TKDGSM>) return m_gsm;
    else if constexpr (std::is_same_v<T, TKDEspa>) return m_espa;
    else if constexpr (std::is_same_v<T, TKDSysAddress>) return m_sysAddresses;
    else if constexpr (std::is_same_v<T, TKDCharSet>) return m_charSets;
    else if constexpr (std::is_same_v<T, TKDLogo>) return m_logos;
    else if constexpr (std::is_same_v<T, TKDCharMap>) return m_charMaps;
    else if constexpr (std::is_same_v<T, TKDADChannel>) return m_adChannels;
    else if constexpr (std::is_same_v<T, TKDLexor>) return m_lexors;
    else if constexpr (std::is_same_v<T, TKDCodeText>) return m_codeTexts;
    else if constexpr (std::is_same_v<T, TKDChar>) return m_chars;
    else if constexpr (std::is_same_v<T, TKDInfo>) return m_infos;
    else if constexpr (std::is_same_v<T, TKDUeberwachung>) return m_supervision;
    else static_assert(sizeof(T) == 0, "no collection for this record kind");
    // clang-format on
}

template <class T>
T& KdfImage::AddRecord()
{
    if constexpr (std::is_same_v<T, TKDCode>) {
        m_codes.push_back(std::make_unique<TKDCode>());
        return *m_codes.back();
    } else {
        auto& list = Collection<T>();
        const size_t before = list.size();
        T& rec = list.emplace_back();
        if constexpr (std::is_same_v<T, TKDText>) {
            rec.index = uint16_t(before);
        } else if constexpr (std::is_same_v<T, TKDSysAddress>) {
            rec.panelId = uint16_t(before + 1);
        } else if constexpr (std::is_same_v<T, TKDCharMap>) {
            rec.displayCode = uint16_t(before + 1);
        } else if constexpr (std::is_same_v<T, TKDEspa> || std::is_same_v<T, TKDCharSet> ||
                             std::is_same_v<T, TKDGSM> || std::is_same_v<T, TKDLogo> ||
                             std::is_same_v<T, TKDOutput> || std::is_same_v<T, TKDSio> ||
                             std::is_same_v<T, TKDInfo> || std::is_same_v<T, TKDUeberwachung>) {
            rec.index = uint16_t(before + 1);
        }
        return rec;
    }
}
