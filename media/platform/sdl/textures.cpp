// The display's drawing on SDL: sprites as textures, copied turned or drawn as geometry.
#include <climits>
#include <cmath>
#include <numbers>

#include "media/platform/sdl/display.h"
#include "media/platform/sdl/geometry.h"

namespace media::sdl {
namespace {

// A sprite's texture, made on one renderer in one device generation. It remembers the blend mode
// and alpha modulation last given to SDL, so a draw calls SDL only for what changes.
class SdlTexture final : public PlatformTexture {
public:
    SdlTexture(SDL_Texture* texture, std::shared_ptr<RendererLife> life, int width, int height)
        : texture_(texture),
          life_(life),
          serial_(life->serial),
          generation_(life->generation),
          width_(width),
          height_(height) {}
    ~SdlTexture() override {
        // SDL frees every texture with its renderer; destroying one after that would free twice.
        // Its kept copies are drawn first, as SDL draws what it has queued of a texture it frees.
        if (const auto life = life_.lock(); life != nullptr && life->renderer != nullptr) {
            if (life->batches.holds(texture_)) life->batches.flush(life->renderer);
            SDL_DestroyTexture(texture_);
        }
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    // The texture when it belongs to this renderer's current generation, else nullptr.
    SDL_Texture* current(const RendererLife& life) const {
        return serial_ == life.serial && generation_ == life.generation ? texture_ : nullptr;
    }
    bool hasSize(int width, int height) const { return width_ == width && height_ == height; }
    SDL_BlendMode blendMode() const { return blendMode_; }

    void setBlendMode(SDL_BlendMode mode) {
        if (mode != blendMode_ && SDL_SetTextureBlendMode(texture_, mode) == 0) blendMode_ = mode;
    }
    void setAlphaMod(Uint8 alpha) {
        if (alpha != alphaMod_ && SDL_SetTextureAlphaMod(texture_, alpha) == 0) alphaMod_ = alpha;
    }

private:
    SDL_Texture* texture_;
    std::weak_ptr<RendererLife> life_;
    uint64_t serial_;
    uint64_t generation_;
    int width_;
    int height_;
    // Unknown until the first draw sets them.
    SDL_BlendMode blendMode_ = SDL_BLENDMODE_INVALID;
    int alphaMod_ = -1;
};

SdlTexture* sdlTextureOf(const SpriteData& sprite) { return textureOfKind<SdlTexture>(sprite.texture.get()); }

}  // namespace

void SdlDisplay::clearFrame(uint32_t colour) {
    if (life_ == nullptr) return;
    SDL_Renderer* renderer = life_->renderer;
    life_->batches.flush(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 0xFF);
    SDL_RenderClear(renderer);
}

void SdlDisplay::drawSprite(const SpriteData& sprite, const raster::Placement& where, bool blended, int64_t intensity) {
    if (life_ == nullptr || where.width <= 0 || where.height <= 0 || !std::isfinite(where.angle)) return;
    SdlTexture* texture = sdlTextureOf(sprite);
    SDL_Texture* sdlTexture = texture != nullptr ? texture->current(*life_) : nullptr;
    if (sdlTexture == nullptr) return;

    const int screenWidth = outputWidth_;
    const int screenHeight = outputHeight_;
    const auto alpha = blended ? static_cast<Uint8>(intensity) : Uint8{255};
    const SDL_BlendMode blendMode = blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    CopyBatches& batches = life_->batches;
    const bool farOut = reachesFarOut(where, screenWidth, screenHeight);
    // SDL turns clockwise on screen for positive degrees, as the placement's radians do.
    const double degrees = static_cast<double>(where.angle) * (180.0 / std::numbers::pi);
    if (where.angle != 0 && !farOut && !turnsWhole(degrees)) {
        // A turned sprite has no exact ties to nudge, only near ones that float arithmetic
        // decides either way; SDL's own turned copy missed fewer of them than the quad below
        // (21 pixels against 30 at 45 degrees, and one fewer per snow frame). Its very vertices
        // are kept for one geometry call with the texture's other copies; the vertex colour
        // carries the intensity.
        if (texture->blendMode() != blendMode && batches.holds(sdlTexture)) batches.flush(life_->renderer);
        texture->setBlendMode(blendMode);
        texture->setAlphaMod(255);
        batches.add(life_->renderer, sdlTexture, where, degrees, alpha, screenWidth, screenHeight);
        return;
    }
    batches.flush(life_->renderer);
    texture->setBlendMode(blendMode);
    if (where.angle != 0 && !farOut) {
        // Whole turns, which SDL draws as an unturned copy.
        texture->setAlphaMod(alpha);
        const SDL_FRect destination{static_cast<float>(where.x), static_cast<float>(where.y),
                                    static_cast<float>(where.width), static_cast<float>(where.height)};
        SDL_RenderCopyExF(life_->renderer, sdlTexture, nullptr, &destination, degrees, nullptr, SDL_FLIP_NONE);
        return;
    }
    texture->setAlphaMod(255);  // the vertex colour carries the intensity
    TurnedRectangle rectangle = wholeRectangle(where);
    if (farOut && !cutDown(rectangle, screenWidth, screenHeight)) return;
    drawPart(life_->renderer, sdlTexture, rectangle, where.angle == 0 ? kTieNudge : 0, alpha);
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
    // Copies kept of the texture were made with its old pixels.
    if (target != nullptr && life_->batches.holds(target)) life_->batches.flush(life_->renderer);
    if (target == nullptr) {
        sprite.texture.reset();
        // ABGR8888 is a packed 32-bit format with red in the low byte: exactly the sprite's
        // pixel values, whatever the byte order.
        target = SDL_CreateTexture(life_->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (target == nullptr) return false;
        SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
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
    life_->batches.flush(life_->renderer);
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
