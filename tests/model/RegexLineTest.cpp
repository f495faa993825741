#include <gtest/gtest.h>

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
    EXPECT_FALSE(MatchLine(line, m, explosive, RegexMode::WholeLine));
    EXPECT_FALSE(MatchLine(line, m, explosive, RegexMode::Search));

    boost::regex plain("^(\\d+) (\\d+)\\s*$", boost::regex::perl);
    const std::string good = "12 34\r";  // the match refers into the line
    EXPECT_TRUE(MatchLine(good, m, plain, RegexMode::WholeLine));
    EXPECT_EQ(m[2].str(), "34");
    const std::string bad = "x12 34\r";
    EXPECT_FALSE(MatchLine(bad, m, plain, RegexMode::Search));
}
