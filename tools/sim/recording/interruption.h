// Ctrl-C (SIGINT), SIGTERM and SIGHUP (the terminal closed) while the runner records the show.
// The first one is only noted, so that the show can end as Escape ends it and every file be
// finished; the runner then exits with 128 + the signal's number, as a shell expects. A second of
// the same kind ends the runner at once. SIGPIPE and SIGXFSZ are ignored: a write to a reader that
// went away, or past the file size limit, fails and is reported like any other.
#pragma once

namespace tools::sim::recording {

// Catches SIGINT, SIGTERM and SIGHUP, and ignores SIGPIPE and SIGXFSZ, from now on.
void catchInterruptions();

// The signal caught; 0 while none came.
int interruption();

}  // namespace tools::sim::recording
