// The real program on an X desktop with a sound server: its window, what it shows, and how it
// answers Escape, close requests and focus moves.
// GoogleTest goes before Xlib, whose macros (None, Bool) break its headers.
#include "tests/real/show_fixture.h"

namespace tests::real {
namespace {

using namespace std::chrono_literals;

TEST_F(RealShow, TakesOverTheScreenQuietlyAndEndsOnEscape) {
    const support::WindowFacts window = startShow();
    ASSERT_NE(window.id, 0u);
    EXPECT_EQ(window.x, 0);
    EXPECT_EQ(window.y, 0);
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 720);
    EXPECT_EQ(session_.netWmName(window.id), kTitle);
    EXPECT_EQ(session_.borderWidth(window.id), 0);
    EXPECT_EQ(session_.wantsDecorations(window.id), false) << "no hint for a borderless window";
    // The launcher's id, which task bars match to pair the window with the launcher's icon.
    EXPECT_EQ(session_.wmClass(window.id),
              (std::vector<std::string>{"org.merryxmas.MerryXmas", "org.merryxmas.MerryXmas"}));
    pause(1s);
    endWithEscape();
    EXPECT_FALSE(session_.findWindow(kTitle).has_value()) << "the window outlives the program";
}

TEST_F(RealShow, ShowsPictureSnowAndOneCaptionAtATime) {
    startShow();
    ASSERT_NO_FATAL_FAILURE(waitForSnow());
    for (int i = 0; i < 4; ++i) {
        if (i > 0) pause(900ms);
        FrameFacts facts;
        ASSERT_NO_FATAL_FAILURE(grabShowFrame(std::to_string(i), &facts));
    }
    endWithEscape();
}

TEST_F(RealShow, IgnoresACloseRequest) {
    const support::WindowFacts window = startShow();
    ASSERT_NE(window.id, 0u);
    pause(1s);
    session_.requestClose(window.id);
    pause(1500ms);
    ASSERT_TRUE(show_->running()) << "the program ended on a close request";
    const auto after = session_.findWindow(kTitle);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->id, window.id);
    EXPECT_TRUE(after->viewable);
    expectPresenting(500ms, "the show stopped moving after the close request");
    endWithEscape();
}

TEST_F(RealShow, ResumesAfterTheFocusReturns) {
    const support::WindowFacts window = startShow();
    ASSERT_NE(window.id, 0u);
    const Window other = session_.makeOtherWindow();
    // Out of focus the show runs its passes unpaced; stopped while the focus moves, it is out of
    // focus only while Escape is held.
    show_->suspend();
    session_.focus(other);
    show_->resume();
    // Escape held while another window has the focus is not the show's to see.
    ASSERT_TRUE(support::holdEscape());
    show_->suspend();
    ASSERT_TRUE(showRunning()) << "after Escape was held while another window had the focus";
    session_.focus(window.id);
    show_->resume();
    expectPresenting(500ms, "the show does not present after the focus returned");
    endWithEscape();
}

// The program with the desktop's own fonts, whatever faces it gives for the families the greeting
// asks for (every other test draws with the suite's own).
class RealDesktopFonts : public RealShow {};

TEST_F(RealDesktopFonts, DrawsBothCaptions) {
    ASSERT_EQ(std::getenv("FONTCONFIG_FILE"), nullptr) << "not the desktop's fonts";
    startShow();
    ASSERT_NO_FATAL_FAILURE(expectBothCaptions(EachShot::IsAnything));
    endWithEscape();
}

}  // namespace
}  // namespace tests::real
