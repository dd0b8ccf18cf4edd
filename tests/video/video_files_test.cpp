// Videos and PNG sequences as the runner writes them, read back by ffprobe and ffmpeg: the
// streams, their frame counts, rates and lengths, the pictures against the frames shown, the
// sound against the sound device's, an interrupted recording, and the command lines refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/tool_run.h"
#include "tests/video/decoded.h"

namespace tests::video {
namespace {

namespace fs = std::filesystem;
using support::Expected;

constexpr int64_t kSoundRate = 44100;

struct Container {
    const char* extension;
    const char* video;
    const char* sound;
    double soundFrameSeconds;  // one codec frame: what the sound's length may differ by
};
const Container kContainers[] = {
    {"webm", "vp9", "opus", 0.020},
    {"mp4", "h264", "aac", 1024.0 / kSoundRate},
    {"mkv", "vp9", "opus", 0.020},
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double number(const std::string& text) { return text.empty() ? NAN : std::stod(text); }

// A show's first presents recorded as a video and as a PNG sequence, both decoded.
struct Recorded {
    size_t frameBytes = 0;          // one frame's RGB
    std::vector<uint8_t> pictures;  // from the video
    std::vector<uint8_t> shown;     // from the PNGs

    // How close the video's picture `picture` is to the frame shown as `frame` (both from 0), as
    // PSNR in dB.
    double match(int64_t picture, int64_t frame) const {
        return psnr(pictures.data() + frameBytes * size_t(picture), shown.data() + frameBytes * size_t(frame),
                    frameBytes);
    }
};

class VideoFiles : public ::testing::Test {
protected:
    const fs::path& dir() const { return scratch_.path(); }
    std::string path(const std::string& name) const { return (dir() / name).string(); }
    support::Outcome run(const std::string& args) { return support::runTool(MERRY_SIM, args, dir()); }
    // Records a show's first `frames` presents at width × height as a WebM and as an MP4 video,
    // each beside a PNG sequence; checks that both hold every frame whole and hands each
    // recording to `check`.
    void recordEach(int width, int height, int64_t frames, const std::function<void(const Recorded&)>& check);
    // One of those recordings, as a video of kind `c`, into `recorded`.
    void record(int width, int height, int64_t frames, const Container& c, Recorded* recorded);

    support::ScratchDir scratch_{"merry-video"};
};

// A show on a small display and the presents its script leaves: the passes until Escape, less
// those in the background.
struct Show {
    std::string args;
    int64_t hz;
    int64_t presents;
};
const Show kShows[] = {
    {"--size 320x180 --escape-at 90", 60, 90},
    {"--size 320x180 --escape-at 100 --refresh 75", 75, 100},
    {"--size 320x180 --focus-out 30:60 --escape-at 120", 60, 120 - (60 - 30 + 1)},
    {"--size 320x180 --focus-out 70:2000", 60, 69},  // ends in the background
};

TEST_F(VideoFiles, EveryPresentOnceAtTheRefreshRateWithSoundAsLong) {
    for (const Container& c : kContainers) {
        for (const Show& show : kShows) {
            // A .mkv holds what a .webm does: one show is enough to tell its streams.
            if (c.extension == std::string("mkv") && &show != &kShows[0]) continue;
            SCOPED_TRACE(show.args + " ." + c.extension);
            const std::string file = path(std::string("show.") + c.extension);
            const support::Outcome ran = run(show.args + " --video " + file);
            ASSERT_EQ(ran.status, 0);
            EXPECT_TRUE(ran.errLines.empty()) << ran.errLines.front();  // no progress line off a terminal

            std::map<std::string, std::string> video = probeStream(file, "v:0", true);
            std::map<std::string, std::string> sound = probeStream(file, "a:0");
            EXPECT_EQ(video["codec_name"], c.video);
            EXPECT_EQ(sound["codec_name"], c.sound);
            EXPECT_EQ(video["nb_read_frames"], std::to_string(show.presents));
            EXPECT_EQ(video["r_frame_rate"], std::to_string(show.hz) + "/1");
            const double seconds = double(show.presents) / double(show.hz);
            EXPECT_NEAR(number(video["duration"]), seconds, 0.0015);  // Matroska counts milliseconds
            EXPECT_NEAR(number(sound["duration"]), seconds, c.soundFrameSeconds);
            const double decoded = double(decodeSound(file).size() / 2) / kSoundRate;
            EXPECT_NEAR(decoded, seconds, c.soundFrameSeconds);
        }
    }
}

TEST_F(VideoFiles, AWholeShowHoldsAllItsFrames) {
    const std::string file = path("whole.mp4");
    ASSERT_EQ(run("--size 160x90 --video " + file).status, 0);
    std::map<std::string, std::string> video = probeStream(file, "v:0", true);
    EXPECT_EQ(video["nb_read_frames"], "1920");
    EXPECT_NEAR(number(video["duration"]), 32.0, 0.001);
    EXPECT_NEAR(number(probeStream(file, "a:0")["duration"]), 32.0, 1024.0 / kSoundRate);
}

TEST_F(VideoFiles, TheSoundIsTheDevicesInStepWithThePictures) {
    const Show shows[] = {
        {"--size 320x180 --escape-at 300", 60, 300},
        {"--size 320x180 --focus-out 60:120 --escape-at 360", 60, 299},  // the stretch's sound is kept
    };
    for (const Container& c : {kContainers[0], kContainers[1]}) {
        for (const Show& show : shows) {
            SCOPED_TRACE(show.args + " ." + c.extension);
            const std::string file = path(std::string("sound.") + c.extension), wav = path("sound.wav");
            ASSERT_EQ(run(show.args + " --video " + file + " --wav " + wav).status, 0);
            const std::vector<int16_t> track = decodeSound(file), played = readWav(wav);
            ASSERT_GT(track.size(), size_t(2 * kSoundRate * 4));
            // The device opens with the display and the first present comes a refresh period
            // later: the track starts that far into what the device played, and stays in step
            // to its end.
            const int64_t start = kSoundRate / show.hz;
            const int64_t frames = int64_t(track.size() / 2);
            for (int64_t from : {int64_t(0), frames / 2, frames - kSoundRate})
                EXPECT_NEAR(bestLag(track, played, from, kSoundRate / 2, start - 400, start + 400), start, 3)
                    << "from track frame " << from;
        }
    }
}

void VideoFiles::record(int width, int height, int64_t frames, const Container& c, Recorded* recorded) {
    const std::string file = path(std::string("recorded.") + c.extension), shots = path("recorded-%03d.png");
    const std::string size = std::to_string(width) + "x" + std::to_string(height), count = std::to_string(frames);
    ASSERT_EQ(
        run("--size " + size + " --escape-at " + count + " --video " + file + " --frames 1-" + count + ":" + shots)
            .status,
        0);
    recorded->frameBytes = size_t(width) * size_t(height) * 3;
    recorded->pictures = decodePictures(file);
    recorded->shown = decodePictures(shots);
    ASSERT_EQ(recorded->pictures.size(), recorded->frameBytes * frames);
    ASSERT_EQ(recorded->shown.size(), recorded->frameBytes * frames);
}

void VideoFiles::recordEach(int width, int height, int64_t frames, const std::function<void(const Recorded&)>& check) {
    for (const Container& c : {kContainers[0], kContainers[1]}) {
        SCOPED_TRACE(c.extension);
        Recorded r;
        ASSERT_NO_FATAL_FAILURE(record(width, height, frames, c, &r));
        check(r);
    }
}

TEST_F(VideoFiles, DecodedPicturesMatchTheFramesShown) {
    // The default quality's promise, at the size it is made for: 4:2:0 colour leaves smaller
    // displays' snow edges less room.
    const int64_t frames = 24;
    recordEach(1920, 1080, frames, [&](const Recorded& r) {
        for (int64_t n = 0; n < frames; ++n) EXPECT_GE(r.match(n, n), 38.0) << "frame " << n + 1;
    });
}

TEST_F(VideoFiles, PicturesComeInTheOrderShown) {
    // Long enough for several of the segments that VP9 encodes at once.
    const int64_t frames = 150;
    recordEach(320, 180, frames, [&](const Recorded& r) {
        // Frame 1 is the still picture; from frame 2 on the snow moves every frame.
        for (int64_t n = 2; n + 1 < frames; ++n) {
            EXPECT_GT(r.match(n, n), r.match(n, n - 1)) << "picture " << n + 1;
            EXPECT_GT(r.match(n, n), r.match(n, n + 1)) << "picture " << n + 1;
        }
    });
}

// Starts the runner with `args` (split at spaces), its output into files in `dir`.
pid_t start(const std::vector<std::string>& args, const fs::path& dir) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(MERRY_SIM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(MERRY_SIM, argv.data());
    _exit(127);
}

TEST_F(VideoFiles, AnInterruptedRecordingIsFinishedAndPlaysToItsLastFrame) {
    struct Case {
        int signal;
        int status;
        const Container& container;
    };
    const Case cases[] = {{SIGINT, 130, kContainers[1]}, {SIGTERM, 143, kContainers[0]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string file = path(std::string("cut.") + c.container.extension);
        const pid_t pid = start({"--size", "640x360", "--video", file}, dir());
        // Interrupted once the encoder has written some frames, long before the show's end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        std::error_code ignored;
        while (!(fs::exists(file) && fs::file_size(file, ignored) > 200000) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(pid, c.signal);
        int raw = 0;
        waitpid(pid, &raw, 0);
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
        EXPECT_EQ(slurp(dir() / "err"), "");

        std::map<std::string, std::string> video = probeStream(file, "v:0", true);
        const int64_t frames = std::stoll(video["nb_read_frames"].empty() ? "0" : video["nb_read_frames"]);
        EXPECT_GT(frames, 0);
        EXPECT_LT(frames, 1920);
        const double seconds = double(frames) / 60;
        EXPECT_NEAR(number(video["duration"]), seconds, 0.0015);
        EXPECT_NEAR(number(probeStream(file, "a:0")["duration"]), seconds, c.container.soundFrameSeconds);
        // Decodes to the end without a complaint.
        int status = -1;
        EXPECT_EQ(capture("ffmpeg -v error -i '" + file + "' -f null - 2>&1", &status), "");
        EXPECT_EQ(status, 0);
    }
}

TEST_F(VideoFiles, CommandLinesForRecordingsGiveTheirStatusAndOneLineMessages) {
    struct Case {
        std::string args;
        Expected expected;
    };
    const std::string show = "--size 64x48 --escape-at 3 ";
    const Case cases[] = {
        {"--video show.avi", {2, "", {"cannot tell the video's kind from 'show.avi': name it .webm, .mp4 or .mkv"}}},
        {"--video show", {2, "", {"cannot tell the video's kind from 'show'"}}},
        {"--video show.webm.txt", {2, "", {"cannot tell the video's kind from 'show.webm.txt'"}}},
        {"--video=", {2, "", {"bad value for --video: ''"}}},
        {"--video-quality best", {2, "", {"bad value for --video-quality: 'best'"}}},
        {"--size 321x180 --video show.mp4", {2, "", {"H.264 video needs an even width and height, not 321x180"}}},
        {"--frames 5:shot%d.png", {2, "", {"bad value for --frames: '5:shot%d.png'"}}},
        {"--frames 3-2:%d.png", {2, "", {"bad value for --frames: '3-2:%d.png'"}}},
        {"--frames 0-2:%d.png", {2, "", {"bad value for --frames: '0-2:%d.png'"}}},
        {"--frames 1-2:shot.png", {2, "", {"bad value for --frames: '1-2:shot.png'"}}},
        {"--frames 1-2:%s.png", {2, "", {"bad value for --frames: '1-2:%s.png'"}}},
        {"--frames 1-2:%d-%d.png", {2, "", {"bad value for --frames: '1-2:%d-%d.png'"}}},
        // Outputs that cannot be written.
        {show + "--video {dir}/none/show.webm",
         {1, "", {"cannot write {dir}/none/show.webm: No such file or directory"}}},
        {"--no-sound --video {dir}/silent.webm",
         {1, "", {"StartSoundOutput gave 0", "no frame was shown: {dir}/silent.webm not written"}}},
        {show + "--frames 1-5:{dir}/none/%d.png",
         {1, "", {"cannot write {dir}/none/1.png", "cannot write {dir}/none/2.png", "cannot write {dir}/none/3.png"}}},
        {show + "--frames 5-6:{dir}/%d.png", {1, "", {"presents 5-6 never came (the show ended after 3)"}}},
        // Any size in a .webm or .mkv; every quality.
        {"--size 321x181 --escape-at 3 --video {dir}/odd.webm", {0, "", {}}},
        {show + "--video-quality draft --video {dir}/draft.mkv", {0, "", {}}},
        {show + "--video-quality high --video {dir}/high.mp4", {0, "", {}}},
    };
    for (const Case& c : cases) support::expectRun(MERRY_SIM, "merry-xmas-sim", c.args, dir(), c.expected);
    EXPECT_FALSE(fs::exists(dir() / "silent.webm"));
    for (const char* written : {"odd.webm", "draft.mkv", "high.mp4"})
        EXPECT_EQ(probeStream(path(written), "v:0", true)["nb_read_frames"], "3") << written;
}

TEST_F(VideoFiles, AFrameSequenceHoldsTheFramesShown) {
    ASSERT_EQ(run("--size 320x180 --escape-at 40 --frames 5-8:{dir}/shot-%03d.png --frames 39-45:{dir}/end%d.png "
                  "--frame 6:{dir}/six.png --frame 40:{dir}/forty.png")
                  .status,
              0);
    for (const char* name : {"shot-005.png", "shot-006.png", "shot-007.png", "shot-008.png", "end39.png", "end40.png"})
        EXPECT_TRUE(fs::exists(dir() / name)) << name;
    for (const char* name : {"shot-004.png", "shot-009.png", "end41.png"})
        EXPECT_FALSE(fs::exists(dir() / name)) << name;
    EXPECT_EQ(slurp(dir() / "shot-006.png"), slurp(dir() / "six.png"));
    EXPECT_EQ(slurp(dir() / "end40.png"), slurp(dir() / "forty.png"));
    EXPECT_NE(slurp(dir() / "shot-005.png"), slurp(dir() / "shot-006.png"));
}

TEST_F(VideoFiles, ATerminalSeesProgressOnOneLine) {
    const std::string command = std::string(MERRY_SIM) + " --size 320x180 --escape-at 120 --video " + path("tty.webm");
    int status = -1;
    const std::string screen = capture("script -qfec '" + command + "' /dev/null", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(screen.find("\rframe "), std::string::npos) << screen;
    EXPECT_NE(screen.find("frame 120/120"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" fps "), std::string::npos) << screen;
    EXPECT_NE(screen.find(" left"), std::string::npos) << screen;
    // One line, redrawn: a single line end, after the final figures.
    EXPECT_EQ(screen.find('\n'), screen.size() - 1) << screen;
}

}  // namespace
}  // namespace tests::video
