// Ctrl-C (SIGINT) and SIGTERM while the runner records the show. The first one is only noted,
// so that the show can end as Escape ends it and every file be finished; the runner then exits
// with 128 + the signal's number, as a shell expects. A second of the same
// kind ends the runner at once.
#pragma once

namespace sim::video {

// Catches SIGINT and SIGTERM from now on.
void catchInterruptions();

// The signal caught (SIGINT or SIGTERM); 0 while none came.
int interruption();

}  // namespace sim::video
