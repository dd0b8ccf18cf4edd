// The keyboard snapshot and its claim.
#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {

using runtime::KeyboardState;
using runtime::state;

int64_t SampleKeyboard() {
    runtime::Runtime& rt = state();
    int64_t result = 0;
    if (rt.keyboard != KeyboardState::NotStarted) {
        // An unclaimed keyboard is claimed by reading it; a failed read drops the claim, so the
        // next snapshot claims it anew.
        bool read = runtime::machine()->readKeyboard(rt.keys.data());
        rt.keyboard = read ? KeyboardState::Claimed : KeyboardState::NotClaimed;
        result = read;
    }
    return runtime::traced(result, "SampleKeyboard");
}

int64_t IsKeyDown(int64_t keyCode) {
    const runtime::Runtime& rt = state();
    bool down = rt.keyboard == KeyboardState::Claimed && keyCode >= 0 && keyCode < 256 &&
                (rt.keys[size_t(keyCode)] & 0x80) != 0;
    return runtime::traced(int64_t(down), "IsKeyDown", keyCode);
}

}  // namespace media
