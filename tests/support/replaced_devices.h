// A platform with some of its devices replaced, so that a test installs one device that behaves
// as no described machine does (a failing sound output, a keyboard with a reason of its own)
// without describing a whole machine.
#pragma once

#include <memory>
#include <utility>

#include "media/platform/platform.h"

namespace tests::support {

class ReplacedDevices final : public media::Platform {
public:
    explicit ReplacedDevices(std::unique_ptr<media::Platform> base) : base_(std::move(base)) {}

    void replace(std::unique_ptr<media::SoundOutput> sound) { sound_ = std::move(sound); }
    void replace(std::unique_ptr<media::Keyboard> keyboard) { keyboard_ = std::move(keyboard); }

    void start() override { base_->start(); }
    void stop() override { base_->stop(); }
    media::DesktopSettings& desktop() override { return base_->desktop(); }
    media::SoundOutput& sound() override { return sound_ ? *sound_ : base_->sound(); }
    media::Display& display() override { return base_->display(); }
    media::Keyboard& keyboard() override { return keyboard_ ? *keyboard_ : base_->keyboard(); }
    media::Clock& clock() override { return base_->clock(); }

private:
    std::unique_ptr<media::Platform> base_;
    std::unique_ptr<media::SoundOutput> sound_;
    std::unique_ptr<media::Keyboard> keyboard_;
};

}  // namespace tests::support
