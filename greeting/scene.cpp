// The picture behind the snow, the music, and the caption chosen by the music's row.
#include "greeting/globals.h"
#include "greeting/steps.h"
#include "media/media.h"

namespace greeting {

using namespace media;

namespace {

// The picture centred, at the show's scale: at scale 1 from (W/2 - 400, H/2 - 300).
int64_t PictureLeft() { return ScreenWidth / 2 - Scaled(PictureWidth) / 2; }
int64_t PictureTop() { return ScreenHeight / 2 - Scaled(PictureHeight) / 2; }

// The captions stand on the picture's bottom rows: at scale 1 from row H/2 + 220.
int64_t CaptionTop() { return PictureTop() + Scaled(PictureHeight) - Scaled(CaptionHeight); }

}  // namespace

void DrawBackground() { DrawSprite(BackgroundSprite, PictureLeft(), PictureTop()); }

void ShowFirstFrame() {
    ClearFrame(0);
    DrawBackground();
    StartMusic(0);
}

// Odd rows show " Merry" flush with the picture's left edge, even rows "Xmas !!!" flush with its
// right edge (at scale 1 from column W/2 + 144).
void DrawCaption() {
    const int64_t row = MusicRow(0);
    if (row % 2 != 0) {
        DrawSpriteBlended(MerrySprite, PictureLeft(), CaptionTop());
    } else {
        DrawSpriteBlended(XmasSprite, PictureLeft() + Scaled(PictureWidth) - Scaled(CaptionWidth), CaptionTop());
    }
}

}  // namespace greeting
