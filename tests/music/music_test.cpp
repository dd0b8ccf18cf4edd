// Streaming a module: the first half of the ring and the feeder, the row and when it changes, a module that
// runs out, stopping, destroying a music that plays, and the order of closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "media/constants.h"
#include "media/media.h"
#include "media/music/player.h"
#include "media/runtime/music.h"
#include "media/setup.h"
#include "tests/music/module_files.h"
#include "tests/music/test_modules.h"
#include "tests/support/headless_show.h"

namespace tests::music {
namespace {

using media::headless::HeadlessPlatform;

constexpr double kHalfMilliseconds =
    double(media::kMusicRingHalfBytes / media::kSoundFrameBytes) * 1000.0 / double(media::kSoundRate);  // about 580.5

class Music : public ::testing::Test {
protected:
    HeadlessPlatform& startWith(const std::vector<uint8_t>& module, bool sound = true) {
        media::headless::Machine machine = support::smallMachine();
        machine.sound = sound;
        machine.recordSound = true;
        HeadlessPlatform& platform = support::installHeadless(machine);
        media::StartMediaRuntime();
        media::StartSoundOutput();
        int64_t block = media::AllocBlock(int64_t(module.size()));
        std::memcpy(reinterpret_cast<void*>(block), module.data(), module.size());
        loaded_ = media::MusicFromMemory(0, block, int64_t(module.size()));
        return platform;
    }
    void TearDown() override { media::CloseMediaRuntime(); }

    // MusicRow sampled every millisecond of virtual time for `milliseconds`: (time, row) at each change.
    std::vector<std::pair<int64_t, int64_t>> rowChanges(HeadlessPlatform& platform, int64_t milliseconds) {
        std::vector<std::pair<int64_t, int64_t>> changes{
            {platform.clock().nowNanoseconds() / 1000000, media::MusicRow(0)}};
        for (int64_t t = 0; t < milliseconds; ++t) {
            platform.clock().sleepMilliseconds(1);
            int64_t row = media::MusicRow(0);
            if (row != changes.back().second) changes.emplace_back(platform.clock().nowNanoseconds() / 1000000, row);
        }
        return changes;
    }

    int64_t loaded_ = 0;
};

TEST_F(Music, TheRowFollowsTheHalvesRenderedAheadOfPlayback) {
    std::vector<uint8_t> module = toneModule(2, true);
    std::vector<int32_t> expected = rowsAtHalfEnds(module, 20);
    HeadlessPlatform& platform = startWith(module);
    ASSERT_TRUE(loaded_);
    EXPECT_EQ(media::MusicRow(0), 0);  // loaded, not playing
    const int64_t start = platform.clock().nowNanoseconds() / 1000000;
    ASSERT_EQ(media::StartMusic(0), 1);
    EXPECT_EQ(media::MusicRow(0), expected[0]);  // the first half, rendered by StartMusic

    std::vector<std::pair<int64_t, int64_t>> changes = rowChanges(platform, 10000);
    // Two halves right after the start (the second within the feeder's first 10 ms), then one
    // each time playback enters the half just refilled, every 25,600 frames.
    ASSERT_GE(changes.size(), 15u);
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].second, expected[i]) << "half " << i + 1;
        if (i < 2) continue;
        double due = start + double(i - 1) * kHalfMilliseconds;
        EXPECT_GE(double(changes[i].first), due) << "half " << i + 1;
        EXPECT_LE(double(changes[i].first), due + 11) << "half " << i + 1;
    }
    EXPECT_LE(changes[1].first - start, 10);
}

TEST_F(Music, AModuleThatRunsOutPlaysSilenceAndKeepsItsLastRow) {
    std::vector<uint8_t> module = toneModule(1, false);  // 64 rows, about 3.8 s
    HeadlessPlatform& platform = startWith(module);
    ASSERT_EQ(media::StartMusic(0), 1);
    platform.clock().sleepMilliseconds(8000);
    const int64_t frozen = media::MusicRow(0);
    const size_t heardUpTo = platform.soundPlayed().size();
    platform.clock().sleepMilliseconds(3000);
    EXPECT_EQ(media::MusicRow(0), frozen);  // still playing, row frozen
    EXPECT_EQ(frozen, 0);                   // the last pattern played to its last row
    const std::vector<int16_t>& played = platform.soundPlayed();
    ASSERT_GT(played.size(), heardUpTo);
    EXPECT_TRUE(std::all_of(played.begin() + long(heardUpTo), played.end(), [](int16_t s) { return s == 0; }));
    // ...and before it ran out it was heard.
    EXPECT_TRUE(std::any_of(played.begin(), played.begin() + 44100 * 2, [](int16_t s) { return s != 0; }));
}

TEST_F(Music, StartingAgainStopsTheFeederFirst) {
    HeadlessPlatform& platform = startWith(toneModule(2, true));
    ASSERT_EQ(media::StartMusic(0), 1);
    platform.clock().sleepMilliseconds(700);
    ASSERT_EQ(media::StartMusic(0), 1);
    platform.clock().sleepMilliseconds(700);
    std::vector<std::string> log = platform.log();
    std::vector<std::string> ring;
    std::copy_if(log.begin(), log.end(), std::back_inserter(ring),
                 [](const std::string& call) { return call.find("Ring") != std::string::npos; });
    EXPECT_EQ(ring, (std::vector<std::string>{"startRing", "stopRing", "startRing"}));
}

TEST_F(Music, ClosingStopsTheMusicBeforeTheSoundOutput) {
    HeadlessPlatform& platform = startWith(toneModule(2, true));
    ASSERT_EQ(media::StartMusic(0), 1);
    platform.clock().sleepMilliseconds(100);
    media::CloseMediaRuntime();
    std::vector<std::string> log = platform.log();
    auto stopRing = std::find(log.begin(), log.end(), "stopRing");
    auto closeSound = std::find(log.begin(), log.end(), "closeSound");
    ASSERT_NE(stopRing, log.end());
    EXPECT_LT(stopRing, closeSound);
    EXPECT_EQ(media::MusicRow(0), 0);
}

// Whoever destroys a playing music (the static runtime at exit, say) without stopping it first:
// the feeder must leave its loop before it is joined, and the ring must stop playing.
TEST(MusicDestroyed, WhilePlayingStopsItsFeederBeforeJoiningIt) {
    HeadlessPlatform platform(support::smallMachine());
    ASSERT_TRUE(platform.sound().open());
    const std::vector<uint8_t> module = toneModule(2, true);
    media::music::configurePlayer();
    std::unique_ptr<media::runtime::Music> music = media::runtime::Music::load(module.data(), module.size());
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->start(platform), 1);
    platform.clock().sleepMilliseconds(700);  // the feeder has refilled a half and sleeps on the virtual clock

    // A destructor that joins a feeder still in its loop never returns: the feeder sleeps on
    // virtual time, which only this thread moves on.
    std::atomic<bool> destroyed{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !destroyed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (destroyed) return;
        std::fprintf(stderr, "destroying a playing music did not return within 10 s\n");
        std::_Exit(1);
    });
    music.reset();
    destroyed = true;
    watchdog.join();
    EXPECT_EQ(platform.log().back(), "stopRing");
    platform.sound().close();
}

TEST_F(Music, MissingMusicOrSoundStartsNothing) {
    startWith(toneModule(1, true));
    EXPECT_EQ(media::StartMusic(7), 0);
    EXPECT_EQ(media::MusicRow(7), 0);
    std::vector<uint8_t> garbage(4000, 0x5A);
    int64_t block = media::AllocBlock(int64_t(garbage.size()));
    std::memcpy(reinterpret_cast<void*>(block), garbage.data(), garbage.size());
    EXPECT_EQ(media::MusicFromMemory(0, block, int64_t(garbage.size())), 0);
    EXPECT_EQ(media::StartMusic(0), 0);  // the old music 0 went with the failed load
}

TEST_F(Music, WithoutSoundOutputTheMusicDoesNotStart) {
    startWith(toneModule(1, true), false);
    ASSERT_TRUE(loaded_);
    EXPECT_EQ(media::StartMusic(0), 0);
    EXPECT_EQ(media::MusicRow(0), 0);
}

}  // namespace
}  // namespace tests::music
