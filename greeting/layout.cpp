// The show's scale: how many real pixels each pixel of its layout takes, and the sizes that follow.
#include <algorithm>
#include <cmath>

#include "greeting/globals.h"
#include "greeting/steps.h"
#include "media/media.h"

namespace greeting {

using namespace media;

// std::nearbyint in the default rounding mode without its library call (three a flake a pass):
// adding 2^52 of v's sign and taking it away again rounds v to a whole number, ties to even; from
// 2^52 on every double is whole already.
int64_t nearest(double v) {
    if (!(std::abs(v) < 0x1p52)) return int64_t(v);
    const double shift = std::copysign(0x1p52, v);
    return int64_t((v + shift) - shift);
}

int64_t Scaled(int64_t pixels) { return nearest(double(pixels) * Scale); }

// The desktop's scale, lowered where the picture (and so both captions on its bottom rows) would
// not fit the screen, though never below 1 for that: a screen smaller than the picture cuts it, as
// at 96 dpi. Text is then sized for the lowered scale, so that it stays whole in its sprites.
void ChooseScale(const DesktopMode& desktop) {
    const double fit =
        std::min(double(ScreenWidth) / double(PictureWidth), double(ScreenHeight) / double(PictureHeight));
    Scale = std::min(desktop.scale, std::max(1.0, fit));
    if (Scale != desktop.scale) SetFontScale(Scale);
}

}  // namespace greeting
