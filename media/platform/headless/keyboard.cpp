// The headless keyboard: the snapshot of pass N is the one taken just before its present.
#include "media/platform/headless/platform.h"

#include <cstring>

namespace media::headless {
namespace {

constexpr uint8_t kKeyDown = 0x80;
constexpr int kEscape = 1;

}  // namespace

bool HeadlessPlatform::startKeyboard() {
    log_.push_back("startKeyboard");
    if (!machine_.keyboard) failure_ = "the machine's keyboard cannot be read";
    return machine_.keyboard;
}

void HeadlessPlatform::stopKeyboard() { log_.push_back("stopKeyboard"); }

bool HeadlessPlatform::readKeyboard(uint8_t keys[256]) {
    const int64_t pass = pumps_ + 1;
    if (!displayOpen_ || !inForeground(pass)) return false;
    std::memset(keys, 0, 256);
    const int64_t from = machine_.script.escapeFrom;
    if (from > 0 && pass >= from) keys[kEscape] = kKeyDown;
    return true;
}

void HeadlessPlatform::holdEscapeFrom(int64_t pass) {
    int64_t& from = machine_.script.escapeFrom;
    if (from <= 0 || pass < from) from = pass;
}

}  // namespace media::headless
