/*
 * Tests of ConnectionPhase and KdfHelper against the fixture's simulated device, port and link,
 * with a prompt and status that record what they are asked to show. Each test builds a phase over
 * the fixture's link, status and prompt, scripts prompt answers and device or port faults, and
 * calls Connect, ConnectLoop or RestartCommunication. It then checks the outcome, the questions
 * and their box types, the status texts and the waits. Fixture members keep their state across the
 * cases of one test, so the loops clear the prompt or transcript and close the link between cases.
 * The last two tests call KdfHelper's pointer-list and header checks directly, with a reporter
 * that records codes.
 */
#include "transfer/ConnectionPhase.h"

#include <cerrno>
#include <cstring>

#include "TransferFixture.h"
#include "res/ResString.h"
#include "transfer/KdfErrorCodes.h"
#include "transfer/KdfHelper.h"

namespace {

class Connection : public TransferTest {
protected:
    // Returned by value, the phase refers to the fixture's link, status and prompt. Its waits go
    // through the fixture's wait function, which the tests read back through `waits` and steer
    // through `onWait`.
    ConnectionPhase Phase()
    {
        ConnectionPhase phase(link, status, prompt);
        phase.SetWaitFunction(Wait());
        return phase;
    }
};

TEST_F(Connection, CurrentDeviceIsIdentified)
{
    PlaceFirmwareInformation();
    ConnectionPhase phase = Phase();
    PointerList list;
    // Filling with 0xAA means the check on the ident bytes below can only pass if Connect wrote
    // the list read from the device.
    list.fill(0xAA);
    DeviceInfo info;
    ASSERT_TRUE(phase.Connect(list, info, true));
    EXPECT_EQ(info.CheckResult, DeviceCheckResult::Normal);
    EXPECT_EQ(info.DeviceName, "Tessel-Q7E");
    // Read in the bank set before the link was opened.
    EXPECT_EQ(info.FirmwareName, "Onyx main");
    EXPECT_EQ(info.FirmwareDate, "2026-11-02");
    EXPECT_EQ(info.FirmwareInfoVersion, "V3.10.00.01");
    // Bytes 4 to 6 of the pointer list hold the ident, the same offset PointerListChecks writes it
    // at.
    EXPECT_EQ(std::memcmp(list.data() + 4, "FNT", 3), 0);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(port.dtr);
    // On a device that answers at once, the whole phase costs exactly one wait of 500.
    EXPECT_EQ(waits, std::vector<unsigned>{500});
    EXPECT_EQ(status.texts, (std::vector<std::string>{LoadResString(StrId::OpeningTheSerialInterface),
                                                      LoadResString(StrId::TestingTheConnectedDevice),
                                                      LoadResString(StrId::ReadingPointerList)}));
    EXPECT_FALSE(status.progressOpen);
}

TEST_F(Connection, CancelDuringTheFirstWaitEndsWithoutAQuestion)
{
    ConnectionPhase phase = Phase();
    // Cancelling inside the very first wait must end Connect with false, before any question is
    // asked.
    onWait = [this] { link.Cancel(); };
    PointerList list{};
    DeviceInfo info;
    EXPECT_FALSE(phase.Connect(list, info, true));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_FALSE(status.progressOpen);
}

TEST_F(Connection, SilentDeviceCostsSixTriesThenTheSocQuestion)
{
    ConnectionPhase phase = Phase();
    // Answers to record type 0x06 are dropped for the next 1000 commands, more than this test ever
    // sends, so no start of communication is answered.
    device.AddFault({sim::Fault::DropAnswer, 0x06, 1000});
    PointerList list{};
    DeviceInfo info;
    // Retry starts a second round of tries; Cancel ends the phase after it.
    prompt.answers = {Answer::Retry, Answer::Cancel};
    EXPECT_FALSE(phase.Connect(list, info, true));
    // Twelve waits are two rounds of six tries, one round before each of the two questions.
    EXPECT_EQ(waits.size(), 12u);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0],
              LoadResString(StrId::ErrorSendingSoc) + ":  " + CIHex::ErrorText(IHexResult::Timeout))
        << prompt.messages[0];
    EXPECT_EQ(prompt.types[0], Box::RetryCancel | Box::IconExclamation);
}

TEST_F(Connection, ALockTimeOutOnEveryTryIsAFailureToAskAbout)
{
    // Another reader holds the port: every wait for the device's answer
    // ends with the lock's time-out. That is a failure like any other, not
    // an interruption: after the tries the operator is asked, in the first
    // start of communication and in a restart alike.
    struct LockedPort final : sim::MemoryPort {
        using MemoryPort::MemoryPort;
        // Both read paths fail at once with the lock's time-out, so no answer ever arrives,
        // whichever path the link takes.
        int ReadWait(int, uint8_t*, size_t&, int) override { return SioResult::LockTimeout; }
        int ReadWaitCancellable(int, uint8_t*, size_t&, int, const CEvent&) override
        {
            return SioResult::LockTimeout;
        }
    } locked(device);
    CIHex lockedLink(&locked);
    const std::string question = LoadResString(StrId::ErrorSendingSoc) + ":  " +
                                 CIHex::ErrorText(SioResult::LockTimeout);
    // The same failure is checked through Connect and through RestartCommunication. Prompt and
    // waits are fixture members, so they are reset on each pass.
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "connect");
        prompt.Clear();
        prompt.answers = {Answer::Retry, Answer::Cancel};
        waits.clear();
        ConnectionPhase phase(lockedLink, status, prompt);
        phase.SetWaitFunction(Wait());
        if (restart) {
            // RestartCommunication expects a link that is already open, unlike Connect.
            ASSERT_EQ(lockedLink.Open(), IHexResult::Ok);
            EXPECT_FALSE(phase.RestartCommunication());
        } else {
            PointerList list{};
            DeviceInfo info;
            EXPECT_FALSE(phase.Connect(list, info, true));
        }
        EXPECT_EQ(waits.size(), 12u);
        EXPECT_EQ(prompt.messages, (std::vector<std::string>{question, question}));
        EXPECT_EQ(prompt.types[0], Box::RetryCancel | Box::IconExclamation);
        // Closing here lets the next pass open the locked link again.
        lockedLink.Close();
    }
}

TEST_F(Connection, RetryOfARestartAfterTheLineFailedOpensThePortAnew)
{
    // The adapter was pulled out before communication is started again for
    // an older device's areas, and is plugged in again while the question
    // is shown: the question names the port, and Retry reaches the device
    // that came back through a port opened anew.
    sim::Personality p = device.GetPersonality();
    // With startRequired set, the device takes commands only after a start of communication.
    p.startRequired = true;
    device.SetPersonality(p);
    ASSERT_EQ(link.Open(), IHexResult::Ok);
    // The line is gone before the restart begins, so every try fails with the EIO line failure,
    // and nothing reaches the device.
    port.lineGone = true;
    port.lineFailure = {EIO, "/dev/ttyUSB0", ""};
    // ForgetStart while the question is shown means Retry has to start the device anew.
    prompt.onShow = [&](const std::string&) { device.ForgetStart(); };
    prompt.answers = {Answer::Retry};
    ConnectionPhase phase(link, status, prompt);
    phase.SetWaitFunction(Wait());
    EXPECT_TRUE(phase.RestartCommunication());
    EXPECT_EQ(prompt.messages, std::vector<std::string>{LoadResString(StrId::ErrorSendingSoc) + ":  " +
                                                        CIHex::LineFailureText(port.lineFailure)});
    // Only the one start of communication sent after Retry reached the device.
    EXPECT_EQ(CommandTypes(), std::vector<int>{0x06});
    // One close call shows that Retry closed the failed port before opening it again.
    EXPECT_EQ(port.closeCalls, 1);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(port.dtr);
    EXPECT_EQ(link.GetAddressLow(), 5);
}

TEST_F(Connection, CancelWhileTheDeviceIsAwaitedEndsThePhaseWithoutAQuestion)
{
    // Cancel pressed during a wait of the link, in each part of the phase:
    // the first start-of-communication, the last of its six tries, and the
    // identification. The phase ends at once, asks nothing, reports nothing.
    struct Case {
        const char* name;
        // With silent cases, answers to this type are dropped until `count` of them have been
        // sent, so only the last one is cancelled.
        int type;   // record type of the command whose answer is awaited
        int count;  // how many of them the device has received by then
        bool silent;
    } const cases[] = {
        {"first start of communication", 0x06, 1, true},
        {"sixth try of the sixth round", 0x06, 36, true},
        {"reading the pointer list", 0x33, 1, false},
        {"probing the mode", 0xF2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearTranscript();
        prompt.Clear();
        if (c.silent)
            device.AddFault({sim::Fault::DropAnswer, 0x06, c.count});
        struct Reporter final : IFehlerAusgabe {
            int Report(int code, int) override
            {
                codes.push_back(code);
                return 0;
            }
            std::vector<int> codes;
        } reporter;
        ConnectionPhase phase = Phase();
        // Cancel is pressed during the wait for the answer to the c.count-th command of c.type.
        port.onWait = [&] {
            if (CountCommands(c.type) == c.count)
                link.Cancel();
        };
        PointerList list{};
        DeviceInfo info;
        // The port's time-out counter is read before the run, so the check below counts only this
        // case's time-outs.
        const int waitsBefore = int(port.timeouts);
        EXPECT_EQ(phase.ConnectLoop(list, info, true, reporter), ConnectionPhase::Outcome::NotConnected);
        // The hook captures the loop's case by reference and must not outlive it.
        port.onWait = {};
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        EXPECT_TRUE(reporter.codes.empty());
        EXPECT_EQ(CountCommands(c.type), c.count);
        // The cancelled wait ended without running out.
        EXPECT_EQ(int(port.timeouts) - waitsBefore, c.silent ? c.count - 1 : 0);
        EXPECT_FALSE(status.progressOpen);
        link.Close();
    }
}

TEST_F(Connection, PortThatOpensOnRetryGoesOn)
{
    PlaceFirmwareInformation();
    ConnectionPhase phase = Phase();
    // A non-zero open result makes opening the port fail; the prompt hook sets it back to 0, so
    // Retry opens.
    port.openResult = 2;
    prompt.answers = {Answer::Retry};
    prompt.onShow = [this](const std::string&) { port.openResult = 0; };
    PointerList list{};
    DeviceInfo info;
    EXPECT_TRUE(phase.Connect(list, info, true));
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{LoadResString(StrId::ErrorOpeningTheSerialInterface)});
    EXPECT_EQ(info.CheckResult, DeviceCheckResult::Normal);
    EXPECT_EQ(info.FirmwareName, "Onyx main");
}

TEST_F(Connection, TheOpenQuestionSaysWhyThePortDidNotOpen)
{
    ConnectionPhase phase = Phase();
    port.openResult = 2;
    // EACCES with a group name adds a second line to the question, naming the port and the group
    // to join.
    port.openFailure = {EACCES, "/dev/ttyUSB0", "dialout"};
    PointerList list{};
    DeviceInfo info;
    EXPECT_FALSE(phase.Connect(list, info, true));
    const std::string expected = LoadResString(StrId::ErrorOpeningTheSerialInterface) + "\n" +
                                 FormatNewString(LoadResString(StrId::SerialPortJoinGroup).c_str(),
                                                 "/dev/ttyUSB0", "dialout");
    EXPECT_EQ(prompt.messages, std::vector<std::string>{expected});
    EXPECT_EQ(prompt.types, std::vector<unsigned>{Box::RetryCancel | Box::IconExclamation});
    // A port that never opened sent nothing to the device.
    EXPECT_TRUE(device.Transcript().empty());
}

TEST_F(Connection, WhatEachDeviceStateLeadsTo)
{
    struct Case {
        const char* name;
        sim::Personality personality;
        ConnectionPhase::Outcome outcome;
        std::string message;
    };
    PointerListLayout badVersion;
    // A first version byte of 0 is refused with code 11, as in PointerListChecks.
    badVersion.version[0] = 0;
    sim::Personality oldList = sim::Personality::CurrentNormal();
    oldList.pointerList = badVersion.Bytes();
    sim::Personality normal = sim::Personality::CurrentNormal();
    normal.pointerList = PointerListLayout{}.Bytes();
    // clang-format off
    const Case cases[] = {
        {"older", sim::Personality::Older(), ConnectionPhase::Outcome::Legacy, ""},
        {"normal", normal, ConnectionPhase::Outcome::CustomerData, ""},
        {"list version 0", oldList, ConnectionPhase::Outcome::Refused, LoadResString(KdfErrorStringId(11))},
        {"bootloader", sim::Personality::BootloaderMode(), ConnectionPhase::Outcome::Refused, LoadResString(StrId::ToTransferCustomerDataTheFatOnyx)},
        {"short list", sim::Personality::ShortPointerList(), ConnectionPhase::Outcome::Refused,
         LoadResString(KdfErrorStringId(10))},
        {"unrecognised", sim::Personality::Unrecognised(), ConnectionPhase::Outcome::Refused,
         LoadResString(KdfErrorStringId(10))},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.SetPersonality(c.personality);
        prompt.messages.clear();
        // Each case starts with a closed link, so ConnectLoop opens it again for the new
        // personality.
        link.Close();
        ConnectionPhase phase = Phase();
        PointerList list{};
        DeviceInfo info;
        CDaten unused;
        // Reports are passed on to a KdfErrorReporter over the prompt, so a refusal shows up in
        // prompt.messages.
        struct Reporter final : IFehlerAusgabe {
            explicit Reporter(IPrompt& p) : shown(p) {}
            int Report(int code, int type) override { return shown.Show(code, type); }
            KdfErrorReporter shown;
        } reporter(prompt);
        EXPECT_EQ(phase.ConnectLoop(list, info, false, reporter), c.outcome);
        if (c.message.empty())
            EXPECT_TRUE(prompt.messages.empty());
        else
            EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message});
    }
}

TEST_F(Connection, ALineThatFailsWhileThePointerListIsReadIsNamed)
{
    // The adapter is pulled out at the pointer-list command, or in its
    // stream: what the device is cannot be told, and the warning says that
    // the pointer list could not be read, and why. (What a device that
    // answers leads to: WhatEachDeviceStateLeadsTo.)
    port.lineFailure = {EIO, "/dev/ttyUSB0", ""};
    const std::string expected = KdfErrorText(KdfErrorCodes::PointerListRead) + ":  " +
                                 CIHex::LineFailureText(port.lineFailure);
    struct Case {
        const char* name;
        // Write 1 is the pointer-list command itself; write 2 falls in the middle of its stream.
        int write;  // the host's write after the status text that no longer goes out
    } const cases[] = {{"at the command", 1}, {"in mid-stream", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.Clear();
        bool reading = false;
        bool pulled = false;
        int writes = 0;
        // Writes are counted only once the pointer-list status text has been shown, so earlier
        // commands do not trigger the pull.
        status.onText = [&](const std::string& text) {
            reading = reading || text == LoadResString(StrId::ReadingPointerList);
        };
        port.onWrite = [&] {
            if (reading && ++writes == c.write) {
                pulled = true;
                port.lineGone = true;
            }
        };
        struct Reporter final : IFehlerAusgabe {
            explicit Reporter(IPrompt& p) : shown(p) {}
            int Report(int code, int type) override { return shown.Show(code, type); }
            KdfErrorReporter shown;
        } reporter(prompt);
        ConnectionPhase phase = Phase();
        PointerList list{};
        DeviceInfo info;
        EXPECT_EQ(phase.ConnectLoop(list, info, false, reporter), ConnectionPhase::Outcome::Refused);
        // These hooks capture locals of this pass and are cleared before they go out of scope.
        port.onWrite = nullptr;
        status.onText = nullptr;
        EXPECT_TRUE(pulled);
        EXPECT_EQ(prompt.messages, std::vector<std::string>{expected}) << prompt.All();
        // A pulled line while reading the list is a plain warning with OK, not a Retry question.
        EXPECT_EQ(prompt.types, std::vector<unsigned>{Box::Ok | Box::IconExclamation});
        link.Close();
    }
}

// ---- pointer list and header checks

struct Reports final : IFehlerAusgabe {
    // Every report must be a warning. Returning 1 is what the helper gets back from the operator.
    int Report(int code, int type) override
    {
        codes.push_back(code);
        EXPECT_EQ(type, KdfBoxType::Warning);
        return 1;
    }
    std::vector<int> codes;
};

TEST_F(Connection, PointerListChecks)
{
    // Each case writes version and ident into a list whose size limit starts as flag 1 and 64 KB.
    // A lifted limit reads back as flag 0 and 0x7FFF.
    struct Case {
        uint8_t version[4];
        uint8_t ident[4];
        int result;
        int code;
        bool limitLifted;
    } const cases[] = {
        {{1, 0, 0xFF, 0xFF}, {'F', 'N', 'T', 0x77}, 0, 0, true},
        {{1, 1, 0, 0}, {'F', 'N', 'T', 0}, 0, 0, false},
        {{0, 0xFF, 0xFF, 0xFF}, {'F', 'N', 'T', 0}, 10, 11, false},
        {{2, 0, 0, 0}, {'F', 'N', 'X', 0}, 10, 12, false},
    };
    for (const Case& c : cases) {
        PointerListLayout fields;
        std::memcpy(fields.version, c.version, 4);
        fields.sizeLimitFlag = 1;
        fields.sizeLimitKb = 64;
        std::vector<uint8_t> bytes = fields.Bytes();
        std::memcpy(bytes.data() + 4, c.ident, 4);
        PointerList list;
        std::copy(bytes.begin(), bytes.end(), list.begin());
        Reports reports;
        KdfHelper helper(link, reports);
        EXPECT_EQ(helper.CheckPointerList(list), c.result);
        EXPECT_EQ(reports.codes, c.code ? std::vector<int>{c.code} : std::vector<int>{});
        EXPECT_EQ(PointerListField::SizeLimitFlag(list), c.limitLifted ? 0 : 1);
        EXPECT_EQ(PointerListField::SizeLimitKb(list), c.limitLifted ? 0x7FFF : 64);
    }
    PointerListLayout ext;
    ext.extFlag = 1;
    PointerList list;
    std::vector<uint8_t> b = ext.Bytes();
    std::copy(b.begin(), b.end(), list.begin());
    EXPECT_FALSE(KdfHelper::HasExtensionMemory(list));  // no capacity
    // With the extension flag set, a non-zero byte 46 is what makes the list report extension
    // memory.
    list[46] = 1;
    EXPECT_TRUE(KdfHelper::HasExtensionMemory(list));
}

TEST_F(Connection, HeaderChecks)
{
    ASSERT_EQ(link.Open(), 0);
    const std::vector<uint8_t> golden = ReadWholeFile(kExampleImage37);
    ASSERT_GE(golden.size(), 160u);
    // The header is the first 160 bytes of the example image, matching the header length set in
    // the list below.
    const std::vector<uint8_t> header(golden.begin(), golden.begin() + 160);
    PointerListLayout fields;
    fields.headerLength = 160;
    PointerList list;
    std::vector<uint8_t> b = fields.Bytes();
    std::copy(b.begin(), b.end(), list.begin());

    struct Case {
        const char* name;
        size_t at;
        int delta;  // added to the byte at `at`; the check byte compensates unless `keepSum` is false
        bool keepSum;
        int code;
    } const cases[] = {
        {"good", 0, 0, true, 0},
        {"checksum", 30, 1, false, 25},
        {"ident", 3, 1, true, 24},
        {"terminator", 10, 1, true, 24},
        {"minor version", 11, 1, true, 21},
        {"major version", 12, 1, true, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> h = header;
        // Byte 159 takes away what was added, so the sum still matches and only the targeted check
        // fails. For example, "ident" adds 1 at byte 3 and subtracts 1 at byte 159, giving code
        // 24. "checksum" adds 1 at byte 30 with no compensation and gives code 25.
        h[c.at] = uint8_t(h[c.at] + c.delta);
        if (c.keepSum)
            h[159] = uint8_t(h[159] - c.delta);
        // ReadHeader reads the header from here, as the good case's equality check on `read`
        // shows.
        device.Poke(2, 0x20000, h);
        Reports reports;
        KdfHelper helper(link, reports);
        std::vector<uint8_t> read;
        // Every header failure returns 20, and the specific cause comes only through the reported
        // code.
        EXPECT_EQ(helper.ReadHeader(list, read), c.code ? 20 : 0);
        EXPECT_EQ(reports.codes, c.code ? std::vector<int>{c.code} : std::vector<int>{});
        if (!c.code) {
            EXPECT_EQ(read, h);
        }
    }
    Reports reports;
    KdfHelper helper(link, reports);
    std::vector<uint8_t> read;
    // With no answer to any 0x08 command, the header cannot be read, which gives 20 with code 22.
    device.AddFault({sim::Fault::DropAnswer, 0x08, 100});
    EXPECT_EQ(helper.ReadHeader(list, read), 20);
    EXPECT_EQ(reports.codes, std::vector<int>{22});
}

}
