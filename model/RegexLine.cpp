#include "model/RegexLine.h"

#include <stdexcept>

bool MatchLine(const std::string& line, boost::smatch& match, const boost::regex& pattern,
               RegexMode mode)
{
    try {
        return mode == RegexMode::WholeLine ? boost::regex_match(line, match, pattern)
                                            : boost::regex_search(line, match, pattern);
    } catch (const std::runtime_error&) {
        return false;
    }
}
