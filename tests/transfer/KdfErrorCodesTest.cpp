// Error codes of the customer-data transfers and the reporter that shows
// them.

#include <gtest/gtest.h>

#include "KdfTestUtil.h"
#include "support/RecordingPrompt.h"
#include "transfer/KdfErrorCodes.h"

// Each listed code must map to exactly its text, and the failure output names any code whose text
// differs.
TEST(KdfErrors, CodesMapToTheirTexts)
{
    // clang-format off
    const std::pair<int, const char*> cases[] = {
        {10, "Pointer list is invalid."},   {11, "Wrong version pointer list."},
        {12, "No FATOnyx pointer list."},   {13, "Error reading pointer list."},
        {20, "Error in KDHeader."},         {21, "Wrong version KDHeader."},
        {22, "Error reading KDHeader."},    {23, "KDF-Header is invalid!"},
        {24, "Wrong header ident"},         {25, "KDF-Header checksum field is invalid!"},
        {26, "Size of header differs from expected size."},
        {30, "Error writing customer data."}, {31, "No customer data available."},
        {32, "Error reading customer data."}, {50, "Error accessing the Varnex DLL"},
    };
    // clang-format on
    for (const auto& [code, text] : cases)
        EXPECT_EQ(KdfErrorText(code), text) << code;
    EXPECT_EQ(KdfErrorStringId(36015), StrId::Note36015) << "a code outside the table is its own string id";
    // A code that is neither in the table nor a string id gives an empty text, and the reporter
    // test below still shows that empty text in a box.
    EXPECT_EQ(KdfErrorText(99), "");
}

TEST(KdfErrors, ReporterShowsByType)
{
    // type is the box kind passed to Show, answer is what the recording prompt replies,
    // expectedResult is what Show must return, box is the exact style flags, and caption defaults
    // to empty.
    struct Case {
        int code, type;
        int answer;
        int expectedResult;
        bool shown;
        unsigned box;
        const char* caption = "";
    };
    // In these rows only type 32 asks with OK and Cancel and returns the answer. Types 48, 16 and
    // 64 show an OK box and return 1 even when the prompt would answer Cancel. Only type 64 sets
    // the caption "Note", and type 8 shows nothing but still returns 1.
    const Case cases[] = {
        {12, 48, Answer::Ok, 1, true, Box::Ok | Box::IconExclamation},
        {50, 32, Answer::Cancel, Answer::Cancel, true, Box::OkCancel | Box::IconQuestion},
        {50, 32, Answer::Ok, Answer::Ok, true, Box::OkCancel | Box::IconQuestion},
        {30, 16, Answer::Cancel, 1, true, Box::Ok | Box::IconError},
        {31, 64, Answer::Ok, 1, true, Box::Ok | Box::IconInformation, "Note"},
        {99, 48, Answer::Ok, 1, true, Box::Ok | Box::IconExclamation},
        {10, 8, Answer::Ok, 1, false, 0},
    };
    for (const Case& c : cases) {
        // A fresh prompt per case, so the size check counts only this case's box.
        RecordingPrompt prompt;
        prompt.answer = c.answer;
        EXPECT_EQ(KdfErrorReporter(prompt).Show(c.code, c.type), c.expectedResult) << c.code;
        // ASSERT rather than EXPECT, because the lines below index the first message.
        ASSERT_EQ(prompt.messages.size(), c.shown ? 1u : 0u) << c.code;
        if (c.shown) {
            EXPECT_EQ(prompt.messages[0], KdfErrorText(c.code));
            EXPECT_EQ(prompt.types[0], c.box);
            EXPECT_EQ(prompt.captions[0], c.caption) << c.code;
        }
    }
}
