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
// A pass is counted by the runtime's presents: pass N is the one whose PresentFrame is the N-th
// call. Its keyboard snapshot comes just before that call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/platform/headless/clock.h"
#include "media/platform/platform.h"
#include "media/raster/raster.h"
#include "media/raster/redraw_clear.h"

namespace media::headless {

struct Script {
    int64_t escapeFrom = 0;                               // Escape held down from this pass on; 0: never
    std::vector<std::pair<int64_t, int64_t>> focusOut;    // the window in the background for passes N to M
    std::vector<int64_t> closeRequests;                   // a close request arrives in pass N
    std::vector<std::pair<int64_t, int64_t>> deviceLost;  // in pass N the device is lost for M milliseconds
    std::vector<int64_t> deviceBroken;                    // the device breaks for good in pass N
    std::vector<int64_t> deviceNeedsRestore;              // in pass N the device needs restoring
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

// A frame as the display showed it.
struct ShownFrame {
    int64_t number;  // 1 for the first present
    int64_t pass;
    int64_t timeNanoseconds;
    raster::ConstCanvas pixels;
};

// The headless device's copy of a sprite: what its draws need to know of the pixels, found when
// they change rather than on every draw.
struct HeadlessTexture final : PlatformTexture {
    uint64_t pixelsChanged = 0;               // SpriteData::pixelsChanged when these were found
    uint64_t name = 0;                        // the pixels' name for the frame's clears (raster::NextDraw::pixels)
    std::optional<raster::TexelBox> visible;  // raster::visibleBox of the pixels, once a blended draw needs it
};

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(Machine machine);
    ~HeadlessPlatform() override;

    // Called for every frame shown, on the main thread.
    std::function<void(const ShownFrame&)> onFrameShown;

    int64_t framesShown() const { return framesShown_; }
    int64_t passes() const { return pumps_; }
    int64_t restores() const { return restores_; }
    int64_t uploads() const { return uploads_; }
    // The machine-level calls made, in order ("openSound", "startRing", "closeDisplay", ...), except
    // those of every pass.
    const std::vector<std::string>& log() const { return log_; }
    // What the sound device played since it opened, interleaved left/right, when recordSound is set.
    const std::vector<int16_t>& soundPlayed() const { return played_; }
    // The frame being built, as the SDL platform's captureFrame gives it: red in bits 0-7, alpha
    // 255. Empty when no display is open.
    const std::vector<uint32_t>& captureFrame();
    // Escape held down from pass `pass` on, besides when the script holds it: for a runner that
    // ends a show early, as a user would (an interrupted recording).
    void holdEscapeFrom(int64_t pass);

    void start() override;
    std::vector<DesktopMode> desktopModes() override;
    int64_t fontDpi() override;
    text::Smoothing fontSmoothing() override;
    void stop() override;
    std::optional<uint64_t> fixedRandomSeed() override;
    std::string lastFailure() override { return failure_; }

    bool openSound() override;
    void closeSound() override;
    void startRing(const SoundRing& ring) override;
    void stopRing() override;
    size_t ringPosition() override;

    bool startSpriteEngine() override;
    bool openDisplay(int64_t width, int64_t height, int64_t depth, const std::string& titleUtf8,
                     bool waitForVerticalBlank) override;
    void closeDisplay() override;
    std::vector<WindowEvent> pumpEvents() override;
    DeviceCondition deviceCondition() override;
    bool restoreDevice() override;
    bool present() override;
    void discardFrame() override;
    void clearFrame(uint32_t colour) override;
    void drawSprite(const SpriteData& sprite, const raster::Placement& where, bool blended, int64_t intensity) override;
    bool uploadSprite(SpriteData& sprite) override;

    bool startKeyboard() override;
    void stopKeyboard() override;
    bool readKeyboard(uint8_t keys[256]) override;

    int64_t nowNanoseconds() override;
    void sleepMilliseconds(int64_t milliseconds) override;
    std::unique_ptr<PlatformThread> startThread(std::function<void()> body) override;

private:
    bool inForeground(int64_t pass) const;
    void recordSound(int64_t from, int64_t to);
    int64_t soundFrameAt(int64_t nanoseconds) const;

    Machine machine_;
    VirtualClock clock_;
    std::vector<std::string> log_;
    std::string failure_;

    // Display.
    bool displayOpen_ = false;
    bool vsync_ = false;
    int64_t width_ = 0;
    int64_t height_ = 0;
    std::vector<uint32_t> frame_;
    raster::RedrawClear redraw_;  // every draw into frame_ is noted there
    uint64_t pixelNames_ = 0;     // the last name given to sprite pixels
    int64_t framesShown_ = 0;
    int64_t pumps_ = 0;
    int64_t restores_ = 0;
    int64_t uploads_ = 0;
    int64_t lostUntil_ = -1;
    bool restoreDue_ = false;
    bool broken_ = false;
    int64_t openedAt_ = 0;

    // Sound.
    bool soundOpen_ = false;
    const SoundRing* ring_ = nullptr;
    int64_t ringStartFrame_ = 0;
    std::vector<int16_t> played_;
};

}  // namespace media::headless
