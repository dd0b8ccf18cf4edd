#include "bench/support/scene.h"

#include <numbers>

namespace bench {

SdlScene::SdlScene(SDL_Renderer* renderer, const Scene& scene) : renderer_(renderer), scene_(scene) {
    for (const SceneSprite& sprite : scene.sprites) {
        // ABGR8888 is red in the low byte of a 32-bit value: the sprites' own layout.
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                                 int(sprite.width), int(sprite.height));
        if (texture == nullptr ||
            SDL_UpdateTexture(texture, nullptr, sprite.pixels.data(), int(sprite.width) * 4) != 0) {
            ready_ = false;
        }
        if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        textures_.push_back(texture);
    }
}

SdlScene::~SdlScene() {
    for (SDL_Texture* texture : textures_) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
}

void SdlScene::queuePass(size_t index) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, scene_.clearColour & 0xFF, (scene_.clearColour >> 8) & 0xFF,
                           (scene_.clearColour >> 16) & 0xFF, 0xFF);
    SDL_RenderClear(renderer_);
    for (const SceneDraw& draw : scene_.passes[index % scene_.passes.size()]) {
        SDL_Texture* texture = textures_[draw.sprite];
        SDL_SetTextureBlendMode(texture, draw.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(texture, Uint8(draw.blended ? draw.intensity : 255));
        const media::raster::Placement& at = draw.at;
        const SDL_FRect to{float(at.x), float(at.y), float(at.width), float(at.height)};
        SDL_RenderCopyExF(renderer_, texture, nullptr, &to, at.angle * (180.0 / std::numbers::pi), nullptr,
                          SDL_FLIP_NONE);
    }
}

SoftwareFrame::SoftwareFrame(int width, int height) {
    // XRGB8888, the layout of a desktop's frame and the one SDL's blitters are quickest on.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

SoftwareFrame::~SoftwareFrame() {
    // The renderer draws into the surface, so it goes first.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

}  // namespace bench
