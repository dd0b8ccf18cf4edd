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

// GL rasterisers may drop triangles whose corners lie very far out. Rectangles reaching
// further than this beyond the screen are cut down to the part near the screen first; that
// also keeps every coordinate far inside float range.
constexpr int64_t kFarOut = 4096;
constexpr long double kCutMargin = 64;

bool reachesFarOut(const SpritePlacement& where, int screenWidth, int screenHeight) {
    // Written so that nothing overflows: start is checked before it takes part in a sum.
    const auto beyond = [](int64_t start, int64_t size, int64_t screen) {
        return start < -kFarOut || start > screen + kFarOut || size > screen + kFarOut - start;
    };
    return beyond(where.x, where.width, screenWidth) || beyond(where.y, where.height, screenHeight);
}

// Draws the part of the turned rectangle that can reach the screen, as one quad with the
// texture coordinates of that part, so every covered screen pixel samples what it would have
// sampled from the whole rectangle.
void drawCutDown(SDL_Renderer* renderer, SDL_Texture* texture, const SpritePlacement& where, Uint8 alpha,
                 int screenWidth, int screenHeight) {
    using Real = long double;  // 64-bit mantissa: int64 corners and their halves stay exact
    const Real w = static_cast<Real>(where.width);
    const Real h = static_cast<Real>(where.height);
    const Real cx = static_cast<Real>(where.x) + w / 2;
    const Real cy = static_cast<Real>(where.y) + h / 2;
    const Real c = std::cos(static_cast<Real>(where.angle));
    const Real s = std::sin(static_cast<Real>(where.angle));

    // The screen (with a margin) in the rectangle's own frame: centre at 0, turned back.
    Real a0 = w / 2, a1 = -w / 2, b0 = h / 2, b1 = -h / 2;
    for (const Real X : {-kCutMargin, screenWidth + kCutMargin}) {
        for (const Real Y : {-kCutMargin, screenHeight + kCutMargin}) {
            const Real a = (X - cx) * c + (Y - cy) * s;
            const Real b = -(X - cx) * s + (Y - cy) * c;
            a0 = std::min(a0, a);
            a1 = std::max(a1, a);
            b0 = std::min(b0, b);
            b1 = std::max(b1, b);
        }
    }
    a0 = std::max(a0, -w / 2);
    a1 = std::min(a1, w / 2);
    b0 = std::max(b0, -h / 2);
    b1 = std::min(b1, h / 2);
    if (a0 >= a1 || b0 >= b1) return;

    SDL_Vertex corners[4];
    const Real local[4][2] = {{a0, b0}, {a1, b0}, {a1, b1}, {a0, b1}};
    for (int i = 0; i < 4; ++i) {
        const Real a = local[i][0];
        const Real b = local[i][1];
        corners[i].position = {static_cast<float>(cx + a * c - b * s), static_cast<float>(cy + a * s + b * c)};
        corners[i].tex_coord = {static_cast<float>((a + w / 2) / w), static_cast<float>((b + h / 2) / h)};
        corners[i].color = {255, 255, 255, alpha};
    }
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, corners, 4, triangles, 6);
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

    int screenWidth = 0;
    int screenHeight = 0;
    if (SDL_GetRendererOutputSize(life_->renderer, &screenWidth, &screenHeight) != 0) return;
    const auto alpha = blended ? static_cast<Uint8>(std::clamp<int64_t>(intensity, 0, 255)) : Uint8{255};
    SDL_SetTextureBlendMode(sdlTexture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (reachesFarOut(where, screenWidth, screenHeight)) {
        SDL_SetTextureAlphaMod(sdlTexture, 255);  // the quad's vertex colour carries the intensity
        drawCutDown(life_->renderer, sdlTexture, where, alpha, screenWidth, screenHeight);
        return;
    }
    SDL_SetTextureAlphaMod(sdlTexture, alpha);
    const SDL_FRect destination{static_cast<float>(where.x), static_cast<float>(where.y),
                                static_cast<float>(where.width), static_cast<float>(where.height)};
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
