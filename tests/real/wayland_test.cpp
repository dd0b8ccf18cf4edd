// The real program on a Wayland session (weston nested in the test's X server) with a sound
// server: it draws on the compositor, not through X, fills the output, and answers Escape and
// focus as on X11.
// GoogleTest goes before Xlib, whose macros (None, Bool) break its headers.
#include "tests/real/show_fixture.h"

namespace tests::real {
namespace {

using namespace std::chrono_literals;

class RealWayland : public RealShow {
protected:
    void SetUp() override {
        RealShow::SetUp();
        ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "no Wayland session: run under tests/harness/with-weston";
        session_.watchTopLevelWindows();
    }
    // Starts the program and waits until weston's output shows the picture on black (the
    // desktop shell's background is neither).
    void startOnCompositor() {
        show_ = std::make_unique<ShowProcess>(kProgram, caseName());
        ASSERT_TRUE(show_->started()) << "could not start " << kProgram;
        const bool shown = support::waitFor(
            [&] {
                if (!show_->running()) return true;
                const FrameFacts f = factsOf(session_.grab());
                return f.pictureNonBlack > f.pictureArea * 97 / 100 && f.marginBlack > f.marginArea * 80 / 100;
            },
            kStartSeconds, kLookEvery);
        ASSERT_TRUE(shown && show_->running()) << "the picture never appeared; " << show_->howItEnded();
    }
    // Checks that the program made no X window: weston's own window was there before it started.
    void expectNoXWindowOfItsOwn() {
        EXPECT_FALSE(session_.findWindow(kTitle).has_value()) << "the show has a window on the X display";
        EXPECT_TRUE(session_.windowsSeen().empty()) << "a window appeared on the X display";
    }
};

TEST_F(RealWayland, ShowsPictureSnowAndCaptionsFullScreenOnTheCompositorAndEndsOnEscape) {
    ASSERT_NO_FATAL_FAILURE(startOnCompositor());
    ASSERT_NO_FATAL_FAILURE(waitForSnow());
    // Full screen in every screenshot: black margins to every edge, nothing of the desktop
    // shell's panel.
    ASSERT_NO_FATAL_FAILURE(expectBothCaptions(EachShot::IsAShowFrame));
    expectNoXWindowOfItsOwn();
    endWithEscape();
}

TEST_F(RealWayland, EscapeIsNotSeenWhileAnotherClientHasTheFocus) {
    ASSERT_NO_FATAL_FAILURE(startOnCompositor());
    // A new window on the compositor takes the keyboard focus; when it goes, the focus comes back.
    // Out of focus the show has no refresh to wait for and runs its passes unpaced, so it is
    // stopped while the compositor maps the window and while it hands the focus back: it is in
    // the background only while Escape is held.
    show_->suspend();
    const support::Screenshot still = settledScreen();
    auto other = std::make_unique<ShowProcess>("/usr/bin/weston-simple-shm", caseName() + ".other");
    ASSERT_TRUE(other->started());
    const bool otherShown = support::waitFor([&] { return !other->running() || pixelsChangedSince(still) > 10000; },
                                             kStartSeconds, kLookEvery);
    ASSERT_TRUE(otherShown && other->running())
        << "the other client's window never appeared; its stderr: " << other->stderrText();
    show_->resume();
    ASSERT_TRUE(support::holdEscape());
    show_->suspend();
    ASSERT_TRUE(showRunning()) << "after Escape was held while another client had the focus";
    other.reset();
    settledScreen();
    show_->resume();
    expectPresenting(700ms, "the show does not present after the focus returned");
    expectNoXWindowOfItsOwn();
    endWithEscape();
}

TEST_F(RealWayland, NamesTheLaunchersIdAsItsAppId) {
    // libwayland writes every request the program makes on stderr, set_app_id among them: the
    // launcher's id, which task bars match to pair the window with the launcher's icon.
    setenv("WAYLAND_DEBUG", "client", 1);
    startOnCompositor();
    unsetenv("WAYLAND_DEBUG");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(support::holdEscape());
    ASSERT_NO_FATAL_FAILURE(expectEndedCleanly(*show_, "after Escape was held"));
    EXPECT_NE(show_->stderrText().find(".set_app_id(\"org.merryxmas.MerryXmas\")"), std::string::npos);
}

}  // namespace
}  // namespace tests::real
