// A started, shown runtime on a headless machine of a chosen font dpi, and the checks every text
// sprite has to pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/text/font.h"
#include "tests/support/runtime_fixture.h"
#include "tests/textsprites/sprite_pixels.h"

namespace tests::textsprites {

// The seven text sprites: number, size and the colour they are drawn in.
struct SpriteCase {
    int64_t number;
    int64_t width, height;
    uint32_t rgb;  // red in bits 0-7, green 8-15, blue 16-23
};
inline const std::vector<SpriteCase> kTextSprites = {
    {0, 32, 32, 0xFFFFFF}, {1, 32, 32, 0xFFFFFF},  {2, 32, 32, 0xFFFFFF},  {3, 32, 32, 0xFFFFFF},
    {4, 32, 32, 0xFFFFFF}, {5, 256, 80, 0x0000FF}, {6, 256, 80, 0x00FF00},
};

// Pixels that are neither transparent black nor `rgb` with some alpha.
int64_t impurePixels(const Pixels& pixels, uint32_t rgb);

// Pixels whose alpha lies strictly between 0 and 255.
int64_t partialPixels(const Pixels& pixels);

// What MakeTextSprite should leave from a white-on-black rendering: a width × height sprite whose
// pixels under the rendering hold `rgb` with alpha floor((R + G + B) / 3), transparent black elsewhere.
Pixels spriteFromRendering(const media::text::Rendering& rendering, int64_t width, int64_t height, uint32_t rgb);

// Whether the drawn sprite pixels equal the expected ones exactly, alpha included (saving the
// images when they do not).
::testing::AssertionResult samePixels(const Pixels& drawn, const Pixels& expected, const std::string& label);

class TextSprites : public support::RuntimeTest {
protected:
    // Starts the runtime with its display open on a small machine of this font dpi.
    void startAt(int64_t fontDpi = 96) {
        media::headless::Machine m = support::smallMachine();
        m.fontDpi = fontDpi;
        install(m);
        startShown();
    }

    // The advance DrawTextAt gives for `text` in font `fontNo` (in a scratch sprite, then freed).
    static int64_t advanceOf(int64_t fontNo, std::u16string_view text);
};

}  // namespace tests::textsprites
