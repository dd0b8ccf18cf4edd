// Drawing sprites into the frame: the clip rule on the unturned rectangle, then the machine draws.
#include <algorithm>

#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {
namespace {

// True when [start, start + length) overlaps [0, limit) by at least one pixel, without overflow.
bool overlaps(int64_t start, int64_t length, int64_t limit) {
    if (length <= 0 || start >= limit) return false;
    return start >= 0 || length > -start;
}

void draw(int64_t spriteNo, int64_t x, int64_t y, bool blended, int64_t intensity) {
    runtime::Runtime& rt = runtime::state();
    if (!rt.displayOpen) return;
    SpriteData* sprite = runtime::findSprite(spriteNo);
    if (!sprite) return;
    if (!overlaps(x, sprite->drawWidth, rt.displayWidth) || !overlaps(y, sprite->drawHeight, rt.displayHeight)) return;
    SpritePlacement where{x, y, sprite->drawWidth, sprite->drawHeight, sprite->angle};
    runtime::machine()->drawSprite(*sprite, where, blended, std::clamp<int64_t>(intensity, 0, 255));
}

}  // namespace

void DrawSprite(int64_t sprite, int64_t x, int64_t y) {
    runtime::trace("DrawSprite", sprite, x, y);
    draw(sprite, x, y, false, 255);
}

void DrawSpriteBlended(int64_t sprite, int64_t x, int64_t y, int64_t intensity) {
    runtime::trace("DrawSpriteBlended", sprite, x, y, intensity);
    draw(sprite, x, y, true, intensity);
}

void DrawSpriteBlended(int64_t sprite, int64_t x, int64_t y) {
    runtime::trace("DrawSpriteBlended", sprite, x, y);
    draw(sprite, x, y, true, 255);
}

}  // namespace media
