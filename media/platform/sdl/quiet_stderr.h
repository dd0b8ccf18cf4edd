// Silences the process's standard error for a scope.
//
// alsa-lib writes its complaints straight to file descriptor 2 while SDL probes for a sound
// device; the program must print nothing, so audio set-up runs inside one of these.
#pragma once

namespace media::sdl {

class QuietStderr {
public:
    // Points fd 2 at /dev/null. When either descriptor cannot be had, stderr stays as it was.
    QuietStderr();
    // Points fd 2 back at what it was.
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace media::sdl
