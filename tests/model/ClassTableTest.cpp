// The classes section.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "SectionTestSupport.h"
#include "model/ClassTable.h"

using namespace sectiontest;

namespace {

TEST(ClassSection, RoundTripAndFind)
{
    CClass classes;
    classes.SetClassRecord(0, MakeClassRecord(0x1A, 7, 200, 65535, 1, "Brand"));
    classes.SetClassRecord(7, MakeClassRecord(0, 12345, 0, 0, 255, "ABCDEFGH"));
    std::string text = Written(classes);
    // The first field is written in 0x form and the second as four digits, and each line ends with
    // a blank before CRLF.
    EXPECT_NE(text.find("[TYP_CLASS]  \r\n0x1a 0007 200 65535 1 Brand \r\n"), std::string::npos);
    EXPECT_NE(text.find("00 12345 0 0000 255 ABCDEFGH \r\n\r\n"), std::string::npos);

    CClass back;
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_EQ(back.GetClassRecord(0), classes.GetClassRecord(0));
    EXPECT_EQ(back.GetClassRecord(7), classes.GetClassRecord(7));
    EXPECT_EQ(back.FindClass("Brand"), 0);
    // FindClass compares case-sensitively, so "brand" matches nothing and the result is 8, the
    // class count.
    EXPECT_EQ(back.FindClass("brand"), 8);
    // This matches slot 1, whose empty name was written and read back as blanks.
    EXPECT_EQ(back.FindClass("        "), 1);  // empty names read back as eight blanks
    EXPECT_EQ(back.GetClassCount(), 8);
}

TEST(ClassSection, ReadCases)
{
    CClass classes;
    std::string rest;
    // The read reports false here, and the following section's header line is left in rest for the
    // next section.
    EXPECT_FALSE(ReadFrom(classes,
                          "[TYP_CLASS]  \r\n"
                          "0x01 1 2 3 4 two words\r\n"
                          " kept\r\n"
                          "\r\n"
                          "300 70000 1 1 1\r\n"
                          "[CODE]  \r\n",
                          &rest));
    EXPECT_EQ(rest, "[CODE]  \r\n");
    EXPECT_EQ(classes.FindClass("two"), 0);
    // The line that begins with a blank leaves its record untouched, so record 1 keeps its
    // all-zero default.
    EXPECT_EQ(classes.GetClassRecord(1), MakeClassRecord(0, 0, 0, 0, 0, ""));
    // 70000 is cut to 16 bits, and the missing name reads as eight blanks.
    EXPECT_EQ(classes.GetClassRecord(2), MakeClassRecord(0x00, uint16_t(70000), 1, 1, 1, "        "));

    CClass bad;
    EXPECT_FALSE(ReadFrom(bad, "[TYP_CLASS]  \r\n0x01 1 2 x\r\n"));
    // Index 8 is past the eight slots: setting it changes nothing, and reading it gives an empty
    // record.
    bad.SetClassRecord(8, MakeClassRecord(1, 1, 1, 1, 1, "x"));
    EXPECT_EQ(bad.GetClassRecord(8), MakeClassRecord(0, 0, 0, 0, 0, ""));
}

}  // namespace
