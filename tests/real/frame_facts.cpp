#include "tests/real/frame_facts.h"

#include <algorithm>
#include <string>

namespace tests::real {
namespace {

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;
constexpr int kCaptionWidth = 256;
constexpr int kCaptionHeight = 80;

bool grey(Rgb c) { return c.r > 0 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 2; }
bool nearWhite(Rgb c) { return c.r >= 200 && c.g >= 200 && c.b >= 200; }

}  // namespace

// Red sits in the low byte: 0x00804020 gives r 0x20, g 0x40, b 0x80.
Rgb rgbOf(uint32_t pixel) {
    return {static_cast<int>(pixel & 0xFF), static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel >> 16 & 0xFF)};
}

bool strongRed(Rgb c) { return c.r >= 128 && c.g < c.r / 3 && c.b < c.r / 3; }
bool strongGreen(Rgb c) { return c.g >= 128 && c.r < c.g / 3 && c.b < c.g / 3; }

PictureBox PictureBox::centredOn(const support::Screenshot& shot, int scale) {
    const int left = shot.width / 2 - kPictureWidth * scale / 2;
    const int top = shot.height / 2 - kPictureHeight * scale / 2;
    return {left, top, left + kPictureWidth * scale, top + kPictureHeight * scale};
}

::testing::AssertionResult isShowFrame(const FrameFacts& f) {
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // The first failed check turns the result into a failure and later ones are appended after ";
    // ", so a single message lists them all.
    const auto check = [&](bool holds, const std::string& what) {
        if (!holds) result = (result ? ::testing::AssertionFailure() : result << "; ") << what;
    };
    const bool red = showsRedCaption(f), green = showsGreenCaption(f);
    // With 480,000 picture pixels more than 465,600 must be non-black. The comparison is strict,
    // so an empty area (0 > 0) fails too.
    check(f.pictureNonBlack > f.pictureArea * 97 / 100, "black on the picture");
    check(f.marginBlack > f.marginArea * 80 / 100, "margins not black");
    check(f.marginColoured == 0, std::to_string(f.marginColoured) + " coloured margin pixels");
    check(f.marginFlake > 300, "no snow on the margins");
    check(f.pictureFlake > 100, "no snow on the picture");
    check(red != green, "red ink " + std::to_string(f.redInk) + ", green ink " + std::to_string(f.greenInk));
    // Stricter than the line before: 499 stray green pixels beside a red caption stay under
    // showsGreenCaption's 500 but fail here.
    check((red ? f.greenInk : f.redInk) == 0, "the other caption's ink too");
    check(f.redElsewhereOnBand == 0 && f.greenElsewhereOnBand == 0, "caption ink outside its place");
    return result;
}

FrameFacts factsOf(const support::Screenshot& shot, int scale) {
    const PictureBox box = PictureBox::centredOn(shot, scale);
    const int captionTop = box.bottom - kCaptionHeight * scale;
    FrameFacts facts;
    facts.scale = scale;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Rgb c = rgbOf(shot.at(x, y));
            const bool inPicture = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            const bool captionRows = y >= captionTop && y < box.bottom;
            const bool leftCaption = captionRows && x >= box.left && x < box.left + kCaptionWidth * scale;
            const bool rightCaption = captionRows && x >= box.right - kCaptionWidth * scale && x < box.right;
            if (inPicture) {
                ++facts.pictureArea;
                facts.pictureNonBlack += (c.r | c.g | c.b) != 0;
                facts.pictureFlake += nearWhite(c);
            } else {
                const bool black = (c.r | c.g | c.b) == 0;
                ++facts.marginArea;
                facts.marginBlack += black;
                facts.marginFlake += grey(c);
                facts.marginColoured += !black && !grey(c);
            }
            if (!captionRows) continue;
            if (strongRed(c)) ++(leftCaption ? facts.redInk : facts.redElsewhereOnBand);
            if (strongGreen(c)) ++(rightCaption ? facts.greenInk : facts.greenElsewhereOnBand);
        }
    }
    return facts;
}

}  // namespace tests::real
