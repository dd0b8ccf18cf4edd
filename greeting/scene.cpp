// The picture behind the snow, the music, and the caption chosen by the music's row.
#include <algorithm>

#include "greeting/content.h"
#include "greeting/globals.h"
#include "greeting/steps.h"
#include "media/media.h"

namespace greeting {

using namespace media;

namespace {

// The picture centred, at the show's scale: the built-in one at scale 1 from (W/2 - 400, H/2 - 300).
int64_t PictureLeft() { return ScreenWidth / 2 - Scaled(Shown().pictureWidth) / 2; }
int64_t PictureTop() { return ScreenHeight / 2 - Scaled(Shown().pictureHeight) / 2; }
int64_t PictureRight() { return PictureLeft() + Scaled(Shown().pictureWidth); }
int64_t PictureBottom() { return PictureTop() + Scaled(Shown().pictureHeight); }

// A card's caption is kept on the screen where it fits; the built-in ones stand where they are.
int64_t Kept(int64_t at, int64_t size, int64_t screen) {
    if (Shown().captions[0].empty() || size > screen) return at;
    return std::clamp<int64_t>(at, 0, screen - size);
}

// The captions stand on the picture's bottom rows: the built-in ones at scale 1 from row H/2 + 220.
int64_t CaptionTop(int64_t which) {
    const int64_t height = CaptionSpriteHeight(which);
    return Kept(PictureBottom() - height, height, ScreenHeight);
}

}  // namespace

void DrawBackground() { DrawSprite(BackgroundSprite, PictureLeft(), PictureTop()); }

void ShowFirstFrame() {
    ClearFrame(0);
    DrawBackground();
    StartMusic(0);
}

// Odd rows show the first caption (" Merry") flush with the picture's left edge, even rows the
// second ("Xmas !!!") flush with its right edge (the built-in one at scale 1 from column W/2 + 144).
void DrawCaption() {
    const int64_t row = MusicRow(0);
    if (row % 2 != 0) {
        DrawSpriteBlended(MerrySprite, Kept(PictureLeft(), CaptionSpriteWidth(0), ScreenWidth), CaptionTop(0));
    } else {
        const int64_t width = CaptionSpriteWidth(1);
        DrawSpriteBlended(XmasSprite, Kept(PictureRight() - width, width, ScreenWidth), CaptionTop(1));
    }
}

}  // namespace greeting
