// The runtime and its start chain: the platform it runs on, starting and closing, the recorded display
// modes, then the sound output, sprite engine, keyboard and full-screen display the greeting starts.
#include "media/media.h"
#include "media/music/player.h"
#include "media/runtime/diagnostics.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"
#include "media/setup.h"
#include "media/text/utf.h"

namespace media {
namespace runtime {
namespace {

// Holds a view, not a copy: the strings passed to InstallDataArea must outlive their use here.
std::span<const char16_t* const>& installedDataArea() {
    static std::span<const char16_t* const> strings;
    return strings;
}

}  // namespace

std::span<const char16_t* const> dataArea() { return installedDataArea(); }

}  // namespace runtime

using runtime::platform;
using runtime::state;

void InstallPlatform(std::unique_ptr<Platform> platform) { runtime::installedPlatform() = std::move(platform); }

void InstallDataArea(std::span<const char16_t* const> strings) { runtime::installedDataArea() = strings; }

void StartMediaRuntime() {
    runtime::trace("StartMediaRuntime");
    runtime::Runtime& rt = state();
    if (rt.started || !platform()) return;
    rt.started = true;
    rt.fontLibrary = text::FontLibrary::start();
    music::configurePlayer();
    platform()->start();
    rt.displays = platform()->desktop().modes();
}

void CloseMediaRuntime() {
    runtime::trace("CloseMediaRuntime");
    runtime::Runtime& rt = state();
    if (!rt.started) return;
    Platform& current = *platform();

    for (auto& [number, stream] : rt.music) stream->stop();
    rt.music.clear();

    if (rt.soundOpen) current.sound().close();
    rt.soundOpen = false;

    if (rt.keyboard != runtime::KeyboardState::NotStarted) current.keyboard().stop();

    runtime::dropAllSprites();  // textures go before the display they live on
    if (rt.displayOpen) current.display().close();

    rt.fonts.clear();
    rt.defaultFont.reset();
    rt.fontLibrary.reset();
    current.stop();

    rt = runtime::Runtime{};  // memory blocks, the data reader and everything else
}

DesktopMode QueryDesktopMode(int64_t index) {
    const runtime::Runtime& rt = state();
    DesktopMode mode;
    // An index outside the list, which includes every index while the list is empty, gives a
    // default DesktopMode.
    if (index >= 0 && index < int64_t(rt.displays.size())) mode = rt.displays[size_t(index)];
    return runtime::traced(mode, "QueryDesktopMode", index);
}

// --- The start chain

namespace {

// Tells the diagnostic sink why a start-up call gave 0: the runtime's own reason when it has one,
// else the failure of the platform's device that `device` picks, under the refusal's id.
void startFailed(const char* call, runtime::Refusal refusal, const Device& (*device)(Platform&)) {
    if (!runtime::diagnosing()) return;
    if (state().started && refusal.reason.empty()) refusal.reason = device(*platform()).failure();
    runtime::refused(call, refusal);
}

const Device& soundOf(Platform& p) { return p.sound(); }
const Device& displayOf(Platform& p) { return p.display(); }
const Device& keyboardOf(Platform& p) { return p.keyboard(); }

}  // namespace

int64_t StartSoundOutput() {
    runtime::Runtime& rt = state();
    if (rt.started && !rt.soundOpen) rt.soundOpen = platform()->sound().open();
    if (!rt.soundOpen) startFailed("StartSoundOutput", {Diagnostic::SoundOutputNotOpened, ""}, soundOf);
    return runtime::traced(int64_t(rt.soundOpen), "StartSoundOutput");
}

int64_t StartSpriteEngine() {
    runtime::Runtime& rt = state();
    if (rt.started && !rt.spriteEngine) rt.spriteEngine = platform()->display().startSpriteEngine();
    if (!rt.spriteEngine) startFailed("StartSpriteEngine", {Diagnostic::SpriteEngineNotStarted, ""}, displayOf);
    return runtime::traced(int64_t(rt.spriteEngine), "StartSpriteEngine");
}

int64_t StartKeyboardInput() {
    runtime::Runtime& rt = state();
    if (rt.started && rt.keyboard == runtime::KeyboardState::NotStarted && platform()->keyboard().start())
        rt.keyboard = runtime::KeyboardState::NotClaimed;
    const bool started = rt.keyboard != runtime::KeyboardState::NotStarted;
    if (!started) startFailed("StartKeyboardInput", {Diagnostic::KeyboardNotStarted, ""}, keyboardOf);
    return runtime::traced(int64_t(started), "StartKeyboardInput");
}

int64_t OpenFullScreen(int64_t width, int64_t height, int64_t depth, std::u16string_view title,
                       int64_t waitForVerticalBlank) {
    runtime::Runtime& rt = state();
    // The machine's reason, unless the runtime has one of its own.
    runtime::Refusal refusal{Diagnostic::DisplayNotOpened, ""};
    if (!rt.spriteEngine)
        refusal = {Diagnostic::DisplayWithoutSpriteEngine, "no sprite engine (StartSpriteEngine first)"};
    else if (rt.displayOpen) refusal = {Diagnostic::DisplayAlreadyOpen, "the display is already open"};
    else if (width <= 0 || height <= 0)
        refusal = {Diagnostic::DisplaySizeNotPositive,
                   std::to_string(width) + " x " + std::to_string(height) + " is no size"};
    else if (depth != 16 && depth != 32)
        refusal = {Diagnostic::DisplayDepthNotShown,
                   "depth " + std::to_string(depth) + "; the display shows 16 or 32 bits a pixel"};
    const bool opened = refusal.reason.empty() && platform()->display().open(width, height, depth, text::toUtf8(title),
                                                                             waitForVerticalBlank != 0);
    if (!opened) startFailed("OpenFullScreen", refusal, displayOf);
    if (opened) {
        rt.displayOpen = true;
        rt.active = true;
        rt.displayWidth = width;
        rt.displayHeight = height;
        runtime::uploadAll(platform()->display());
    }
    return runtime::traced(int64_t(opened), "OpenFullScreen", width, height, depth, title, waitForVerticalBlank);
}

}  // namespace media
