// Start-up: the real merry-xmas from its start to the first frame of the show (its second
// present: the first is the black frame the display opens with), against a bare SDL2 GL program
// from its start to its first present, both run in turn on the same X server and sound server.
// A preloaded clock (step_clock.cpp) times each step inside the programs unchanged; the run ends
// with the medians, the ratio, and the real program's steps. The same program given a card (a
// phone photo's, made here with a 200 KB module and two captions) is timed in turn too, against
// the built-in show.
//   XVFB_SCREEN=1920x1080x24 tests/harness/with-xvfb tests/harness/with-pulse bench_startup [RUNS]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/startup/step_times.h"
#include "bench/support/card_inputs.h"
#include "tools/assets/file_bytes.h"
#include "tools/card/card_making.h"

extern char** environ;

namespace {

using bench::startup::now;
using bench::startup::StepTimes;

// One start of a program: its steps as the clock wrote them, relative to the spawn.
struct Start {
    bool reached = false;  // the wanted present came
    int64_t total = 0;     // spawn to the wanted present's return
    int64_t loaded = 0;    // spawn to the program linked and loaded
    int64_t cpu = 0;       // user and system time of the whole process
    std::map<std::string, StepTimes> steps;
};

Start runOnce(const std::string& program, int presents, const std::string& clockLibrary, const std::string& card = "") {
    const std::string file = "/tmp/step-clock-" + std::to_string(getpid()) + ".txt";
    std::remove(file.c_str());
    std::vector<std::string> settings = {"LD_PRELOAD=" + clockLibrary, "STEP_CLOCK_FILE=" + file,
                                         "STEP_CLOCK_PRESENTS=" + std::to_string(presents)};
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
    for (std::string& s : settings) environment.push_back(s.data());
    environment.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    if (!card.empty()) argv.push_back(const_cast<char*>(card.c_str()));
    argv.push_back(nullptr);

    Start start;
    const int64_t spawned = now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environment.data()) != 0) return start;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return start;
    start.cpu = (int64_t(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1'000'000'000 +
                (int64_t(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;

    std::ifstream in(file);
    std::string name;
    while (in >> name) {
        if (name == "loaded") {
            int64_t at = 0;
            in >> at;
            start.loaded = at - spawned;
            continue;
        }
        StepTimes s;
        in >> s.calls >> s.inside >> s.first >> s.last >> s.latest;
        if (s.calls > 0) {
            s.first -= spawned;
            s.last -= spawned;
        }
        start.steps[name] = s;
    }
    std::remove(file.c_str());
    const auto present = start.steps.find("present");
    start.reached = present != start.steps.end() && present->second.calls == presents;
    if (start.reached) start.total = present->second.last;
    return start;
}

double medianMs(std::vector<int64_t> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]) / 1e6;
}

// A card of a phone photo, a 200 KB module and two captions, as a sender makes it.
std::string makeCardFile() {
    std::string why;
    const std::optional<media::card::Card> card = tools::card::makeCard(
        {bench::photo(12).string(), bench::moduleFile().string(), {"Frohe", "Weihnachten!"}}, why);
    const std::string path = (bench::cardInputs() / "phone.xmascard").string();
    if (!card || !tools::assets::writeFileBytes(path, media::card::writeCard(*card))) {
        std::fprintf(stderr, "bench_startup: no card made: %s\n", why.c_str());
        std::exit(1);
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string card = makeCardFile();
    std::vector<Start> ours, bare, carded;
    for (int i = 0; i < runs; ++i) {
        // In turn, so that a busy spell of the machine weighs on all three.
        bare.push_back(runOnce(BARE_PROGRAM, 1, STEP_CLOCK));
        ours.push_back(runOnce(MERRY_XMAS_PROGRAM, 2, STEP_CLOCK));
        carded.push_back(runOnce(MERRY_XMAS_PROGRAM, 2, STEP_CLOCK, card));
        if (!bare.back().reached || !ours.back().reached || !carded.back().reached) {
            std::fprintf(stderr, "bench_startup: %s did not reach its first %s (no X server or sound server?)\n",
                         bare.back().reached ? "merry-xmas" : "the bare program",
                         bare.back().reached ? "show frame" : "present");
            return 1;
        }
    }
    const auto column = [](const std::vector<Start>& starts, auto field) {
        std::vector<int64_t> values;
        for (const Start& s : starts) values.push_back(field(s));
        return medianMs(values);
    };
    const auto total = [](const Start& s) { return s.total; };
    const auto cpu = [](const Start& s) { return s.cpu; };
    const auto loaded = [](const Start& s) { return s.loaded; };
    std::printf("medians of %d starts each, wall time from the spawn (CPU time of the process)\n", runs);
    std::printf("%-34s %9.1f ms (%.1f ms CPU)\n", "bare SDL2 GL program, first present", column(bare, total),
                column(bare, cpu));
    std::printf("%-34s %9.1f ms (%.1f ms CPU)\n", "merry-xmas, first show frame", column(ours, total),
                column(ours, cpu));
    std::printf("\nmerry-xmas step by step: wall time inside each (calls), median\n");
    std::printf("  %-30s %9.1f ms   bare: %.1f ms\n", "dynamic linking and loading", column(ours, loaded),
                column(bare, loaded));
    std::vector<int64_t> rest;
    for (const char* step : bench::startup::kStepNames) {
        const auto inside = [step](const Start& s) { return s.steps.at(step).inside; };
        const auto calls = ours.front().steps.at(step).calls;
        std::printf("  %-30s %9.1f ms   bare: %.1f ms   (%lld calls)\n", step, column(ours, inside),
                    column(bare, inside), static_cast<long long>(calls));
    }
    std::printf("  %-30s %9.1f ms   bare: %.1f ms\n", "of which the frame's present",
                column(ours, [](const Start& s) { return s.steps.at("present").latest; }),
                column(bare, [](const Start& s) { return s.steps.at("present").latest; }));
    for (const Start& s : ours) {
        int64_t inside = s.loaded;
        for (const auto& [name, step] : s.steps) inside += step.inside;
        rest.push_back(s.total - inside);
    }
    std::printf("  %-30s %9.1f ms\n", "the rest (our own code, waits)", medianMs(rest));
    std::printf("\nStartup: %.3f x the bare SDL2 GL program (%.1f ms against %.1f ms)\n",
                column(ours, total) / column(bare, total), column(ours, total), column(bare, total));
    std::printf(
        "Card: %.3f x the built-in show's start-up (%.1f ms against %.1f ms; %.1f ms CPU), a card of %lld bytes\n",
        column(carded, total) / column(ours, total), column(carded, total), column(ours, total), column(carded, cpu),
        static_cast<long long>(std::filesystem::file_size(card)));
    bench::removeCardInputs();
    return 0;
}
