#pragma once
// Matching a project file line against a section's line pattern. A line that
// drives the matcher past its complexity limit counts as not matching: no
// exception leaves a section reader.

#include <string>
#include <string_view>

#include <boost/regex.hpp>

enum class RegexMode { Search, WholeLine };

bool MatchLine(const std::string& line, boost::smatch& match, const boost::regex& pattern, RegexMode mode);
// The same for a line held elsewhere; the match refers into its characters.
bool MatchLine(std::string_view line, boost::cmatch& match, const boost::regex& pattern, RegexMode mode);
// The match refers into the line: a temporary line would leave it dangling.
bool MatchLine(std::string&& line, boost::smatch& match, const boost::regex& pattern,
               RegexMode mode) = delete;
bool MatchLine(std::string&& line, boost::cmatch& match, const boost::regex& pattern,
               RegexMode mode) = delete;
