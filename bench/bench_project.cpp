// Loading and saving the largest project (examples/Max37.fat: 4010 texts,
// 2999 LEDs, 4076 detector rows, 16 GSM entries). Loading should stay under
// 50 ms. The load runs once without an event pump and once with a pump that
// finds no pending event, which is what the readers see while the open-file
// dialog has nothing to do: the two should not differ measurably.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "model/Daten.h"
#include "platform/MessagePump.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "tests/model/ExampleProjects.h"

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

void MeasureLoad(benchmark::State& state, bool withPump)
{
    const DlgInfo info = DescriptorOf(37);
    IdlePump pump;
    SetMessagePump(withPump ? &pump : nullptr);
    for (auto _ : state) {
        auto data = std::make_unique<CDaten>();
        if (!examples::LoadProject(*data, kProject, info)) {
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

void BM_SaveMaxProject(benchmark::State& state)
{
    const DlgInfo info = DescriptorOf(37);
    auto data = std::make_unique<CDaten>();
    if (!examples::LoadProject(*data, kProject, info)) {
        state.SkipWithError("the project does not load");
        return;
    }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestrel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string target = (folder / "Max37.fat").string();
    for (auto _ : state) {
        data->SetDescriptor(&info);
        if (!data->SaveProject(target)) {
            state.SkipWithError("the project does not save");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(target)));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

BENCHMARK(BM_LoadMaxProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMaxProjectWithIdlePump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMaxProject)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
