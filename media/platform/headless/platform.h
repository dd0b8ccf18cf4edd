// The headless platform: a machine that is described, not discovered.
//
// For the tests and the headless runner. Its displays, sound device, renderer and keyboard are
// settings; what the user does (Escape, focus, a close request) and what the display device does
// (lost, broken, needing restore) are scripted per pass; its clock is virtual, advanced by one
// refresh period per frame shown (and 1 ms per pass that shows nothing), so a full show takes well
// under a second and a run with a given seed repeats exactly: the same trace, frames and sound.
//
// Limits: frames are drawn by the CPU reference rasterizer (media/raster) into a 32-bit buffer
// whatever the depth; nothing is shown anywhere. Depends on media/raster and the C++ thread library.
//
// A pass is counted by the display's pumps, that is by the runtime's presents: pass N is the one
// whose PresentFrame is the N-th call. Its keyboard snapshot comes just before that call.
//
// The devices share the machine's description, its virtual clock and the log of calls; the
// keyboard and the sound output also read the display's pass count. Each is given what it shares
// when it is made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "media/platform/headless/clock.h"
#include "media/platform/headless/desktop.h"
#include "media/platform/headless/display.h"
#include "media/platform/headless/keyboard.h"
#include "media/platform/headless/machine.h"
#include "media/platform/headless/sound.h"
#include "media/platform/platform.h"

namespace media::headless {

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(Machine machine);

    // Called for every frame shown, on the main thread.
    std::function<void(const ShownFrame&)> onFrameShown;

    int64_t framesShown() const { return display_.framesShown(); }
    int64_t passes() const { return display_.passes(); }
    int64_t restores() const { return display_.restores(); }
    int64_t uploads() const { return display_.uploads(); }
    // The calls to the devices made, in order ("openSound", "startRing", "closeDisplay", ...),
    // except those of every pass.
    const std::vector<std::string>& log() const { return log_; }
    // What the sound device played since it opened, interleaved left/right, when recordSound is set.
    const std::vector<int16_t>& soundPlayed() const { return sound_.played(); }
    // The frame being built, as the SDL platform's captureFrame gives it: red in bits 0-7, alpha
    // 255. Empty when no display is open.
    const std::vector<uint32_t>& captureFrame() { return display_.captureFrame(); }
    // Escape held down from pass `pass` on, besides when the script holds it: for a runner that
    // ends a show early, as a user would (an interrupted recording).
    void holdEscapeFrom(int64_t pass) { keyboard_.holdEscapeFrom(pass); }

    void start() override;
    void stop() override;
    DesktopSettings& desktop() override { return desktop_; }
    SoundOutput& sound() override { return sound_; }
    Display& display() override { return display_; }
    Keyboard& keyboard() override { return keyboard_; }
    Clock& clock() override { return clock_; }

private:
    const Machine machine_;
    std::vector<std::string> log_;
    HeadlessClock clock_;
    HeadlessDisplay display_;
    HeadlessSound sound_;
    HeadlessKeyboard keyboard_;
    HeadlessDesktop desktop_;
};

}  // namespace media::headless
