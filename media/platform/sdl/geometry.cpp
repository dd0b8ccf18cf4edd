#include "media/platform/sdl/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace media::sdl {
namespace {

// GL rasterisers may drop triangles whose corners lie very far out. Rectangles reaching
// further than this beyond the screen are cut down to the part near the screen first; that
// also keeps every coordinate far inside float range.
constexpr int64_t kFarOut = 4096;
constexpr Real kCutMargin = 64;

}  // namespace

bool reachesFarOut(const raster::Placement& where, int screenWidth, int screenHeight) {
    // Written so that nothing overflows: start is checked before it takes part in a sum.
    const auto beyond = [](int64_t start, int64_t size, int64_t screen) {
        return start < -kFarOut || start > screen + kFarOut || size > screen + kFarOut - start;
    };
    return beyond(where.x, where.width, screenWidth) || beyond(where.y, where.height, screenHeight);
}

TurnedRectangle wholeRectangle(const raster::Placement& where) {
    const Real w = static_cast<Real>(where.width);
    const Real h = static_cast<Real>(where.height);
    return {w,
            h,
            static_cast<Real>(where.x) + w / 2,
            static_cast<Real>(where.y) + h / 2,
            std::cos(static_cast<Real>(where.angle)),
            std::sin(static_cast<Real>(where.angle)),
            -w / 2,
            w / 2,
            -h / 2,
            h / 2};
}

bool cutDown(TurnedRectangle& r, int screenWidth, int screenHeight) {
    Real a0 = r.a1, a1 = r.a0, b0 = r.b1, b1 = r.b0;
    for (const Real X : {-kCutMargin, screenWidth + kCutMargin}) {
        for (const Real Y : {-kCutMargin, screenHeight + kCutMargin}) {
            const Real a = (X - r.cx) * r.c + (Y - r.cy) * r.s;
            const Real b = -(X - r.cx) * r.s + (Y - r.cy) * r.c;
            a0 = std::min(a0, a);
            a1 = std::max(a1, a);
            b0 = std::min(b0, b);
            b1 = std::max(b1, b);
        }
    }
    r.a0 = std::max(a0, r.a0);
    r.a1 = std::min(a1, r.a1);
    r.b0 = std::max(b0, r.b0);
    r.b1 = std::min(b1, r.b1);
    return r.a0 < r.a1 && r.b0 < r.b1;
}

void drawPart(SDL_Renderer* renderer, SDL_Texture* texture, TurnedRectangle r, Real nudge, Uint8 alpha) {
    const Real nudgeU = nudge / r.w;
    const Real nudgeV = nudge / r.h;
    // SDL refuses texture coordinates below 0. Pixel centres nearer the leading edges than the
    // nudge would sample texel 0 either way; leaving that sliver out keeps the coordinates in
    // range, and at a whole-pixel edge it moves no edge across a pixel centre.
    r.a0 = std::max(r.a0, -r.w / 2 + nudge);
    r.b0 = std::max(r.b0, -r.h / 2 + nudge);
    if (r.a0 >= r.a1 || r.b0 >= r.b1) return;
    SDL_Vertex corners[4];
    const Real local[4][2] = {{r.a0, r.b0}, {r.a1, r.b0}, {r.a1, r.b1}, {r.a0, r.b1}};
    for (int i = 0; i < 4; ++i) {
        const Real a = local[i][0];
        const Real b = local[i][1];
        corners[i].position = {static_cast<float>(r.cx + a * r.c - b * r.s),
                               static_cast<float>(r.cy + a * r.s + b * r.c)};
        corners[i].tex_coord = {static_cast<float>(std::max<Real>(0, (a + r.w / 2) / r.w - nudgeU)),
                                static_cast<float>(std::max<Real>(0, (b + r.h / 2) / r.h - nudgeV))};
        corners[i].color = {255, 255, 255, alpha};
    }
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, corners, 4, triangles, 6);
}

bool turnsWhole(double degrees) { return static_cast<int>(degrees / 360) == degrees / 360; }

void turnedCopyCorners(const raster::Placement& where, double degrees, float corners[8]) {
    // Every step rounds to float as SDL's does; the library is built without contracting them.
    const auto radians = static_cast<float>((std::numbers::pi * degrees) / 180.0);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const auto x = static_cast<float>(where.x);
    const auto y = static_cast<float>(where.y);
    const auto w = static_cast<float>(where.width);
    const auto h = static_cast<float>(where.height);
    const float centreX = w / 2.0f + x;
    const float centreY = h / 2.0f + y;
    const float left = x - centreX, right = (x + w) - centreX;
    const float top = y - centreY, bottom = (y + h) - centreY;
    const float cLeft = c * left, cRight = c * right, cTop = c * top, cBottom = c * bottom;
    const float sLeft = s * left, sRight = s * right, sTop = s * top, sBottom = s * bottom;
    const float turned[8] = {(cLeft - sTop) + centreX,    (sLeft + cTop) + centreY,     (cRight - sTop) + centreX,
                             (sRight + cTop) + centreY,   (cRight - sBottom) + centreX, (sRight + cBottom) + centreY,
                             (cLeft - sBottom) + centreX, (sLeft + cBottom) + centreY};
    std::copy(turned, turned + 8, corners);
}

}  // namespace media::sdl
