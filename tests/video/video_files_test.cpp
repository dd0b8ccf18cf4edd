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
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "media/constants.h"
#include "tests/support/tool_run.h"
#include "tests/video/decoded.h"
#include "tools/sim/recording/codec_levels.h"

namespace tests::video {
namespace {

namespace fs = std::filesystem;
using support::Expected;

using media::kSoundRate;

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
    // Records a show's first `frames` presents at width × height as a WebM and as an MP4 video
    // with the options `video`, each beside a PNG sequence; checks that both hold every frame
    // whole (the video one in `every` presents) and hands each recording to `check`.
    void recordEach(int width, int height, int64_t frames, const std::string& video, int64_t every,
                    const std::function<void(const Recorded&)>& check);
    // One of those recordings, as a video of kind `c`, into `recorded`.
    void record(int width, int height, int64_t frames, const std::string& video, int64_t every, const Container& c,
                Recorded* recorded);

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

// A video at `fps` pictures a second keeps one present in the refresh rate over it, to the
// nearest whole number: every other at 60 Hz for 30, every third at 75 Hz.
int64_t presentsPerPicture(int64_t hz, int64_t fps) {
    return std::max<int64_t>(1, std::lround(double(hz) / double(fps)));
}

TEST_F(VideoFiles, EveryKeptPresentOnceAtItsRateWithSoundAsLong) {
    for (const Container& c : kContainers) {
        for (const Show& show : kShows) {
            for (int64_t fps : {30, 60}) {
                // A .mkv holds what a .webm does: one show is enough to tell its streams.
                if (c.extension == std::string("mkv") && &show != &kShows[0]) continue;
                SCOPED_TRACE(show.args + " ." + c.extension + " at " + std::to_string(fps));
                const std::string file = path(std::string("show.") + c.extension);
                // 30 pictures a second is what a video gets when it does not ask.
                const std::string rate = fps == 30 ? "" : " --video-fps 60";
                const support::Outcome ran = run(show.args + rate + " --video " + file);
                ASSERT_EQ(ran.status, 0);
                EXPECT_TRUE(ran.errLines.empty()) << ran.errLines.front();  // no progress line off a terminal

                const int64_t every = presentsPerPicture(show.hz, fps);
                const int64_t pictures = (show.presents + every - 1) / every;
                std::map<std::string, std::string> video = probeStream(file, "v:0", true);
                std::map<std::string, std::string> sound = probeStream(file, "a:0");
                EXPECT_EQ(video["codec_name"], c.video);
                EXPECT_EQ(sound["codec_name"], c.sound);
                EXPECT_EQ(video["nb_read_frames"], std::to_string(pictures));
                EXPECT_EQ(video["r_frame_rate"], std::to_string(show.hz / every) + "/1");
                // The last picture lasts its whole share of presents.
                const double seconds = double(pictures * every) / double(show.hz);
                EXPECT_NEAR(number(video["duration"]), seconds, 0.0015);  // Matroska counts milliseconds
                EXPECT_NEAR(number(sound["duration"]), seconds, c.soundFrameSeconds);
                const double decoded = double(decodeSound(file).size() / 2) / kSoundRate;
                EXPECT_NEAR(decoded, seconds, c.soundFrameSeconds);
            }
        }
    }
}

TEST_F(VideoFiles, AWholeShowHoldsAllItsFrames) {
    const std::string file = path("whole.mp4");
    ASSERT_EQ(run("--size 160x90 --video " + file).status, 0);
    std::map<std::string, std::string> video = probeStream(file, "v:0", true);
    EXPECT_EQ(video["nb_read_frames"], "960");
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

void VideoFiles::record(int width, int height, int64_t frames, const std::string& video, int64_t every,
                        const Container& c, Recorded* recorded) {
    const std::string file = path(std::string("recorded.") + c.extension), shots = path("recorded-%03d.png");
    const std::string size = std::to_string(width) + "x" + std::to_string(height), count = std::to_string(frames);
    ASSERT_EQ(run("--size " + size + " --escape-at " + count + " " + video + " --video " + file + " --frames 1-" +
                  count + ":" + shots)
                  .status,
              0);
    recorded->frameBytes = size_t(width) * size_t(height) * 3;
    recorded->pictures = decodePictures(file);
    recorded->shown = decodePictures(shots);
    ASSERT_EQ(recorded->pictures.size(), recorded->frameBytes * size_t((frames + every - 1) / every));
    ASSERT_EQ(recorded->shown.size(), recorded->frameBytes * frames);
}

void VideoFiles::recordEach(int width, int height, int64_t frames, const std::string& video, int64_t every,
                            const std::function<void(const Recorded&)>& check) {
    for (const Container& c : {kContainers[0], kContainers[1]}) {
        SCOPED_TRACE(c.extension);
        Recorded r;
        ASSERT_NO_FATAL_FAILURE(record(width, height, frames, video, every, c, &r));
        check(r);
    }
}

TEST_F(VideoFiles, DecodedPicturesMatchTheFramesShown) {
    // good's promise, and high's, at the size they are made for: 4:2:0 colour leaves smaller
    // displays' snow edges less room.
    const int64_t frames = 24;
    for (const char* quality : {"good", "high"}) {
        SCOPED_TRACE(quality);
        recordEach(1920, 1080, frames, std::string("--video-quality ") + quality + " --video-fps 60", 1,
                   [&](const Recorded& r) {
                       for (int64_t n = 0; n < frames; ++n) EXPECT_GE(r.match(n, n), 38.0) << "frame " << n + 1;
                   });
    }
}

TEST_F(VideoFiles, PicturesComeInTheOrderShown) {
    struct Case {
        std::string video;
        int64_t every;
    };
    // Long enough for several of the segments that VP9 encodes at once at a constant quality;
    // at 30 pictures a second each is the first of its two presents.
    const Case cases[] = {{"--video-quality draft --video-fps 60", 1}, {"", 2}};
    const int64_t frames = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video);
        recordEach(320, 180, frames, c.video, c.every, [&](const Recorded& r) {
            // Frame 1 is the still picture; from frame 2 on the snow moves every frame.
            for (int64_t n = 2; n + 1 < frames / c.every; ++n) {
                const int64_t shown = n * c.every;
                EXPECT_GT(r.match(n, shown), r.match(n, shown - 1)) << "picture " << n + 1;
                EXPECT_GT(r.match(n, shown), r.match(n, shown + 1)) << "picture " << n + 1;
            }
        });
    }
}

// Whether the video packets keep to `level`: its coded picture buffer, filled at the level's
// rate, never has to hold more than its size, one picture period's inflow allowed for the
// packet's own arrival. Says where a packet breaks it.
::testing::AssertionResult keepsTo(const std::vector<PacketSize>& packets,
                                   const ::tools::sim::recording::CodecLevel& level, double period) {
    double held = 0, last = packets.empty() ? 0 : packets.front().seconds;
    for (const PacketSize& p : packets) {
        held = std::max(0.0, held - double(level.maxBitRate) * (p.seconds - last)) + 8.0 * double(p.bytes);
        last = p.seconds;
        if (held > double(level.bufferBits) + double(level.maxBitRate) * period)
            return ::testing::AssertionFailure() << "the buffer holds " << held << " bits at " << p.seconds
                                                 << " s, over " << level.bufferBits << " at " << level.maxBitRate;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(VideoFiles, EveryFileKeepsToItsLevel) {
    // The qualities at sizes whose lowest levels are tight (64x48: H.264 level 1, 64 kbit/s) and
    // roomy; H.264 declares its level in the stream, VP9 keeps to the lowest level that holds
    // its size and rate.
    struct Case {
        std::string args;
        int64_t width, height, fps;
    };
    const Case cases[] = {
        {"--size 64x48", 64, 48, 30},
        {"--size 64x48 --video-fps 60", 64, 48, 60},
        {"--size 320x180", 320, 180, 30},
        {"--size 320x180 --video-fps 60", 320, 180, 60},
    };
    for (const Container& c : {kContainers[0], kContainers[1]}) {
        const bool h264 = c.video == std::string("h264");
        for (const Case& k : cases) {
            for (const char* quality : {"send", "draft", "good", "high"}) {
                SCOPED_TRACE(k.args + " " + quality + " ." + c.extension);
                const std::string file = path(std::string("level.") + c.extension);
                ASSERT_EQ(run(k.args + " --escape-at 240 --video-quality " + quality + " --video " + file).status, 0);
                const ::tools::sim::recording::VideoCodec& codec =
                    h264 ? ::tools::sim::recording::kH264 : ::tools::sim::recording::kVp9;
                const std::optional<::tools::sim::recording::CodecLevel> least =
                    ::tools::sim::recording::levelFor(codec, {k.width, k.height, double(k.fps), 0});
                ASSERT_TRUE(least);
                std::optional<::tools::sim::recording::CodecLevel> level = least;
                if (h264) {
                    const std::string declared = probeStream(file, "v:0")["level"];
                    level = ::tools::sim::recording::levelNumbered(codec, int(number(declared)));
                    ASSERT_TRUE(level) << "level " << declared;
                    EXPECT_GE(level->number, least->number);
                } else if (quality != std::string("send") && quality != std::string("draft")) {
                    continue;  // VP9 declares nothing: the constant qualities take what they need
                }
                EXPECT_TRUE(keepsTo(videoPackets(file), *level, 1.0 / double(k.fps))) << "level " << level->number;
            }
        }
    }
}

TEST_F(VideoFiles, TheSendingSizeFitsAMessage) {
    // 1280x720 takes at most 10 MB for the whole show: a quarter of it, a quarter of that.
    for (const Container& c : {kContainers[0], kContainers[1]}) {
        SCOPED_TRACE(c.extension);
        const std::string file = path(std::string("send.") + c.extension);
        ASSERT_EQ(run("--size 1280x720 --escape-at 480 --video " + file).status, 0);
        EXPECT_LE(fs::file_size(file), 10'000'000ull * 480 / 1920);
        // And spends most of it, as a rate target does: a constant quality is several times
        // larger or smaller.
        EXPECT_GE(fs::file_size(file), 10'000'000ull * 480 / 1920 / 3);
    }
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
    // A closed terminal (SIGHUP) is taken as SIGTERM is.
    const Case cases[] = {{SIGINT, 130, kContainers[1]}, {SIGTERM, 143, kContainers[0]}, {SIGHUP, 129, kContainers[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string file = path("cut-" + std::to_string(c.status) + "." + c.container.extension);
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
        EXPECT_LT(frames, 960);
        const double seconds = double(frames) / 30;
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
        {"--video-quality best", {2, "", {"bad value for --video-quality: 'best' (send, draft, good or high)"}}},
        {"--video-fps 25", {2, "", {"bad value for --video-fps: '25' (30 or 60)"}}},
        {"--size 16384x16384 --video show.mp4",
         {2, "", {"no level of H.264 holds 16384x16384 at 30 pictures a second"}}},
        {"--size 321x180 --video show.mp4", {2, "", {"H.264 video needs an even width and height, not 321x180"}}},
        {"--frames 5:shot%d.png",
         {2, "", {"bad value for --frames: '5:shot%d.png' (A-B:PATTERN with 1 <= A <= B and one %d in PATTERN)"}}},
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
        {show + "--frames 1-5:/dev/null/%d.png", {1, "", {"cannot create /dev/null: Not a directory"}}},
        {show + "--frames 5-6:{dir}/%d.png", {1, "", {"presents 5-6 never came (the show ended after 3)"}}},
        {show + "--frames 2-6:{dir}/%d.png",
         {1, "", {"presents 4-6 never came (the show ended after 3): {dir}/4.png and on not written"}}},
        {show + "--frames 3-4:{dir}/%d.png",
         {1, "", {"present 4 never came (the show ended after 3): {dir}/4.png not written"}}},
        // A full disk and a file size limit: the reason, and no file that does not play.
        {show + "--video {dir}/full.webm", {1, "", {"cannot write {dir}/full.webm: no space left on the device"}}},
        {show + "--video {dir}/full.mp4", {1, "", {"cannot write {dir}/full.mp4: no space left on the device"}}},
        // Any size in a .webm or .mkv; every quality.
        {"--size 321x181 --escape-at 3 --video {dir}/odd.webm", {0, "", {}}},
        {show + "--video-quality draft --video {dir}/draft.mkv", {0, "", {}}},
        {show + "--video-quality high --video {dir}/high.mp4", {0, "", {}}},
    };
    // The disk is full where the video goes.
    for (const char* full : {"full.webm", "full.mp4"}) fs::create_symlink("/dev/full", dir() / full);
    for (const Case& c : cases) support::expectRun(MERRY_SIM, "merry-xmas-sim", c.args, dir(), c.expected);
    EXPECT_FALSE(fs::exists(dir() / "silent.webm"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // Three presents at 30 pictures a second: the first and the third.
    for (const char* written : {"odd.webm", "draft.mkv", "high.mp4"})
        EXPECT_EQ(probeStream(path(written), "v:0", true)["nb_read_frames"], "2") << written;
}

TEST_F(VideoFiles, AVideoThatCannotBeFinishedIsRemovedWithTheReason) {
    // The file size limit is met mid-show: what was written cannot be closed, so nothing is left.
    for (const Container& c : {kContainers[0], kContainers[1]}) {
        SCOPED_TRACE(c.extension);
        const std::string file = path(std::string("cut.") + c.extension);
        int status = -1;
        const std::string err =
            capture("ulimit -f 100; '" + std::string(MERRY_SIM) +
                        "' --size 320x180 --escape-at 300 --video-quality high --video '" + file + "' 2>&1 >/dev/null",
                    &status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, "merry-xmas-sim: cannot write " + file + ": the file grew past the largest size allowed; " +
                           file + " removed\n");
        EXPECT_FALSE(fs::exists(file));
    }
}

// Every line of `err` is one of the runner's own.
::testing::AssertionResult allTheRunnersLines(const std::string& err) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("merry-xmas-sim: ")) return ::testing::AssertionFailure() << "a bare line: " << line;
    return ::testing::AssertionSuccess();
}

TEST_F(VideoFiles, WhatLibrariesPrintComesAsTheRunnersOwnLines) {
    // fontconfig without its configuration says so on stderr itself.
    int status = -1;
    const std::string err = capture(
        "FONTCONFIG_FILE=/nonexistent '" + std::string(MERRY_SIM) + "' --size 64x48 --escape-at 2 2>&1 >/dev/null",
        &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(err.find("merry-xmas-sim: Fontconfig error: "), std::string::npos) << err;
    EXPECT_TRUE(allTheRunnersLines(err));
}

TEST_F(VideoFiles, MemoryRunningOutLeavesOneLineMessagesAndAFileThatPlaysOrNone) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under an address space limit";
#endif
    // Wherever it runs out (x264 says so on stderr itself).
    const std::string file = path("limited.mp4");
    int status = -1;
    const std::string err = capture("ulimit -v 600000; '" + std::string(MERRY_SIM) +
                                        "' --size 1280x720 --escape-at 300 --video '" + file + "' 2>&1 >/dev/null",
                                    &status);
    EXPECT_TRUE(status == 0 || status == 1) << status;
    EXPECT_TRUE(allTheRunnersLines(err));
    if (fs::exists(file)) {
        EXPECT_EQ(capture("ffmpeg -v error -i '" + file + "' -f null - 2>&1", &status), "");
        EXPECT_EQ(status, 0);
    }
}

TEST_F(VideoFiles, AFrameSequenceHoldsTheFramesShown) {
    // Its folders are made as needed, for --frame as well, whose name is taken as it stands.
    ASSERT_EQ(run("--size 320x180 --escape-at 40 --frames 5-8:{dir}/shots/shot-%03d.png --frames 39-45:{dir}/end%d.png "
                  "--frame 6:{dir}/single/six%d.png --frame 40:{dir}/forty.png")
                  .status,
              1);
    for (const char* name : {"shots/shot-005.png", "shots/shot-006.png", "shots/shot-007.png", "shots/shot-008.png",
                             "end39.png", "end40.png"})
        EXPECT_TRUE(fs::exists(dir() / name)) << name;
    for (const char* name : {"shots/shot-004.png", "shots/shot-009.png", "end41.png"})
        EXPECT_FALSE(fs::exists(dir() / name)) << name;
    EXPECT_EQ(slurp(dir() / "shots/shot-006.png"), slurp(dir() / "single/six%d.png"));
    EXPECT_EQ(slurp(dir() / "end40.png"), slurp(dir() / "forty.png"));
    EXPECT_NE(slurp(dir() / "shots/shot-005.png"), slurp(dir() / "shots/shot-006.png"));
}

TEST_F(VideoFiles, ATerminalSeesProgressOnOneLine) {
    const std::string command = std::string(MERRY_SIM) + " --size 320x180 --escape-at 120 --video " + path("tty.webm");
    int status = -1;
    const std::string screen = capture("script -qfec '" + command + "' /dev/null", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(screen.find("\rframe "), std::string::npos) << screen;
    EXPECT_NE(screen.find("frame 60/60"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" fps "), std::string::npos) << screen;
    EXPECT_NE(screen.find(" left"), std::string::npos) << screen;
    // One line, redrawn: a single line end, after the final figures.
    EXPECT_EQ(screen.find('\n'), screen.size() - 1) << screen;
}

}  // namespace
}  // namespace tests::video
