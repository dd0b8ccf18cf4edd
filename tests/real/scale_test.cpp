// The real program on a 3840 x 2160 X server, at 96 dpi and with the desktop's Xft.dpi at 192 (a
// 200 % desktop): at 192 the whole show is twice as large, so each caption's ink is twice as wide
// as at 96, none of it cut.
// GoogleTest goes before Xlib, whose macros (None, Bool) break its headers.
#include "tests/real/show_fixture.h"

#include <algorithm>
#include <cmath>

namespace tests::real {
namespace {

// The columns a caption's ink spans in a screenshot, found on the picture's bottom rows.
struct InkSpan {
    int left = 0, right = -1;  // right inclusive; empty when right < left
    int width() const { return right - left + 1; }
};

struct CaptionInk {
    InkSpan red, green;
};

// The caption inks are pure red and pure green blended by coverage; the picture's night colours
// never come near either, and the snow under a caption only pales its edges.
CaptionInk captionInkOf(const support::Screenshot& shot, int scale) {
    const int pictureBottom = shot.height / 2 + 300 * scale;
    CaptionInk ink;
    for (int y = pictureBottom - 80 * scale; y < pictureBottom; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Rgb c = rgbOf(shot.at(x, y));
            InkSpan* span = strongRed(c) ? &ink.red : strongGreen(c) ? &ink.green : nullptr;
            if (span == nullptr) continue;
            if (span->right < span->left) *span = {x, x};
            span->left = std::min(span->left, x);
            span->right = std::max(span->right, x);
        }
    }
    return ink;
}

class RealScale : public RealShow {
protected:
    // Starts the show under these X resources and gives both captions' ink as screenshots showed
    // them, looking until each has been seen (the music switches them about twice a second).
    CaptionInk inkAt(const std::string& resources, int scale) {
        EXPECT_TRUE(support::setXResources(resources));
        startShow();
        CaptionInk seen;
        const bool both = support::waitFor(
            [&] {
                if (!show_->running()) return true;
                const support::Screenshot shot = session_.grab();
                if (shot.width != 3840 || shot.height != 2160) return true;
                const CaptionInk ink = captionInkOf(shot, scale);
                if (ink.red.width() > seen.red.width()) seen.red = ink.red;
                if (ink.green.width() > seen.green.width()) seen.green = ink.green;
                return seen.red.width() > 0 && seen.green.width() > 0;
            },
            kStartSeconds, kLookEvery);
        EXPECT_TRUE(both && show_->running()) << "both captions were not seen under \"" << resources << "\"";
        endWithEscape();
        return seen;
    }
    void TearDown() override { support::setXResources(""); }
};

TEST_F(RealScale, At192DpiTheCaptionsAreWholeAndTwiceAsWideAsAt96) {
    const CaptionInk at96 = inkAt("", 1);
    const CaptionInk at192 = inkAt("Xft.dpi: 192", 2);
    ASSERT_GT(at96.red.width(), 100);
    ASSERT_GT(at96.green.width(), 100);
    // Twice as wide, give or take what hinting moves at the ends of a line of text.
    EXPECT_NEAR(at192.red.width(), 2 * at96.red.width(), 6 + at96.red.width() / 25);
    EXPECT_NEAR(at192.green.width(), 2 * at96.green.width(), 6 + at96.green.width() / 25);
    // At their places: " Merry" from the picture's left edge on, "Xmas !!!" ending at its right edge.
    const int pictureLeft = 3840 / 2 - 800, pictureRight = 3840 / 2 + 800;
    EXPECT_GT(at192.red.left, pictureLeft);
    EXPECT_LT(at192.red.right, pictureLeft + 512);
    EXPECT_GT(at192.green.left, pictureRight - 512);
    EXPECT_LT(at192.green.right, pictureRight);
}

}  // namespace
}  // namespace tests::real
