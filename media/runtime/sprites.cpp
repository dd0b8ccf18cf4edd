// Numbered sprites: making them, their angle and drawn size.
#include <cmath>
#include <new>
#include <numbers>

#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"
#include "media/setup.h"

namespace media {
namespace runtime {

// Largest sprite side: the largest texture the GPU path can hold.
constexpr int64_t kMaxSpriteSide = 16384;

SpriteData* findSprite(int64_t number) {
    auto& sprites = state().sprites;
    auto it = sprites.find(number);
    return it == sprites.end() ? nullptr : it->second.get();
}

void uploadIfShown(SpriteData& sprite) {
    if (state().displayOpen) machine()->uploadSprite(sprite);
}

void dropSprite(int64_t number) {
    Runtime& rt = state();
    if (rt.context.sprite && rt.context.sprite == findSprite(number)) rt.context = {};
    rt.sprites.erase(number);
}

SpriteData* putSprite(int64_t number, int64_t width, int64_t height, std::vector<uint32_t> pixels) {
    Runtime& rt = state();
    dropSprite(number);
    auto sprite = std::make_unique<SpriteData>();
    sprite->width = sprite->drawWidth = width;
    sprite->height = sprite->drawHeight = height;
    sprite->pixels = std::move(pixels);
    SpriteData* made = sprite.get();
    rt.sprites[number] = std::move(sprite);
    uploadIfShown(*made);
    return made;
}

}  // namespace runtime

using runtime::findSprite;

std::vector<int64_t> SpriteNumbers() {
    std::vector<int64_t> numbers;
    for (const auto& [number, sprite] : runtime::state().sprites) numbers.push_back(number);
    return numbers;
}

const SpriteData* InspectSprite(int64_t number) { return findSprite(number); }

int64_t MakeSprite(int64_t spriteNo, int64_t width, int64_t height, int64_t flags) {
    bool made = false;
    runtime::dropSprite(spriteNo);
    if (width >= 1 && height >= 1 && width <= runtime::kMaxSpriteSide && height <= runtime::kMaxSpriteSide &&
        runtime::state().started) {
        try {
            std::vector<uint32_t> pixels(size_t(width * height), 0xFF000000u);
            runtime::putSprite(spriteNo, width, height, std::move(pixels));
            made = true;
        } catch (const std::bad_alloc&) {
            // No memory for the pixels: the sprite is not made.
        }
    }
    return runtime::traced(int64_t(made), "MakeSprite", spriteNo, width, height, flags);
}

void SetSpriteAngle(int64_t sprite, float degrees, int64_t mode) {
    runtime::trace("SetSpriteAngle", sprite, degrees, mode);
    SpriteData* s = findSprite(sprite);
    if (!s) return;
    float radians = float(std::numbers::pi * double(degrees) / 180.0);
    s->angle = mode == 0 ? radians : s->angle + radians;
}

void SetSpriteSize(int64_t sprite, int64_t width, int64_t height) {
    runtime::trace("SetSpriteSize", sprite, width, height);
    SpriteData* s = findSprite(sprite);
    if (!s) return;
    if (width == -1) s->drawWidth = s->width;
    else if (width >= 0) s->drawWidth = width;
    if (height == -1) s->drawHeight = s->height;
    else if (height >= 0) s->drawHeight = height;
}

Colour32 PackRGBA(int64_t red, int64_t green, int64_t blue, int64_t alpha) {
    // Combined without masking, then the low 32 bits sign-extended.
    uint64_t sum = uint64_t(red) + uint64_t(green) * 256 + uint64_t(blue) * 65536 + uint64_t(alpha) * 16777216;
    Colour32 colour = int64_t(int32_t(uint32_t(sum)));
    return runtime::traced(colour, "PackRGBA", red, green, blue, alpha);
}

}  // namespace media
