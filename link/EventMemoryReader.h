#pragma once
// Reads the device's event memory over the link in the order its layout
// requires (state block, indices, header, ring buffer), traces every block
// and hands the buffer to the parser.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/DeviceInfo.h"
#include "link/EreignisSpeicher.h"
#include "res/StrId.h"

class CIHex;
class EventTrace;

class EventMemoryReader {
public:
    // The text of the step that starts (ReadingMemoryIndices, then
    // ReadingTheEventHistory for the buffer).
    using Progress = std::function<void(StrId step)>;

    struct Result {
        int linkResult = 0;  // the first link result other than 0 ends the read
        bool oldLayout = false;
        bool empty = false;  // read index equal to write index: buffer not read
        // The header or indices name memory the device cannot have (erased or
        // damaged): the buffer was neither read nor allocated.
        bool damagedHeader = false;
        bool parsed = false;  // the buffer was read and parsed
        uint16_t readIndex = 0;
        uint16_t writeIndex = 0;
    };

    // `trace` may be null; it must have been begun by the caller.
    static Result Read(CIHex& link, const PointerList& pointerList, EreignisSpeicher& memory,
                       EventTrace* trace, const Progress& progress = {});

    // ReadMemoryAt in pieces that end at 64 KB page boundaries. `length` is
    // the number of bytes wanted and becomes the number read.
    static int ReadRange(CIHex& link, uint32_t address, uint8_t* buffer, size_t& length);
};
