// Runs the benchmarks and prints, for every benchmark that names a baseline, the ratio of its time
// to the baseline's time measured in the same run (absolute times are too noisy on shared machines).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pairs of (benchmark, baseline); the target is the largest acceptable ratio.
struct RatioTarget {
    const char* benchmark;
    const char* baseline;
    double target;
};
const RatioTarget kRatios[] = {
    {"BM_ReaderFrame", "BM_FramebufferCopy", 2.5},
    {"BM_IntroFrame", "BM_FramebufferClear", 2.0},
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        for (const RatioTarget& r : kRatios) {
            auto a = times_.find(r.benchmark);
            auto b = times_.find(r.baseline);
            if (a == times_.end() || b == times_.end() || b->second <= 0) continue;
            double ratio = a->second / b->second;
            std::printf("ratio %s / %s = %.2f (target at most %.1f)%s\n", r.benchmark, r.baseline, ratio, r.target,
                        ratio <= r.target ? "" : "  ** over target **");
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
