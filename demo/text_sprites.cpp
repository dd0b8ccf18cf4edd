// The five glyph sprites and the two captions: text coverage held as alpha over the text colour.
#include "demo/globals.h"
#include "demo/steps.h"
#include "media/media.h"

namespace greeting {

using namespace media;

void MakeTextSprite(int64_t spriteNo, std::u16string text, int64_t width, int64_t height, int32_t colour) {
    MakeSprite(spriteNo, width, height, OwnAlphaChannel);
    BeginSpriteDrawing(spriteNo);
    SetDrawMode(DrawOverwrite);
    FillBox(0, 0, width, height, 0);
    SelectFont(0);
    SetDrawMode(DrawBlend);
    DrawTextAt(0, 0, text, colour, PackRGBA(255, 255, 255, 0));
    EndDrawing();
}

void MakeTextSprites() {
    OpenFont(0, u"Arial", 24);
    GlyphColour = -1;
    MakeTextSprite(0, u"\u2744", 32, 32, int32_t(GlyphColour));  // snowflake
    MakeTextSprite(1, u"\u2745", 32, 32, int32_t(GlyphColour));  // tight trifoliate snowflake
    MakeTextSprite(2, u"\u274B", 32, 32, int32_t(GlyphColour));  // heavy eight teardrop-spoked propeller asterisk
    MakeTextSprite(3, u"\u2727", 32, 32, int32_t(GlyphColour));  // white four pointed star
    MakeTextSprite(4, u"\u2746", 32, 32, int32_t(GlyphColour));  // heavy chevron snowflake
    OpenFont(0, u"Times", 50);
    MakeTextSprite(MerrySprite, u" Merry", 256, 80, int32_t(PackRGBA(255, 0, 0, 255)));
    MakeTextSprite(XmasSprite, u"Xmas !!!", 256, 80, int32_t(PackRGBA(0, 255, 0, 255)));
}

}  // namespace greeting
