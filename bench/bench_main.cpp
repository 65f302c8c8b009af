// Runs the benchmarks and prints, for every benchmark that names a baseline, the ratio of its time
// to the baseline's time measured in the same run (absolute times are too noisy on shared machines).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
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
const RatioTarget RATIO_TARGETS[] = {
    {"BM_ReaderFrame", "BM_FramebufferCopy", 2.0},
    {"BM_ReaderTransitionFrame", "BM_FramebufferCopy", 2.0},
    {"BM_IntroFrame", "BM_FramebufferClear", 1.5},
    {"BM_SharpScale/0", "BM_TargetCopy/0", 4.0},
    {"BM_SharpScale/1", "BM_TargetCopy/1", 4.0},
    {"BM_SharpScale/2", "BM_TargetCopy/2", 4.0},
    // The preview's reading: what the checks cost over reading the bytes (none of the frame ratios).
    {"BM_ReadIssueTexts", "BM_ReadIssueTextFilesPlain", 100.0},
    {"BM_TextChangeToNextFrame", "BM_ReadIssueTextFilesPlain", 100.0},
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that scripts read plain lines.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median is the figure; a single run stands for itself.
        for (const Run& run : runs) {
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times_[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        for (const RatioTarget& r : RATIO_TARGETS) {
            double a = timeOf(r.benchmark), b = timeOf(r.baseline);
            if (a <= 0 || b <= 0) continue;
            double ratio = a / b;
            std::printf("ratio %s / %s = %.2f (target at most %.1f)%s\n", r.benchmark, r.baseline, ratio, r.target,
                        ratio <= r.target ? "" : "  ** over target **");
        }
    }

private:
    double timeOf(const std::string& name) const {
        auto median = medians_.find(name);
        if (median != medians_.end()) return median->second;
        auto single = times_.find(name);
        return single != times_.end() ? single->second : 0.0;
    }
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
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
