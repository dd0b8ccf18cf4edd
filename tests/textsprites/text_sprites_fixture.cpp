/*
 * Builds the sprite a text rendering should leave and checks drawn pixels against it, by colour,
 * by partial alpha or exactly, and measures text advances through the drawing calls themselves.
 */
#include "tests/textsprites/text_sprites_fixture.h"

#include <algorithm>

#include "media/media.h"

namespace tests::textsprites {

int64_t impurePixels(const Pixels& pixels, uint32_t rgb) {
    // A pixel with alpha 0 must be 0 in its colour bits too; the others must match rgb in their
    // low 24 bits.
    return std::count_if(pixels.argb.begin(), pixels.argb.end(),
                         [rgb](uint32_t p) { return Pixels::alpha(p) == 0 ? p != 0 : (p & 0xFFFFFF) != rgb; });
}

int64_t partialPixels(const Pixels& pixels) {
    return std::count_if(pixels.argb.begin(), pixels.argb.end(),
                         [](uint32_t p) { return Pixels::alpha(p) != 0 && Pixels::alpha(p) != 255; });
}

Pixels spriteFromRendering(const media::text::Rendering& rendering, int64_t width, int64_t height, uint32_t rgb) {
    Pixels sprite{width, height, std::vector<uint32_t>(size_t(width * height), 0)};
    // The smaller of both sizes bounds each loop, so a larger rendering is cut at the right and
    // bottom and a smaller one leaves zeros.
    for (int64_t y = 0; y < std::min(height, rendering.height); ++y)
        for (int64_t x = 0; x < std::min(width, rendering.width); ++x) {
            const uint8_t* p = rendering.rgb.data() + (y * rendering.width + x) * 3;
            // Widened before adding, as the sum can reach 765; 255, 128 and 0 give 383 / 3 = 127.
            const uint32_t alpha = (uint32_t(p[0]) + p[1] + p[2]) / 3;
            if (alpha != 0) sprite.argb[size_t(y * width + x)] = alpha << 24 | rgb;
        }
    return sprite;
}

::testing::AssertionResult samePixels(const Pixels& drawn, const Pixels& expected, const std::string& label) {
    return support::imagesMatch(label, drawn.view(), expected.view(), {.alpha = true});
}

int64_t TextSprites::advanceOf(int64_t fontNo, std::u16string_view text) {
    constexpr int64_t kScratch = 99;
    media::MakeSprite(kScratch, 1, 1, media::OwnAlphaChannel);
    media::BeginSpriteDrawing(kScratch);
    media::SelectFont(fontNo);
    // Drawing starts at x 0, so the returned x is the advance itself, and a 1 by 1 sprite is
    // enough.
    const int64_t advance = media::DrawTextAt(0, 0, text, -1, 0);
    media::EndDrawing();
    media::MakeSprite(kScratch, 0, 0, media::OwnAlphaChannel);  // a size that is refused frees the number
    return advance;
}

}  // namespace tests::textsprites
