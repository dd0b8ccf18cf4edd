// The five glyph sprites and the two captions: text coverage held as alpha over the text colour.
#include "greeting/globals.h"
#include "greeting/steps.h"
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

// The sprites are made at the show's scale, and the fonts are sized for it (OpenFont follows the
// desktop's dpi, or the one ChooseScale set), so the text fills them as it does at 96 dpi.
void MakeTextSprites() {
    const int64_t glyph = Scaled(GlyphSide);
    OpenFont(0, u"Arial", 24);
    GlyphColour = -1;
    const std::u16string glyphs[GlyphSprites] = {
        u"\u2744",  // snowflake
        u"\u2745",  // tight trifoliate snowflake
        u"\u274B",  // heavy eight teardrop-spoked propeller asterisk
        u"\u2727",  // white four pointed star
        u"\u2746",  // heavy chevron snowflake
    };
    for (int64_t i = 0; i < GlyphSprites; ++i)
        MakeTextSprite(GlyphSprite + i, glyphs[i], glyph, glyph, int32_t(GlyphColour));
    OpenFont(0, u"Times", 50);
    MakeTextSprite(MerrySprite, u" Merry", Scaled(CaptionWidth), Scaled(CaptionHeight),
                   int32_t(PackRGBA(255, 0, 0, 255)));
    MakeTextSprite(XmasSprite, u"Xmas !!!", Scaled(CaptionWidth), Scaled(CaptionHeight),
                   int32_t(PackRGBA(0, 255, 0, 255)));
}

}  // namespace greeting
