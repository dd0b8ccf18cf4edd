#include <chrono>
#include <thread>

#include "media/platform/sdl/clock.h"
#include "media/platform/sdl/display.h"

namespace media::sdl {

bool SdlDisplay::present() {
    if (life_ == nullptr) return false;
    SDL_RenderPresent(life_->renderer);
    if (!waitForRefresh_) return true;
    // Where the driver cannot wait for a blank (GL under Xvfb paces with its own timer, about
    // 15.7 ms), sleep out the rest of the refresh period so that at most one frame shows per
    // refresh. The deadline advances by whole periods while the show keeps up, and restarts
    // from now after a late frame, so lateness is never made up with a burst.
    const int64_t now = nowNanoseconds();
    const int64_t due = lastPresentNanoseconds_ + refreshNanoseconds_;
    if (lastPresentNanoseconds_ != 0 && now < due) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(due - now));
        lastPresentNanoseconds_ = due;
    } else {
        lastPresentNanoseconds_ = now;
    }
    return true;
}

void SdlDisplay::discardFrame() {
    // Nothing is shown while the display is inactive, but the batched draws must still run
    // (and be forgotten) every pass, or SDL's command queue would grow without end.
    if (life_ != nullptr) SDL_RenderFlush(life_->renderer);
}

}  // namespace media::sdl
