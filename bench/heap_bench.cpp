// The first touch of a level's worth of fresh heap, as the start-up meets it, with and without the
// loading heap's reserve. Every iteration runs in a child process of its own, so that its memory is
// fresh; the child times itself, from before the reserve to the last block touched.
#include "LoadingHeap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Block sizes of the level's loading: a model file, its flattened arrays, a texture, small tables.
constexpr std::size_t kBlockSizes[] = {3 << 20, 1300 << 10, 768 << 10, 64 << 10, 4 << 10};
// About what the start-up allocates after the window is open.
constexpr std::size_t kLoadBytes = std::size_t(60) << 20;

double touchFreshHeap(bool reserve) {
    const auto start = std::chrono::steady_clock::now();
    if (reserve) {
        reserveLoadingHeap();
    }
    std::vector<void*> blocks;
    for (std::size_t total = 0, i = 0; total < kLoadBytes; ++i) {
        const std::size_t size = kBlockSizes[i % std::size(kBlockSizes)];
        void* block = std::malloc(size);
        std::memset(block, 1, size);
        blocks.push_back(block);
        total += size;
    }
    benchmark::DoNotOptimize(blocks.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The child's own time, handed back through a pipe; negative when the child failed.
double timeInChild(bool reserve) {
    int channel[2];
    if (pipe(channel) != 0) {
        return -1.0;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        const double seconds = touchFreshHeap(reserve);
        const bool sent = write(channel[1], &seconds, sizeof seconds) == sizeof seconds;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    double seconds = -1.0;
    if (pid < 0 || read(channel[0], &seconds, sizeof seconds) != sizeof seconds) {
        seconds = -1.0;
    }
    close(channel[0]);
    if (pid > 0) {
        waitpid(pid, nullptr, 0);
    }
    return seconds;
}

void BM_FreshHeapFirstTouch(benchmark::State& state) {
    const bool reserve = state.range(0) != 0;
    for (auto _ : state) {
        const double seconds = timeInChild(reserve);
        if (seconds < 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLoadBytes));
}
BENCHMARK(BM_FreshHeapFirstTouch)
    ->ArgName("reserved")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
