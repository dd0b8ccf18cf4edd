// The headless display: scripted window events and device troubles; frames drawn by the CPU
// rasterizer into memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "media/platform/headless/clock.h"
#include "media/platform/headless/machine.h"
#include "media/platform/platform.h"
#include "media/raster/raster.h"
#include "media/raster/redraw_clear.h"

namespace media::headless {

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

class HeadlessDisplay final : public Display {
public:
    // Presents wait on `clock`; the device's calls are written to `log`; every frame shown is given
    // to `onShown` when it is set.
    HeadlessDisplay(const Machine& machine, VirtualClock& clock, std::vector<std::string>& log,
                    const std::function<void(const ShownFrame&)>& onShown)
        : machine_(machine), clock_(clock), log_(log), onShown_(onShown) {}

    bool isOpen() const { return open_; }
    // The passes since the display opened: the pumps of its events.
    int64_t passes() const { return pumps_; }
    int64_t framesShown() const { return framesShown_; }
    int64_t restores() const { return restores_; }
    int64_t uploads() const { return uploads_; }
    const std::vector<uint32_t>& captureFrame();

    bool startSpriteEngine() override;
    bool open(int64_t width, int64_t height, int64_t depth, const std::string& titleUtf8,
              bool waitForVerticalBlank) override;
    void close() override;
    std::vector<WindowEvent> pumpEvents() override;
    DeviceCondition condition() override;
    bool restore() override;
    bool present() override;
    void discardFrame() override;
    void clearFrame(uint32_t colour) override;
    void drawSprite(const SpriteData& sprite, const raster::Placement& where, bool blended, int64_t intensity) override;
    bool uploadSprite(SpriteData& sprite) override;

private:
    const Machine& machine_;
    VirtualClock& clock_;
    std::vector<std::string>& log_;
    const std::function<void(const ShownFrame&)>& onShown_;

    bool open_ = false;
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
};

}  // namespace media::headless
