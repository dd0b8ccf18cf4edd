// The snow field: 512 flakes that fall, turn, pulse and sway. Doubles in the order written;
// nearest() rounds half to even; the angle goes to the runtime as a float. Sizes, falls, sways and
// margins are in pixels of the layout, times the show's scale (exactly today's arithmetic at 1).
#include <cmath>
#include <cstdint>

#include "greeting/globals.h"
#include "greeting/steps.h"
#include "media/media.h"

namespace greeting {

using namespace media;

namespace {

constexpr int64_t kFlakes = 512;

// The pass's sines, each worked out once where flakes share it; every value is the very sine the
// flake's own expression gives, so nothing drawn or traced changes. A flake's turn follows
// FlakeIndex + FrameCount, which a pass moves on by one: kept by that sum, a pass finds all but
// one of its turns from the pass before. Its pulse and sway follow the frame and its depth, of
// which there are 161 (tenths from 0 to 16): kept by depth for the frame they were made in. A
// place starts out under a step and a frame that no pass has; 13 KiB, gone through once a pass.
class SnowSines {
public:
    double turn(int64_t step) {
        Turn& kept = turns_[static_cast<uint64_t>(step) % kFlakes];
        if (kept.step != step) kept = {step, turnOf(step)};
        return kept.sine;
    }

    // The pulse and the sway of a flake at this depth in this frame.
    struct Motion {
        double pulse, sway;
    };
    Motion motion(int64_t frame, double depth) {
        const double tenths = depth * 10.0;
        if (!(tenths >= 0.0 && tenths < double(kDepths))) return motionOf(frame, depth);
        Depth& kept = depths_[static_cast<size_t>(tenths + 0.5) % kDepths];
        if (kept.frame != frame || kept.depth != depth) kept = {depth, frame, motionOf(frame, depth)};
        return kept.motion;
    }

private:
    static constexpr size_t kDepths = 161;
    static double turnOf(int64_t step) { return std::sin(double(step) / 100.0); }
    static Motion motionOf(int64_t frame, double depth) {
        return {std::sin(double(frame) / (depth * 5.0 + 50.0)), std::sin(double(frame) / (depth * 10.0 + 80.0))};
    }
    static constexpr int64_t kNone = INT64_MIN;  // below any step or frame
    struct Turn {
        int64_t step = kNone;
        double sine = 0;
    };
    struct Depth {
        double depth = 0;
        int64_t frame = kNone;
        Motion motion{};
    };
    Turn turns_[kFlakes];
    Depth depths_[kDepths];
};

}  // namespace

void SeedSnowField() {
    SnowField = reinterpret_cast<Flake*>(AllocBlock(SnowRecords * int64_t(sizeof(Flake))));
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
    static SnowSines sines;
    for (FlakeIndex = 0; FlakeIndex < kFlakes; ++FlakeIndex) {
        Flake& flake = SnowField[FlakeIndex];
        const int64_t glyph = GlyphSprite + FlakeIndex % GlyphSprites;
        const SnowSines::Motion motion = sines.motion(FrameCount, flake.Depth);
        FlakeSize = nearest(motion.pulse * 14.0 + 16.0);
        SetSpriteAngle(glyph, float(sines.turn(FlakeIndex + FrameCount) * 360.0), 0);
        const int64_t drawn = Scaled(FlakeSize);
        SetSpriteSize(GlyphSprite, drawn, drawn);  // the first glyph's size for every flake, whatever its glyph
        flake.Y = flake.Y + double(FlakeSize) * Scale / 16.0;
        if (flake.Y + 1.0 > double(ScreenHeight)) flake.Y = (flake.Y - double(ScreenHeight)) + (-32.0 * Scale);
        const int64_t xs = nearest(flake.X + motion.sway * 256.0 * Scale);
        const int64_t ys = nearest(flake.Y);
        DrawSpriteBlended(glyph, xs, ys, FlakeSize * 4 + 128);
    }
}

}  // namespace greeting
