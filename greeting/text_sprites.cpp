// The five glyph sprites and the two captions: text coverage held as alpha over the text colour.
#include <algorithm>

#include "greeting/content.h"
#include "greeting/globals.h"
#include "greeting/steps.h"
#include "media/media.h"

namespace greeting {

using namespace media;

namespace {

// A sprite of transparent pixels, then `drawText` lays a line over it in font 0, blended.
template <class DrawText>
void PaintTextSprite(int64_t spriteNo, int64_t width, int64_t height, DrawText drawText) {
    MakeSprite(spriteNo, width, height, OwnAlphaChannel);
    BeginSpriteDrawing(spriteNo);
    SetDrawMode(DrawOverwrite);
    FillBox(0, 0, width, height, 0);
    SelectFont(0);
    SetDrawMode(DrawBlend);
    drawText();
    EndDrawing();
}

}  // namespace

void MakeTextSprite(int64_t spriteNo, std::u16string text, int64_t width, int64_t height, int32_t colour) {
    PaintTextSprite(spriteNo, width, height, [&] { DrawTextAt(0, 0, text, colour, PackRGBA(255, 255, 255, 0)); });
}

namespace {

int64_t captionWidths[2];
int64_t captionHeights[2];

// A card's caption, shaped in any script, in a sprite sized to it with a margin on either side;
// a line too wide for the screen is set in a smaller size that fits it.
void MakeCardCaption(int64_t which, int64_t spriteNo, const std::u16string& text, int32_t colour) {
    const int64_t margin = Scaled(CaptionMargin);
    const int64_t room = std::max<int64_t>(1, ScreenWidth - 2 * margin);
    OpenFont(0, CaptionFace, CaptionPoints);
    int64_t width = ShapedTextWidth(0, text);
    if (width > room) {
        OpenFont(0, CaptionFace, std::max<int64_t>(1, CaptionPoints * room / width));
        width = ShapedTextWidth(0, text);
    }
    captionWidths[which] = width + 2 * margin;
    captionHeights[which] = std::max(Scaled(CaptionHeight), ShapedTextHeight(0, text));
    PaintTextSprite(spriteNo, captionWidths[which], captionHeights[which],
                    [&] { DrawShapedTextAt(margin, 0, text, colour, PackRGBA(255, 255, 255, 0)); });
}

}  // namespace

int64_t CaptionSpriteWidth(int64_t which) { return captionWidths[which]; }
int64_t CaptionSpriteHeight(int64_t which) { return captionHeights[which]; }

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
    const std::u16string(&captions)[2] = Shown().captions;
    if (!captions[0].empty()) {
        MakeCardCaption(0, MerrySprite, captions[0], int32_t(PackRGBA(255, 0, 0, 255)));
        MakeCardCaption(1, XmasSprite, captions[1], int32_t(PackRGBA(0, 255, 0, 255)));
        return;
    }
    captionWidths[0] = captionWidths[1] = Scaled(CaptionWidth);
    captionHeights[0] = captionHeights[1] = Scaled(CaptionHeight);
    OpenFont(0, CaptionFace, CaptionPoints);
    MakeTextSprite(MerrySprite, u" Merry", Scaled(CaptionWidth), Scaled(CaptionHeight),
                   int32_t(PackRGBA(255, 0, 0, 255)));
    MakeTextSprite(XmasSprite, u"Xmas !!!", Scaled(CaptionWidth), Scaled(CaptionHeight),
                   int32_t(PackRGBA(0, 255, 0, 255)));
}

}  // namespace greeting
