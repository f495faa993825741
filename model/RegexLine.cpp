/*
 * Routes both owned strings and views through one helper. The helper chooses between whole-line
 * and search matching and turns the library's runtime errors into "no match".
 */
#include "model/RegexLine.h"

#include <stdexcept>

namespace {

template <class Iterator, class Match>
bool MatchRange(Iterator first, Iterator last, Match& match, const boost::regex& pattern, RegexMode mode)
{
    try {
        return mode == RegexMode::WholeLine ? boost::regex_match(first, last, match, pattern)
                                            : boost::regex_search(first, last, match, pattern);
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace

bool MatchLine(const std::string& line, boost::smatch& match, const boost::regex& pattern, RegexMode mode)
{
    return MatchRange(line.begin(), line.end(), match, pattern, mode);
}

bool MatchLine(std::string_view line, boost::cmatch& match, const boost::regex& pattern, RegexMode mode)
{
    return MatchRange(line.data(), line.data() + line.size(), match, pattern, mode);
}
