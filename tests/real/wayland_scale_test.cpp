// The real program on a Wayland session at the output's scale (WESTON_SCALE, 1 or 2): drawn in the
// output's real pixels, the whole show at the scale, both captions on screen, and the flakes'
// edges as sharp at scale 2 as at scale 1, where a frame drawn at the logical size and enlarged
// by the compositor would have edges twice as wide.
// GoogleTest goes before Xlib, whose macros (None, Bool) break its headers.
#include "tests/real/show_fixture.h"

#include "tests/real/frame_facts.h"

#include <algorithm>
#include <cstdlib>

namespace tests::real {
namespace {

int outputScale() {
    const char* scale = std::getenv("WESTON_SCALE");
    return scale != nullptr ? std::atoi(scale) : 1;
}

int brightness(Rgb c) { return std::max({c.r, c.g, c.b}); }

struct Edges {
    int64_t runs = 0;
    int64_t risePixels = 0;  // pixels between the black and 60 % of a run's peak, at both ends
    double width() const { return runs > 0 ? double(risePixels) / double(2 * runs) : 0.0; }
};

// The flakes on the black margins, row by row: each run of lit pixels at least 6 long, and how
// many of its pixels at either end lie below 60 % of its brightest, which is the width of its
// anti-aliased edge.
void addFlakeEdges(const support::Screenshot& shot, const PictureBox& picture, Edges& edges) {
    for (int y = 0; y < shot.height; ++y) {
        const bool besidePicture = y >= picture.top && y < picture.bottom;
        int x = 0;
        while (x < shot.width) {
            const bool margin = !besidePicture || x < picture.left || x >= picture.right;
            if (!margin || brightness(rgbOf(shot.at(x, y))) <= 8) {
                ++x;
                continue;
            }
            int end = x;
            int peak = 0;
            while (end < shot.width && (besidePicture ? end < picture.left || end >= picture.right : true) &&
                   brightness(rgbOf(shot.at(end, y))) > 8) {
                peak = std::max(peak, brightness(rgbOf(shot.at(end, y))));
                ++end;
            }
            if (end - x >= 6 && x > 0 && end < shot.width) {
                int rise = 0, fall = 0;
                while (x + rise < end && brightness(rgbOf(shot.at(x + rise, y))) * 10 < peak * 6) ++rise;
                while (end - 1 - fall > x && brightness(rgbOf(shot.at(end - 1 - fall, y))) * 10 < peak * 6) ++fall;
                ++edges.runs;
                edges.risePixels += rise + fall;
            }
            x = end;
        }
    }
}

class RealWaylandScale : public RealShow {
protected:
    void SetUp() override {
        RealShow::SetUp();
        ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "no Wayland session: run under tests/harness/with-weston";
    }
};

TEST_F(RealWaylandScale, DrawsInRealPixelsWithBothCaptionsOnScreenAndSharpFlakes) {
    const int s = outputScale();
    show_ = std::make_unique<ShowProcess>(kProgram, caseName());
    ASSERT_TRUE(show_->started());
    bool sawRed = false, sawGreen = false;
    Edges edges;
    int shots = 0;
    const bool done = support::waitFor(
        [&] {
            if (!show_->running()) return true;
            const support::Screenshot shot = session_.grab();
            const PictureBox picture = PictureBox::centredOn(shot, s);
            // The captions stand on the picture's bottom rows, inside the screen, with all their ink.
            const FrameFacts facts = factsOf(shot, s);
            sawRed |= showsRedCaption(facts);
            sawGreen |= showsGreenCaption(facts);
            // The picture in front of black: the show, not the desktop shell.
            const bool showing = brightness(rgbOf(shot.at(picture.left + 10, picture.top + 10))) > 0 &&
                                 brightness(rgbOf(shot.at(2, 2))) <= 8;
            if (showing) {
                addFlakeEdges(shot, picture, edges);
                ++shots;
            }
            return sawRed && sawGreen && shots >= 4;
        },
        kStartSeconds * 2, kLookEvery);
    ASSERT_TRUE(done && show_->running())
        << "saw red " << sawRed << ", green " << sawGreen << ", " << shots << " frames; " << show_->howItEnded();
    RecordProperty("flake_edge_width", std::to_string(edges.width()));
    ASSERT_GT(edges.runs, 200);
    // Measured on weston (pixman): 0.87 at scale 1, 0.78 at scale 2 drawn in real pixels, and
    // 2.95 at scale 2 for a show drawn in logical pixels that the compositor enlarges.
    EXPECT_LT(edges.width(), 1.4) << "over " << edges.runs << " flake runs at scale " << s;
    endWithEscape();
}

}  // namespace
}  // namespace tests::real
