// Benchmarks measured against anchors in the same run: on a shared machine only a ratio of two
// figures taken side by side means anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A benchmark and the one it is measured against, by function name; runs with the same
// arguments ("1920/1080") are paired, or with the subject's first ones where it takes more
// ("1920/1080/1" with "1920/1080"). An anchor measured beside the subject, within its runs, is a
// counter of the subject's under the anchor's name, in seconds an iteration.
struct Anchored {
    std::string subject;
    std::string anchor;
};

// A benchmark whose last argument counts something it draws: its cost per unit above the run
// with none ("name/<args>/0"), at `count` units against at `base` units.
struct PerUnit {
    std::string name;
    std::string args;  // the arguments before the count, "1920/1080"
    int64_t base = 0, count = 0;
};

// Runs the benchmarks the command line selects, reporting as usual, then prints one line for
// each pair that ran: the subject's CPU time per iteration as a multiple of the anchor's, both
// the median of the repetitions; and one for each PerUnit that ran. Returns main's status.
int runWithRatios(int argc, char** argv, const std::vector<Anchored>& pairs, const std::vector<PerUnit>& perUnit = {});

}  // namespace bench
