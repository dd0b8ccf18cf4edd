// Benchmarks measured against anchors in the same run: on a shared machine only a ratio of two
// figures taken side by side means anything.
#pragma once

#include <string>
#include <vector>

namespace bench {

// A benchmark and the one it is measured against, by function name; runs with the same
// arguments ("1920/1080") are paired, or with the subject's first ones where it takes more
// ("1920/1080/1" with "1920/1080").
struct Anchored {
    std::string subject;
    std::string anchor;
};

// Runs the benchmarks the command line selects, reporting as usual, then prints one line for
// each pair that ran: the subject's CPU time per iteration as a multiple of the anchor's, both
// the median of the repetitions. Returns main's status.
int runWithRatios(int argc, char** argv, const std::vector<Anchored>& pairs);

}  // namespace bench
