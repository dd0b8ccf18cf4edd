// The snow field: 512 flakes that fall, turn, pulse and sway. Doubles in the order written;
// nearest() rounds half to even; the angle goes to the runtime as a float. Sizes, falls, sways and
// margins are in pixels of the layout, times the show's scale (exactly today's arithmetic at 1).
#include <cmath>

#include "greeting/globals.h"
#include "greeting/steps.h"
#include "media/media.h"

namespace greeting {

using namespace media;

namespace {

constexpr int64_t kFlakes = 512;
constexpr int64_t kRecords = 513;  // record 512 stays zero

}  // namespace

void SeedSnowField() {
    SnowField = reinterpret_cast<Flake*>(AllocBlock(kRecords * int64_t(sizeof(Flake))));
    if (!SnowField) return;  // nothing to seed into; the pass skips a missing field too
    const int64_t margin = Scaled(256);
    for (FlakeIndex = 0; FlakeIndex < kFlakes; ++FlakeIndex) {
        Flake& flake = SnowField[FlakeIndex];
        flake.X = double(RandomUpTo(ScreenWidth + margin)) + double(-margin);
        flake.Y = double(RandomUpTo(ScreenWidth + margin)) + double(-margin);  // the width here too
        flake.Depth = double(RandomUpTo(160)) / 10.0;
    }
}

void SnowPass() {
    if (!SnowField) return;
    for (FlakeIndex = 0; FlakeIndex < kFlakes; ++FlakeIndex) {
        Flake& flake = SnowField[FlakeIndex];
        const int64_t glyph = GlyphSprite + FlakeIndex % GlyphSprites;
        FlakeSize = nearest(std::sin(double(FrameCount) / (flake.Depth * 5.0 + 50.0)) * 14.0 + 16.0);
        SetSpriteAngle(glyph, float(std::sin(double(FlakeIndex + FrameCount) / 100.0) * 360.0), 0);
        const int64_t drawn = Scaled(FlakeSize);
        SetSpriteSize(GlyphSprite, drawn, drawn);  // the first glyph's size for every flake, whatever its glyph
        flake.Y = flake.Y + double(FlakeSize) * Scale / 16.0;
        if (flake.Y + 1.0 > double(ScreenHeight)) flake.Y = (flake.Y - double(ScreenHeight)) + (-32.0 * Scale);
        const int64_t xs =
            nearest(flake.X + std::sin(double(FrameCount) / (flake.Depth * 10.0 + 80.0)) * 256.0 * Scale);
        const int64_t ys = nearest(flake.Y);
        DrawSpriteBlended(glyph, xs, ys, FlakeSize * 4 + 128);
    }
}

}  // namespace greeting
