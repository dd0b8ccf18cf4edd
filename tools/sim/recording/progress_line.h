// The one line a terminal shows while a recording runs, redrawn in place: frames done of the
// total, frames per second, time left.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tools::sim::recording {

// The line for `done` of `total` frames after `seconds`: "frame 120/1920  61.0 fps  0:29 left".
// A total below `done` is taken as `done`; the rate and time left show as "--" until a frame is
// done.
std::string progressText(int64_t done, int64_t total, double seconds);

class ProgressLine {
public:
    // Draws on `terminal`; nullptr draws nothing. `total` is the frames expected.
    ProgressLine(std::FILE* terminal, int64_t total);

    // `done` frames are written: redraws the line, at most about five times a second.
    void update(int64_t done);
    // Draws the final figures and ends the line.
    void finish(int64_t done);

private:
    void draw(int64_t done);

    std::FILE* terminal_;
    int64_t total_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_;
    size_t width_ = 0;  // of the line last drawn, to blank what a shorter one leaves
};

}  // namespace tools::sim::recording
