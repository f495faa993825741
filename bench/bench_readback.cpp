// Read-back against download: examples/Demo37.fat and examples/Max37.fat are
// downloaded to the simulated device (256 KiB for customer-data records) and
// read back, each run as the dialogs run it, through CIHex and the in-memory
// transport. The time of each run is computed from what it exchanged, so
// the figures are the same on every machine and every run:
//
//   line time   every character both sides sent, 10 bits each at 57600 baud
//   turns       an allowance per line the host sent (a command or an
//               acknowledgement) for the device's and the host's reaction
//               before the answer starts
//   waits       the pauses the run asked for (the one before the start of
//               communication) and a full answer time-out for every wait
//               that ran out
//
// Flash clearing costs the simulated device nothing, as on the paced
// simulator. The last lines give, for each example, the ratio of the
// read-back's time to the download's; it should stay at 2 or below.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "contract/DlgInfo.h"
#include "contract/IExportImport.h"
#include "contract/ITextCatalog.h"
#include "link/IHex.h"
#include "model/Daten.h"
#include "model/ProjectLoad.h"
#include "platform/DynamicLibrary.h"
#include "platform/Prompt.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryPort.h"
#include "tests/support/TestFiles.h"
#include "transfer/KonfigDownload.h"
#include "transfer/ReadBack.h"
#include "transfer/TransferStatus.h"

namespace {

constexpr double kBaud = 57600;
constexpr double kBitsPerChar = 10;  // start, 8 data, stop
constexpr double kTurnSeconds = 0.001;
constexpr double kAnswerTimeoutSeconds = 1.0;
constexpr uint32_t kDataLength = 0x40000;  // 256 KiB for the records

const std::string kBin = KESTREL_BIN_DIR "/";

// Answers as an operator who keeps the open project after the read-back:
// Cancel to a question with OK and Cancel, the first button otherwise. Keeps
// the messages for a failure's report.
class OperatorPrompt : public IPrompt {
public:
    int Show(const std::string& message, unsigned type) override
    {
        messages += message + "\n";
        switch (type & Box::ButtonMask) {
        case Box::OkCancel: return Answer::Cancel;
        case Box::YesNo:
        case Box::YesNoCancel: return Answer::Yes;
        case Box::RetryCancel: return Answer::Cancel;
        case Box::AbortRetryIgnore: return Answer::Abort;
        default: return Answer::Ok;
        }
    }
    std::string messages;
};

class QuietStatus final : public ITransferStatus {
public:
    void SetStatusText(const std::string&) override {}
};

// The delivered protocol-37 modules and the English texts, as the program
// loads them from its folder.
struct Modules {
    Modules()
    {
        if (kanta.Load(kBin + "Kanta37" + DynamicLibrary::Suffix()))
            if (auto get = reinterpret_cast<GetDlgInfoFunc>(kanta.GetSymbol("GetDlgInfo")))
                std::memcpy(&descriptor, get(), sizeof descriptor);
        if (varnex.Load(kBin + "Varnex37" + DynamicLibrary::Suffix()))
            if (auto exemplar = reinterpret_cast<ExemplarFunction>(varnex.GetSymbol(kExemplarSymbol)))
                interpreter = exemplar();
        if (lexor.Load(kBin + "LexorEN" + DynamicLibrary::Suffix()))
            if (auto exemplar = reinterpret_cast<TextCatalogExemplarFn>(lexor.GetSymbol("Exemplar")))
                catalog = exemplar();
    }
    ~Modules()
    {
        if (interpreter != nullptr)
            if (auto release = reinterpret_cast<LoescheExemplarFunction>(
                    varnex.GetSymbol(kLoescheExemplarSymbol)))
                release();
    }
    bool Ready() const
    {
        return interpreter != nullptr && catalog != nullptr && descriptor.ProtocolNumber != 0;
    }

    DynamicLibrary kanta;
    DynamicLibrary varnex;
    DynamicLibrary lexor;
    DlgInfo descriptor{};
    IExportImport* interpreter = nullptr;
    ITextCatalog* catalog = nullptr;
};

class Document final : public ITransferDocument {
public:
    Document(Modules& modules, const std::string& folder) : m_modules(modules), m_folder(folder) {}
    DatenInterface& Data() override { return data; }
    IExportImport* GetExportImport() override { return m_modules.interpreter; }
    ITextCatalog* GetTextInterface() override { return m_modules.catalog; }
    int GetLanguageNumber() override { return 1; }
    std::string GetExeDir() override { return m_folder + "/"; }
    std::string GetPathName() override { return m_folder + "/plant.fat"; }
    const DlgInfo* GetDescriptor() override { return &m_modules.descriptor; }
    void CloseFile() override {}
    bool OpenPath(const std::string&) override { return true; }

    CDaten data;

private:
    Modules& m_modules;
    std::string m_folder;
};

// A current device's pointer list: version 1.1, "FNT", the customer data in
// bank 2 at 0x20000 with 256 KiB for its records, no extension memory.
std::vector<uint8_t> PointerListBytes(uint16_t headerLength)
{
    std::vector<uint8_t> p(50, 0);
    auto put = [&p](size_t at, uint32_t v, size_t n) {
        for (size_t i = 0; i < n; ++i)
            p[at + i] = uint8_t(v >> (8 * i));
    };
    p[0] = 1;
    p[1] = 1;
    std::memcpy(p.data() + 4, "FNT", 3);
    p[8] = 2;
    p[9] = 1;
    put(12, headerLength, 2);
    p[14] = 3;
    p[19] = 2;
    put(20, 0x20000, 4);
    put(32, kDataLength, 4);
    return p;
}

// What one run exchanged and the time it takes on the line.
struct Exchange {
    uint64_t chars = 0;
    uint64_t turns = 0;
    double waited = 0;
    double wall = 0;
    double Seconds() const
    {
        return double(chars) * kBitsPerChar / kBaud + double(turns) * kTurnSeconds + waited;
    }
};

struct Result {
    Exchange download;
    Exchange readback;
    bool ok = false;
};
Result g_results[2];
const char* const kExamples[2] = {"Demo37", "Max37"};

// Runs `work` on a fresh count of the port and returns what it exchanged.
template <class Work>
Exchange Count(sim::MemoryPort& port, double& waited, Work work)
{
    port.charsFromHost = port.charsToHost = port.hostWrites = 0;
    port.timeouts = 0;
    waited = 0;
    const auto start = std::chrono::steady_clock::now();
    work();
    Exchange e;
    e.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    e.chars = port.charsFromHost + port.charsToHost;
    e.turns = port.hostWrites;
    e.waited = waited + port.timeouts * kAnswerTimeoutSeconds;
    return e;
}

void BM_ReadBackAgainstDownload(benchmark::State& state)
{
    const size_t which = size_t(state.range(0));
    const std::string project = std::string(KESTREL_SOURCE_DIR) + "/examples/" + kExamples[which] + ".fat";
    Modules modules;
    if (!modules.Ready()) {
        state.SkipWithError("the protocol-37 modules and LexorEN are built into " KESTREL_BIN_DIR);
        return;
    }
    for (auto _ : state) {
        TempDir folder("kestrel-bench-readback");
        OperatorPrompt prompt;
        QuietStatus status;
        Document doc(modules, folder.Path());
        if (!LoadProjectFile(doc.data, project, modules.descriptor)) {
            state.SkipWithError("cannot load the example project");
            return;
        }
        sim::Device device;
        sim::MemoryPort port(device);
        CIHex link(&port);
        double waited = 0;
        // The pauses the run asks for pass at once here; their time counts.
        TransferWait wait = [&waited](const CEvent& cancel, unsigned ms) {
            if (cancel.IsSet())
                return WaitResult::Signalled;
            waited += ms / 1000.0;
            return WaitResult::TimedOut;
        };
        Result& r = g_results[which];

        sim::Personality fresh = sim::Personality::CurrentNormal();
        fresh.pointerList = PointerListBytes(0);
        device.SetPersonality(fresh);
        bool downloaded = false;
        r.download = Count(port, waited, [&] {
            KonfigDownload run(link, doc, status, prompt);
            run.SetWaitFunction(wait);
            run.DoTransfer();
            downloaded = run.Succeeded();
        });

        sim::Personality holding = fresh;
        holding.pointerList = PointerListBytes(160);  // the device now holds customer data
        device.SetPersonality(holding);
        bool read = false;
        r.readback = Count(port, waited, [&] {
            ReadBack run(link, doc, status, prompt);
            run.SetWaitFunction(wait);
            run.RunReadBack(folder / "back.fat");
            read = run.Succeeded();
        });
        r.ok = downloaded && read;
        if (!r.ok) {
            std::fprintf(stderr, "%s", prompt.messages.c_str());
            state.SkipWithError(downloaded ? "the read-back failed" : "the download failed");
            return;
        }
        state.SetIterationTime(r.readback.Seconds());
        state.counters["download_s"] = r.download.Seconds();
        state.counters["readback_s"] = r.readback.Seconds();
        state.counters["download_chars"] = double(r.download.chars);
        state.counters["readback_chars"] = double(r.readback.chars);
        state.counters["wall_s"] = r.download.wall + r.readback.wall;
    }
}

BENCHMARK(BM_ReadBackAgainstDownload)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool ok = true;
    std::printf("line time at %.0f baud, %.0f bits a character, %.1f ms a turn:\n", kBaud, kBitsPerChar,
                kTurnSeconds * 1000);
    for (size_t i = 0; i < 2; ++i) {
        const Result& r = g_results[i];
        std::printf(
            "  %s: download %.2f s (%llu chars, %llu turns), read-back %.2f s (%llu chars, %llu turns)\n",
            kExamples[i], r.download.Seconds(), static_cast<unsigned long long>(r.download.chars),
            static_cast<unsigned long long>(r.download.turns), r.readback.Seconds(),
            static_cast<unsigned long long>(r.readback.chars),
            static_cast<unsigned long long>(r.readback.turns));
        ok = ok && r.ok;
    }
    for (size_t i = 0; i < 2; ++i) {
        const Result& r = g_results[i];
        std::printf("readback/download = %.2f (%s)\n",
                    r.ok && r.download.Seconds() > 0 ? r.readback.Seconds() / r.download.Seconds() : 0.0,
                    kExamples[i]);
    }
    return ok ? 0 : 1;
}
