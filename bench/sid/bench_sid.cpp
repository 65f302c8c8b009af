// What each of libsidplayfp's chip emulations costs with the intro tune: the first chip of a
// process (which builds the emulation's tables) and a second one, then the share of one core that
// rendering takes, one callback buffer at a time. With --write-renders DIR it also writes 30 s of
// the tune from each emulation there (raw: 44.1 kHz, signed 16-bit, stereo) for compare_spectra.py.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/players/audio_output.h"

using namespace korvane::platform;

namespace {

constexpr int INTRO_SONG_SELECTOR = 2;

struct Emulation {
    SidEmulation which;
    const char* name;
};
const Emulation EMULATIONS[] = {
    {SidEmulation::ReSIDfp, "residfp"},
    {SidEmulation::ReSIDfpResampled, "residfp-resampled"},
    {SidEmulation::ReSID, "resid"},
    {SidEmulation::ReSIDFastSampling, "resid-fast"},
};

std::vector<uint8_t> introTune() {
    std::ifstream file(std::string(KORVANE_ISSUE_DIR) + "/assets/intro.sid", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Rendering one callback buffer; the share of a core is CPU time over the sound's duration.
void BM_SidEmulation(benchmark::State& state, SidEmulation which) {
    std::vector<uint8_t> tune = introTune();
    SidMixer mixer;
    if (!mixer.load(tune.data(), static_cast<uint32_t>(tune.size()), INTRO_SONG_SELECTOR, which)) {
        state.SkipWithError(mixer.error());
        return;
    }
    std::vector<int16_t> buffer(OUTPUT_FRAMES * OUTPUT_CHANNELS);
    double cpu = 0.0;
    for (auto _ : state) {
        double before = threadSeconds();
        mixer.render(buffer.data(), OUTPUT_FRAMES);
        cpu += threadSeconds() - before;
        benchmark::DoNotOptimize(buffer.data());
    }
    double sound = static_cast<double>(state.iterations()) * OUTPUT_FRAMES / OUTPUT_RATE;
    state.counters["core_percent"] = 100.0 * cpu / sound;
}

// The first chip of each emulation family builds its tables; later ones reuse them.
void reportChipBuilds(const std::vector<uint8_t>& tune) {
    for (SidEmulation which : {SidEmulation::ReSIDfp, SidEmulation::ReSID}) {
        for (const char* when : {"first", "second"}) {
            SidMixer mixer;
            double before = threadSeconds();
            mixer.load(tune.data(), static_cast<uint32_t>(tune.size()), INTRO_SONG_SELECTOR, which);
            std::printf("%s chip set-up, %s in the process: %.1f ms of CPU\n",
                        which == SidEmulation::ReSIDfp ? "ReSIDfp" : "reSID", when, (threadSeconds() - before) * 1e3);
        }
    }
}

void writeRenders(const std::vector<uint8_t>& tune, const std::string& folder) {
    for (const Emulation& e : EMULATIONS) {
        SidMixer mixer;
        mixer.load(tune.data(), static_cast<uint32_t>(tune.size()), INTRO_SONG_SELECTOR, e.which);
        std::vector<int16_t> buffer(OUTPUT_FRAMES * OUTPUT_CHANNELS);
        std::string path = folder + "/" + e.name + ".raw";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) continue;
        for (int done = 0; done < 30 * OUTPUT_RATE; done += OUTPUT_FRAMES) {
            mixer.render(buffer.data(), OUTPUT_FRAMES);
            std::fwrite(buffer.data(), sizeof(int16_t), buffer.size(), out);
        }
        std::fclose(out);
        std::printf("wrote %s\n", path.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint8_t> tune = introTune();
    if (tune.empty()) {
        std::fprintf(stderr, "no intro tune in %s/assets\n", KORVANE_ISSUE_DIR);
        return 1;
    }
    // Before anything else: the first chips of the process.
    reportChipBuilds(tune);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--write-renders") == 0) {
            writeRenders(tune, argv[i + 1]);
            return 0;
        }
    for (const Emulation& e : EMULATIONS)
        benchmark::RegisterBenchmark((std::string("BM_SidEmulation/") + e.name).c_str(), BM_SidEmulation, e.which)
            ->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
