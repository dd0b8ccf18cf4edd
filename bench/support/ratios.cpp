#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace bench {
namespace {

// The console's report (in colour on a terminal only), keeping each benchmark's CPU seconds per
// iteration on the side.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(const std::vector<Anchored>& pairs)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), pairs_(pairs) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const auto key = std::make_pair(run.run_name.function_name, run.run_name.args);
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                repetitions_[key].push_back(seconds);
            } else if (run.aggregate_name == "median") {
                medians_[key] = seconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Key& key : known()) {
            for (const Anchored& pair : pairs_) {
                if (key.first != pair.subject) continue;
                const double subject = median(key), anchor = anchorMedian(pair.anchor, key.second);
                if (anchor <= 0) continue;
                const std::string name = key.second.empty() ? key.first : key.first + "/" + key.second;
                std::printf("%s: %.3f x %s (%.3f ms against %.3f ms)\n", name.c_str(), subject / anchor,
                            pair.anchor.c_str(), subject * 1e3, anchor * 1e3);
            }
        }
        std::fflush(stdout);
    }

private:
    using Key = std::pair<std::string, std::string>;

    std::set<Key> known() const {
        std::set<Key> keys;
        for (const auto& [key, _] : repetitions_) keys.insert(key);
        for (const auto& [key, _] : medians_) keys.insert(key);
        return keys;
    }

    // The median aggregate where the runs were repeated, else the middle of the single runs; 0
    // when the benchmark did not run.
    double median(const Key& key) const {
        if (const auto found = medians_.find(key); found != medians_.end()) return found->second;
        const auto found = repetitions_.find(key);
        if (found == repetitions_.end() || found->second.empty()) return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    // The anchor's median with the subject's arguments, or with the first of them where the
    // subject takes more (a loop version after the frame size).
    double anchorMedian(const std::string& anchor, std::string args) const {
        for (;;) {
            if (const double found = median({anchor, args}); found > 0 || args.empty()) return found;
            const size_t slash = args.rfind('/');
            args = slash == std::string::npos ? "" : args.substr(0, slash);
        }
    }

    std::vector<Anchored> pairs_;
    std::map<Key, std::vector<double>> repetitions_;
    std::map<Key, double> medians_;
};

}  // namespace

int runWithRatios(int argc, char** argv, const std::vector<Anchored>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
