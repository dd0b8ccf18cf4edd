// The headless keyboard: the snapshot of pass N is the one taken just before its present.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/platform/headless/display.h"
#include "media/platform/headless/machine.h"
#include "media/platform/platform.h"

namespace media::headless {

class HeadlessKeyboard final : public Keyboard {
public:
    // The device's calls are written to `log`; keys are read in the window and the pass of `display`.
    HeadlessKeyboard(const Machine& machine, std::vector<std::string>& log, const HeadlessDisplay& display)
        : machine_(machine), log_(log), display_(display), escapeFrom_(machine.script.escapeFrom) {}

    // Escape held down from pass `pass` on, besides when the script holds it.
    void holdEscapeFrom(int64_t pass);

    bool start() override;
    void stop() override;
    bool read(uint8_t keys[256]) override;

private:
    const Machine& machine_;
    std::vector<std::string>& log_;
    const HeadlessDisplay& display_;
    int64_t escapeFrom_;  // the script's, or an earlier pass that holdEscapeFrom gave
};

}  // namespace media::headless
