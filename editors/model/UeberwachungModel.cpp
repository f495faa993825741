/*
 * Holds the supervision page's edited copy of the settings and the scaling of its two live charts.
 * Load copies a device record into the fields, SetDefaults overwrites some of them, and Store
 * writes them back over a record; Apply chains the data's current record, Store and a comparison
 * so that unchanged settings are never written. HexText and ParseHex convert the option masks to
 * and from the page's text. SupervisionScale keeps its largest values in the single instance
 * Program returns, so Take only ever raises them.
 */
#include "editors/model/UeberwachungModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "model/DatenInterface.h"
#include "model/Ueberwachung.h"

void UeberwachungModel::Load(const CUeberwachung& s)
{
    adCount = s.AdCount;
    adInc = s.AdInc;
    adDec = s.AdDec;
    adDrop = s.AdDrop;
    minimumUb = s.MinimumUb;
    option1 = s.Option1;
    option2 = s.Option2;
    gndInOffset = s.GndInOffset;
    // Any non-zero byte reads as set, while the SIO flag below counts only when it is exactly 128.
    keepUbIsolator = s.KeepUbIsolator != 0;
    sioAdOff = s.SioAdOff == 128;
}

void UeberwachungModel::SetDefaults()
{
    keepUbIsolator = false;
    sioAdOff = false;
    adDrop = 13;
    adCount = 40;
    adInc = 1;
    adDec = 5;
    minimumUb = 6;
}

CUeberwachung UeberwachungModel::Store(const CUeberwachung& current) const
{
    // Starting from `current` keeps every field this page does not edit.
    CUeberwachung s = current;
    // Narrowing keeps the low byte, so 300 would be stored as 44.
    s.AdDrop = static_cast<uint8_t>(adDrop);
    s.SioAdOff = sioAdOff ? 128 : 0;
    s.KeepUbIsolator = keepUbIsolator ? 1 : 0;
    s.AdCount = adCount;
    s.AdInc = adInc;
    s.AdDec = adDec;
    s.MinimumUb = static_cast<uint8_t>(minimumUb);
    s.Option1 = option1;
    s.Option2 = option2;
    s.GndInOffset = static_cast<uint16_t>(gndInOffset);
    return s;
}

bool UeberwachungModel::Apply(DatenInterface& data) const
{
    const CUeberwachung current = data.GetSupervision();
    const CUeberwachung edited = Store(current);
    // The record is written only when it changed, so Apply reports whether a write happened.
    if (edited == current)
        return false;
    data.SetSupervision(edited);
    return true;
}

std::string UeberwachungModel::HexText(uint32_t value)
{
    if (value == 0)
        return "00";
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(value));
    return text;
}

std::optional<uint32_t> UeberwachungModel::ParseHex(const std::string& text)
{
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    skipBlanks();
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    // The value is held in 64 bits and checked after every digit, so one more digit can never wrap
    // it; "100000000" fails at its ninth digit.
    uint64_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        value = value * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    skipBlanks();
    // Rejects "0x" with no digits and any text left after the trailing blanks, so "  0x1F " gives
    // 31 but "1F g" gives nothing.
    if (digits == 0 || i != text.size())
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

int32_t SupervisionScale::Candidate(int32_t largest, bool firstChart)
{
    // clang-format off
    static const int32_t kRows[][2] = {{100, 200},     {200, 400},     {500, 1000},
                                       {2000, 4000},   {5000, 10000},  {10000, 20000},
                                       {15000, 30000}, {20000, 40000}, {25000, 50000},
                                       {30000, 60000}};
    // clang-format on
    for (const auto& row : kRows)
        if (largest <= row[0])
            return row[1];
    // Larger values get a fixed scale per chart.
    return firstChart ? 30000 : 5000;
}

SupervisionScale::Update SupervisionScale::Take(const SupervisionSample& s)
{
    using V = SupervisionSample;
    const int32_t m1 = std::max({s[V::UbIn], s[V::UbOut], s[V::GndIn], s[V::GndOut]});
    const int32_t mg = std::max(s[V::GndIn], s[V::GndOut]);
    const int32_t m2 = std::max({s[V::SioOutA], s[V::SioOutB], s[V::SioInA], s[V::SioInB]});
    Update u;
    // The stored largest value and the reported field change only when the new value is greater,
    // so unset fields in the Update mean nothing grew.
    auto raise = [](int32_t candidate, int32_t& largest, std::optional<int32_t>& out) {
        if (candidate > largest) {
            largest = candidate;
            out = candidate;
        }
    };
    raise(Candidate(m1, true), m_fullScale1, u.fullScale1);
    raise(Candidate(m2, false), m_fullScale2, u.fullScale2);
    raise(m1, m_m1, u.ubMax);
    raise(mg, m_mg, u.gndMax);
    raise(m2, m_m2, u.sioMax);
    return u;
}

SupervisionScale& SupervisionScale::Program()
{
    // One instance for the whole program, created on first use and shared by every caller.
    static SupervisionScale scale;
    return scale;
}
