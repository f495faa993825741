/*
 * Copies the address display settings out of the system section, formats the preview's first line
 * from a language template, and writes the settings back. Load and Apply work on the four
 * settings: noTakeover, showSystemAddress, leadingZeros and the three digit counts. PreviewLine1
 * feeds FormatAddress the sample address, with padding on only when ZeroPadding allows it.
 */
#include "editors/model/DisplayModel.h"

#include <algorithm>
#include <cstdio>

#include "model/DatenInterface.h"
#include "model/SystemOnyx.h"

void DisplayModel::Load(DatenInterface& data)
{
    const CSystemOnyx* onyx = data.GetSystemOnyxPtr();
    noTakeover = onyx->GetNoRepresentationTakeover();
    showSystemAddress = onyx->GetShowSystemAddress();
    leadingZeros = onyx->GetLeadingZeros();
    onyx->GetDigits(digits[0], digits[1], digits[2]);
}

void DisplayModel::ClampDigits()
{
    // Brings the counts into the range 0..9 that FormatAddress and the display expect.
    for (int32_t& d : digits)
        d = std::clamp<int32_t>(d, 0, kMaxDigits);
}

std::string DisplayModel::FormatAddress(const std::string& addressTemplate, bool pad, const int32_t digits[3],
                                        unsigned systemAddress, unsigned zone, unsigned detector)
{
    const std::string text = addressTemplate.substr(0, kMaxTemplate);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int which = -1;
        // A '%' at the end of the template, or one before any letter other than B, G or M, is
        // copied as it stands.
        if (text[i] == '%' && i + 1 < text.size()) {
            switch (text[i + 1]) {
            case 'B': which = 0; break;
            case 'G': which = 1; break;
            case 'M': which = 2; break;
            default: break;
            }
        }
        if (which < 0) {
            out += text[i];
            continue;
        }
        const unsigned value = which == 0 ? systemAddress : which == 1 ? zone : detector;
        // With `pad` off the width is 0, and "%0*u" then prints the number without zeros. With
        // digits {2,5,2} and padding, "%B/%G" gives "02/00004".
        const int width = pad ? std::clamp<int32_t>(digits[which], 0, kMaxDigits) : 0;
        char number[24];
        std::snprintf(number, sizeof number, "%0*u", width, value);
        out += number;
        // Skips the placeholder letter that was just replaced.
        ++i;
    }
    return out;
}

std::string DisplayModel::PreviewLine1(const std::string& addressTemplate, const std::string& eventText) const
{
    std::string line = FormatAddress(addressTemplate, ZeroPadding(), digits, kSampleSystemAddress,
                                     kSampleZone, kSampleDetector);
    // The address takes 12 columns, so the event text always starts in column 13. "02/00004" gets
    // four blanks.
    if (line.size() < kAddressWidth)
        line.append(kAddressWidth - line.size(), ' ');
    line += eventText;
    if (line.size() > kLine1Width)
        line.resize(kLine1Width);
    return line;
}

bool DisplayModel::Apply(DatenInterface& data) const
{
    CSystemOnyx onyx = data.GetSystemOnyx();
    int32_t stored[3];
    onyx.GetDigits(stored[0], stored[1], stored[2]);
    // The change check runs against the stored copy before any field is overwritten.
    const bool modified = onyx.GetNoRepresentationTakeover() != noTakeover ||
                          onyx.GetShowSystemAddress() != showSystemAddress ||
                          onyx.GetLeadingZeros() != leadingZeros || !std::equal(stored, stored + 3, digits);
    onyx.SetDigits(digits[0], digits[1], digits[2]);
    onyx.SetNoRepresentationTakeover(noTakeover);
    onyx.SetShowSystemAddress(showSystemAddress);
    onyx.SetLeadingZeros(leadingZeros);
    data.SetSystemOnyx(onyx);
    return modified;
}
