// The runtime's side of the diagnostic sink (media/setup.h): silent unless a sink is installed.
#pragma once

#include <string>
#include <string_view>

#include "media/media.h"

namespace media::runtime {

// Whether a sink listens, so that a reason that costs work is only worked out then.
bool diagnosing();

// Why a call gave 0: its id and the reason for people.
struct Refusal {
    Diagnostic id;
    std::string reason;
};

// Gives the sink the refusal's id and "<call> gave 0: <reason>" ("<call> gave 0" for an empty
// reason), or, for a call made before StartMediaRuntime, that the runtime is not started; nothing
// happens when none is installed.
void refused(std::string_view call, const Refusal& refusal);

// Gives the sink `id` and `what` happened, for something that went wrong without a call giving 0
// for it.
void noticed(Diagnostic id, std::string_view what);

}  // namespace media::runtime
