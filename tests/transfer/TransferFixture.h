/*
 * Builds every transfer test on one fixture. TransferTest wires a simulated device to a memory
 * port and an IHex link, and points a FakeDocument at the plug-ins Protocol37 loaded. Each run of
 * a transfer class is handed the link, the document, the RecordingStatus and the ScriptedPrompt,
 * and the test then inspects what they collected. SetDevice and PointerListLayout decide what the
 * device reports about its customer-data area. Wait() lets a run's waits return at once.
 * CommandTypes and CountCommands read the device's transcript afterwards.
 */
#pragma once
// A transfer run against the simulated device in memory: the link, a status
// sink and a document that record what the run shows, a prompt that answers
// from a script, and the protocol-37 plug-ins loaded from the build folder.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "contract/DlgInfo.h"
#include "contract/IExportImport.h"
#include "link/IHex.h"
#include "model/Daten.h"
#include "model/ProjectLoad.h"
#include "platform/DynamicLibrary.h"
#include "platform/Prompt.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryPort.h"
#include "support/RecordingPrompt.h"
#include "support/TestFiles.h"
#include "transfer/FirmwareDownload.h"
#include "transfer/TransferStatus.h"

// The operator of these runs: answers from `answers`, then Cancel.
struct ScriptedPrompt : RecordingPrompt {
    ScriptedPrompt() { answer = Answer::Cancel; }
};

// Keeps every call a run makes on its status sink, in order, so tests can assert on texts,
// progress values and dialog closes.
class RecordingStatus final : public IFirmwareStatus {
public:
    void ShowConnectProgress() override
    {
        // progressShown counts openings; progressOpen says whether the last opening has not yet
        // been closed.
        ++progressShown;
        progressOpen = true;
    }
    void CloseConnectProgress() override { progressOpen = false; }
    void SetStatusText(const std::string& text) override
    {
        texts.push_back(text);
        // onText lets a test act at the moment a given text appears, for example to cancel
        // mid-run.
        if (onText)
            onText(text);
    }
    void SetProgress(int percent) override { progress.push_back(percent); }
    void SetByteCounterText(const std::string& text) override { counter = text; }
    void StartProgressTimer() override { timer = true; }
    void StopProgressTimer() override { timer = false; }
    void CloseDialog() override { ++closed; }
    void ShowDeviceTexts(const FirmwareDeviceTexts& t) override { deviceTexts.push_back(t); }
    // The operator's choices of another file after a failed save, in order;
    // then he declines.
    bool ChooseSavePath(const std::string& failed, std::string& path) override
    {
        // The failed path is recorded even when no further path is offered.
        saveFailures.push_back(failed);
        if (savePaths.empty())
            return false;
        // Paths are consumed from the front, each offered once.
        path = savePaths.front();
        savePaths.erase(savePaths.begin());
        return true;
    }
    std::vector<std::string> savePaths;
    std::vector<std::string> saveFailures;
    // Needs an exact match with a whole status text; a partial text does not count.
    bool Showed(const std::string& text) const
    {
        for (const std::string& t : texts)
            if (t == text)
                return true;
        return false;
    }
    std::vector<std::string> texts;
    // Called at every status text (a stand-in for what happens meanwhile).
    std::function<void(const std::string&)> onText;
    std::vector<int> progress;
    std::vector<FirmwareDeviceTexts> deviceTexts;
    std::string counter;
    int progressShown = 0;
    bool progressOpen = false;
    bool timer = false;
    int closed = 0;
};

// A folder of its own per test, removed afterwards.
class TempFolder {
    TempDir m_dir{"kestrel-transfer"};  // made before `path`, removed with the folder

public:
    // The trailing slash lets tests append file names directly, as in folder.path + "back.fat".
    TempFolder() : path(m_dir.Path() + "/") {}
    std::string path;
};

// The protocol-37 modules of the build.
struct Protocol37 {
    // A missing module or symbol is not an error here. It leaves descriptor zeroed and interpreter
    // null, and LoadExampleProject then fails on the null interpreter.
    Protocol37()
    {
        const std::string bin = std::string(KESTREL_BIN_DIR) + "/";
        if (kanta.Load(bin + "Kanta37" + DynamicLibrary::Suffix())) {
            auto get = reinterpret_cast<GetDlgInfoFunc>(kanta.GetSymbol("GetDlgInfo"));
            if (get != nullptr)
                std::memcpy(&descriptor, get(), sizeof descriptor);
        }
        if (varnex.Load(bin + "Varnex37" + DynamicLibrary::Suffix())) {
            auto exemplar = reinterpret_cast<ExemplarFunction>(varnex.GetSymbol(kExemplarSymbol));
            interpreter = exemplar ? exemplar() : nullptr;
        }
    }
    // Hands the interpreter back to Varnex37 only when that module loaded. The interpreter pointer
    // is not cleared afterwards.
    ~Protocol37()
    {
        if (varnex.IsLoaded()) {
            auto release = reinterpret_cast<LoescheExemplarFunction>(
                varnex.GetSymbol(kLoescheExemplarSymbol));
            if (release)
                release();
        }
    }
    DynamicLibrary kanta;
    DynamicLibrary varnex;
    DlgInfo descriptor{};
    IExportImport* interpreter = nullptr;
};

// Hands out its public fields, which the fixture fills. CloseFile only counts, and OpenPath
// records the path and reports success for any path.
class FakeDocument final : public ITransferDocument {
public:
    DatenInterface& Data() override { return data; }
    IExportImport* GetExportImport() override { return interpreter; }
    ITextCatalog* GetTextInterface() override { return catalog; }
    int GetLanguageNumber() override { return language; }
    std::string GetExeDir() override { return exeDir; }
    std::string GetPathName() override { return pathName; }
    const DlgInfo* GetDescriptor() override { return descriptor; }
    void CloseFile() override { ++closed; }
    bool OpenPath(const std::string& path) override
    {
        opened.push_back(path);
        return true;
    }

    CDaten data;
    IExportImport* interpreter = nullptr;
    ITextCatalog* catalog = nullptr;
    int language = 1;
    std::string exeDir;
    std::string pathName;
    const DlgInfo* descriptor = nullptr;
    int closed = 0;
    std::vector<std::string> opened;
};

// A current device's pointer list: version 1.1, "FNT", the customer-data
// area in bank 2 at 0x20000, overflow area in bank 3 at 0, no size limit,
// no extension memory.
struct PointerListLayout {
    uint8_t version[4] = {1, 1, 0, 0};
    uint16_t headerLength = 0;
    uint8_t overflowBank = 3;
    uint32_t overflowAddress = 0;
    uint8_t dataBank = 2;
    uint32_t dataAddress = 0x20000;
    uint8_t sizeLimitFlag = 0;
    uint16_t sizeLimitKb = 0;
    uint32_t dataLength = 0x8000;
    uint8_t extFlag = 0;
    uint8_t extBank = 4;
    uint32_t extAddress = 0;
    uint32_t extCapacity = 0;

    // Lays the fields into a 50-byte block, each multibyte value least significant byte first. For
    // example, dataAddress 0x20000 at offset 20 gives 00 00 02 00. Bytes 8 and 9 are fixed, and
    // bytes no field covers stay zero.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> p(50, 0);
        auto put = [&](size_t at, uint32_t v, size_t n) {
            for (size_t i = 0; i < n; ++i)
                p[at + i] = uint8_t(v >> (8 * i));
        };
        std::memcpy(p.data(), version, 4);
        std::memcpy(p.data() + 4, "FNT", 3);
        p[8] = 2;
        p[9] = 1;
        put(12, headerLength, 2);
        p[14] = overflowBank;
        put(15, overflowAddress, 4);
        p[19] = dataBank;
        put(20, dataAddress, 4);
        p[29] = sizeLimitFlag;
        put(30, sizeLimitKb, 2);
        put(32, dataLength, 4);
        p[36] = extFlag;
        p[37] = extBank;
        put(38, extAddress, 4);
        put(46, extCapacity, 4);
        return p;
    }
};

inline std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, which callers check for.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Both paths sit under the source tree named by the build's KESTREL_SOURCE_DIR.
const std::string kExampleProject37 = std::string(KESTREL_SOURCE_DIR) + "/tests/plugins/data/Example37.fat";
const std::string kExampleImage37 = std::string(KESTREL_SOURCE_DIR) + "/tests/plugins/data/Example37.kdf";

class TransferTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so device exists before port, and port before link.
    // folder and plugins are ready before the body reads them.
    TransferTest() : device(sim::Personality::CurrentNormal()), port(device), link(&port)
    {
        doc.exeDir = folder.path;
        doc.descriptor = &plugins.descriptor;
        doc.interpreter = plugins.interpreter;
        SetDevice(PointerListLayout{});
    }
    void SetDevice(const PointerListLayout& fields)
    {
        // Each call starts from CurrentNormal, so it replaces any personality set before, such as
        // Older.
        sim::Personality p = sim::Personality::CurrentNormal();
        p.pointerList = fields.Bytes();
        device.SetPersonality(p);
    }
    // The firmware information block that identification reads.
    void PlaceFirmwareInformation(const std::string& name = "Onyx main",
                                  const std::string& date = "2026-11-02")
    {
        // Unfilled bytes stay spaces. The name starts at byte 4 and the date at 25, so a name
        // longer than 21 characters runs into the date.
        std::vector<uint8_t> block(sim::kFirmwareInfoSize, ' ');
        block[0] = 3;
        block[1] = 10;
        block[2] = 0;
        block[3] = 1;
        std::copy(name.begin(), name.end(), block.begin() + 4);
        std::copy(date.begin(), date.end(), block.begin() + 25);
        device.Poke(sim::kSystemBank, sim::kFirmwareInfoAddress, block);
    }
    // A wait that ends at once: signalled when the cancel event is set, else timed out.
    TransferWait Wait()
    {
        // Never sleeps. It records each requested time-out in waits and calls onWait, which can
        // set the cancel event before the result is decided.
        return [this](const CEvent& e, unsigned ms) {
            waits.push_back(ms);
            if (onWait)
                onWait();
            return e.IsSet() ? WaitResult::Signalled : WaitResult::TimedOut;
        };
    }
    void LoadExampleProject()
    {
        ASSERT_TRUE(plugins.interpreter != nullptr) << "Varnex37 is built into " KESTREL_BIN_DIR;
        ASSERT_TRUE(LoadProjectFile(doc.data, kExampleProject37, plugins.descriptor));
        // Saves that follow the open project's path land in the test's own folder.
        doc.pathName = folder.path + "plant.fat";
    }
    // Record types of the commands the device received, in order.
    std::vector<int> CommandTypes() const
    {
        // Only command lines count; the device's answers in the transcript are skipped.
        std::vector<int> types;
        for (const auto& l : device.Transcript())
            if (l.kind == sim::Line::Command)
                types.push_back(l.record.type);
        return types;
    }
    int CountCommands(int type) const
    {
        int n = 0;
        for (int t : CommandTypes())
            n += t == type;
        return n;
    }

    // Declaration order here is the construction order the constructor relies on.
    ScriptedPrompt prompt;
    TempFolder folder;
    Protocol37 plugins;
    sim::Device device;
    sim::MemoryPort port;
    CIHex link;
    RecordingStatus status;
    FakeDocument doc;
    std::vector<unsigned> waits;
    std::function<void()> onWait;
};
