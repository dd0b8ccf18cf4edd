// A show pass as a list of sprite draws, and the same pass drawn by SDL2's own renderers: the
// anchors that the CPU rasterizer and the GPU path are measured against.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/raster/raster.h"

namespace bench {

// A sprite's pixels in the runtime's layout (red in bits 0-7, alpha 24-31, straight alpha).
struct SceneSprite {
    int64_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// One draw as the runtime hands it to the machine: the sprite, where it goes (its unturned
// rectangle and the angle in radians, clockwise on screen), opaque or blended at an intensity of
// 0-255.
struct SceneDraw {
    size_t sprite = 0;
    media::raster::Placement at;
    bool blended = false;
    int64_t intensity = 255;
};

// Several passes of one show, each cleared to `clearColour` and then drawn in order. Cycling
// through them keeps one snow layout from being all that is measured.
struct Scene {
    uint32_t clearColour = 0;
    std::vector<SceneSprite> sprites;
    std::vector<std::vector<SceneDraw>> passes;
};

// The scene's sprites as textures on one SDL renderer, and its passes queued there with plain
// SDL calls, as a program written straight on SDL would: one SDL_RenderCopyExF per draw after
// setting the texture's blend mode and alpha modulation.
class SdlScene {
public:
    // Uploads every sprite; ready() is false when a texture could not be made.
    SdlScene(SDL_Renderer* renderer, const Scene& scene);
    ~SdlScene();
    SdlScene(const SdlScene&) = delete;
    SdlScene& operator=(const SdlScene&) = delete;

    bool ready() const { return ready_; }
    // Queues pass `index` (modulo the number of passes): the clear and every draw. The caller
    // flushes or presents.
    void queuePass(size_t index);

private:
    SDL_Renderer* renderer_;
    const Scene& scene_;
    std::vector<SDL_Texture*> textures_;
    bool ready_ = true;
};

// A frame-sized XRGB8888 surface with SDL's software renderer drawing into it.
class SoftwareFrame {
public:
    SoftwareFrame(int width, int height);
    ~SoftwareFrame();
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    // nullptr when the surface or the renderer could not be made.
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace bench
