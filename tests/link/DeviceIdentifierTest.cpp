/*
 * Tests DeviceIdentifier against simulated devices reached through a memory port and a CIHex link.
 * A parameterised suite maps each simulated personality to the result CheckDevice gives it. The
 * Identify fixture places a firmware info block in bank 5 and checks every text IdentifyDevice
 * fills in. The BootSwitch fixture places a mode record and swaps the identifier's wait for one
 * that records each timeout. It then drives the switch to the bootloader and back through
 * refusals, failed writes and cancels.
 */
#include <functional>

#include "LinkFixture.h"
#include "link/DeviceIdentifier.h"
#include "link/ModeRecord.h"

using sim::Fault;
using sim::Personality;

namespace {

// One case: the name used for the test, a factory for the simulated personality, and the
// DeviceCheckResult it must give.
struct Classification {
    const char* name;
    // A factory rather than a value, so that lambdas which change a preset can sit in the same
    // list as the plain preset factories.
    std::function<Personality()> make;
    int expected;
};

class Classify : public ::testing::TestWithParam<Classification> {};

}

TEST_P(Classify, PersonalityGivesItsClass)
{
    sim::Device device(GetParam().make());
    sim::MemoryPort port(device);
    CIHex link(&port);
    // The link has to be open on the port before the identifier uses it; the test after this suite
    // shows what an unopened one gives.
    ASSERT_EQ(link.Open(), 0);
    DeviceIdentifier id(link);
    PointerList list;
    // Filled with 0xEE first, so bytes that CheckDevice writes can be told from bytes it leaves
    // alone.
    list.fill(0xEE);
    EXPECT_EQ(id.CheckDevice(list), GetParam().expected);
    if (GetParam().expected == DeviceCheckResult::Normal) {
        EXPECT_EQ(list[8], 2);
    }
    if (GetParam().expected == DeviceCheckResult::NoPointerList) {
        // Decided by the refusal alone, without any further command.
        EXPECT_EQ(device.CommandLog().size(), 1u);
        // Besides the single command, the list's first byte is set to zero rather than left at
        // 0xEE.
        EXPECT_EQ(list[0], 0);
    }
}

// The last three cases change a preset: a pointer list resized to 36 bytes still counts as normal.
// After a refused check, a mode-query answer of 5 means bootloader, while 0x21 means not
// recognised.
INSTANTIATE_TEST_SUITE_P(
    Personalities, Classify,
    ::testing::Values(
        Classification{"CurrentNormal", Personality::CurrentNormal, DeviceCheckResult::Normal},
        Classification{"CheckResult2", Personality::CheckResult2, DeviceCheckResult::ProbeRefused},
        Classification{"Bootloader", Personality::BootloaderMode, DeviceCheckResult::Bootloader},
        Classification{"Older", Personality::Older, DeviceCheckResult::NoPointerList},
        Classification{"ShortPointerList", Personality::ShortPointerList, DeviceCheckResult::PointerListBad},
        Classification{"Unrecognised", Personality::Unrecognised, DeviceCheckResult::NotRecognised},
        Classification{"PointerList36",
                       [] {
                           Personality p = Personality::CurrentNormal();
                           p.pointerList.resize(36);
                           return p;
                       },
                       DeviceCheckResult::Normal},
        Classification{"ModeQueryNak5",
                       [] {
                           Personality p = Personality::CheckResult2();
                           p.modeQueryAnswer = 5;
                           return p;
                       },
                       DeviceCheckResult::Bootloader},
        Classification{"ModeQueryOtherCode",
                       [] {
                           Personality p = Personality::CheckResult2();
                           p.modeQueryAnswer = 0x21;
                           return p;
                       },
                       DeviceCheckResult::NotRecognised}),
    [](const auto& test) { return std::string(test.param.name); });

// Every exchange on an unopened link fails. Neither CheckDevice nor ReadDeviceInfo may take that
// failure for the refusal that marks an older device.
TEST(DeviceIdentifierPort, APortThatIsNotOpenIsNoOlderDevice)
{
    sim::Device device(Personality::Older());
    sim::MemoryPort port(device);
    CIHex link(&port);  // never opened: every exchange fails with "not open"
    port.Init(1);
    DeviceIdentifier id(link);
    PointerList list;
    EXPECT_NE(id.CheckDevice(list), DeviceCheckResult::NoPointerList);
    // ReadDeviceInfo reports an older device with its own constant kNoPointerList, apart from the
    // DeviceCheckResult value.
    EXPECT_NE(id.ReadDeviceInfo(list), DeviceIdentifier::kNoPointerList);
}

class Identify : public MemoryLinkTest {
protected:
    void SetUp() override
    {
        // As the connection phase does: the bank first, then the open.
        link.SetAddressLow(5);
        MemoryLinkTest::SetUp();
        // A 46-byte block of spaces. Bytes 0 to 3 give the info version, read back as V3.10.00.01.
        // The name starts at byte 4 and the date at byte 25.
        std::vector<uint8_t> block(46, ' ');
        block[0] = 3;
        block[1] = 10;
        block[2] = 0;
        block[3] = 1;
        // The trailing tab and the space padding after the name must be trimmed, as the expected
        // "Onyx main" shows.
        const std::string name = "Onyx main\t";
        const std::string date = "2026-11-02";
        std::copy(name.begin(), name.end(), block.begin() + 4);
        std::copy(date.begin(), date.end(), block.begin() + 25);
        // Bank 5 matches the low address set before the open, so the identifier finds the block
        // there.
        device.Poke(5, 0x80028, block);
    }
};

TEST_F(Identify, FillsEveryText)
{
    DeviceIdentifier id(link);
    PointerList list;
    DeviceInfo info = id.IdentifyDevice(list);
    EXPECT_EQ(info.CheckResult, DeviceCheckResult::Normal);
    // The firmware and bootloader versions, the type and the device name are not in the poked
    // block; only the last three texts come from it.
    EXPECT_EQ(info.FirmwareVersion, "V2.01.00.07");
    EXPECT_EQ(info.BootloaderVersion, "V1.02.03.04");
    EXPECT_EQ(info.DeviceType, 0x22);
    EXPECT_EQ(info.DeviceName, "Tessel-Q7E");
    EXPECT_EQ(info.FirmwareName, "Onyx main");
    EXPECT_EQ(info.FirmwareDate, "2026-11-02");
    EXPECT_EQ(info.FirmwareInfoVersion, "V3.10.00.01");
}

TEST_F(Identify, ShortBootloaderAnswerLeavesTheTextsEmpty)
{
    // A bootloader info answer cut to 7 bytes leaves every text except the firmware version empty,
    // including those from the firmware info block.
    device.GetPersonality().bootloaderInfoLength = 7;
    DeviceIdentifier id(link);
    PointerList list;
    DeviceInfo info = id.IdentifyDevice(list);
    EXPECT_EQ(info.FirmwareVersion, "V2.01.00.07");
    EXPECT_EQ(info.DeviceName, "");
    EXPECT_EQ(info.BootloaderVersion, "");
    EXPECT_EQ(info.FirmwareName, "");
    EXPECT_EQ(info.FirmwareDate, "");
    EXPECT_EQ(info.FirmwareInfoVersion, "");
}

TEST(DeviceTexts, NamesAndVersions)
{
    // An unknown type gives the German word for unknown plus its hex code; an all-zero version
    // prints as dashes.
    EXPECT_EQ(DeviceTypeName(0x41), "unbekannt (0x41)");
    EXPECT_EQ(DeviceTypeName(0x01), "OPB-A");
    EXPECT_EQ(DeviceTypeName(0x27), "FATOnyx-G");
    const uint8_t none[4] = {0, 0, 0, 0};
    EXPECT_EQ(FormatDeviceVersion(none), "--.--.--.--");
}

// ---- the bootloader switch

class BootSwitch : public MemoryLinkTest {
protected:
    void SetUp() override
    {
        link.SetAddressLow(5);
        MemoryLinkTest::SetUp();
        // The mode record is placed at 0x40 in bank 0; FindsTheRecordBehindADecoy finds it at
        // 0x8740.
        device.PlaceModeRecord(0x40);
        // The wait neither sleeps nor depends on time. It records every timeout asked for and runs
        // onWait, so a test can cancel at a chosen wait. It reports signalled only if the event is
        // already set.
        id.SetWaitFunction([this](const CEvent& e, unsigned ms) {
            waits.push_back(ms);
            if (onWait)
                onWait(ms);
            return e.IsSet() ? WaitResult::Signalled : WaitResult::TimedOut;
        });
    }
    // True when the transcript holds a type-0 command record whose data equals the frame byte for
    // byte.
    bool SentFrame(const ModeRecord::Frame& frame) const
    {
        for (const auto& l : device.Transcript())
            if (l.kind == sim::Line::Command && l.record.type == 0 &&
                std::equal(frame.begin(), frame.end(), l.record.data.begin(), l.record.data.end()))
                return true;
        return false;
    }

    // Built from the base fixture's link, which is constructed before any member of this class.
    DeviceIdentifier id{link};
    std::vector<unsigned> waits;
    std::function<void(unsigned)> onWait;
};

TEST_F(BootSwitch, FindsTheRecordBehindADecoy)
{
    // A marker whose bytes do not sum to zero comes first.
    std::vector<uint8_t> decoy(ModeRecord::kMarker, ModeRecord::kMarker + ModeRecord::kMarkerSize);
    decoy.resize(ModeRecord::kSize, 0x01);
    // Placed at 0x8710, before the real record at 0x8740, so the search has to reject the decoy
    // and go on past it.
    device.Poke(0, 0x8710, decoy);
    uint16_t address = 0;
    ASSERT_TRUE(id.FindModeRecord(address));
    EXPECT_EQ(address, 0x8740);
}

TEST_F(BootSwitch, NoRecordNoSwitch)
{
    // Overwriting the record with 0xFF bytes removes it: no record is found, and no switch is
    // attempted.
    device.Poke(0, 0x8740, std::vector<uint8_t>(14, 0xFF));
    EXPECT_FALSE(id.SwitchToBootloader());
    EXPECT_FALSE(device.InBootloader());
}

TEST_F(BootSwitch, SwitchesWithTheFrameOfItsDeviceType)
{
    // Each pass resets the personality, the record and the transcript, so the checks see only that
    // type's switch.
    for (uint8_t type : {0x21, 0x22}) {
        sim::Personality p = sim::Personality::CurrentNormal();
        p.deviceType = type;
        device.GetPersonality() = p;
        device.PlaceModeRecord(0x40);
        device.ClearTranscript();
        // The frame is chosen from the identifier's stored device type, so that type is set to
        // match the device.
        id.GetDeviceInfo().DeviceType = type;
        EXPECT_TRUE(id.SwitchToBootloader()) << int(type);
        EXPECT_TRUE(device.InBootloader());
        EXPECT_TRUE(SentFrame(ModeRecord::BootRequestFrame(type)));
        // The identity comparison shows that only type 0x21 gets the dedicated frame constant;
        // 0x22 gets another frame.
        EXPECT_EQ(&ModeRecord::BootRequestFrame(type) == &ModeRecord::kBootRequestOnyxFrame, type == 0x21);
        // The mode record is neutral again, so the next restart is normal.
        EXPECT_TRUE(SentFrame(ModeRecord::kNeutralFrame));
    }
}

TEST_F(BootSwitch, ADeviceThatStaysInNormalModeIsNotReportedAsSwitched)
{
    // A device that never changes mode is restarted three times, and the switch still reports
    // failure.
    device.GetPersonality().canSwitchMode = false;
    EXPECT_FALSE(id.SwitchToBootloader());
    EXPECT_EQ(device.Restarts(), 3);
}

TEST_F(BootSwitch, EveryRequestTryFailedMeansFailure)
{
    device.AddFault({Fault::Nak, 0x03, 3, 0x0B});
    // Three refusals of command 0x03 make every try at the request fail, so no restart follows.
    EXPECT_FALSE(id.RequestBootloader(0x8740));
    EXPECT_EQ(device.Restarts(), 0);
    EXPECT_FALSE(device.InBootloader());
    // The sequence still ends with the neutral frame, which succeeds here:
    // only the missing request makes it a failure.
    EXPECT_TRUE(SentFrame(ModeRecord::kNeutralFrame));
    // Between the tries the wait grows from 500 to 1000 ms.
    EXPECT_EQ(waits, (std::vector<unsigned>{500, 1000}));

    device.AddFault({Fault::Nak, 0x03, 1000, 0x0B});  // refuses every write
    EXPECT_FALSE(id.SwitchToBootloader());
}

TEST_F(BootSwitch, CancelDuringThePointerListCheckIsNoSwitch)
{
    // The device went quiet after the restart and the operator cancelled
    // while the link waited for the pointer list: that is no proof of the
    // bootloader.
    device.GetPersonality().canSwitchMode = false;
    // Answers to command 0x33 are dropped, so the link waits. The port's wait hook cancels the
    // link once the last logged command begins with 33.
    device.AddFault({Fault::DropAnswer, 0x33, 36});
    port.onWait = [this] {
        auto log = device.CommandLog();
        if (!log.empty() && log.back().substr(0, 2) == "33")
            link.Cancel();
    };
    EXPECT_FALSE(id.SwitchToBootloader());
}

TEST_F(BootSwitch, OnlyAFailedFrameWriteWaitsBeforeTheNextTry)
{
    device.GetPersonality().bootloader = true;
    device.AddFault({Fault::Nak, 0x00, 3, 0x20});
    EXPECT_TRUE(id.RestoreNormalMode());  // the pointer-list read decides
    // The two 1000 ms waits belong to the refused frame writes. The 500 and 3000 ms ones match a
    // return without faults, as in RestoresNormalMode.
    EXPECT_EQ(waits, (std::vector<unsigned>{1000, 1000, 500, 3000}));
}

TEST_F(BootSwitch, ARefusedRestartIsNoReturnToNormalMode)
{
    device.GetPersonality().bootloader = true;
    link.SetTimeout(700);
    // One refusal of command 0x0B ends the return after its single 500 ms wait.
    device.AddFault({Fault::Nak, 0x0B, 1, 0x16});
    EXPECT_FALSE(id.RestoreNormalMode());
    EXPECT_TRUE(device.InBootloader());
    EXPECT_EQ(waits, std::vector<unsigned>{500});  // no restart to wait for
    // The timeout set before the call is the one left after it, whatever the return changed in
    // between.
    EXPECT_EQ(link.GetTimeout(), 700);
}

TEST_F(BootSwitch, RestoresNormalMode)
{
    id.GetDeviceInfo().DeviceType = 0x22;
    ASSERT_TRUE(id.SwitchToBootloader());
    waits.clear();
    link.SetTimeout(700);
    EXPECT_TRUE(id.RestoreNormalMode());
    EXPECT_FALSE(device.InBootloader());
    // A return without faults asks for 500 ms and then the long 3000 ms wait.
    EXPECT_EQ(waits, (std::vector<unsigned>{500, 3000}));
    EXPECT_EQ(link.GetTimeout(), 700);
}

TEST_F(BootSwitch, CancelDuringTheLongWaitFailsAndKeepsTheTimeout)
{
    device.GetPersonality().bootloader = true;
    link.SetTimeout(800);
    // A cancel from inside the 3000 ms wait must end the return with failure. No wait may follow
    // it, and the 800 ms timeout must be kept.
    onWait = [this](unsigned ms) {
        if (ms == 3000)
            link.Cancel();
    };
    EXPECT_FALSE(id.RestoreNormalMode());
    EXPECT_EQ(link.GetTimeout(), 800);
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(waits.back(), 3000u);
}

TEST_F(BootSwitch, CancelEndsTheSwitch)
{
    // Cancelling at the first wait stops the switch at once: one wait only, and the device stays
    // in normal mode.
    onWait = [this](unsigned) { link.Cancel(); };
    EXPECT_FALSE(id.SwitchToBootloader());
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_FALSE(device.InBootloader());
}
