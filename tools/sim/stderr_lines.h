// The runner's standard error as lines of its own. Libraries write some messages straight to
// descriptor 2 (x264 when an allocation fails, fontconfig when its configuration does not load);
// while a StderrLines lives, descriptor 2 is a pipe, and every line written to it goes out on
// the real standard error starting with "<tool>: ", as the runner's own messages already do.
#pragma once

#include <cstdio>
#include <string>
#include <thread>

namespace tools::sim {

class StderrLines {
public:
    // Takes descriptor 2 over; when that fails, leaves it as it is.
    explicit StderrLines(std::string prefix);
    // Gives descriptor 2 back, once every line written before is out.
    ~StderrLines();

    // The real standard error when it is a terminal, for a line redrawn in place (the recording's
    // progress); nullptr when it is not.
    std::FILE* terminal() const { return terminal_; }

    StderrLines(const StderrLines&) = delete;
    StderrLines& operator=(const StderrLines&) = delete;

private:
    void forward(int from);

    std::string prefix_;
    int real_ = -1;  // the original descriptor 2
    std::FILE* terminal_ = nullptr;
    std::thread reader_;
};

}  // namespace tools::sim
