#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "media/platform/sdl/display.h"

namespace media::sdl {

namespace {

// A sprite's texture, made on one renderer in one device generation.
class SdlTexture final : public PlatformTexture {
public:
    SdlTexture(SDL_Texture* texture, std::shared_ptr<RendererLife> life, int width, int height)
        : texture_(texture), life_(life), generation_(life->generation), width_(width), height_(height) {}
    ~SdlTexture() override {
        // SDL frees every texture with its renderer; destroying one after that would free twice.
        if (const auto life = life_.lock(); life != nullptr && life->renderer != nullptr) SDL_DestroyTexture(texture_);
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    // The texture when it belongs to this renderer's current generation, else nullptr.
    SDL_Texture* current(const RendererLife& life) const {
        const auto mine = life_.lock();
        return mine.get() == &life && generation_ == life.generation ? texture_ : nullptr;
    }
    bool hasSize(int width, int height) const { return width_ == width && height_ == height; }

private:
    SDL_Texture* texture_;
    std::weak_ptr<RendererLife> life_;
    uint64_t generation_;
    int width_;
    int height_;
};

SdlTexture* sdlTextureOf(const SpriteData& sprite) { return dynamic_cast<SdlTexture*>(sprite.texture.get()); }

// Far beyond the screen but well inside float and int range, so SDL's vertex arithmetic
// cannot overflow; a rectangle this large is clipped away to the screen anyway.
constexpr int64_t kCoordinateLimit = int64_t{1} << 30;
float safeCoordinate(int64_t value) {
    return static_cast<float>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

void SdlDisplay::clearFrame(uint32_t colour) {
    if (life_ == nullptr) return;
    SDL_Renderer* renderer = life_->renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 0xFF);
    SDL_RenderClear(renderer);
}

void SdlDisplay::drawSprite(const SpriteData& sprite, const SpritePlacement& where, bool blended, int64_t intensity) {
    if (life_ == nullptr || where.width <= 0 || where.height <= 0 || !std::isfinite(where.angle)) return;
    const SdlTexture* texture = sdlTextureOf(sprite);
    SDL_Texture* sdlTexture = texture != nullptr ? texture->current(*life_) : nullptr;
    if (sdlTexture == nullptr) return;

    SDL_SetTextureBlendMode(sdlTexture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(sdlTexture, blended ? static_cast<Uint8>(std::clamp<int64_t>(intensity, 0, 255)) : 255);
    const SDL_FRect destination{safeCoordinate(where.x), safeCoordinate(where.y), safeCoordinate(where.width),
                                safeCoordinate(where.height)};
    // SDL turns clockwise on screen for positive degrees, as the placement's radians do.
    const double degrees = static_cast<double>(where.angle) * (180.0 / std::numbers::pi);
    SDL_RenderCopyExF(life_->renderer, sdlTexture, nullptr, &destination, degrees, nullptr, SDL_FLIP_NONE);
}

bool SdlDisplay::uploadSprite(SpriteData& sprite) {
    if (life_ == nullptr) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(life_->renderer, &info) != 0) return false;
    const int64_t maxWidth = info.max_texture_width > 0 ? info.max_texture_width : INT_MAX;
    const int64_t maxHeight = info.max_texture_height > 0 ? info.max_texture_height : INT_MAX;
    if (sprite.width <= 0 || sprite.height <= 0 || sprite.width > maxWidth || sprite.height > maxHeight ||
        sprite.pixels.size() != static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height)) {
        sprite.texture.reset();
        return false;
    }
    const int width = static_cast<int>(sprite.width);
    const int height = static_cast<int>(sprite.height);

    const SdlTexture* existing = sdlTextureOf(sprite);
    SDL_Texture* target = existing != nullptr && existing->hasSize(width, height) ? existing->current(*life_) : nullptr;
    if (target == nullptr) {
        sprite.texture.reset();
        // ABGR8888 is a packed 32-bit format with red in the low byte: exactly the sprite's
        // pixel values, whatever the byte order.
        target = SDL_CreateTexture(life_->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (target == nullptr) return false;
        SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
        sprite.texture = std::make_unique<SdlTexture>(target, life_, width, height);
    }
    if (SDL_UpdateTexture(target, nullptr, sprite.pixels.data(), width * 4) != 0) {
        sprite.texture.reset();
        return false;
    }
    return true;
}

std::vector<uint32_t> SdlDisplay::captureFrame() {
    if (life_ == nullptr) return {};
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(life_->renderer, &width, &height) != 0 || width <= 0 || height <= 0) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (SDL_RenderReadPixels(life_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4) != 0)
        return {};
    for (auto& pixel : pixels) pixel |= 0xFF000000u;
    return pixels;
}

}  // namespace media::sdl
