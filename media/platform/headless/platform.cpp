// The headless machine as a whole: its settings.
#include "media/platform/headless/platform.h"

namespace media::headless {

HeadlessPlatform::HeadlessPlatform(Machine machine) : machine_(std::move(machine)) {
    clock_.onTimePassing([this](int64_t from, int64_t to) { recordSound(from, to); });
}

HeadlessPlatform::~HeadlessPlatform() { clock_.onTimePassing(nullptr); }

// --- The runtime as a whole

void HeadlessPlatform::start() { log_.push_back("start"); }

std::vector<DesktopMode> HeadlessPlatform::desktopModes() {
    // The desktop's scale is its font dpi's ratio to 96, as on X11; a Wayland compositor's scale
    // is described by its dpi likewise (scale 2: 192 dpi), with the sizes in real pixels.
    std::vector<DesktopMode> modes = machine_.displays;
    for (DesktopMode& mode : modes) mode.scale = double(machine_.fontDpi) / 96.0;
    return modes;
}

int64_t HeadlessPlatform::fontDpi() { return machine_.fontDpi; }

text::Smoothing HeadlessPlatform::fontSmoothing() { return machine_.fontSmoothing; }

void HeadlessPlatform::stop() { log_.push_back("stop"); }

std::optional<uint64_t> HeadlessPlatform::fixedRandomSeed() { return machine_.seed; }

}  // namespace media::headless
