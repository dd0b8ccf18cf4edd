// The real program given a card on an X desktop: the card's picture and captions on the screen,
// and a card it cannot open refused in a message box, with status 1.
// GoogleTest goes before Xlib, whose macros (None, Bool) break its headers.
#include "tests/real/show_fixture.h"

#include <filesystem>
#include <fstream>

#include "media/card/card.h"
#include "tests/image/j2k_encoder.h"

namespace tests::real {
namespace {

constexpr int kPictureWidth = 400, kPictureHeight = 300;

// A card whose picture is one colour, magenta, which neither the snow nor the captions have.
std::vector<uint8_t> magentaCard() {
    std::vector<image::J2kComponent> components(3);
    const int32_t value[3] = {230, 20, 230};
    for (int c = 0; c < 3; ++c) components[size_t(c)].samples.assign(kPictureWidth * kPictureHeight, value[c]);
    media::card::Card card;
    card.picture = image::encodeJ2k(kPictureWidth, kPictureHeight, components);
    card.pictureWidth = kPictureWidth;
    card.pictureHeight = kPictureHeight;
    card.captions = {"Frohe", "Weihnachten!"};
    return media::card::writeCard(card);
}

std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = std::filesystem::absolute(name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

bool magenta(Rgb c) { return c.r > 200 && c.b > 200 && c.g < 60; }

class RealCard : public RealShow {};

TEST_F(RealCard, ShowsTheCardsPictureAndCaptions) {
    const std::string card = writeFile("magenta.xmascard", magentaCard());
    startShow({card});
    ASSERT_NO_FATAL_FAILURE(waitForSnow());
    // The picture, centred on the 1280 x 720 screen; each caption, red or green, on its bottom rows.
    const int left = 640 - kPictureWidth / 2, top = 360 - kPictureHeight / 2;
    bool seen[2] = {false, false};
    const bool bothSeen = support::waitFor(
        [&] {
            const support::Screenshot shot = session_.grab();
            int64_t pictureMagenta = 0, red = 0, green = 0, outsideMagenta = 0;
            for (int y = 0; y < shot.height; ++y) {
                for (int x = 0; x < shot.width; ++x) {
                    const Rgb c = rgbOf(shot.at(x, y));
                    const bool inside = x >= left && x < left + kPictureWidth && y >= top && y < top + kPictureHeight;
                    (inside ? pictureMagenta : outsideMagenta) += magenta(c);
                    if (inside && y >= top + kPictureHeight - 80) {
                        red += strongRed(c);
                        green += strongGreen(c);
                    }
                }
            }
            // Snow covers some of the picture; most of it shows.
            EXPECT_GT(pictureMagenta, kPictureWidth * kPictureHeight / 2) << "the card's picture is not centred";
            EXPECT_EQ(outsideMagenta, 0) << "the card's picture reaches past its place";
            seen[0] = seen[0] || red > 200;
            seen[1] = seen[1] || green > 200;
            if (::testing::Test::HasFailure()) keep(shot, "card");
            return (seen[0] && seen[1]) || ::testing::Test::HasFailure();
        },
        kStartSeconds, kLookEvery);
    EXPECT_TRUE(bothSeen) << "red caption seen: " << seen[0] << ", green: " << seen[1];
    endWithEscape();
}

TEST_F(RealCard, ACardItCannotOpenIsRefusedInAMessageBox) {
    std::vector<uint8_t> damaged = magentaCard();
    damaged[damaged.size() / 2] ^= 0xFF;
    const std::string card = writeFile("damaged.xmascard", damaged);
    ShowProcess show(kProgram, caseName(), {card});
    ASSERT_TRUE(show.started());
    // The box: a window of the program's title, until it is dismissed.
    std::optional<support::WindowFacts> box;
    const bool appeared = support::waitFor(
        [&] {
            box = session_.findWindow(kTitle);
            return (box && box->viewable) || !show.running();
        },
        kStartSeconds, kLookEvery);
    ASSERT_TRUE(appeared && box) << "no message box (" << (box ? "unmapped" : "none") << "); "
                                 << (show.running() ? "still running" : show.howItEnded());
    EXPECT_LT(box->width, 1280) << "a box, not the show";
    EXPECT_TRUE(show.running()) << "the program did not wait for the box to be dismissed";
    session_.requestClose(box->id);
    const std::optional<int> status = show.waitExit(kEndLimit);
    ASSERT_TRUE(status.has_value()) << "still running once the box was closed";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(show.stdoutText(), "");
    EXPECT_EQ(show.stderrText(),
              "merry-xmas: cannot open " + card + ": this card is damaged: its checksum does not match\n");
}

}  // namespace
}  // namespace tests::real
