// Sound output against a real sound server, and without any.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "media/constants.h"
#include "media/platform/sdl/platform.h"
#include "tests/support/sdl_fixture.h"

namespace tests::sdl {
namespace {

using media::MakeSdlPlatform;
using support::waitFor;

// Under tests/harness/with-pulse, with PULSE_RECORD naming the monitor's recording.
TEST(SoundWithServer, TheRingPlaysAndStops) {
    auto platform = MakeSdlPlatform();
    platform->start();
    ASSERT_TRUE(platform->sound().open());

    // One second of a square wave that a recording of silence cannot contain, both halves handed
    // over.
    media::SoundRing ring(media::kSoundRate * media::kSoundFrameBytes);
    std::vector<uint8_t> wave(ring.size());
    for (size_t i = 0; i < wave.size(); i += 2) {
        const int16_t sample = (i / 400) % 2 == 0 ? 12000 : -12000;
        wave[i] = static_cast<uint8_t>(sample & 0xFF);
        wave[i + 1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
    }
    ring.fill(0, wave.data(), ring.halfSize());
    ring.fill(1, wave.data() + ring.halfSize(), ring.halfSize());
    platform->sound().startRing(ring);
    EXPECT_TRUE(waitFor([&] { return platform->sound().ringPosition() != 0; }));
    EXPECT_LT(platform->sound().ringPosition(), ring.size());

    const char* recording = std::getenv("PULSE_RECORD");
    ASSERT_NE(recording, nullptr);
    EXPECT_TRUE(waitFor(
        [&] {
            std::ifstream file(recording, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
            for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const auto sample =
                    static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
                if (std::abs(sample) > 6000) return true;
            }
            return false;
        },
        10.0))
        << "nothing audible reached the sink";

    platform->sound().stopRing();
    EXPECT_EQ(platform->sound().ringPosition(), 0u);
    platform->sound().close();
    EXPECT_TRUE(platform->sound().open());  // opens again after a close
    platform->sound().close();
    platform->stop();
}

// With PULSE_SERVER pointing nowhere and no sound card.
TEST(SoundWithoutServer, OpenFailsSilently) {
    auto platform = MakeSdlPlatform();
    platform->start();
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(captured), STDERR_FILENO);
    const bool opened = platform->sound().open();
    platform->sound().close();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);

    EXPECT_FALSE(opened);
    EXPECT_EQ(std::ftell(captured), 0) << "the sound libraries wrote to stderr";
    std::fclose(captured);
    platform->stop();
}

}  // namespace
}  // namespace tests::sdl
