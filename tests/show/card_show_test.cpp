// A card shown on the headless machine: its picture centred, its tune playing, its captions shaped
// and standing on the picture's bottom corners; and cards whose captions no face can draw refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "greeting/content.h"
#include "greeting/run.h"
#include "media/card/card.h"
#include "media/image/picture.h"
#include "media/music/player.h"
#include "media/platform/platform.h"
#include "media/setup.h"
#include "tests/card/card_files.h"
#include "tests/music/module_files.h"
#include "tests/show/show_pass_log.h"
#include "tests/support/headless_show.h"
#include "tests/support/trace_capture.h"

namespace tests::show {
namespace {

constexpr int64_t W = 1280, H = 720;
constexpr int64_t PW = 400, PH = 300;  // the card's picture

std::string writeCardFile(const media::card::Card& card, const std::string& name) {
    const std::string path =
        (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".xmascard")).string();
    const std::vector<uint8_t> bytes = media::card::writeCard(card);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The first `count` samples after the first sound that is not silence.
std::vector<int16_t> fromFirstSound(const std::vector<int16_t>& samples, size_t count) {
    auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    const size_t at = size_t(first - samples.begin());
    return {first, samples.begin() + std::min(samples.size(), at + count)};
}

// A caption sprite as it was once made.
struct Caption {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint32_t> pixels;
};

int64_t inkOf(const Caption& sprite, int channel) {
    int64_t ink = 0;
    for (uint32_t p : sprite.pixels) ink += (p >> 24) > 128 && ((p >> (8 * channel)) & 0xFF) > 200;
    return ink;
}

struct Shown {
    int64_t status = -1;
    std::vector<std::string> trace;
    PassLog log;
    std::vector<uint32_t> firstFrame;
    std::vector<int16_t> sound;
    std::optional<Caption> captions[2];
};

Shown showCard(const greeting::CardShow& card, int64_t escapeAt) {
    media::headless::Machine machine = support::smallMachine(W, H);
    machine.recordSound = true;
    machine.script.escapeFrom = escapeAt;
    media::headless::HeadlessPlatform& platform = support::installHeadless(machine);
    media::InstallDataArea(card.area);
    greeting::ShowContent(&card.content);
    Shown shown;
    platform.onFrameShown = [&](const media::headless::ShownFrame& frame) {
        if (frame.number != 1) return;
        shown.firstFrame.assign(frame.pixels.pixels, frame.pixels.pixels + frame.pixels.width * frame.pixels.height);
        for (int i = 0; i < 2; ++i)
            if (const media::SpriteData* sprite = media::InspectSprite(5 + i))
                shown.captions[i] = Caption{sprite->width, sprite->height, sprite->pixels};
    };
    {
        support::TraceCapture capture([&](std::string_view line) {
            shown.trace.emplace_back(line);
            shown.log.line(line);
        });
        shown.status = greeting::RunGreeting();
    }
    shown.sound = platform.soundPlayed();
    greeting::ShowContent(nullptr);
    support::installHeadless(support::smallMachine());  // the built-in data area back
    return shown;
}

TEST(CardShow, ShowsTheCardsPictureTuneAndCaptions) {
    media::card::Card card;
    card.picture = card::pictureOf(PW, PH);
    card.pictureWidth = PW;
    card.pictureHeight = PH;
    const std::vector<uint8_t> module = music::toneModule(4, true);
    card = card::withTune(card, module);
    card.captions = {"Joyeux Noël", "חג מולד שמח"};
    const std::string path = writeCardFile(card, "card-show");
    std::string reason;
    std::unique_ptr<greeting::CardShow> opened = greeting::OpenCard(path, reason);
    std::filesystem::remove(path);
    ASSERT_TRUE(opened) << reason;

    const Shown shown = showCard(*opened, 400);
    EXPECT_EQ(shown.status, 0);

    // The card's sizes reach the runtime as the built-in ones do.
    const auto traced = [&](const std::string& line) {
        return std::find(shown.trace.begin(), shown.trace.end(), line) != shown.trace.end();
    };
    const std::string pictureBytes = std::to_string(card.picture.size());
    const std::string tuneBytes = std::to_string(card.tuneBytes);
    EXPECT_TRUE(traced("SpriteFromMemory 1000 @1+0 " + pictureBytes + " -> 1"));
    EXPECT_TRUE(traced("UnpackBlock @2+0 " + std::to_string(card.packedTune.size()) + " @1+0 " + tuneBytes +
                       " 1819962721 -> " + tuneBytes));
    EXPECT_TRUE(traced("MusicFromMemory 0 @1+0 " + tuneBytes + " -> 1"));

    // The first frame: the card's own picture centred, exactly as its decoder gives it, on black.
    const std::optional<media::image::RgbImage> picture =
        media::image::decodeJ2k(card.picture.data(), card.picture.size());
    ASSERT_TRUE(picture);
    ASSERT_EQ(shown.firstFrame.size(), size_t(W * H));
    const int64_t left = W / 2 - PW / 2, top = H / 2 - PH / 2;
    int64_t wrong = 0;
    for (int64_t y = 0; y < H; ++y) {
        for (int64_t x = 0; x < W; ++x) {
            uint32_t expected = 0;
            if (x >= left && x < left + PW && y >= top && y < top + PH) {
                const uint8_t* rgb = &picture->rgb[size_t(((y - top) * PW + (x - left)) * 3)];
                expected = rgb[0] | (uint32_t(rgb[1]) << 8) | (uint32_t(rgb[2]) << 16);
            }
            wrong += (shown.firstFrame[size_t(y * W + x)] & 0xFFFFFFu) != expected;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the first frame that are not the centred picture";

    // The captions: shaped into sprites of their own size, red and green, on the picture's corners.
    ASSERT_TRUE(shown.captions[0] && shown.captions[1]);
    EXPECT_GT(inkOf(*shown.captions[0], 0), 100);
    EXPECT_GT(inkOf(*shown.captions[1], 1), 100);
    EXPECT_NE(shown.captions[0]->width, 256);
    EXPECT_GE(shown.captions[0]->height, 80);
    int64_t seen[2] = {0, 0};
    for (const Pass& pass : shown.log.passes) {
        ASSERT_EQ(pass.captions.size(), 1u);
        const Draw& d = pass.captions[0];
        const int which = d.sprite == 5 ? 0 : 1;
        ++seen[which];
        EXPECT_EQ(d.x, which == 0 ? left : left + PW - shown.captions[1]->width);
        EXPECT_EQ(d.y, top + PH - shown.captions[which]->height);
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);

    // The sound: the module's own rendering, for three seconds from where the device came in (the
    // headless device starts a frame into the ring). The player's mixer keeps a little state from
    // one module to the next in a process, so the two agree closely rather than bit for bit.
    std::unique_ptr<media::music::Module> player = media::music::Module::load(module.data(), module.size());
    ASSERT_TRUE(player);
    std::vector<int16_t> rendered(44100 * 2 * 4);
    rendered.resize(player->render(reinterpret_cast<uint8_t*>(rendered.data()), rendered.size() * 2) / 2);
    const size_t compared = 44100 * 2 * 3;
    const std::vector<int16_t> played = fromFirstSound(shown.sound, compared);
    ASSERT_EQ(played.size(), compared);
    double bestNoise = -1, signal = 0;
    for (size_t offset = 0; offset < 64; offset += 2) {
        double noise = 0;
        for (size_t i = 0; i < compared; ++i) noise += std::pow(double(played[i]) - rendered[offset + i], 2);
        if (bestNoise < 0 || noise < bestNoise) bestNoise = noise;
    }
    for (int16_t sample : played) signal += double(sample) * sample;
    EXPECT_GT(10 * std::log10(signal / std::max(bestNoise, 1.0)), 40.0) << "the show did not play the card's tune";
}

TEST(CardShow, CaptionsTooWideForTheScreenAreSetSmaller) {
    media::card::Card card;
    card.captions = {std::string(60, 'W'), "Weihnachten"};
    std::unique_ptr<greeting::CardShow> show = greeting::MakeCardShow(card);
    const Shown shown = showCard(*show, 2);
    ASSERT_TRUE(shown.captions[0]);
    EXPECT_LE(shown.captions[0]->width, W);
    EXPECT_GT(inkOf(*shown.captions[0], 0), 100);
    // The built-in picture, since the card has none.
    EXPECT_TRUE(std::find(shown.trace.begin(), shown.trace.end(), "SpriteFromMemory 1000 @1+0 19477 -> 1") !=
                shown.trace.end());
}

TEST(CardShow, ACaptionNoFaceCanDrawIsRefused) {
    media::card::Card card;
    card.captions = {"Frohe", "\xF4\x8F\xBF\xBD"};  // U+10FFFD, private use: no face has it
    const std::string path = writeCardFile(card, "card-uncovered");
    std::string reason;
    EXPECT_FALSE(greeting::OpenCard(path, reason));
    std::filesystem::remove(path);
    EXPECT_NE(reason.find("U+10FFFD"), std::string::npos) << reason;
}

}  // namespace
}  // namespace tests::show
