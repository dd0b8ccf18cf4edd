// The runtime's side of the diagnostic sink (media/setup.h): silent unless a sink is installed.
#pragma once

#include <string_view>

namespace media::runtime {

// Whether a sink listens, so that a reason that costs work is only worked out then.
bool diagnosing();

// Gives the sink "<call> gave 0: <reason>" ("<call> gave 0" for an empty reason); nothing
// happens when none is installed.
void refused(std::string_view call, std::string_view reason);

// Gives the sink `what` happened, for something that went wrong without a call giving 0 for it.
void noticed(std::string_view what);

}  // namespace media::runtime
