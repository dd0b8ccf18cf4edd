// The runtime's state behind the operations of media.h: what is started, the numbered resources,
// memory blocks, the data reader, the keyboard snapshot and the display's active mark.
// Main thread only; the music feeder sees nothing of it but its own stream.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "media/platform/platform.h"
#include "media/raster/raster.h"
#include "media/runtime/music.h"
#include "media/text/font.h"

namespace media::runtime {

enum class KeyboardState { NotStarted, NotClaimed, Claimed };

struct MemoryBlock {
    std::unique_ptr<uint8_t[]> bytes;
    int64_t size = 0;
    int64_t ordinal = 0;  // 1 for the first block allocated since start
};

struct DrawingContext {
    SpriteData* sprite = nullptr;
    raster::DrawMode mode = raster::DrawMode::Overwrite;
    const text::Font* font = nullptr;
};

struct Runtime {
    bool started = false;
    std::vector<DesktopMode> displays;

    // The start chain and the display.
    bool soundOpen = false;
    bool spriteEngine = false;
    bool displayOpen = false;
    bool active = false;
    int64_t displayWidth = 0;
    int64_t displayHeight = 0;

    KeyboardState keyboard = KeyboardState::NotStarted;
    std::array<uint8_t, 256> keys{};

    std::map<int64_t, std::unique_ptr<SpriteData>> sprites;
    // The sprites numbered below kNumberedSprites again, by number: each flake of a pass finds its
    // sprite three times.
    static constexpr int64_t kNumberedSprites = 64;
    std::array<SpriteData*, kNumberedSprites> spriteTable{};
    DrawingContext context;

    std::unique_ptr<text::FontLibrary> fontLibrary;
    std::unique_ptr<text::Font> defaultFont;  // made when a context first needs it
    std::map<int64_t, std::unique_ptr<text::Font>> fonts;
    int64_t fontDpi = 0;  // the dpi SetFontScale chose; 0: the desktop's

    std::map<int64_t, std::unique_ptr<Music>> music;

    std::map<uintptr_t, MemoryBlock> blocks;  // by start address
    int64_t blocksAllocated = 0;

    size_t dataCursor = 0;

    bool randomSeeded = false;
    std::array<uint64_t, 4> random{};
};

// The one runtime of the process.
inline Runtime& state() {
    static Runtime runtime;
    return runtime;
}
// Where InstallPlatform keeps the platform.
inline std::unique_ptr<Platform>& installedPlatform() {
    static std::unique_ptr<Platform> installed;
    return installed;
}
// The installed platform; nullptr before InstallPlatform.
inline Platform* platform() { return installedPlatform().get(); }
// The data area InstallDataArea gave.
std::span<const char16_t* const> dataArea();

// The sprite under a number from kNumberedSprites on, or nullptr.
SpriteData* findSpriteBeyondTable(int64_t number);
// The sprite under `number`, or nullptr.
inline SpriteData* findSprite(int64_t number) {
    if (number >= 0 && number < Runtime::kNumberedSprites) return state().spriteTable[size_t(number)];
    return findSpriteBeyondTable(number);
}
// Frees sprite `number`, closing a drawing context open on it.
void dropSprite(int64_t number);
// Makes (or replaces) sprite `number` with the given pixels at its own size and angle 0, and
// uploads it when a display is open; the sprite there before is dropped first. Gives the new sprite.
SpriteData* putSprite(int64_t number, int64_t width, int64_t height, std::vector<uint32_t> pixels);
// Uploads the sprite to the display's device when a display is open.
void uploadIfShown(SpriteData& sprite);
// Uploads every sprite to `display` (one just opened or restored).
void uploadAll(Display& display);
// Frees every sprite, closing the drawing context.
void dropAllSprites();

// The bytes from address to address + size when they lie wholly inside one live block, else nullptr.
uint8_t* blockRange(int64_t address, int64_t size);
// The block holding `address` (ordinal and offset for the trace), or nullptr.
const MemoryBlock* blockHolding(int64_t address, int64_t* offset);

}  // namespace media::runtime
