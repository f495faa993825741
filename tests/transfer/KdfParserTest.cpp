// Parsing device images: the round trip with the encoder, the header checks
// and messages, and hostile images that must never be read out of bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "KdfTestUtil.h"
#include "support/RecordingPrompt.h"
#include "transfer/KdfEncoder.h"
#include "transfer/KdfImage.h"
#include "transfer/KdfParser.h"
#include "transfer/SpecialCharTable.h"

namespace {

// Overwrites every field byte with random values, then restores the tag byte so the record still
// carries its own tag when encoded.
template <class R>
void Randomise(std::mt19937& rng, R& rec)
{
    const uint8_t tag = rec.tag;
    FillRandom(rng, rec.FieldBytes(), R::Layout::kSize);
    rec.tag = tag;
}

// Adds 0 to `most` records of type R; for example, most 3 gives rng() % 4, so an entry may also
// stay empty.
template <class R>
void AddSome(std::mt19937& rng, KdfImage& image, int most)
{
    const int n = int(rng() % unsigned(most + 1));
    for (int i = 0; i < n; ++i)
        Randomise(rng, image.AddRecord<R>());
}

// A random image with the default header, optionally with device record
// sizes above the known ones, header kept bytes and a raw entry.
KdfImage& RandomImage(std::mt19937& rng, KdfImage& image, bool deviceSizes)
{
    // InitHeader runs first because the device-size loop below edits the directory entries it
    // creates.
    image.InitHeader();
    AddCharacterRecords(image, rng() % 2 ? 7 : 11, rng() % 2);
    Randomise(rng, image.m_general);
    AddSome<TKDCode>(rng, image, 16);
    AddSome<TKDText>(rng, image, 12);
    AddSome<TKDLexor>(rng, image, 3);
    AddSome<TKDCodeText>(rng, image, 3);
    AddSome<TKDInfo>(rng, image, 3);
    AddSome<TKDUeberwachung>(rng, image, 1);
    AddSome<TKDOutput>(rng, image, 3);
    AddSome<TKDSio>(rng, image, 2);
    AddSome<TKDGSM>(rng, image, 5);
    AddSome<TKDEspa>(rng, image, 1);
    AddSome<TKDSysAddress>(rng, image, 4);
    AddSome<TKDLogo>(rng, image, 1);
    // With device sizes, every entry except 'c' grows by 0 to 3 bytes, so the parser must keep
    // bytes past the known layout and the encoder must write them back.
    if (deviceSizes) {
        for (KdfDirectoryEntry& e : image.m_header.entries)
            if (e.tag != 'c')
                e.recordSize = uint16_t(e.recordSize + rng() % 4);
        // An entry tagged 'Q', which no decoder handles, plus a raw section with the same count
        // and size holding count * 7 random bytes; the round trip must carry it unchanged.
        KdfDirectoryEntry q;
        q.tag = 'Q';
        q.count = uint16_t(rng() % 3);
        q.recordSize = 7;
        image.m_header.entries.push_back(q);
        KdfRawSection& raw = image.AddRawSection();
        raw.tag = 'Q';
        raw.count = q.count;
        raw.recordSize = 7;
        raw.bytes.resize(size_t(q.count) * 7);
        FillRandom(rng, raw.bytes.data(), raw.bytes.size());
        // Up to 4 kept header bytes, and a stated header length 0 to 2 bytes above the minimum.
        image.m_header.kept.resize(rng() % 5);
        FillRandom(rng, image.m_header.kept.data(), image.m_header.kept.size());
        image.m_header.fixed.length = uint16_t(image.m_header.MinimumLength() + rng() % 3);
    }
    return image;
}

std::vector<uint8_t> Encode(KdfImage& image)
{
    // If BuildKdfImage fails, the test is marked failed, but whatever is in out is still returned.
    KdfEncodedImage out;
    EXPECT_TRUE(BuildKdfImage(image, false, out));
    return out.image;
}

std::unique_ptr<KdfImage> ParseBytes(const std::vector<uint8_t>& b, size_t headerLength, IPrompt& prompt)
{
    // Clamping keeps both pointers within b: a stated length beyond the bytes makes the whole
    // vector the header and leaves an empty record area.
    headerLength = std::min(headerLength, b.size());
    KdfParser parser(b.data(), headerLength, b.data() + headerLength, b.size() - headerLength, prompt);
    return parser.Parse();
}

std::unique_ptr<KdfImage> ParseBytes(const std::vector<uint8_t>& b, IPrompt& prompt)
{
    // The header length is read little-endian from the first two bytes; input shorter than two
    // bytes is passed whole as the header.
    return ParseBytes(b, b.size() >= 2 ? GetLe16(b.data()) : b.size(), prompt);
}

// The default image with one 'T' entry of `count` records at `offset`.
std::vector<uint8_t> ImageWithTexts(uint16_t count)
{
    KdfImage image;
    image.InitHeader();
    for (int i = 0; i < count; ++i)
        image.AddRecord<TKDText>().line1[0] = uint8_t('a' + i);
    return Encode(image);
}

// Makes the header sum right again when its stated length lies in the bytes.
void Recheck(std::vector<uint8_t>& b)
{
    // A stated length of 0, or one beyond the bytes, is left alone, so images whose length field
    // is the damage still fail the header check.
    const size_t n = b.size() >= 2 ? GetLe16(b.data()) : 0;
    if (n >= 1 && n <= b.size())
        KdfSetCheckByte(b.data(), n);
}

}

TEST(KdfParser, EncodeOfParseGivesBackTheSameBytes)
{
    // One prompt serves all 300 rounds, so the final check proves that no sound image, with or
    // without device sizes, raised a message.
    RecordingPrompt prompt;
    std::mt19937 rng(6104);
    for (int round = 0; round < 300; ++round) {
        KdfImage image;
        // Odd rounds add the larger device record sizes, the raw 'Q' entry and kept header bytes.
        const std::vector<uint8_t> bytes = Encode(RandomImage(rng, image, round % 2 == 1));
        std::unique_ptr<KdfImage> parsed = ParseBytes(bytes, prompt);
        // The failure output shows the last message, which names the check that refused.
        ASSERT_TRUE(parsed) << "round " << round << ": "
                            << (prompt.messages.empty() ? "" : prompt.messages.back());
        // The test compares bytes, not fields: the parser must keep every byte the encoder wrote,
        // kept bytes and unknown sections included.
        EXPECT_EQ(Encode(*parsed), bytes) << "round " << round;
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(KdfParser, CharacterMapIsKeptRawAndCharacterSetDropped)
{
    RecordingPrompt prompt;
    KdfImage image;
    image.InitHeader();
    // 7 character records give a 'V' section of 7 records of 5 bytes, 35 bytes in all, which the
    // parser keeps raw.
    AddCharacterRecords(image, 7, false);
    const uint8_t set[3] = {1, 2, 3};
    image.AddCharSet(set, 3);
    std::unique_ptr<KdfImage> parsed = ParseBytes(Encode(image), prompt);
    ASSERT_TRUE(parsed);
    const KdfRawSection* v = parsed->FindRawSection('V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->count, 7);
    EXPECT_EQ(v->recordSize, 5);
    EXPECT_EQ(v->bytes.size(), 35u);
    // The parsed image holds the 'V' bytes raw instead of rebuilding character maps, and the
    // 3-byte character set is not read back at all.
    EXPECT_TRUE(parsed->m_charMaps.empty());
    EXPECT_TRUE(parsed->m_charSets.empty());
    EXPECT_EQ(parsed->FindRawSection('c'), nullptr);
    // The character records themselves are decoded into m_chars, and the first one's pcChar is
    // filled in by decoding.
    EXPECT_EQ(parsed->m_chars.size(), 7u);
    EXPECT_EQ(parsed->m_chars[0].pcChar, 0xE4);
}

TEST(KdfParser, HeaderChecksAndTheirMessages)
{
    struct Case {
        const char* what;
        // Each case damages a fresh two-text image in place and names the single message that
        // damage must cause.
        void (*spoil)(std::vector<uint8_t>&);
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"header sum 1", [](std::vector<uint8_t>& b) { b[159]++; }, "CS error obj. TKDHeader"},
        {"ident", [](std::vector<uint8_t>& b) { b[5] = 'X'; Recheck(b); },
         "The customer data are not valid for FAT."},
        {"ident not ended", [](std::vector<uint8_t>& b) { b[10] = 'Y'; Recheck(b); },
         "The customer data are not valid for FAT."},
        {"length beyond the bytes", [](std::vector<uint8_t>& b) { PutLe16(b.data(), 4000); },
         "CS error obj. TKDHeader"},
        {"length below the fixed fields", [](std::vector<uint8_t>& b) { PutLe16(b.data(), 3); },
         "CS error obj. TKDHeader"},
        {"header shorter than its directory", [](std::vector<uint8_t>& b) { b[13] = 17; Recheck(b); },
         "CS error obj. TKDHeader"},
        // Entry 5 ('V') renamed 'U': every 'U' entry would be written back
        // with all supervision records, doubling them at each round trip.
        {"a tag twice in the directory", [](std::vector<uint8_t>& b) { b[15 + 9 * 4] = 'U'; Recheck(b); },
         "CS error obj. TKDHeader"},
    };
    // clang-format on
    for (const Case& c : cases) {
        RecordingPrompt prompt;
        // A new image per case, so each spoil function starts from sound bytes.
        std::vector<uint8_t> b = ImageWithTexts(2);
        c.spoil(b);
        // The header length is passed as 160 rather than read from the bytes, so a damaged length
        // field is checked against the real header size instead of being used to split the image.
        EXPECT_FALSE(ParseBytes(b, 160, prompt)) << c.what;
        ASSERT_EQ(prompt.messages.size(), 1u) << c.what;
        EXPECT_EQ(prompt.messages[0], c.message) << c.what;
        // Every header refusal uses the error icon, whatever buttons come with it.
        EXPECT_EQ(prompt.types[0] & Box::IconMask, Box::IconError) << c.what;
    }
}

TEST(KdfParser, NewerFormatAsksFirst)
{
    struct Case {
        uint8_t major, minor;
        bool asks;
    };
    // In these rows, versions up to 1.0 are accepted silently and anything above asks first; the
    // minor number is byte 11 and the major number byte 12.
    const Case cases[] = {{1, 0, false}, {0, 7, false}, {1, 1, true}, {2, 0, true}};
    for (const Case& c : cases) {
        for (int answer : {Answer::Ok, Answer::Cancel}) {
            RecordingPrompt prompt;
            prompt.answer = answer;
            std::vector<uint8_t> b = ImageWithTexts(1);
            b[11] = c.minor;
            b[12] = c.major;
            // The header sum is fixed after the version bytes change, so the sum check does not
            // refuse first.
            Recheck(b);
            std::unique_ptr<KdfImage> image = ParseBytes(b, prompt);
            if (!c.asks) {
                EXPECT_TRUE(image);
                EXPECT_TRUE(prompt.messages.empty());
                continue;
            }
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0],
                      "New customer data format!\nShall it be tried to import the customer data?");
            EXPECT_EQ(prompt.types[0], Box::OkCancel | Box::IconQuestion);
            // OK imports the newer image; Cancel makes Parse return null.
            EXPECT_EQ(bool(image), answer == Answer::Ok);
        }
    }
}

TEST(KdfParser, BadRecordNamesItsEntry)
{
    RecordingPrompt prompt;
    KdfImage image;
    image.InitHeader();
    image.m_header.Find('S')->recordSize = 80;  // puts the 'T' entry at 0x1A0
    for (int i = 0; i < 16; ++i)
        image.AddRecord<TKDCode>();
    for (int i = 0; i < 12; ++i)
        image.AddRecord<TKDText>();
    std::vector<uint8_t> b = Encode(image);
    ASSERT_EQ(uint32_t(image.m_header.Find('T')->offset), 0x1A0u);
    // Flips one bit in byte 20 of the sixth 'T' record, which starts 5 * 56 bytes into the entry,
    // breaking that record's zero byte sum.
    b[0x1A0 + 5 * 56 + 20] ^= 0x40;  // a wrong sum in record 5
    EXPECT_FALSE(ParseBytes(b, prompt));
    ASSERT_EQ(prompt.messages.size(), 1u);
    // The message names the entry by its offset 1A0 in hex and its 12 records, not the damaged
    // record within it.
    EXPECT_EQ(prompt.messages[0], "CS error obj. TKDText Adr: 1A0 FieldNum: 12");
}

TEST(KdfParser, ShortSupervisionEntry)
{
    RecordingPrompt prompt;
    KdfImage image;
    image.InitHeader();
    // A 'U' size of 7 is shorter than the known supervision record, so the parser must fill the
    // missing fields.
    image.m_header.Find('U')->recordSize = 7;
    KdfEncodedImage enc;
    ASSERT_TRUE(BuildKdfImage(image, false, enc));  // no 'U' record yet: count 0
    std::vector<uint8_t> b = enc.image;
    // One 7-byte 'U' record at the end.
    const uint8_t u[7] = {'U', 1, 0, 3, 2, 1, uint8_t(0u - ('U' + 1 + 3 + 2 + 1))};
    KdfDirectoryEntry* e = nullptr;
    // Directory entries start at byte 15 and are 9 bytes each; the loop finds the 'U' entry among
    // the 16.
    for (size_t i = 0; i < 16; ++i)
        if (b[15 + 9 * i] == 'U')
            e = reinterpret_cast<KdfDirectoryEntry*>(b.data() + 15 + 9 * i);
    ASSERT_NE(e, nullptr);
    e->count = 1;
    // The offset is the current image length, which is where the record is appended below.
    e->offset = uint32_t(b.size());
    // The sum is fixed before the record is appended, because Recheck covers only the stated
    // header length.
    Recheck(b);
    b.insert(b.end(), u, u + 7);
    std::unique_ptr<KdfImage> parsed = ParseBytes(b, prompt);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->m_supervision.size(), 1u);
    const TKDUeberwachung& s = parsed->m_supervision[0];
    // Fields before the check byte come from the record, while line1Value4, 5 and 6 take the
    // defaults 40, 1 and 5.
    EXPECT_EQ(s.line1Value3, 3);
    EXPECT_EQ(s.line1Value1, 1);
    EXPECT_EQ(s.line1Value4, 40);
    EXPECT_EQ(s.line1Value5, 1);
    EXPECT_EQ(s.line1Value6, 5);
}

TEST(KdfParser, HostileDirectoriesAreRefused)
{
    // Entry 3 is 'T' with 3 records at offset 238.
    struct Case {
        const char* what;
        uint16_t count;
        uint16_t size;
        uint32_t offset;
    };
    // Each row rewrites the 'T' entry's count, size and offset so that the records have no size or
    // reach outside the record area. For example, 0xFFFF records of 0xFFFF bytes must be refused
    // without the product wrapping.
    const Case cases[] = {
        {"record size 0", 3, 0, 238},
        {"records past the end", 4, 56, 238},
        {"offset inside the header", 3, 56, 100},
        {"offset far outside", 3, 56, 0xFFFFFFF0u},
        {"count times size beyond the area", 0xFFFF, 0xFFFF, 238},
        {"offset just past the end", 1, 1, 238 + 3 * 56 + 1},
    };
    for (const Case& c : cases) {
        RecordingPrompt prompt;
        std::vector<uint8_t> b = ImageWithTexts(3);
        // The third entry sits at 15 + 9 * 2; within it, the count is at +1, the size at +3 and
        // the offset at +5, all little-endian.
        uint8_t* e = b.data() + 15 + 9 * 2;
        ASSERT_EQ(e[0], 'T');
        PutLe16(e + 1, c.count);
        PutLe16(e + 3, c.size);
        PutLe32(e + 5, c.offset);
        Recheck(b);
        EXPECT_FALSE(ParseBytes(b, prompt)) << c.what;
        ASSERT_EQ(prompt.messages.size(), 1u) << c.what;
        // rfind at position 0 tests for a prefix: the message must name the text entry, whatever
        // address and count follow.
        EXPECT_EQ(prompt.messages[0].rfind("CS error obj. TKDText Adr: ", 0), 0u) << c.what;
    }
}

TEST(KdfParser, RawEntryOutsideTheAreaIsRefused)
{
    RecordingPrompt prompt;
    std::vector<uint8_t> b = ImageWithTexts(1);
    uint8_t* e = b.data() + 15 + 9 * 4;  // 'V'
    ASSERT_EQ(e[0], 'V');
    // A count of 100 with the 'V' record size unchanged reaches past the image, and the refusal
    // names the header together with that count.
    PutLe16(e + 1, 100);
    Recheck(b);
    EXPECT_FALSE(ParseBytes(b, prompt));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "CS error obj. TKDHeader Adr: 126 FieldNum: 100");
}

TEST(KdfParser, RandomlyDamagedImagesNeverReadOutside)
{
    // Run under the sanitizer build: any read outside the copies fails it.
    RecordingPrompt prompt;
    std::mt19937 rng(4242);
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        KdfImage image;
        std::vector<uint8_t> b = Encode(RandomImage(rng, image, round % 2 == 0));
        // One to six bytes per image are overwritten.
        const int hits = 1 + int(rng() % 6);
        for (int h = 0; h < hits; ++h) {
            // Mostly the header and directory, where a hit does most harm.
            const size_t limit = rng() % 4 ? std::min<size_t>(b.size(), 200) : b.size();
            b[rng() % limit] = uint8_t(rng());
        }
        // Half the images get their header sum fixed, so the damage passes the header check and
        // reaches the directory and records.
        if (rng() % 2)
            Recheck(b);  // let the damage through the header check
        // A quarter of the images are cut to a random length, from empty to whole.
        if (rng() % 4 == 0)
            b.resize(rng() % (b.size() + 1));
        // One parse in eight splits at a random header length below 300 instead of the stated one.
        const size_t headerLength = rng() % 8 ? (b.size() >= 2 ? GetLe16(b.data()) : 0) : rng() % 300;
        // Only the outcome is counted here; an out-of-bounds read is caught by the sanitizer, not
        // by these expectations.
        parsed += ParseBytes(b, headerLength, prompt) != nullptr;
    }
    // The damage must reach the directory and records, not only the header.
    size_t entryFailures = 0;
    for (const std::string& m : prompt.messages)
        entryFailures += m.find(" Adr: ") != std::string::npos;
    // These lower bounds show that the damage mix still lets images through and still causes many
    // entry-level refusals, so both paths are exercised.
    EXPECT_GT(parsed, 30);
    EXPECT_GT(entryFailures, 100u);
}

TEST(KdfParser, TruncatedAndEmptyInputs)
{
    RecordingPrompt prompt;
    const std::vector<uint8_t> full = ImageWithTexts(2);
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(15), size_t(159)}) {
        std::vector<uint8_t> b(full.begin(), full.begin() + ptrdiff_t(n));
        EXPECT_FALSE(ParseBytes(b, n, prompt)) << n;
    }
    KdfParser none(nullptr, 0, nullptr, 0, prompt);
    EXPECT_FALSE(none.Parse());
}

TEST(KdfParser, BytesPastTheRecordAreaLengthNeverChangeTheOutcome)
{
    // The read-back reads only RecordAreaLength bytes of the device's record
    // area: parsing those must end as parsing the whole area does, for sound
    // and damaged images alike.
    auto parse = [](const std::vector<uint8_t>& header, const std::vector<uint8_t>& area, size_t n,
                    std::vector<std::string>& messages) {
        RecordingPrompt prompt;  // OK to the newer-format question
        KdfParser parser(header.data(), header.size(), area.data(), n, prompt);
        std::unique_ptr<KdfImage> image = parser.Parse();
        messages = prompt.messages;
        return image;
    };
    std::mt19937 rng(6111);
    int parsed = 0;
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        KdfImage image;
        RandomImage(rng, image, round % 2 == 0);
        if (rng() % 2) {
            std::vector<uint8_t> set(3079);
            FillRandom(rng, set.data(), set.size());
            image.AddCharSet(set.data(), set.size());
        }
        std::vector<uint8_t> b = Encode(image);
        // 0 to 599 bytes of 0xFF follow the image.
        b.resize(b.size() + rng() % 600, 0xFF);  // erased flash behind the image
        // Three rounds in four are damaged, then given a fixed header sum so the damage reaches
        // the entries.
        if (round % 4 != 0) {
            const int hits = 1 + int(rng() % 4);
            for (int h = 0; h < hits; ++h) {
                const size_t limit = rng() % 4 ? std::min<size_t>(b.size(), 200) : b.size();
                b[rng() % limit] = uint8_t(rng());
            }
            Recheck(b);
        }
        const size_t headerLength = GetLe16(b.data());
        // A stated header length beyond the bytes cannot split the image into header and area, so
        // that round is skipped.
        if (headerLength > b.size())
            continue;
        const std::vector<uint8_t> header(b.begin(), b.begin() + ptrdiff_t(headerLength));
        const std::vector<uint8_t> area(b.begin() + ptrdiff_t(headerLength), b.end());
        // The length the read-back would fetch, which may never exceed the bytes present.
        const size_t length = KdfParser::RecordAreaLength(header, area.size());
        ASSERT_LE(length, area.size());
        std::vector<std::string> wholeMessages;
        std::vector<std::string> partMessages;
        std::unique_ptr<KdfImage> whole = parse(header, area, area.size(), wholeMessages);
        std::unique_ptr<KdfImage> part = parse(header, area, length, partMessages);
        // Parsing only `length` bytes must refuse exactly when the whole area is refused, with the
        // same messages; when both succeed, they must re-encode to the same bytes.
        ASSERT_EQ(bool(whole), bool(part)) << "round " << round;
        EXPECT_EQ(wholeMessages, partMessages) << "round " << round;
        if (whole) {
            ++parsed;
            KdfEncodedImage a;
            KdfEncodedImage p;
            ASSERT_EQ(BuildKdfImage(*whole, false, a), BuildKdfImage(*part, false, p));
            EXPECT_EQ(a.image, p.image) << "round " << round;
        } else {
            // Counts only refusals whose last message names an entry address.
            refused += !wholeMessages.empty() && wholeMessages.back().find(" Adr: ") != std::string::npos;
        }
    }
    EXPECT_GT(parsed, 500);
    EXPECT_GT(refused, 100);
}

TEST(KdfParser, RecordAreaLengthEndsWithTheLastRecordItReads)
{
    KdfImage image;
    image.InitHeader();
    AddCharacterRecords(image, 7, false);
    image.AddRecord<TKDText>();
    const std::vector<uint8_t> set(3079, 0x11);
    image.AddCharSet(set.data(), set.size());
    const std::vector<uint8_t> b = Encode(image);
    // The default header is 160 bytes long.
    const std::vector<uint8_t> header(b.begin(), b.begin() + 160);
    // The character set closes the image; it is not read back, so the
    // records end before it.
    const size_t records = b.size() - 160 - set.size();
    // With an area far larger than the image, the length ends where the last record that is read
    // back ends.
    EXPECT_EQ(KdfParser::RecordAreaLength(header, 0x40000), records);
    // An entry that does not fit the area counts for nothing: the parser
    // refuses it whatever was read.
    EXPECT_LT(KdfParser::RecordAreaLength(header, records - 1), records - 1);
    // A 40-byte header is too short to hold the directory, so no records are read.
    EXPECT_EQ(KdfParser::RecordAreaLength(std::vector<uint8_t>(header.begin(), header.begin() + 40), 0x40000),
              0u);
}
