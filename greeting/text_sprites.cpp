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
    MakeTextSprite(0, u"\u2744", glyph, glyph, int32_t(GlyphColour));  // snowflake
    MakeTextSprite(1, u"\u2745", glyph, glyph, int32_t(GlyphColour));  // tight trifoliate snowflake
    MakeTextSprite(2, u"\u274B", glyph, glyph, int32_t(GlyphColour));  // heavy eight teardrop-spoked propeller asterisk
    MakeTextSprite(3, u"\u2727", glyph, glyph, int32_t(GlyphColour));  // white four pointed star
    MakeTextSprite(4, u"\u2746", glyph, glyph, int32_t(GlyphColour));  // heavy chevron snowflake
    OpenFont(0, u"Times", 50);
    MakeTextSprite(MerrySprite, u" Merry", Scaled(CaptionWidth), Scaled(CaptionHeight),
                   int32_t(PackRGBA(255, 0, 0, 255)));
    MakeTextSprite(XmasSprite, u"Xmas !!!", Scaled(CaptionWidth), Scaled(CaptionHeight),
                   int32_t(PackRGBA(0, 255, 0, 255)));
}

}  // namespace greeting
