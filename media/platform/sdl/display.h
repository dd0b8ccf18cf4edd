// The full-screen display on SDL: the window, its renderer, its events and presents (display.cpp),
// and the sprites drawn into its back buffer as textures (textures.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/platform/platform.h"
#include "media/platform/sdl/batches.h"

namespace media::sdl {

// Shared by the display and every texture made on it: textures made before a device reset are
// stale, and a texture destroys itself only while its renderer still lives (SDL frees them all
// with the renderer). `serial` tells renderers apart without keeping them alive, so a draw can
// check its texture with two comparisons. `batches` holds the turned copies not yet handed to
// SDL, which a texture hands over before it changes or goes.
struct RendererLife {
    SDL_Renderer* renderer = nullptr;
    uint64_t serial = 0;
    uint64_t generation = 0;
    CopyBatches batches;
};

// SDL's video as the platform's start() left it, shared by the devices that need it up.
struct VideoStart {
    bool up = false;
    std::string failure;  // SDL's message when it did not start
};

class SdlDisplay final : public Display {
public:
    // `video` is the platform's, read at each start of the sprite engine and open.
    explicit SdlDisplay(const VideoStart& video) : video_(video) {}
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // True when SDL's video is up on a driver that shows something, with an accelerated render
    // driver and a primary display that lists a 16- or 32-bit mode.
    bool startSpriteEngine() override;
    // Opens a borderless full-screen window of exactly width × height at the primary display's
    // top left, with an accelerated renderer (presenting in step with the refresh when
    // `waitForRefresh`), hides the pointer, and shows one black frame. Fails (false, nothing
    // left open, pointer shown) for a depth other than 16 or 32 or other than the desktop's,
    // a size with no exactly matching display mode, or any SDL failure. False when already open.
    // On failure failure() says which, with SDL's own message where there is one.
    bool open(int64_t width, int64_t height, int64_t depth, const std::string& titleUtf8, bool waitForRefresh) override;
    // Destroys the renderer (and with it every texture) and the window; shows the pointer.
    void close() override;
    SDL_Window* window() const { return window_; }

    // Takes every waiting SDL event; returns what concerns the runtime, in order. Render resets
    // are remembered for condition().
    std::vector<WindowEvent> pumpEvents() override;
    // NeedsRestore after a render reset until restore(); Broken when not open; else Usable.
    DeviceCondition condition() override;
    // Forgets the reset; after a device reset every texture made before counts as stale.
    // False when not open.
    bool restore() override;

    // Shows the back buffer. With waiting, never returns sooner than one refresh period after
    // the previous present returned. False when not open.
    bool present() override;
    // Runs what was drawn since the last present without showing it, so nothing piles up.
    void discardFrame() override;

    // Fills the back buffer with colour (red bits 0-7, green 8-15, blue 16-23).
    void clearFrame(uint32_t colour) override;
    // Copies the sprite's texture into the rectangle, turned by the placement's angle about its
    // centre. Nothing is drawn without a current texture made here, for an empty rectangle, or
    // for an angle that is not finite. Turned copies are kept back and handed to SDL together
    // (batches.h) by the next call that draws otherwise, reads or presents the frame.
    void drawSprite(const SpriteData& sprite, const raster::Placement& where, bool blended, int64_t intensity) override;
    // Makes or refreshes the sprite's texture. False (texture dropped) for an empty sprite, a
    // pixel count other than width × height, a size beyond the renderer's limit, or when not open.
    bool uploadSprite(SpriteData& sprite) override;
    // The back buffer as pixels, red in bits 0-7, alpha 255; empty when not open or unreadable.
    std::vector<uint32_t> captureFrame();

private:
    void destroy();

    const VideoStart& video_;
    SDL_Window* window_ = nullptr;
    std::shared_ptr<RendererLife> life_;
    // The renderer's output size, read when it opens and when the window's size changes: every
    // draw needs it, and asking SDL each time was one of four SDL calls per flake.
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    bool waitForRefresh_ = false;
    int64_t refreshNanoseconds_ = 0;
    int64_t lastPresentNanoseconds_ = 0;
    bool resetSeen_ = false;
    bool deviceResetSeen_ = false;
};

}  // namespace media::sdl
