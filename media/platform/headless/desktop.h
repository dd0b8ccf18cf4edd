// The headless desktop settings: the machine's displays, font resolution and smoothing.
#pragma once

#include "media/platform/headless/machine.h"
#include "media/platform/platform.h"

namespace media::headless {

class HeadlessDesktop final : public DesktopSettings {
public:
    explicit HeadlessDesktop(const Machine& machine) : machine_(machine) {}

    std::vector<DesktopMode> modes() override;
    int64_t fontDpi() override { return machine_.fontDpi; }
    text::Smoothing fontSmoothing() override { return machine_.fontSmoothing; }

private:
    const Machine& machine_;
};

}  // namespace media::headless
