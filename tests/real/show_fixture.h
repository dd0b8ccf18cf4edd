// A test fixture that starts the real program on the test's X server, waits for its window, and
// ends it with Escape (or kills it when a test fails before that).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/real/frame_facts.h"
#include "tests/real/show_process.h"
#include "tests/support/wait_for.h"
#include "tests/support/x_session.h"

namespace tests::real {

// The program under test, from the build.
inline const std::string kProgram = MERRY_XMAS_PROGRAM;
inline const std::string kTitle = "Merry Xmas";
// Generous, for sanitized builds on a busy machine.
constexpr double kStartSeconds = 20;
// How often a wait on the screen looks again: a screenshot or a walk of the window tree each time.
constexpr std::chrono::milliseconds kLookEvery{250};
constexpr std::chrono::milliseconds kEndLimit{15000};

class RealShow : public ::testing::Test {
protected:
    void SetUp() override;
    // Starts the program (with `arguments`) and waits until its window is mapped; the window's facts.
    support::WindowFacts startShow(const std::vector<std::string>& arguments = {});
    // Holds Escape and checks the run ends as it should: exit status 0, no output, nothing
    // of it left running.
    void endWithEscape();
    // Saves `shot` as <label>.png among the test's failed images; used when a check on it failed.
    void keep(const support::Screenshot& shot, const std::string& label) const;
    // Grabs screenshot `label` and checks that it is a frame of the show filling a 1280 × 720
    // screen; its facts go to `facts`. Once the test has failed, the screenshot is kept.
    void grabShowFrame(const std::string& label, FrameFacts* facts);
    // Checks that the show presents: two screenshots `gap` apart differ in more than 1,000 pixels,
    // looked for up to kStartSeconds, since a window system hands the focus back in its own time,
    // later on a busy machine (`why` says what it would mean if not). Once the test has failed,
    // the last two are kept.
    void expectPresenting(std::chrono::milliseconds gap, const char* why);
    // Waits up to kStartSeconds for a screenshot with snow on the picture and on the margins: the
    // first frame holds the picture alone.
    void waitForSnow();
    // Grabs screenshots until both captions have been seen, up to kStartSeconds (the caption
    // follows the music's rows, several a second). With EachShot::IsAShowFrame, every one of
    // them must also be a frame of the show, as grabShowFrame checks.
    enum class EachShot { IsAShowFrame, IsAnything };
    void expectBothCaptions(EachShot each);
    // Waits up to kStartSeconds for two screenshots kLookEvery apart to be the same, and gives the
    // last: what the window system shows once the clients on it have stopped drawing.
    support::Screenshot settledScreen();
    // How many pixels of a screenshot grabbed now differ from `before`.
    int64_t pixelsChangedSince(const support::Screenshot& before);
    // Checks that the show is still running, or says how it ended.
    ::testing::AssertionResult showRunning();
    std::string caseName() const;

    support::XSession session_;
    std::unique_ptr<ShowProcess> show_;
};

void pause(std::chrono::milliseconds time);

// Waits up to kEndLimit for `show` to end and checks that it ended as every run should: by itself
// with status 0, nothing on stdout, no process of it left. `after` completes the message when it
// is still running ("after Escape was held"). Its stderr is the caller's to check.
void expectEndedCleanly(ShowProcess& show, const std::string& after);

}  // namespace tests::real
