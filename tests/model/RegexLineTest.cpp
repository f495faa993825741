#include <gtest/gtest.h>

#include <string_view>

#include "model/RegexLine.h"

TEST(RegexLine, AComplexityErrorCountsAsNotMatching)
{
    // Nested quantifiers: the matcher gives up on its complexity limit.
    boost::regex explosive("^(a*)*(b|c)*d$", boost::regex::perl);
    std::string line(40, 'a');
    line += "e";
    boost::smatch m;
    bool threw = false;
    try {
        boost::regex_match(line, m, explosive);
    } catch (const std::runtime_error&) {
        threw = true;
    }
    ASSERT_TRUE(threw) << "the pattern no longer trips the complexity limit";
    boost::cmatch cm;  // for a line held as characters elsewhere
    for (RegexMode mode : {RegexMode::WholeLine, RegexMode::Search}) {
        EXPECT_FALSE(MatchLine(line, m, explosive, mode));
        EXPECT_FALSE(MatchLine(std::string_view(line), cm, explosive, mode));
    }

    boost::regex plain("^(\\d+) (\\d+)\\s*$", boost::regex::perl);
    const std::string good = "12 34\r";  // the match refers into the line
    EXPECT_TRUE(MatchLine(good, m, plain, RegexMode::WholeLine));
    EXPECT_EQ(m[2].str(), "34");
    EXPECT_TRUE(MatchLine(std::string_view(good), cm, plain, RegexMode::WholeLine));
    EXPECT_EQ(cm[2].str(), "34");
    const std::string bad = "x12 34\r";
    EXPECT_FALSE(MatchLine(bad, m, plain, RegexMode::Search));
    EXPECT_FALSE(MatchLine(std::string_view(bad), cm, plain, RegexMode::Search));
    // A search finds the line behind a line break; the whole line does not match.
    const std::string behind = "x\n12 34\r";
    EXPECT_TRUE(MatchLine(std::string_view(behind), cm, plain, RegexMode::Search));
    EXPECT_EQ(cm[1].str(), "12");
    EXPECT_FALSE(MatchLine(std::string_view(behind), cm, plain, RegexMode::WholeLine));
}
