// Cancel pressed at every instant of a transfer: for each kind of transfer
// the run is repeated, Cancel pressed once the device has received its k-th
// line (k from the first to the last line of a whole run; of the older
// device's long runs of data records or acknowledgements alike, their first
// and last two lines), at each of three instants of the step: before the
// device answers (its answer comes just after the wait), while its answer
// is on its way (sent, not yet read), and with its answer late (it comes
// after the program has gone on). The end of the run is held against what
// the device was left with:
// - the run ends at once: no wait runs its time after the Cancel;
// - no answer is taken for a later command's;
// - after the Cancel the device receives nothing but what ends the run in
//   order (the end of communication of a read-back, the end command of a
//   customer-data download, the neutral mode record of a switch), and an
//   announced customer-data download is always ended;
// - the Cancel itself brings no error message and no question;
// - where the FAT is no longer as before, the last message says where it
//   was left; where it is as before, nothing is said of it.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "FirmwareFiles.h"
#include "TransferFixture.h"
#include "link/ModeRecord.h"
#include "res/ResString.h"
#include "transfer/KonfigDownload.h"
#include "transfer/ReadBack.h"

namespace {

// One device, link and operator per run.
struct Rig {
    explicit Rig(const sim::Personality& p) : device(p), port(device), link(&port) { port.pacedReads = true; }
    sim::Device device;
    sim::MemoryPort port;
    CIHex link;
    RecordingStatus status;
    ScriptedPrompt prompt;
    FakeDocument doc;
};

// What the FAT holds and runs.
struct FatState {
    sim::Device::Memory memory;
    bool bootloader = false;
    std::vector<sim::Record> firmware;
    // The last memory write the device received was closed with its
    // end-of-file record.
    bool writeClosed = false;
};

bool SamePages(const sim::Device::Memory& a, const sim::Device::Memory& b)
{
    const std::vector<uint8_t> erased(0x10000, 0xFF);
    auto page = [&](const sim::Device::Memory& m, const std::pair<uint8_t, uint16_t>& key) {
        const auto it = m.find(key);
        return it == m.end() ? erased : it->second;
    };
    for (const auto& [key, bytes] : a)
        if (page(b, key) != bytes)
            return false;
    for (const auto& [key, bytes] : b)
        if (page(a, key) != bytes)
            return false;
    return true;
}

FatState StateOf(const sim::Device& d)
{
    bool closed = false;
    for (const sim::Line& l : d.Transcript()) {
        if (l.kind != sim::Line::Command)
            continue;
        if (l.record.type == 0x00)
            closed = false;
        else if (l.record.type == 0x01)
            closed = true;
    }
    return {d.MemoryPages(), d.InBootloader(), d.FirmwareRecords(), closed};
}

constexpr uint32_t kModeRecordOffset = 0x40;

class CancelSweep : public ::testing::Test {
protected:
    enum class Kind { Download, Legacy, ReadBack, FirmwareSwitched, FirmwareBootloader, FirmwareOlder };

    // The device of each kind as it is found.
    std::unique_ptr<Rig> MakeRig(Kind kind)
    {
        sim::Personality p = sim::Personality::CurrentNormal();
        if (kind == Kind::Legacy)
            p = sim::Personality::Older();
        else if (kind == Kind::FirmwareBootloader)
            p = sim::Personality::BootloaderMode();
        else if (kind == Kind::FirmwareOlder)
            p = sim::Personality::Older();
        if (kind == Kind::Download || kind == Kind::ReadBack) {
            // A device that holds an earlier configuration: its header is
            // read, and the records differ from what the project makes.
            PointerListLayout fields;
            fields.headerLength = 160;
            p.pointerList = fields.Bytes();
        }
        auto rig = std::make_unique<Rig>(p);
        if (kind == Kind::Download || kind == Kind::ReadBack) {
            std::vector<uint8_t> old = ReadWholeFile(kExampleImage37);
            for (size_t i = 200; i < old.size(); i += 7)
                old[i] ^= 0x5A;
            rig->device.Poke(2, 0x20000, old);
            if (kind == Kind::ReadBack)
                rig->device.Poke(2, 0x20000, ReadWholeFile(kExampleImage37));
        }
        if (kind == Kind::FirmwareOlder)
            rig->device.Poke(0, 0x8700, std::vector<uint8_t>(512, 0xFF));  // no mode record
        else
            rig->device.PlaceModeRecord(kModeRecordOffset);
        std::vector<uint8_t> info(sim::kFirmwareInfoSize, ' ');
        info[0] = 3;
        rig->device.Poke(sim::kSystemBank, sim::kFirmwareInfoAddress, info);
        rig->doc.exeDir = folder.path;
        rig->doc.descriptor = &plugins.descriptor;
        rig->doc.interpreter = plugins.interpreter;
        rig->doc.pathName = folder.path + "plant.fat";
        if (kind == Kind::Legacy) {
            // An earlier configuration in the pages the download clears.
            for (uint32_t page = 1; page <= 6; ++page)
                rig->device.Poke(5, page << 16, std::vector<uint8_t>(0x100, uint8_t(0x10 + page)));
        }
        if (kind != Kind::FirmwareSwitched && kind != Kind::FirmwareBootloader &&
            kind != Kind::FirmwareOlder) {
            EXPECT_TRUE(LoadProjectFile(rig->doc.data, kExampleProject37, plugins.descriptor));
        }
        return rig;
    }

    // Runs one transfer of `kind`; `wait` stands for the program's pause
    // and `press` receives the operator's Cancel for this run.
    void Run(Kind kind, Rig& rig, const TransferWait& wait, std::function<void()>& press)
    {
        switch (kind) {
        case Kind::Download:
        case Kind::Legacy: {
            KonfigDownload run(rig.link, rig.doc, rig.status, rig.prompt);
            run.SetWaitFunction(wait);
            press = [&] { rig.status.progressOpen ? rig.link.Cancel() : run.RequestCancel(); };
            run.DoTransfer();
            succeeded = run.Succeeded();
            break;
        }
        case Kind::ReadBack: {
            ReadBack run(rig.link, rig.doc, rig.status, rig.prompt);
            run.SetWaitFunction(wait);
            press = [&] { rig.status.progressOpen ? rig.link.Cancel() : run.RequestCancel(); };
            run.RunReadBack(folder.path + "back.fat");
            succeeded = run.Succeeded();
            break;
        }
        default: {
            FirmwareDownload run(rig.link, rig.status, rig.prompt);
            run.SetWaitFunction(wait);
            press = [&] { rig.status.progressOpen ? rig.link.Cancel() : run.RequestCancel(); };
            run.SetRunning(true);
            run.Transfer(firmwarePath);
            succeeded = run.Succeeded();
            break;
        }
        }
        press = nullptr;
    }

    // What the last message must be for a FAT left in `now`; empty: the FAT
    // is as before and nothing is to be said of it. Several: either.
    // `endedAfterCancel`: the device received the end of the download after
    // the Cancel (and acknowledged it).
    std::set<std::string> Expected(Kind kind, const FatState& before, const FatState& now,
                                   const FatState& done, bool endedAfterCancel)
    {
        auto text = [](StrId id) { return LoadResString(id); };
        switch (kind) {
        case Kind::Download:
        case Kind::Legacy:
            if (SamePages(now.memory, before.memory))
                return {};
            if (SamePages(now.memory, done.memory) && now.writeClosed && endedAfterCancel)
                return {text(StrId::ProgrammingFinishedSuccessfully)};
            if (SamePages(now.memory, done.memory) && now.writeClosed)
                return {text(StrId::TheConfigurationWasWrittenCompletelyBut)};
            return {text(StrId::TheDownloadWasCancelledTheFaTs)};
        case Kind::ReadBack: return {};
        default: break;
        }
        const auto modeRecord = [&](const FatState& s) {
            const auto it = s.memory.find({0, 0});
            if (it == s.memory.end())
                return std::vector<uint8_t>();
            const auto at = it->second.begin() + 0x8700 + kModeRecordOffset;
            return std::vector<uint8_t>(at, at + ModeRecord::kSize);
        };
        const bool request = kind != Kind::FirmwareOlder &&
                             modeRecord(now) != std::vector<uint8_t>(ModeRecord::kNeutralFrame.begin(),
                                                                     ModeRecord::kNeutralFrame.end());
        // The file's data lines and its last line, the end-of-file record:
        // with them the device holds the whole firmware.
        const size_t lines = FileDataRecords(now.firmware).size();
        const size_t all = FileDataRecords(done.firmware).size();
        size_t ends = 0;
        for (const sim::Record& r : now.firmware)
            ends += r.type == 1;
        const bool end = ends >= 1;
        if (lines == 0 && ends == 0) {
            if (request)
                return {text(now.bootloader ? StrId::TheFatIsInItsBootloaderAndA
                                            : StrId::TheFatStillRunsButStarts)};
            if (now.bootloader != before.bootloader)
                return {text(StrId::TheFatIsInItsBootloaderAndStill)};
            return {};
        }
        if (lines < all || !end)
            return {text(kind == Kind::FirmwareOlder ? StrId::TheFirmwareWasNotSentCompletelyTheFatHolds
                                                     : StrId::TheFirmwareWasNotSentCompletelyTheFatIs)};
        if (now.bootloader)
            return {text(StrId::TheFirmwareWasSentCompletelyBut)};
        return {text(StrId::FirmwareTransferedSuccessfully), text(StrId::TheFirmwareWasSentButWhether)};
    }

    // Commands that may follow the Cancel.
    bool MayFollowCancel(Kind kind, const sim::Line& line)
    {
        if (line.kind != sim::Line::Command)
            return false;
        const sim::Record& r = line.record;
        switch (kind) {
        case Kind::Download: return r.type == 0xF7;  // the end of the download
        case Kind::Legacy: return false;
        case Kind::ReadBack: return r.type == 0x05;  // the end of communication
        default:
            // The neutral mode record put back after a switch was cut short.
            return r.type == 0x06 || r.type == 0x03 || r.type == 0x07 ||
                   (r.type == 0x00 && r.address == 0x8700 + kModeRecordOffset &&
                    r.data == std::vector<uint8_t>(ModeRecord::kNeutralFrame.begin(),
                                                   ModeRecord::kNeutralFrame.end()));
        }
    }

    // Line `i` lies inside a run of lines alike (data records one after the
    // other, or the acknowledgements of a stream), two or more from either
    // end: Cancel there meets the run as at its second line. Every other
    // line is a step of its own.
    static bool InsideARun(const std::vector<sim::Line>& lines, size_t i)
    {
        auto alike = [&](size_t a, size_t b) {
            const sim::Line& x = lines[a];
            const sim::Line& y = lines[b];
            if (x.kind != y.kind)
                return false;
            if (x.kind != sim::Line::Command)
                return true;
            return x.record.type == 0x00 && y.record.type == 0x00 &&
                   y.record.address == uint16_t(x.record.address + x.record.data.size());
        };
        return i >= 2 && i + 2 < lines.size() && alike(i - 2, i - 1) && alike(i - 1, i) && alike(i, i + 1) &&
               alike(i + 1, i + 2);
    }

    // The instants of a step at which Cancel is pressed.
    enum class Instant {
        BeforeTheAnswer,  // the device answers just after the wait
        AnswerOnItsWay,   // the answer is there, not yet read
        AnswerLate,       // the answer comes after the program went on
    };

    void Sweep(Kind kind)
    {
        std::vector<sim::Line> whole;
        ASSERT_TRUE(plugins.interpreter != nullptr) << "Varnex37 is built into " KESTREL_BIN_DIR;
        std::ofstream(firmwarePath, std::ios::binary) << FirmwareText(5);
        // The whole run, without Cancel.
        size_t steps = 0;
        FatState before;
        FatState done;
        {
            auto rig = MakeRig(kind);
            before = StateOf(rig->device);
            std::function<void()> press;
            Run(
                kind, *rig,
                [](const CEvent& e, unsigned) {
                    return e.IsSet() ? WaitResult::Signalled : WaitResult::TimedOut;
                },
                press);
            ASSERT_TRUE(succeeded) << rig->prompt.All();
            EXPECT_EQ(rig->port.staleAnswers, 0);
            EXPECT_EQ(rig->port.discards, 0) << "time let pass for a late answer in a run without Cancel";
            steps = rig->device.TranscriptSize();
            done = StateOf(rig->device);
            whole = rig->device.Transcript();
        }
        for (size_t k = 1; k <= steps; ++k) {
            if (kind == Kind::Legacy && InsideARun(whole, k - 1))
                continue;
            for (Instant instant : {Instant::BeforeTheAnswer, Instant::AnswerOnItsWay, Instant::AnswerLate}) {
                CancelAt(kind, k, steps, instant, before, done);
                if (HasFailure())
                    return;  // one step's account is enough to read
            }
        }
    }

    void CancelAt(Kind kind, size_t k, size_t steps, Instant instant, const FatState& before,
                  const FatState& done)
    {
        auto rig = MakeRig(kind);
        std::function<void()> press;
        bool armed = instant == Instant::AnswerOnItsWay;
        bool pressed = false;
        size_t at = 0;
        int timeoutsAt = 0;
        size_t messagesAt = 0;
        int pausesAfter = 0;
        // Line k reached the device: its answer is held back as the instant
        // wants, and Cancel is pressed in the program's next wait.
        rig->port.onReceived = [&] {
            if (armed || rig->device.TranscriptSize() < k)
                return;
            armed = true;
            rig->port.arrival = instant == Instant::AnswerLate ? sim::MemoryPort::Arrival::Late
                                                               : sim::MemoryPort::Arrival::AfterTheWait;
        };
        auto maybeCancel = [&] {
            if (pressed || !armed || !press || rig->device.TranscriptSize() < k)
                return;
            pressed = true;
            at = rig->device.TranscriptSize();
            timeoutsAt = rig->port.timeouts;
            messagesAt = rig->prompt.messages.size();
            press();
        };
        rig->port.onWait = maybeCancel;
        TransferWait wait = [&](const CEvent& e, unsigned) {
            maybeCancel();
            if (e.IsSet())
                return WaitResult::Signalled;
            pausesAfter += pressed;
            return WaitResult::TimedOut;
        };
        Run(kind, *rig, wait, press);
        rig->port.onWait = nullptr;
        rig->port.onReceived = nullptr;
        if (!pressed)
            return;  // the run was over before this step
        static const char* const kInstants[] = {"before its answer", "with its answer on its way",
                                                "with its answer late"};
        SCOPED_TRACE("Cancel at step " + std::to_string(k) + " of " + std::to_string(steps) + ", " +
                     kInstants[int(instant)]);
        // At once.
        EXPECT_EQ(rig->port.timeouts, timeoutsAt) << "an answer awaited after Cancel";
        EXPECT_EQ(pausesAfter, 0) << "a pause ran its time after Cancel";
        EXPECT_EQ(rig->port.staleAnswers, 0) << "an answer taken for a later command's";
        // Nothing further.
        const std::vector<sim::Line> lines = rig->device.Transcript();
        bool endedAfterCancel = false;
        for (size_t i = at; i < lines.size(); ++i) {
            EXPECT_TRUE(MayFollowCancel(kind, lines[i])) << "after Cancel: " << lines[i].text;
            endedAfterCancel = endedAfterCancel ||
                               (lines[i].kind == sim::Line::Command && lines[i].record.type == 0xF7);
        }
        // An announced download is ended.
        const sim::Line* lastCommand = nullptr;
        bool announced = false;
        for (const sim::Line& l : lines) {
            if (l.kind != sim::Line::Command)
                continue;
            lastCommand = &l;
            announced = announced || l.record.type == 0xF5;
        }
        if (announced) {
            EXPECT_EQ(int(lastCommand->record.type), 0xF7) << "the download was announced but not ended";
        }
        // No error, no question; the last message says where the FAT is.
        const FatState now = StateOf(rig->device);
        const std::set<std::string> expected = Expected(kind, before, now, done, endedAfterCancel);
        std::set<std::string> allowed = expected;
        allowed.insert(LoadResString(StrId::DataTransferAborted));
        for (size_t i = messagesAt; i < rig->prompt.messages.size(); ++i) {
            EXPECT_TRUE(allowed.count(rig->prompt.messages[i])) << rig->prompt.All();
            EXPECT_EQ(rig->prompt.types[i] & Box::RetryCancel, 0u) << rig->prompt.messages[i];
        }
        const std::vector<std::string>& shown = rig->prompt.messages;
        if (expected.empty()) {
            if (kind != Kind::ReadBack) {
                EXPECT_EQ(shown.size(), messagesAt) << rig->prompt.All();
            }
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_TRUE(expected.count(shown.back())) << rig->prompt.All();
        }
        const bool successShown = !shown.empty() &&
                                  (shown.back() == LoadResString(StrId::FirmwareTransferedSuccessfully) ||
                                   shown.back() == LoadResString(StrId::ProgrammingFinishedSuccessfully));
        EXPECT_EQ(succeeded, successShown);
        EXPECT_FALSE(rig->link.IsOpen());
        if (HasFailure()) {
            for (const std::string& c : rig->device.CommandLog())
                std::printf("%s\n", c.substr(0, 40).c_str());
            std::printf("cancel after line %zu\n", at);
        }
    }

    TempFolder folder;
    Protocol37 plugins;
    std::string firmwarePath = folder.path + "fw.hex";
    bool succeeded = false;
};

TEST_F(CancelSweep, DownloadToACurrentDevice)
{
    Sweep(Kind::Download);
}

TEST_F(CancelSweep, DownloadToAnOlderDevice)
{
    Sweep(Kind::Legacy);
}

TEST_F(CancelSweep, ReadBack)
{
    Sweep(Kind::ReadBack);
}

TEST_F(CancelSweep, FirmwareToADeviceSwitchedIntoItsBootloader)
{
    Sweep(Kind::FirmwareSwitched);
}

TEST_F(CancelSweep, FirmwareToADeviceInItsBootloader)
{
    Sweep(Kind::FirmwareBootloader);
}

TEST_F(CancelSweep, FirmwareToADeviceWithoutBootloader)
{
    Sweep(Kind::FirmwareOlder);
}

}
