#pragma once
// The edited copy behind the display page: how a FAT shows the address of an
// event, and the two-line preview built from the language texts.

#include <cstdint>
#include <string>

class DatenInterface;

class DisplayModel {
public:
    static constexpr int kMaxDigits = 9;
    static constexpr size_t kMaxTemplate = 24;
    static constexpr size_t kLine1Width = 20;
    static constexpr size_t kAddressWidth = 12;
    // Sample address of the preview.
    static constexpr unsigned kSampleSystemAddress = 2;
    static constexpr unsigned kSampleZone = 4;
    static constexpr unsigned kSampleDetector = 1;

    bool noTakeover = false;         // no takeover of the event representations
    bool showSystemAddress = false;  // the FAT shows the system address
    bool leadingZeros = false;       // the counts below pad with zeros
    int32_t digits[3] = {2, 5, 2};   // system address, zone/element, detector

    // From the section in place.
    void Load(DatenInterface& data);
    // Clamps the three counts to 0..9.
    void ClampDigits();
    bool ZeroPadding() const { return leadingZeros && !noTakeover; }

    // Line 1 of the preview: the address from `addressTemplate` (the text
    // with "%B", "%G", "%M"), padded to 12 characters, then the event text,
    // all cut to 20 characters.
    std::string PreviewLine1(const std::string& addressTemplate, const std::string& eventText) const;
    // The placeholders of a display template replaced by the numbers, each
    // zero-padded to its count when `pad` is on. The template is language
    // text from a plug-in: it is never used as a format, so a stray "%" in it
    // shows as itself. At most 24 characters of template are used.
    static std::string FormatAddress(const std::string& addressTemplate, bool pad, const int32_t digits[3],
                                     unsigned systemAddress, unsigned zone, unsigned detector);

    // Writes the six fields into a fresh copy of the section; true when one
    // of them changed.
    bool Apply(DatenInterface& data) const;
};
