#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace bench {
namespace {

// The console's report (in colour on a terminal only), keeping each benchmark's CPU seconds per
// iteration on the side.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(const std::vector<Anchored>& pairs, const std::vector<PerUnit>& perUnit)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), pairs_(pairs), perUnit_(perUnit) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const auto key = std::make_pair(run.run_name.function_name, run.run_name.args);
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                repetitions_[key].push_back(seconds);
                for (const auto& [name, counter] : run.counters)
                    repetitions_[{key.first + "." + name, key.second}].push_back(counter.value);
            } else if (run.aggregate_name == "median") {
                medians_[key] = seconds;
                for (const auto& [name, counter] : run.counters)
                    medians_[{key.first + "." + name, key.second}] = counter.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Key& key : known()) {
            for (const Anchored& pair : pairs_) {
                if (key.first != pair.subject) continue;
                const double subject = median(key), anchor = anchorMedian(pair, key.second);
                if (anchor <= 0) continue;
                const std::string name = key.second.empty() ? key.first : key.first + "/" + key.second;
                std::printf("%s: %.3f x %s (%.3f ms against %.3f ms)\n", name.c_str(), subject / anchor,
                            pair.anchor.c_str(), subject * 1e3, anchor * 1e3);
            }
        }
        for (const PerUnit& p : perUnit_) {
            const auto at = [&](int64_t units) { return median({p.name, p.args + "/" + std::to_string(units)}); };
            const double none = at(0), base = at(p.base), count = at(p.count);
            if (none <= 0 || base <= none || count <= 0) continue;
            const double perBase = (base - none) / double(p.base);
            const double perCount = (count - none) / double(p.count);
            std::printf("%s/%s: %.3f x the cost per unit at %lld units at %lld (%.3f us against %.3f us)\n",
                        p.name.c_str(), p.args.c_str(), perCount / perBase, static_cast<long long>(p.base),
                        static_cast<long long>(p.count), perCount * 1e6, perBase * 1e6);
        }
        std::fflush(stdout);
    }

private:
    using Key = std::pair<std::string, std::string>;

    // Keys come from both maps, because a run that reports aggregates only leaves no single
    // repetitions.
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
        // An even count takes the upper middle: of 4 sorted times, index 2, the third.
        return times[times.size() / 2];
    }

    // The anchor's median with the subject's arguments, or with the first of them where the
    // subject takes more (a loop version after the frame size); or, where the anchor ran beside
    // the subject, the median of the subject's counter of the anchor's name.
    double anchorMedian(const Anchored& pair, std::string args) const {
        if (const double beside = median({pair.subject + "." + pair.anchor, args}); beside > 0) return beside;
        for (;;) {
            if (const double found = median({pair.anchor, args}); found > 0 || args.empty()) return found;
            const size_t slash = args.rfind('/');
            args = slash == std::string::npos ? "" : args.substr(0, slash);
        }
    }

    std::vector<Anchored> pairs_;
    std::vector<PerUnit> perUnit_;
    std::map<Key, std::vector<double>> repetitions_;
    std::map<Key, double> medians_;
};

}  // namespace

int runWithRatios(int argc, char** argv, const std::vector<Anchored>& pairs, const std::vector<PerUnit>& perUnit) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(pairs, perUnit);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
