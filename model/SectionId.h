#pragma once
// Numbers of the project file sections. The order of the numbers is the order
// of the sections in the file; the numbers also key the device images.

#include <cstdint>

enum class SectionId : int32_t {
    Comment = 0,
    Led = 1,
    Config = 2,
    Permled = 3,
    TypClass = 4,
    // 5 has no section.
    Code = 6,
    Event = 7,
    Text = 8,
    DNet = 9,
    // 10 has no section.
    SystemOnyx = 11,
    Ueberwachung = 12,
    OutputOnyx = 13,
    Sio = 14,
    Espa = 15,
    LogoImage = 16,
    Version = 17,
};
