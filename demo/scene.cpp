// The picture behind the snow, the music, and the caption chosen by the music's row.
#include "demo/globals.h"
#include "demo/steps.h"
#include "media/media.h"

namespace greeting {

using namespace media;

void ShowFirstFrame() {
    ClearFrame(0);
    DrawSprite(BackgroundSprite, ScreenWidth / 2 - 400, ScreenHeight / 2 - 300);
    StartMusic(0);
}

void DrawBackground() { DrawSprite(BackgroundSprite, ScreenWidth / 2 - 400, ScreenHeight / 2 - 300); }

// Odd rows show " Merry" at the picture's bottom left, even rows "Xmas !!!" at its bottom right.
void DrawCaption() {
    const int64_t row = MusicRow(0);
    if (row % 2 != 0) {
        DrawSpriteBlended(MerrySprite, ScreenWidth / 2 - 400, ScreenHeight / 2 + 220);
    } else {
        DrawSpriteBlended(XmasSprite, ScreenWidth / 2 + 144, ScreenHeight / 2 + 220);
    }
}

}  // namespace greeting
