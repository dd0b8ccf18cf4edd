#include "tests/real/show_fixture.h"

#include <thread>

#include "tests/support/image_compare.h"

namespace tests::real {
namespace {

support::ImageView viewOf(const support::Screenshot& shot) { return {shot.pixels, shot.width, shot.height}; }

}  // namespace

void pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

// Works only while a test runs, since GoogleTest has no current test info otherwise. The result,
// such as "RealShow.IgnoresACloseRequest", also names the child's output files.
std::string RealShow::caseName() const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

void RealShow::SetUp() {
    ASSERT_TRUE(session_.connected()) << "no X server at DISPLAY";
    session_.makeDecorationHintAtom();
}

support::WindowFacts RealShow::startShow(const std::vector<std::string>& arguments) {
    show_ = std::make_unique<ShowProcess>(kProgram, caseName(), arguments);
    EXPECT_TRUE(show_->started()) << "could not start " << kProgram;
    // The first window mapped can be replaced by another soon after (the GL renderer makes its
    // own), so the window counts once the same one has stayed mapped over two looks.
    std::optional<support::WindowFacts> window;
    Window previous = 0;
    const bool mapped = support::waitFor(
        [&] {
            window = session_.findWindow(kTitle);
            if (!show_->running()) return true;
            if (!window || !window->viewable) return false;
            const bool stable = window->id == previous;
            previous = window->id;
            return stable;
        },
        kStartSeconds, kLookEvery);
    EXPECT_TRUE(mapped && window && window->viewable)
        << "no mapped window titled \"" << kTitle << "\"; " << show_->howItEnded();
    return window.value_or(support::WindowFacts{});
}

::testing::AssertionResult RealShow::showRunning() {
    if (show_->running()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the show has ended: " << show_->howItEnded();
}

void RealShow::endWithEscape() {
    ASSERT_TRUE(showRunning()) << "before Escape";
    ASSERT_TRUE(support::holdEscape()) << "xdotool failed";
    ASSERT_NO_FATAL_FAILURE(expectEndedCleanly(*show_, "after Escape was held"));
    EXPECT_EQ(show_->stderrText(), "");
}

void expectEndedCleanly(ShowProcess& show, const std::string& after) {
    // This must come first: it reaps the child, and the signal and exit status read below are
    // final only after that. A child ended by a signal gives no status, so it fails both of those
    // checks.
    const std::optional<int> status = show.waitExit(kEndLimit);
    ASSERT_FALSE(show.running()) << "still running " << kEndLimit.count() << " ms " << after;
    EXPECT_EQ(show.termSignal(), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(show.stdoutText(), "");
    EXPECT_TRUE(show.markedProcesses().empty()) << "processes of the run are left behind";
}

void RealShow::keep(const support::Screenshot& shot, const std::string& label) const {
    support::saveFailedImage(label, viewOf(shot), false);
}

void RealShow::grabShowFrame(const std::string& label, FrameFacts* facts) {
    const support::Screenshot shot = session_.grab();
    // When the size is wrong the method returns with `facts` untouched, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE before they read them.
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    *facts = factsOf(shot);
    SCOPED_TRACE("screenshot " + label);
    EXPECT_TRUE(isShowFrame(*facts));
    if (HasFailure()) keep(shot, label);
}

void RealShow::expectPresenting(std::chrono::milliseconds gap, const char* why) {
    support::Screenshot first, second;
    const bool presenting = support::waitFor(
        [&] {
            first = session_.grab();
            pause(gap);
            second = session_.grab();
            return !show_->running() || support::differingPixels(viewOf(first), viewOf(second)) > 1000;
        },
        kStartSeconds, kLookEvery);
    ASSERT_TRUE(showRunning()) << "while it was to be presenting";
    EXPECT_TRUE(presenting) << why << " (two screenshots " << gap.count() << " ms apart kept the same pixels for "
                            << kStartSeconds << " s)";
    if (HasFailure()) {
        keep(first, "first");
        keep(second, "second");
    }
}

void RealShow::waitForSnow() {
    support::Screenshot shot;
    const bool snowing = support::waitFor(
        [&] {
            if (!show_->running()) return true;
            shot = session_.grab();
            const FrameFacts f = factsOf(shot);
            return f.marginFlake > 300 && f.pictureFlake > 100;
        },
        kStartSeconds, kLookEvery);
    ASSERT_TRUE(showRunning()) << "while waiting for snow";
    EXPECT_TRUE(snowing) << "no snow on the screen for " << kStartSeconds << " s";
    if (HasFailure()) keep(shot, "no-snow");
}

void RealShow::expectBothCaptions(EachShot each) {
    bool sawRed = false, sawGreen = false;
    int shots = 0;
    const bool failedBefore = HasFailure();
    support::waitFor(
        [&] {
            FrameFacts facts;
            if (each == EachShot::IsAShowFrame) {
                grabShowFrame(std::to_string(shots), &facts);
            } else {
                facts = factsOf(session_.grab());
            }
            ++shots;
            sawRed |= showsRedCaption(facts);
            sawGreen |= showsGreenCaption(facts);
            return (HasFailure() && !failedBefore) || (sawRed && sawGreen) || !show_->running();
        },
        kStartSeconds, kLookEvery);
    ASSERT_TRUE(showRunning()) << "while looking for the captions";
    EXPECT_TRUE(sawRed) << "no red \" Merry\" in " << shots << " screenshots";
    EXPECT_TRUE(sawGreen) << "no green \"Xmas !!!\" in " << shots << " screenshots";
}

int64_t RealShow::pixelsChangedSince(const support::Screenshot& before) {
    return support::differingPixels(viewOf(before), viewOf(session_.grab()));
}

support::Screenshot RealShow::settledScreen() {
    support::Screenshot last = session_.grab(), shot;
    const bool settled = support::waitFor(
        [&] {
            pause(kLookEvery);
            shot = session_.grab();
            const bool same = support::differingPixels(viewOf(last), viewOf(shot)) == 0;
            last = shot;
            return same;
        },
        kStartSeconds, std::chrono::milliseconds(0));
    EXPECT_TRUE(settled) << "the screen kept changing for " << kStartSeconds << " s";
    return shot;
}

}  // namespace tests::real
