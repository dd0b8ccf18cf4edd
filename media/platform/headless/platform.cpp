// The headless platform: its devices, made with what they share.
#include "media/platform/headless/platform.h"

namespace media::headless {

HeadlessPlatform::HeadlessPlatform(Machine machine)
    : machine_(std::move(machine)),
      clock_(machine_.seed),
      display_(machine_, clock_.time(), log_, onFrameShown),
      sound_(machine_, clock_.time(), log_, display_),
      keyboard_(machine_, log_, display_),
      desktop_(machine_) {}

void HeadlessPlatform::start() { log_.push_back("start"); }

void HeadlessPlatform::stop() { log_.push_back("stop"); }

}  // namespace media::headless
