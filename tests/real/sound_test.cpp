// The real program's sound: music on a sound server while the show runs, and a quiet end without
// any window when there is no sound output at all.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/real/show_fixture.h"

namespace tests::real {
namespace {

using namespace std::chrono_literals;

// The sound server's recording: raw s16le stereo at 44,100 Hz.
constexpr size_t kFramesPerSecond = 44100;

std::vector<int16_t> readRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

// Root mean square of each whole second of stereo samples from `first` (a sample index) on.
std::vector<double> rmsPerSecond(const std::vector<int16_t>& samples, size_t first) {
    std::vector<double> levels;
    const size_t window = kFramesPerSecond * 2;
    for (size_t start = first; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        levels.push_back(std::sqrt(sum / window));
    }
    return levels;
}

using RealSound = RealShow;

TEST_F(RealSound, PlaysMusicWhileTheShowRuns) {
    const char* recordPath = std::getenv("PULSE_RECORD");
    ASSERT_NE(recordPath, nullptr) << "run under with-pulse with PULSE_RECORD set";
    startShow();
    pause(7s);
    // What the sink has played so far, with the show still running: all music after the onset,
    // however long the show's end takes afterwards.
    const std::vector<int16_t> samples = readRecording(recordPath);
    endWithEscape();
    size_t onset = 0;
    while (onset < samples.size() && std::abs(samples[onset]) < 64) ++onset;
    ASSERT_LT(onset, samples.size()) << "the recording is silent throughout";
    onset -= onset % 2;
    const std::vector<double> levels = rmsPerSecond(samples, onset);
    // Seven seconds of show, of which the recording holds a little less (it starts late on a
    // busy machine).
    ASSERT_GE(levels.size(), 4u) << "music lasted less than four seconds";
    int loud = 0;
    std::string listed;
    for (double level : levels) {
        loud += level > 500;
        listed += " " + std::to_string(static_cast<int>(level));
    }
    EXPECT_EQ(loud, static_cast<int>(levels.size())) << "RMS per second after the onset:" << listed;
}

// Runs the program where no sound output opens, with MERRY_XMAS_DEBUG set to `debug` (unset for
// nullptr); checks that it ends at once with status 0 and no window, and gives what it wrote on
// stderr.
std::string stderrWithoutSound(const char* debug) {
    support::XSession session;
    EXPECT_TRUE(session.connected());
    session.watchTopLevelWindows();
    if (debug) setenv("MERRY_XMAS_DEBUG", debug, 1);
    else unsetenv("MERRY_XMAS_DEBUG");
    ShowProcess show(kProgram, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    unsetenv("MERRY_XMAS_DEBUG");
    EXPECT_TRUE(show.started());
    expectEndedCleanly(show, "without a sound server");
    EXPECT_TRUE(session.windowsSeen().empty()) << "a window was created or mapped";
    return show.stderrText();
}

TEST(RealNoSound, EndsQuietlyWithoutEverMakingAWindow) {
    EXPECT_EQ(stderrWithoutSound(nullptr), "");
    EXPECT_EQ(stderrWithoutSound("0"), "");
}

TEST(RealNoSound, SaysWhyWhenMerryXmasDebugIsSet) {
    const std::string said = stderrWithoutSound("1");
    // One line, naming the call and the reason, and ending with SDL's own message.
    const std::string start = "merry-xmas: StartSoundOutput gave 0: no sound output device opened: ";
    EXPECT_TRUE(said.starts_with(start)) << said;
    EXPECT_GT(said.size(), start.size() + 1) << "no message from SDL: " << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

// No display server at all, not even a runtime directory where a compositor's socket could be:
// SDL tries X11 and then Wayland, whose client library complains on stderr unless it is kept
// quiet. The program still prints nothing and ends at once with status 0.
TEST(RealNoDisplay, EndsQuietlyWithoutAnyDisplayServer) {
    const std::vector<std::string> names = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "MERRY_XMAS_DEBUG"};
    std::vector<std::optional<std::string>> saved;
    for (const std::string& name : names) {
        const char* value = getenv(name.c_str());
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name.c_str());
    }
    ShowProcess show(kProgram, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (size_t i = 0; i < names.size(); ++i)
        if (saved[i]) setenv(names[i].c_str(), saved[i]->c_str(), 1);
    ASSERT_TRUE(show.started());
    expectEndedCleanly(show, "without a display server");
    EXPECT_EQ(show.stderrText(), "");
}

}  // namespace
}  // namespace tests::real
