#include "media/platform/headless/keyboard.h"

#include <cstring>

namespace media::headless {
namespace {

constexpr uint8_t kKeyDown = 0x80;
constexpr int kEscape = 1;

}  // namespace

bool HeadlessKeyboard::start() {
    log_.push_back("startKeyboard");
    return machine_.keyboard || fail("the machine's keyboard cannot be read");
}

void HeadlessKeyboard::stop() { log_.push_back("stopKeyboard"); }

bool HeadlessKeyboard::read(uint8_t keys[256]) {
    const int64_t pass = display_.passes() + 1;
    if (!display_.isOpen() || !machine_.script.inForeground(pass)) return false;
    std::memset(keys, 0, 256);
    if (escapeFrom_ > 0 && pass >= escapeFrom_) keys[kEscape] = kKeyDown;
    return true;
}

void HeadlessKeyboard::holdEscapeFrom(int64_t pass) {
    if (escapeFrom_ <= 0 || pass < escapeFrom_) escapeFrom_ = pass;
}

}  // namespace media::headless
