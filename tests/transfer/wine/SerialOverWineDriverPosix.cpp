// The Linux half of the serial tests under Wine: for each test it starts the
// device simulator on a pseudo-terminal, maps that as COM5 of the Wine
// prefix (a link in its dosdevices folder), runs the one matching test of
// the Windows test program under Wine, and checks what reached the device.
//
//   WINEPREFIX=<prefix> tests_serial_wine_driver --exe <tests_serial_wine.exe>
//
// The prefix must exist (wineboot). The Windows program finds its plug-in
// modules and the example project through the Z: drive.
//
// With --program <Windows bin folder> (and DISPLAY), the ProgramOverWine
// tests run the program itself with the device on COM7: two transfers in one
// run, driven as a user drives them (tests/wine/transfers-under-wine). Its
// screenshots go to the folder of --out (a temporary one without it).

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FirmwareFiles.h"
#include "TransferFixture.h"
#include "sim/SimDevice.h"
#include "sim/SimPty.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string g_exe;
std::string g_programBin;
std::string g_out;
constexpr const char* kPort = "COM5";
constexpr int kRunSeconds = 300;

fs::path DosDevice(const char* name)
{
    const char* prefix = std::getenv("WINEPREFIX");
    return fs::path(prefix != nullptr ? prefix : "") / "dosdevices" / name;
}

// Maps the pseudo-terminal as the port; a port without a device is unmapped.
void MapPort(const char* name, const std::string& device)
{
    std::error_code error;
    fs::remove(DosDevice(name), error);
    if (!device.empty())
        fs::create_symlink(device, DosDevice(name));
}

struct WineRun {
    int exitCode = -1;
    std::string output;
};

// Runs `args` (found on the PATH) with `envp`, what it prints going to a log
// file; its exit code and what it printed. One that does not end within
// `seconds` is killed. With `ownGroup` it runs in a process group of its own,
// which is asked to end (so that a script's own clean-up runs) and then
// killed, so that nothing it started outlives it.
WineRun Spawn(std::vector<std::string> args, char* const* envp, const std::string& logName, int seconds,
              bool ownGroup)
{
    WineRun run;
    const fs::path log = fs::temp_directory_path() / (logName + "-" + std::to_string(getpid()) + ".log");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        run.output = args[0] + " could not be started: " + std::string(std::strerror(spawned));
        return run;
    }
    const pid_t target = ownGroup ? -pid : pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            if (ownGroup) {
                kill(target, SIGTERM);
                std::this_thread::sleep_for(std::chrono::seconds(3));
            }
            kill(target, SIGKILL);
            waitpid(pid, &status, 0);
            run.output = "no end after " + std::to_string(seconds) + " s\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ownGroup)
        kill(target, SIGKILL);  // whatever is left of the group
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    run.output += text.str();
    fs::remove(log);
    return run;
}

WineRun RunOnce(const std::string& test)
{
    std::vector<std::string> env = {
        "KESTREL_WINE_PORT=" + std::string(kPort),
        "WINEDEBUG=-all",
    };
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("WINEDEBUG=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    return Spawn({"wine", g_exe, "--gtest_filter=WineSerial." + test}, envp.data(), "kestrel-wine",
                 kRunSeconds, false);
}

// Runs one test of the Windows program; its exit code and what it printed.
// Wine itself now and then fails to start a program (it ends at once
// without a line of the program's): that start is tried again.
WineRun RunWindowsTest(const std::string& test)
{
    WineRun run;
    for (int attempt = 0; attempt < 3; ++attempt) {
        run = RunOnce(test);
        if (run.output.find("[==========]") != std::string::npos)
            break;
    }
    return run;
}

class SerialOverWine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "WINEPREFIX names no Wine prefix";
        ASSERT_TRUE(fs::is_directory(DosDevice("")))
            << DosDevice("") << " is missing: the prefix is not made (wineboot)";
        ASSERT_TRUE(fs::is_regular_file(g_exe)) << "no Windows test program at " << g_exe;
        MapPort("com9", "");  // the port that is never there
    }
    void Start()
    {
        ASSERT_TRUE(pty.Start());
        MapPort("com5", pty.SlavePath());
    }
    void TearDown() override
    {
        pty.Stop();
        MapPort("com5", "");
    }
    void Run(const std::string& test)
    {
        const WineRun run = RunWindowsTest(test);
        // The port's trace is kept per test beside the program.
        const fs::path folder = fs::path(g_exe).parent_path();
        const fs::path trace = folder / ("_" + std::string(kPort) + "." + test + ".log");
        std::error_code error;
        fs::rename(folder / ("_" + std::string(kPort) + ".log"), trace, error);
        EXPECT_EQ(run.exitCode, 0) << run.output << "\nThe end of the port's trace " << trace << ":\n"
                                   << TraceEnd(trace);
    }
    // The last lines of a trace file.
    static std::string TraceEnd(const fs::path& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::string text;
        for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
            text += lines[i] + "\n";
        return text;
    }
    void SetPointerList(const PointerListLayout& fields)
    {
        sim::Personality p = sim::Personality::CurrentNormal();
        p.pointerList = fields.Bytes();
        device.SetPersonality(p);
    }
    size_t CountCommands(int type) const
    {
        size_t n = 0;
        for (const sim::Line& l : device.Transcript())
            n += l.kind == sim::Line::Command && l.record.type == type;
        return n;
    }

    sim::Device device;
    sim::PtyDevice pty{device};
};

}

TEST_F(SerialOverWine, Identification)
{
    Start();
    Run("IdentifiesTheDevice");
    EXPECT_FALSE(device.CommandLog().empty());
}

// The port is opened and closed several times and then a plug-in loads
// (the receive thread leaves nothing behind that breaks the loading of a
// module); each close sends an XON, which reaches the device.
TEST_F(SerialOverWine, OpenAndCloseThenLoadAPlugIn)
{
    Start();
    Run("APlugInLoadsAfterThePortWasOpenedAndClosed");
    EXPECT_GE(device.XonsReceived(), 4);
}

TEST_F(SerialOverWine, MissingPort)
{
    Run("MissingPortSaysSo");
}

TEST_F(SerialOverWine, CustomerDataDownloadAndReadBack)
{
    SetPointerList(PointerListLayout{});
    Start();
    Run("DownloadsTheCustomerData");
    const std::vector<uint8_t> golden = ReadWholeFile(kExampleImage37);
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(device.Peek(2, 0x20000, golden.size()), golden);
    EXPECT_EQ(CountCommands(0xF5), 1u);  // announced
    EXPECT_EQ(CountCommands(0xF7), 1u);  // ended

    PointerListLayout holding;
    holding.headerLength = 160;  // the device now holds customer data
    SetPointerList(holding);
    device.ClearTranscript();
    Run("ReadsTheCustomerDataBack");
    EXPECT_EQ(CountCommands(0x05), 1u);  // end of communication, once
}

TEST_F(SerialOverWine, FirmwareDownloadToADeviceInNormalMode)
{
    device.PlaceModeRecord(0x40);
    Start();
    Run("DownloadsFirmwareToADeviceInNormalMode");
    EXPECT_EQ(FileDataRecords(device.FirmwareRecords()).size(), 5u);
    EXPECT_EQ(device.Restarts(), 2);  // into the bootloader and back
    EXPECT_FALSE(device.InBootloader());
}

// Three NAKs in a row to the first command: the link sends it again each
// time and goes on once it is taken.
TEST_F(SerialOverWine, NakBurst)
{
    device.AddFault({sim::Fault::Nak, -1, 3, 0x11});
    Start();
    Run("WritesAndReadsAPageThroughFaults");
    const std::vector<std::string> log = device.CommandLog();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[1], log[0]);
    EXPECT_EQ(log[2], log[0]);
    EXPECT_EQ(log[3], log[0]);
}

// The ACK of a data record never comes: after its time-out the link sends
// the record again.
TEST_F(SerialOverWine, DroppedAck)
{
    device.AddFault({sim::Fault::DropAnswer, 0x00, 1});
    Start();
    Run("WritesAndReadsAPageThroughFaults");
    size_t repeats = 0;
    const std::vector<std::string> log = device.CommandLog();
    for (size_t i = 1; i < log.size(); ++i)
        repeats += log[i] == log[i - 1];
    EXPECT_GE(repeats, 1u);
}

namespace {

// The program's own port: another than the test program's, so that the two
// never meet.
constexpr int kProgramPort = 7;
constexpr int kProgramSeconds = 240;
const std::string kProgramScript = std::string(KESTREL_SOURCE_DIR) + "/tests/wine/transfers-under-wine";

// Runs the script that drives the program through one sequence; its exit
// code and what it printed. The script and everything it started (Wine's
// processes of the program, a crash dialog) form a process group of their
// own, which is ended afterwards, so that nothing outlives the test.
WineRun RunProgram(const std::string& sequence, const std::string& project, const fs::path& out)
{
    return Spawn(
        {"bash", kProgramScript, sequence, g_programBin, std::to_string(kProgramPort), project, out.string()},
        environ, "kestrel-program", kProgramSeconds, true);
}

fs::path ProgramPortDevice()
{
    return DosDevice(("com" + std::to_string(kProgramPort)).c_str());
}

class ProgramOverWine : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (g_programBin.empty())
            GTEST_SKIP() << "no --program <Windows bin folder>";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the program needs an X display";
        ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "WINEPREFIX names no Wine prefix";
        ASSERT_TRUE(fs::is_regular_file(fs::path(g_programBin) / "kestrel.exe")) << g_programBin;
        out = g_out.empty() ? fs::temp_directory_path() / ("kestrel-program-" + std::to_string(getpid()))
                            : fs::path(g_out);
        fs::create_directories(out);
    }
    void TearDown() override
    {
        if (pty)
            pty->Stop();
        std::error_code error;
        fs::remove(ProgramPortDevice(), error);
    }
    void Start(sim::PtyOptions line = {})
    {
        pty = std::make_unique<sim::PtyDevice>(device, line);
        ASSERT_TRUE(pty->Start());
        std::error_code error;
        fs::remove(ProgramPortDevice(), error);
        fs::create_symlink(pty->SlavePath(), ProgramPortDevice());
    }
    void Run(const std::string& sequence)
    {
        const WineRun run = RunProgram(sequence, kExampleProject37, out);
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
    // The device holds the example's customer data, to be read back.
    void HoldTheExampleImage()
    {
        const std::vector<uint8_t> image = ReadWholeFile(kExampleImage37);
        ASSERT_FALSE(image.empty());
        PointerListLayout holding;
        holding.headerLength = 160;  // the device holds customer data
        sim::Personality p = sim::Personality::CurrentNormal();
        p.pointerList = holding.Bytes();
        device.SetPersonality(p);
        device.Poke(holding.dataBank, holding.dataAddress, image);
    }
    // The device holds no customer data yet, to be downloaded to.
    void HoldNoImage()
    {
        sim::Personality p = sim::Personality::CurrentNormal();
        p.pointerList = PointerListLayout{}.Bytes();
        device.SetPersonality(p);
    }
    size_t CountCommands(int type) const
    {
        size_t n = 0;
        for (const sim::Line& l : device.Transcript())
            n += l.kind == sim::Line::Command && l.record.type == type;
        return n;
    }

    fs::path out;
    sim::Device device;
    std::unique_ptr<sim::PtyDevice> pty;
};

}

// Read back, and read back again in the same run: each saved and taken over
// as the open project.
TEST_F(ProgramOverWine, ReadsBackTwice)
{
    ASSERT_NO_FATAL_FAILURE(HoldTheExampleImage());
    Start();
    Run("readback-twice");
    EXPECT_EQ(CountCommands(0x05), 2u);  // end of communication, once each
}

// Escape pressed while the configuration is read, on a line slow enough
// that the reading still goes on: the read-back ends as Cancel ends it, with
// the message that nothing was saved (the script waits for it) and a single
// end of communication.
TEST_F(ProgramOverWine, EscapeDuringAReadBack)
{
    ASSERT_NO_FATAL_FAILURE(HoldTheExampleImage());
    Start({2400});
    Run("readback-escape");
    EXPECT_EQ(CountCommands(0x05), 1u);
}

// The Supervision page polls the device (its poller opens the port itself);
// after the sheet is closed, the configuration goes down.
TEST_F(ProgramOverWine, SupervisionThenDownload)
{
    HoldNoImage();
    Start();
    Run("supervision-download");
    EXPECT_GE(CountCommands(0xF8), 1u);  // measured
    // The image the program built and kept beside itself is in the device.
    const std::vector<uint8_t> image = ReadWholeFile((out / "supervision-download-Original.dat").string());
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(device.Peek(2, 0x20000, image.size()), image);
    EXPECT_EQ(CountCommands(0xF7), 1u);  // the download ended
}

// Return pressed around a run as a user may press it, on a slow line: held
// a second on Start, pressed twice on it, or tapped (its repeats and the
// second press reach the window of the connection phase), then tapped and
// pressed twice in that window and during the transfer, and Alt+S. They
// stop none of the three runs; Escape (the firmware run: Alt+C, Cancel's
// letter), pressed after them, does, and the run's message shows (the
// script checks each step).
TEST_F(ProgramOverWine, ReturnStopsNoDownload)
{
    HoldNoImage();
    Start({2400});
    Run("keys-download");
    EXPECT_EQ(CountCommands(0xF5), 1u);  // announced once: one run
}

// Return held on Start when the language's text module is missing: the
// question whether to download all the same is not answered by the held
// key's repeats, but by Return pressed after it came (the script checks).
TEST_F(ProgramOverWine, AHeldReturnLeavesTheQuestionStanding)
{
    HoldNoImage();
    Start({2400});
    Run("keys-question");
    EXPECT_EQ(CountCommands(0xF5), 1u);  // downloaded after the answer
}

TEST_F(ProgramOverWine, ReturnStopsNoReadBack)
{
    ASSERT_NO_FATAL_FAILURE(HoldTheExampleImage());
    Start({2400});
    Run("keys-readback");
    EXPECT_EQ(CountCommands(0x05), 1u);  // one run, ended once
}

TEST_F(ProgramOverWine, ReturnStopsNoFirmwareRun)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    std::ofstream(out / "keys-firmware.hex", std::ios::binary) << FirmwareText(300);
    Start({2400});
    Run("keys-firmware");
    EXPECT_TRUE(device.InBootloader());
    EXPECT_LT(FileDataRecords(device.FirmwareRecords()).size(), 300u);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--exe")
            g_exe = argv[++i];
        else if (arg == "--program")
            g_programBin = fs::absolute(argv[++i]).string();
        else if (arg == "--out")
            g_out = fs::absolute(argv[++i]).string();
    }
    if (g_exe.empty()) {
        std::fprintf(stderr,
                     "usage: WINEPREFIX=<prefix> %s --exe <tests_serial_wine.exe>"
                     " [--program <Windows bin folder> [--out <folder>]]\n",
                     argv[0]);
        return 2;
    }
    g_exe = fs::absolute(g_exe).string();
    // One Wine server for all the runs, kept a while after each: a server
    // that ends just as the next run starts fails that run ("recvmsg:
    // Connection reset by peer"). It ends by itself after the last run.
    // wineserver refuses with a status of its own when the test script
    // already keeps one running for the prefix; that one serves as well.
    if (std::getenv("WINEPREFIX") != nullptr) {
        const int status = std::system("wineserver -p10 2>/dev/null");
        if (status != 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 2))
            std::fprintf(stderr, "the Wine server could not be started\n");
    }
    return RUN_ALL_TESTS();
}
