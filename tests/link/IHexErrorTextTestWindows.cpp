// The link's messages about a port name it as Windows users know it.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "link/IHex.h"

TEST(IHexErrorTextWindows, APortIsNamedByItsComName)
{
    SerialOpenFailure failure;
    failure.path = "\\\\.\\COM7";
    for (int error : {ENOENT, EACCES, EBUSY, EIO}) {
        failure.error = error;
        for (const std::string& text : {CIHex::OpenFailureText(failure), CIHex::LineFailureText(failure)}) {
            EXPECT_NE(text.find("COM7"), std::string::npos) << text;
            EXPECT_EQ(text.find("\\\\.\\"), std::string::npos) << text;
        }
    }
}
