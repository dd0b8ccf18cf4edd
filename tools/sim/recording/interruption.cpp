#include "tools/sim/recording/interruption.h"

#include <atomic>
#include <csignal>

namespace tools::sim::recording {
namespace {

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void note(int signal) { caught.store(signal); }

}  // namespace

void catchInterruptions() {
    struct sigaction action = {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // Back to the default at once, so a second signal ends the runner.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // A reader that went away (a pipe's) or a file size limit makes that write fail, not the
    // runner end mid-file.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int interruption() { return caught.load(); }

}  // namespace tools::sim::recording
