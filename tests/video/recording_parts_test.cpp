// The recording's parts on their own: which file kinds a name asks for, PNG name patterns, which
// device sound joins the track, the progress line and the hand-over between threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "media/constants.h"
#include "tools/sim/recording/codec_levels.h"
#include "tools/sim/recording/colour_converter.h"
#include "tools/sim/recording/ffmpeg_handles.h"
#include "tools/sim/recording/frame_pattern.h"
#include "tools/sim/recording/progress_line.h"
#include "tools/sim/recording/sound_track.h"
#include "tools/sim/recording/video_file.h"
#include "tools/sim/recording/video_format.h"
#include "tools/sim/recording/work_queue.h"

namespace tests::video {
namespace {

using namespace tools::sim::recording;
using media::kSoundRate;

TEST(VideoFormat, TheExtensionChoosesTheContainerAndCodecs) {
    struct Case {
        const char* path;
        const char* container;
        const VideoCodec* video;
        const SoundCodec* sound;
    };
    const Case cases[] = {
        {"show.webm", "webm", &kVp9, &kOpus},    {"SHOW.WebM", "webm", &kVp9, &kOpus},
        {"out/show.mp4", "mp4", &kH264, &kAac},  {"a.mp4.d/show.MP4", "mp4", &kH264, &kAac},
        {"show.mkv", "matroska", &kVp9, &kOpus}, {"/tmp/.webm", "webm", &kVp9, &kOpus},
    };
    for (const Case& c : cases) {
        std::optional<VideoFormat> format = videoFormatFor(c.path);
        ASSERT_TRUE(format) << c.path;
        EXPECT_STREQ(format->container, c.container) << c.path;
        EXPECT_EQ(format->video, c.video) << c.path;
        EXPECT_EQ(format->sound, c.sound) << c.path;
    }
    for (const char* refused : {"show.avi", "show", "show.webm.txt", "show.webm/x", "show.mp4.", "webm", "", "x.gif"})
        EXPECT_FALSE(videoFormatFor(refused)) << refused;
}

TEST(VideoFormat, QualitiesByName) {
    EXPECT_EQ(videoQualityNamed("send"), VideoQuality::Send);
    EXPECT_EQ(videoQualityNamed("draft"), VideoQuality::Draft);
    EXPECT_EQ(videoQualityNamed("good"), VideoQuality::Good);
    EXPECT_EQ(videoQualityNamed("high"), VideoQuality::High);
    for (const char* refused : {"", "Good", "best", "5", "good "}) EXPECT_FALSE(videoQualityNamed(refused)) << refused;
}

TEST(ColourConverter, StudioRangeBt709WithChromaFromTheMeanOfItsPixels) {
    // 3x3: the chroma of the last odd column and row comes from the pixels there are.
    const uint32_t white = 0xffffff, black = 0, red = 0x0000ff, blue = 0xff0000;
    const uint32_t pixels[] = {white, black, red, white, black, red, blue, blue, red};
    ColourConverter converter(3, 3);
    Frame frame(av_frame_alloc());
    ASSERT_TRUE(converter.convert(pixels, frame.get()));
    ASSERT_EQ(frame->format, AV_PIX_FMT_YUV420P);
    auto luma = [&](int x, int y) { return int(frame->data[0][y * frame->linesize[0] + x]); };
    auto cb = [&](int x, int y) { return int(frame->data[1][y * frame->linesize[1] + x]); };
    auto cr = [&](int x, int y) { return int(frame->data[2][y * frame->linesize[2] + x]); };
    // Y' = 16 + 219 (0.2126 R + 0.7152 G + 0.0722 B); red 62.6, blue 31.8.
    EXPECT_EQ(luma(0, 0), 235);
    EXPECT_EQ(luma(1, 0), 16);
    EXPECT_EQ(luma(2, 0), 63);
    EXPECT_EQ(luma(0, 2), 32);
    // White and black average to grey: no colour. Red alone: Cb 128 - 112 * 0.2126 / 0.9278,
    // Cr 240.
    EXPECT_EQ(cb(0, 0), 128);
    EXPECT_EQ(cr(0, 0), 128);
    EXPECT_EQ(cb(1, 0), 102);
    EXPECT_EQ(cr(1, 0), 240);
    // The bottom row: blue twice (Cb 240, Cr 128 - 112 * 0.0722 / 0.7874 = 117.7); red once.
    EXPECT_EQ(cb(0, 1), 240);
    EXPECT_EQ(cr(0, 1), 118);
    EXPECT_EQ(cb(1, 1), 102);
    EXPECT_EQ(cr(1, 1), 240);
    // A frame an encoder still holds is left to it: the next conversion gets other planes.
    Frame held(av_frame_clone(frame.get()));
    const uint8_t* before = frame->data[0];
    ASSERT_TRUE(converter.convert(pixels, frame.get()));
    EXPECT_NE(frame->data[0], before);
    EXPECT_EQ(held->data[0][0], 235);
}

TEST(CodecLevels, TheLowestLevelThatHoldsTheSizeTheRateAndThePeak) {
    struct Case {
        const VideoCodec* codec;
        LevelNeed need;
        int level;
    };
    const Case cases[] = {
        // H.264's picture and macroblock rate limits.
        {&kH264, {64, 48, 60, 0}, 10},
        {&kH264, {1280, 720, 30, 0}, 31},
        {&kH264, {1280, 720, 60, 0}, 32},
        {&kH264, {1920, 1080, 30, 0}, 40},
        {&kH264, {1920, 1080, 60, 0}, 42},
        {&kH264, {3840, 2160, 60, 0}, 52},
        {&kH264, {8192, 4320, 30, 0}, 60},
        // A side longer than the level's square allows: 4096x256 fits 3.2's picture count, and
        // its width needs 4.
        {&kH264, {4096, 256, 30, 0}, 40},
        // More bits than the picture's level allows raise it; past the highest, the highest.
        {&kH264, {1920, 1080, 30, 30'000'000}, 41},
        {&kH264, {1920, 1080, 30, 100'000'000}, 50},
        {&kH264, {640, 360, 30, 2'000'000'000}, 62},
        // VP9's luma sample limits.
        {&kVp9, {320, 180, 30, 0}, 11},
        {&kVp9, {1280, 720, 30, 0}, 31},
        {&kVp9, {1920, 1080, 30, 0}, 40},
        {&kVp9, {1920, 1080, 60, 0}, 41},
        {&kVp9, {1920, 1080, 30, 20'000'000}, 41},
    };
    for (const Case& c : cases) {
        const std::optional<CodecLevel> level = levelFor(*c.codec, c.need);
        ASSERT_TRUE(level) << c.need.width << "x" << c.need.height;
        EXPECT_EQ(level->number, c.level) << c.need.width << "x" << c.need.height << " at " << c.need.picturesPerSecond;
        EXPECT_EQ(levelNumbered(*c.codec, c.level)->maxBitRate, level->maxBitRate);
    }
    // No level holds these.
    EXPECT_FALSE(levelFor(kH264, {16384, 16384, 30, 0}));
    EXPECT_FALSE(levelFor(kH264, {3840, 2160, 600, 0}));
    EXPECT_FALSE(levelFor(kVp9, {16384, 16384, 30, 0}));
    EXPECT_FALSE(levelNumbered(kH264, 33));
}

TEST(FramePattern, NamesFilesAsPrintfWould) {
    for (const char* text : {"shots/%04d.png", "%d", "f%3i.png", "%u-x.png", "100%%-%02d.png", "%0d.png", "%%%d%%"}) {
        std::optional<FramePattern> pattern = parseFramePattern(text);
        ASSERT_TRUE(pattern) << text;
        for (int number : {1, 7, 42, 1234, 123456}) {
            char expected[256];
            std::snprintf(expected, sizeof expected, text, number);
            EXPECT_EQ(framePath(*pattern, number), expected) << text << " " << number;
        }
    }
}

TEST(FramePattern, AFixedNameIsEveryFramesNameAsItStands) {
    for (const char* name : {"shot.png", "100%.png", "a%d.png", "%%"}) {
        for (int number : {1, 42}) EXPECT_EQ(framePath(fixedName(name), number), name) << name << " " << number;
    }
}

TEST(FramePattern, RefusesAnythingButOneIntegerConversion) {
    for (const char* text :
         {"",     "plain.png", "%d%d", "%d-%i.png", "%s.png", "%x.png", "%ld.png", "%lld", "%5",   "%",  "a%",
          "%-4d", "%+d",       "% d",  "%123d",     "%.3d",   "%n",     "%%",      "%*d",  "%1$d", "%p", "%04"})
        EXPECT_FALSE(parseFramePattern(text)) << text;
}

// A show as the sound device sees it: the frames it has played at each picture, then at the end.
struct ShowSound {
    const char* name;
    int64_t framesPerSecond;
    std::vector<int64_t> playedAtPicture;
    int64_t playedAtEnd;
};

// The device's count at each refresh instant of a display opened `opened` frames after the sound,
// as the headless display presents them.
std::vector<int64_t> steady(int64_t pictures, int64_t hz, int64_t opened) {
    std::vector<int64_t> played;
    for (int64_t k = 1; k <= pictures; ++k) played.push_back(opened + k * kSoundRate / hz);
    return played;
}

std::vector<ShowSound> showSounds() {
    std::vector<ShowSound> shows;
    shows.push_back({"whole show, sound closed at the last present", 60, steady(1920, 60, 441), 0});
    shows.back().playedAtEnd = shows.back().playedAtPicture.back();
    shows.push_back({"75 Hz", 75, steady(300, 75, 441), 0});
    shows.back().playedAtEnd = shows.back().playedAtPicture.back() + 10;
    // In the background for 250 passes of a millisecond, then a burst of presents at one instant
    // while the display catches up on its count.
    std::vector<int64_t> stretch = steady(100, 60, 441);
    const int64_t back = stretch.back() + 250 * kSoundRate / 1000;
    for (int i = 0; i < 15; ++i) stretch.push_back(back);
    for (int64_t k = 116; k <= 400; ++k) stretch.push_back(441 + k * kSoundRate / 60);
    shows.push_back({"a stretch in the background", 60, stretch, stretch.back()});
    // The show ends in the background: the device plays on after the last picture.
    shows.push_back({"ends in the background", 60, steady(200, 60, 441), steady(200, 60, 441).back() + 30000});
    shows.push_back({"one picture", 60, {441}, 441});
    return shows;
}

TEST(SoundTrack, TheTrackIsTheDeviceSoundFromTheFirstPictureAndLastsAsLongAsThePictures) {
    for (const ShowSound& show : showSounds()) {
        SCOPED_TRACE(show.name);
        SoundTrack track(show.framesPerSecond);
        const int64_t start = show.playedAtPicture.front();
        int64_t next = start;  // the device frame the track continues with
        int64_t shown = 0;
        for (int64_t played : show.playedAtPicture) {
            const SoundPiece piece = track.atPicture(++shown, played);
            EXPECT_EQ(piece.from, next) << "at picture " << shown;
            EXPECT_LE(piece.to, played) << "at picture " << shown;
            EXPECT_LE(piece.to - start, track.lengthOf(shown)) << "at picture " << shown;
            EXPECT_EQ(piece.silence, 0) << "at picture " << shown;
            next = piece.to;
        }
        const SoundPiece end = track.atEnd(shown, show.playedAtEnd);
        EXPECT_EQ(end.from, next);
        EXPECT_LE(end.to, show.playedAtEnd);
        EXPECT_EQ(end.to - start + end.silence, track.lengthOf(shown));
        // Silence only for what the device never played.
        EXPECT_EQ(end.silence, std::max<int64_t>(0, start + track.lengthOf(shown) - show.playedAtEnd));
    }
}

TEST(SoundTrack, PicturesTakeTheirShareOfASecondWithoutDrift) {
    for (int64_t hz : {50, 60, 75, 144}) {
        SoundTrack track(hz);
        EXPECT_EQ(track.lengthOf(0), 0);
        for (int64_t n : {int64_t(1), int64_t(7), hz, int64_t(1919)}) {
            EXPECT_EQ(track.lengthOf(n + hz) - track.lengthOf(n), kSoundRate) << hz << " Hz, " << n;
            EXPECT_LE(track.lengthOf(n + 1) - track.lengthOf(n), kSoundRate / hz + 1) << hz << " Hz, " << n;
        }
    }
}

TEST(ProgressLine, FramesRateAndTimeLeft) {
    struct Case {
        int64_t done, total;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 1920, 0.0, "frame 0/1920  -- fps  --:-- left"},
        {0, 1920, 3.0, "frame 0/1920  -- fps  --:-- left"},
        {120, 1920, 2.0, "frame 120/1920  60.0 fps  0:30 left"},
        {1920, 1920, 30.0, "frame 1920/1920  64.0 fps  0:00 left"},
        {1, 1920, 10.0, "frame 1/1920  0.1 fps  319:50 left"},
        {50, 10, 1.0, "frame 50/50  50.0 fps  0:00 left"},  // fewer expected than came
    };
    for (const Case& c : cases) EXPECT_EQ(progressText(c.done, c.total, c.seconds), c.text);
}

TEST(WorkQueue, HandsItemsOverInOrderAndEndsWhenClosed) {
    WorkQueue<int> queue(2);
    std::vector<int> got;
    std::thread consumer([&] {
        while (std::optional<int> item = queue.pop()) got.push_back(*item);
    });
    for (int i = 0; i < 100; ++i) queue.push(i);  // waits for room: the consumer keeps up
    queue.close();
    consumer.join();
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[size_t(i)], i);
    queue.push(7);  // dropped after close
    EXPECT_FALSE(queue.pop());
}

}  // namespace
}  // namespace tests::video
