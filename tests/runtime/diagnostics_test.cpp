// The diagnostic sink: one line for each start-up call and loader that gives 0, saying why, with
// the id of what happened, and nothing for calls that succeed or when no sink is installed.
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "media/setup.h"
#include "tests/support/fontconfig_file.h"
#include "tests/support/replaced_devices.h"
#include "tests/support/runtime_fixture.h"

namespace tests::runtime {
namespace {

using media::Diagnostic;
using media::headless::Machine;

// What the sink was given once: the id and the line.
struct Said {
    Diagnostic id;
    std::string line;
    bool operator==(const Said&) const = default;
};

void PrintTo(const Said& said, std::ostream* out) { *out << "id " << int64_t(said.id) << ": " << said.line; }

// `bytes` copied into a new memory block.
int64_t blockOf(const std::vector<uint8_t>& bytes) {
    // The block belongs to the runtime, and no test here frees it; closing the runtime drops it.
    // An empty vector gives 0, as AllocBlock(0) does, and the loop then writes nothing.
    int64_t block = media::AllocBlock(int64_t(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) media::PutByte(block + int64_t(i), bytes[i]);
    return block;
}

// A 1 × 1 24-bit BMP of one white pixel.
std::vector<uint8_t> whitePixelBmp() {
    // The vector holds 58 bytes. The case that asks for 100 bytes depends on the block being
    // shorter than that, so keep the two in step.
    return {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,   1,   0,   24,
            0,   0,   0,  0, 0, 4, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0};
}

// The size and depth come from the machine's first display, so a case that changes displays[0]
// also changes what is asked of OpenFullScreen.
void startChain() {
    media::DesktopMode mode = media::QueryDesktopMode(0);
    // The && chain stops at the first call that gives 0. A machine lacking one device therefore
    // produces one line and not a further one from each later step that depends on it.
    media::StartSoundOutput() && media::StartSpriteEngine() && media::StartKeyboardInput() &&
        media::OpenFullScreen(mode.width, mode.height, mode.depth, u"test", 1);
}

struct Case {
    const char* name;
    std::function<void(Machine&)> describe;  // how the machine differs from the small one
    std::function<void()> calls;             // made on the started runtime
    std::vector<Said> said;                  // what the sink is given, in order
};

class Diagnostics : public support::RuntimeTest {
protected:
    void SetUp() override {
        media::SetDiagnosticSink([this](Diagnostic id, std::string_view line) {
            said_.push_back({id, std::string(line)});
        });
    }
    void TearDown() override {
        media::SetDiagnosticSink(nullptr);
        support::RuntimeTest::TearDown();
    }
    std::vector<Said> said_;
};

TEST_F(Diagnostics, EachRefusalGivesOneLineSayingWhy) {
    const Case cases[] = {
        {"a machine that starts", [](Machine&) {}, startChain, {}},
        {"no sound device",
         [](Machine& m) { m.sound = false; },
         startChain,
         {{Diagnostic::SoundOutputNotOpened, "StartSoundOutput gave 0: the machine has no sound output device"}}},
        {"no renderer",
         [](Machine& m) { m.renderer = false; },
         startChain,
         {{Diagnostic::SpriteEngineNotStarted, "StartSpriteEngine gave 0: the machine has no accelerated renderer"}}},
        {"no keyboard",
         [](Machine& m) { m.keyboard = false; },
         startChain,
         {{Diagnostic::KeyboardNotStarted, "StartKeyboardInput gave 0: the machine's keyboard cannot be read"}}},
        {"a 24-bit desktop",
         [](Machine& m) { m.displays[0].depth = 24; },
         startChain,
         {{Diagnostic::DisplayDepthNotShown,
           "OpenFullScreen gave 0: depth 24; the display shows 16 or 32 bits a pixel"}}},
        {"a size the display has no mode for",
         [](Machine&) {},
         [] {
             media::StartSpriteEngine();
             media::OpenFullScreen(100, 50, 32, u"test", 1);
         },
         {{Diagnostic::DisplayNotOpened,
           "OpenFullScreen gave 0: the primary display has no 100 x 50 mode at 32 bits a pixel"}}},
        {"no sprite engine yet",
         [](Machine&) {},
         [] { media::OpenFullScreen(320, 240, 32, u"test", 1); },
         {{Diagnostic::DisplayWithoutSpriteEngine,
           "OpenFullScreen gave 0: no sprite engine (StartSpriteEngine first)"}}},
        {"a display already open",
         [](Machine&) {},
         [] {
             startChain();
             media::OpenFullScreen(320, 240, 32, u"test", 1);
         },
         {{Diagnostic::DisplayAlreadyOpen, "OpenFullScreen gave 0: the display is already open"}}},
        {"a size that is none",
         [](Machine&) {},
         [] {
             media::StartSpriteEngine();
             media::OpenFullScreen(0, 240, 32, u"test", 1);
         },
         {{Diagnostic::DisplaySizeNotPositive, "OpenFullScreen gave 0: 0 x 240 is no size"}}},
        {"a picture that loads",
         [](Machine&) {},
         [] {
             const std::vector<uint8_t> bmp = whitePixelBmp();
             media::SpriteFromMemory(1, blockOf(bmp), int64_t(bmp.size()));
         },
         {}},
        {"bytes that are no picture",
         [](Machine&) {},
         [] { media::SpriteFromMemory(1, blockOf(std::vector<uint8_t>(64, 7)), 64); },
         {{Diagnostic::PictureRefused, "SpriteFromMemory gave 0: neither a BMP nor a JPEG 2000 codestream"}}},
        {"a picture past its block",
         [](Machine&) {},
         [] { media::SpriteFromMemory(1, blockOf(whitePixelBmp()), 100); },
         {{Diagnostic::BytesOutsideBlocks,
           "SpriteFromMemory gave 0: the 100 bytes asked for are not inside one memory block"}}},
        {"bytes that are no module",
         [](Machine&) {},
         [] { media::MusicFromMemory(0, blockOf(std::vector<uint8_t>(64, 7)), 64); },
         {{Diagnostic::ModuleRefused,
           "MusicFromMemory gave 0: no tracker module signature (MOD, XM, S3M, IT or MTM)"}}},
        {"a font under a pixel high",
         [](Machine&) {},
         [] { media::OpenFont(1, u"Sans", 0); },
         {{Diagnostic::FontUnderAPixel, "OpenFont gave 0: a character height of 0 pixels"}}},
        {"the sound output going away during the show",
         [](Machine& m) { m.script.soundLostIn = 2; },
         [] {
             startChain();
             for (int pass = 0; pass < 4; ++pass) media::PresentFrame();
         },
         {{Diagnostic::SoundOutputLost,
           "the sound output went away during the show, which goes on without its music"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m = support::smallMachine();
        c.describe(m);
        install(std::move(m));
        start();
        said_.clear();
        c.calls();
        EXPECT_EQ(said_, c.said);
        media::CloseMediaRuntime();
    }
}

// A sound output whose server refuses every stream.
class RefusingSound final : public media::SoundOutput {
public:
    bool open() override { return fail("the sound server refused the stream"); }
    void close() override {}
    void startRing(const media::SoundRing&) override {}
    void stopRing() override {}
    size_t ringPosition() override { return 0; }
    bool takeLoss() override { return false; }
};

// A keyboard that another program holds.
class HeldKeyboard final : public media::Keyboard {
public:
    bool start() override { return fail("another program holds the keyboard"); }
    void stop() override {}
    bool read(uint8_t*) override { return false; }
};

// Each device keeps its own reason: the line for a start-up call is the reason of the device it
// started, whatever the other devices said before.
TEST_F(Diagnostics, TheReasonIsTheFailingDevicesOwn) {
    struct DeviceCase {
        const char* name;
        std::function<void(support::ReplacedDevices&)> replace;
        std::function<void()> calls;
        std::vector<Said> said;
    };
    const DeviceCase cases[] = {
        {"a refusing sound output",
         [](support::ReplacedDevices& p) { p.replace(std::make_unique<RefusingSound>()); },
         startChain,
         {{Diagnostic::SoundOutputNotOpened, "StartSoundOutput gave 0: the sound server refused the stream"}}},
        {"a held keyboard",
         [](support::ReplacedDevices& p) { p.replace(std::make_unique<HeldKeyboard>()); },
         startChain,
         {{Diagnostic::KeyboardNotStarted, "StartKeyboardInput gave 0: another program holds the keyboard"}}},
        {"a held keyboard after a refused display",
         [](support::ReplacedDevices& p) { p.replace(std::make_unique<HeldKeyboard>()); },
         [] {
             media::StartSpriteEngine();
             media::OpenFullScreen(100, 50, 32, u"test", 1);
             media::StartKeyboardInput();
         },
         {{Diagnostic::DisplayNotOpened,
           "OpenFullScreen gave 0: the primary display has no 100 x 50 mode at 32 bits a pixel"},
          {Diagnostic::KeyboardNotStarted, "StartKeyboardInput gave 0: another program holds the keyboard"}}},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto platform = std::make_unique<support::ReplacedDevices>(
            std::make_unique<media::headless::HeadlessPlatform>(support::smallMachine()));
        c.replace(*platform);
        media::InstallPlatform(std::move(platform));
        media::StartMediaRuntime();
        said_.clear();
        c.calls();
        EXPECT_EQ(said_, c.said);
        media::CloseMediaRuntime();
    }
}

TEST_F(Diagnostics, CallsBeforeTheRuntimeStartsSaySo) {
    install();
    media::StartSoundOutput();
    media::MusicFromMemory(0, 0, 10);
    EXPECT_EQ(said_, (std::vector<Said>{
                         {Diagnostic::RuntimeNotStarted, "StartSoundOutput gave 0: the runtime is not started"},
                         {Diagnostic::RuntimeNotStarted, "MusicFromMemory gave 0: the runtime is not started"}}));
}

TEST_F(Diagnostics, NothingReachesASinkOnceItIsTakenAway) {
    Machine m = support::smallMachine();
    m.sound = false;
    install(std::move(m));
    start();
    media::SetDiagnosticSink(nullptr);
    startChain();
    media::SpriteFromMemory(1, blockOf(std::vector<uint8_t>(64, 7)), 64);
    EXPECT_TRUE(said_.empty());
}

// With no fonts installed, fontconfig matches no face: the show would run as its picture alone.
TEST_F(Diagnostics, AFontNoFaceMatchesSaysSo) {
    const std::string path = (std::filesystem::current_path() / "no-fonts.fonts.conf").string();
    {
        std::ofstream file(path);
        file << "<?xml version=\"1.0\"?>\n<fontconfig><dir>/nonexistent-fonts</dir></fontconfig>\n";
    }
    support::ScopedFontconfigFile noFonts(path);
    install();
    start();
    said_.clear();
    EXPECT_EQ(media::OpenFont(1, u"Liberation Sans", 20), 0);
    EXPECT_EQ(said_,
              (std::vector<Said>{{Diagnostic::FontFaceNotOpened,
                                  "OpenFont gave 0: no face fontconfig matched for \"Liberation Sans\" opens"}}));
}

}  // namespace
}  // namespace tests::runtime
