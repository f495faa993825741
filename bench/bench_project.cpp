// Loading and saving the largest project (examples/Max37.fat: 4010 texts,
// 2999 LEDs, 4076 detector rows, 16 GSM entries), each against its floor
// measured in the same run: for the load, reading the file and splitting it
// into lines; for the save, writing the same bytes to a file. The last lines
// give the ratios; the load should stay within 15 times its floor and the
// save within 10 times its own.
//
// The load runs once without an event pump and once with a pump that finds
// no pending event, which is what the readers see while the open-file dialog
// has nothing to do: the two should not differ measurably.

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "model/Daten.h"
#include "model/ProjectLoad.h"
#include "platform/MessagePump.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "tests/support/TestFiles.h"

namespace {

const std::string kProject = std::string(KESTREL_SOURCE_DIR) + "/examples/Max37.fat";

uint64_t FileSize(const std::string& path)
{
    std::error_code ignored;
    return static_cast<uint64_t>(std::filesystem::file_size(path, ignored));
}

// A pump whose queue is always empty.
class IdlePump : public IMessagePump {
public:
    bool DispatchOne() override { return false; }
    bool DispatchAll() override { return true; }
};

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.resize(FileSize(path));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && done == bytes.size();
}

// The lines of the text, each ending at LF, CR LF or a lone CR.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
        const char* stop = lf ? static_cast<const char*>(lf) : end;
        // A CR before the LF either belongs to it or ends a line of its own.
        const void* cr = std::memchr(p, '\r', static_cast<size_t>(stop - p));
        if (cr && static_cast<const char*>(cr) + 1 < stop) {
            const char* at = static_cast<const char*>(cr);
            lines.emplace_back(p, static_cast<size_t>(at - p));
            p = at + 1;
            continue;
        }
        const char* lineEnd = cr ? static_cast<const char*>(cr) : stop;
        lines.emplace_back(p, static_cast<size_t>(lineEnd - p));
        p = stop + (lf ? 1 : 0);
    }
    return lines;
}

void BM_LoadFloor(benchmark::State& state)
{
    std::string bytes;
    for (auto _ : state) {
        if (!ReadWholeFile(kProject, bytes)) {
            state.SkipWithError("the project cannot be read");
            break;
        }
        std::vector<std::string_view> lines = SplitLines(bytes);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(kProject)));
}

void MeasureLoad(benchmark::State& state, bool withPump)
{
    const DlgInfo info = DescriptorOf(37);
    IdlePump pump;
    SetMessagePump(withPump ? &pump : nullptr);
    for (auto _ : state) {
        auto data = std::make_unique<CDaten>();
        if (!LoadProjectFile(*data, kProject, info)) {
            state.SkipWithError("the project does not load");
            break;
        }
        benchmark::DoNotOptimize(data->GetTextCount());
    }
    SetMessagePump(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(kProject)));
}

void BM_LoadMaxProject(benchmark::State& state)
{
    MeasureLoad(state, false);
}

void BM_LoadMaxProjectWithIdlePump(benchmark::State& state)
{
    MeasureLoad(state, true);
}

// What a save of the project writes, to write the same bytes as its floor.
std::string SavedBytes(const TempDir& folder)
{
    const DlgInfo info = DescriptorOf(37);
    auto data = std::make_unique<CDaten>();
    if (!LoadProjectFile(*data, kProject, info))
        return {};
    data->SetDescriptor(&info);
    if (!data->SaveProject(folder.File("saved.fat")))
        return {};
    std::string bytes;
    ReadWholeFile(folder.File("saved.fat"), bytes);
    return bytes;
}

void BM_SaveFloor(benchmark::State& state)
{
    const TempDir folder("kestrel-bench");
    if (folder.Path().empty()) {
        state.SkipWithError("no folder for the saved files");
        return;
    }
    const std::string bytes = SavedBytes(folder);
    if (bytes.empty()) {
        state.SkipWithError("the project does not load and save");
        return;
    }
    const std::string target = folder.File("Max37.fat");
    for (auto _ : state) {
        // A new file, as a save writes one: rewriting a file in place would
        // make the file system flush it on close.
        ::unlink(target.c_str());
        if (!WriteWholeFile(target, bytes)) {
            state.SkipWithError("the file cannot be written");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_SaveMaxProject(benchmark::State& state)
{
    const DlgInfo info = DescriptorOf(37);
    auto data = std::make_unique<CDaten>();
    if (!LoadProjectFile(*data, kProject, info)) {
        state.SkipWithError("the project does not load");
        return;
    }
    const TempDir folder("kestrel-bench");
    if (folder.Path().empty()) {
        state.SkipWithError("no folder for the saved files");
        return;
    }
    const std::string target = folder.File("Max37.fat");
    for (auto _ : state) {
        data->SetDescriptor(&info);
        if (!data->SaveProject(target)) {
            state.SkipWithError("the project does not save");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(target)));
}

// The console output, and the real time per iteration of every benchmark:
// the median of its repetitions, which a busy machine disturbs least.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            // As the console shows it: per iteration, in the benchmark's unit.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_time[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && m_time.count(name) == 0)
                m_time[name] = run.GetAdjustedRealTime();
        }
    }

    // Real time per iteration of `over` divided by that of `under`; 0 when
    // either did not run.
    double Ratio(const std::string& over, const std::string& under) const
    {
        auto a = m_time.find(over);
        auto b = m_time.find(under);
        if (a == m_time.end() || b == m_time.end() || b->second <= 0)
            return 0;
        return a->second / b->second;
    }

private:
    std::map<std::string, double> m_time;  // all in milliseconds
};

}  // namespace

// Five repetitions each; the console shows their mean, median and spread.
#define KESTREL_BENCH(name)                                                                                  \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5)->DisplayAggregatesOnly(true)
KESTREL_BENCH(BM_LoadFloor);
KESTREL_BENCH(BM_LoadMaxProject);
KESTREL_BENCH(BM_LoadMaxProjectWithIdlePump);
KESTREL_BENCH(BM_SaveFloor);
KESTREL_BENCH(BM_SaveMaxProject);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                   : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The load ratio comes last: it is the figure the load is held to.
    if (double save = reporter.Ratio("BM_SaveMaxProject", "BM_SaveFloor"); save > 0)
        std::printf("save/floor = %.1f\n", save);
    if (double load = reporter.Ratio("BM_LoadMaxProject", "BM_LoadFloor"); load > 0)
        std::printf("load/floor = %.1f\n", load);
    return 0;
}
