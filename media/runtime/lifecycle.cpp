// Starting and closing the runtime, the machine it runs on, and the recorded display modes.
#include "media/media.h"
#include "media/music/player.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"
#include "media/setup.h"

namespace media {
namespace runtime {
namespace {

std::unique_ptr<Platform>& installed() {
    static std::unique_ptr<Platform> platform;
    return platform;
}

std::span<const char16_t* const>& installedDataArea() {
    static std::span<const char16_t* const> strings;
    return strings;
}

}  // namespace

Runtime& state() {
    static Runtime runtime;
    return runtime;
}

Platform* machine() { return installed().get(); }

std::span<const char16_t* const> dataArea() { return installedDataArea(); }

}  // namespace runtime

using runtime::machine;
using runtime::state;

void InstallPlatform(std::unique_ptr<Platform> platform) { runtime::installed() = std::move(platform); }

Platform* InstalledPlatform() { return machine(); }

void InstallDataArea(std::span<const char16_t* const> strings) { runtime::installedDataArea() = strings; }

void StartMediaRuntime() {
    runtime::trace("StartMediaRuntime");
    runtime::Runtime& rt = state();
    if (rt.started || !machine()) return;
    rt.started = true;
    rt.fontSystem = text::FontSystem::start();
    music::configurePlayer();
    machine()->start();
    rt.displays = machine()->displayModes();
}

void CloseMediaRuntime() {
    runtime::trace("CloseMediaRuntime");
    runtime::Runtime& rt = state();
    if (!rt.started) return;
    Platform& platform = *machine();

    for (auto& [number, stream] : rt.music) stream->stop(platform);
    rt.music.clear();

    if (rt.soundOpen) platform.closeSound();
    rt.soundOpen = false;

    if (rt.keyboard != runtime::KeyboardState::NotStarted) platform.stopKeyboard();

    rt.context = {};
    rt.sprites.clear();  // textures go before the display they live on
    if (rt.displayOpen) platform.closeDisplay();

    rt.fonts.clear();
    rt.defaultFont.reset();
    rt.fontSystem.reset();
    platform.stop();

    rt = runtime::Runtime{};  // memory blocks, the data reader and everything else
}

DesktopMode QueryDesktopMode(int64_t index) {
    const runtime::Runtime& rt = state();
    DesktopMode mode{0, 0, 0};
    if (index >= 0 && index < int64_t(rt.displays.size())) {
        const DisplayMode& d = rt.displays[size_t(index)];
        mode = {d.width, d.height, d.depth};
    }
    return runtime::traced(mode, "QueryDesktopMode", index);
}

}  // namespace media
