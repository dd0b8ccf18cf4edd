// The machine a headless platform runs: its description and the script of what happens on it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "media/media.h"
#include "media/text/smoothing.h"

namespace media::headless {

struct Script {
    int64_t escapeFrom = 0;                               // Escape held down from this pass on; 0: never
    std::vector<std::pair<int64_t, int64_t>> focusOut;    // the window in the background for passes N to M
    std::vector<int64_t> closeRequests;                   // a close request arrives in pass N
    std::vector<std::pair<int64_t, int64_t>> deviceLost;  // in pass N the device is lost for M milliseconds
    std::vector<int64_t> deviceBroken;                    // the device breaks for good in pass N
    std::vector<int64_t> deviceNeedsRestore;              // in pass N the device needs restoring
    int64_t soundLostIn = 0;                              // the open sound output goes away in pass N; 0: never

    // Whether the window is in the foreground in `pass` (pass 0: before the first).
    bool inForeground(int64_t pass) const {
        for (auto [from, to] : focusOut)
            if (pass >= from && pass <= to) return false;
        return true;
    }
};

struct Machine {
    std::vector<DesktopMode> displays{{1920, 1080, 32}};
    bool sound = true;
    bool renderer = true;
    bool keyboard = true;
    int64_t refreshHz = 60;
    int64_t fontDpi = 96;           // also the desktop's scale: fontDpi / 96
    text::Smoothing fontSmoothing;  // nothing said: fontconfig's own settings
    uint64_t seed = 1;
    bool recordSound = false;  // keep what the sound device plays (stereo 16-bit frames)
    Script script;
};

}  // namespace media::headless
