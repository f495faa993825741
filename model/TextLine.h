#pragma once
// One line of the text section taken apart. The line form has always been
// defined by a regular expression (Perl syntax, as Boost.Regex reads it, with
// a search and its multi-line "^" and "$"):
//
//   ^(\d+)\s+(0x)?([[:xdigit:]]+)\s+ ... four more address fields ...
//   (\d+)\s+(\d+)\s+@([^@\n\r$]*)@([^#\n\r$]*)(?:#\s*(\d+),(\d+))?\s*$
//
// TextLinePattern is that expression. MatchTextLine takes the same lines apart
// into the same groups without a regex engine (loading the largest projects
// spends most of its time here), and leaves only overlong lines to it.

#include <cstdint>
#include <string_view>

#include <boost/regex_fwd.hpp>

struct TextLineParts {
    std::string_view index;             // group 1
    bool addressHex[5] = {};            // the "0x" groups 2, 4, 6, 8, 10
    std::string_view addressDigits[5];  // groups 3, 5, 7, 9, 11
    std::string_view line1Mode;         // group 12
    std::string_view line2Flag;         // group 13
    std::string_view line1;             // group 14
    std::string_view line2;             // group 15
    bool hasTypeAndAddress = false;     // groups 16 and 17 took part
    std::string_view entryType;         // group 16
    std::string_view systemAddress;     // group 17
};

// True when the pattern finds a match in the line; the parts refer into it.
// The regex engine gives up on a line whose matching takes too many steps,
// and the line then counts as not matching. Far below the length where that
// can happen, a longer line (no file of this program holds one) is left to
// the engine itself, so that the reader takes exactly the lines it took.
bool MatchTextLine(std::string_view line, TextLineParts& parts);

// The longest line MatchTextLine takes apart without the engine.
constexpr size_t MaxMatchedTextLine = 4096;

// The value of the leading digits as strtoul reads them in base 10 or 16
// (saturated at its maximum); digits beyond the base end the number.
unsigned long DigitsValue(std::string_view digits, int base);

// The regular expression above, compiled once.
const boost::regex& TextLinePattern();
