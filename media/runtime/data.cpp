// Data, memory and loading: the data reader over the embedded data area, memory blocks, the random
// numbers (xoshiro256**, seeded once through splitmix64), unpacking blocks, and loading the picture
// and the module from memory.
#include <cstring>
#include <functional>
#include <new>
#include <thread>

#include "media/image/picture.h"
#include "media/media.h"
#include "media/runtime/diagnostics.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"
#include "media/setup.h"
#include "media/unpack/lzma.h"

namespace media {
namespace runtime {
namespace {

// The largest size AllocBlock grants, 1 GiB.
constexpr int64_t kMaxBlockSize = int64_t(1) << 30;

}  // namespace

// Finds the last block starting at or before the address, then checks that the address lies within
// it. With a block of 16 bytes at 1000, address 1010 gives offset 10 and 1016 gives null. The
// offset is written only on success.
const MemoryBlock* blockHolding(int64_t address, int64_t* offset) {
    auto& blocks = state().blocks;
    auto it = blocks.upper_bound(uintptr_t(address));
    if (it == blocks.begin()) return nullptr;
    --it;
    uintptr_t into = uintptr_t(address) - it->first;
    if (into >= uintptr_t(it->second.size)) return nullptr;
    *offset = int64_t(into);
    return &it->second;
}

uint8_t* blockRange(int64_t address, int64_t size) {
    int64_t offset = 0;
    const MemoryBlock* block = size >= 0 ? blockHolding(address, &offset) : nullptr;
    // Subtracting the offset, which is below the block's size, avoids the overflow that adding a
    // huge size to it could cause. A size of 0 passes, but the address must still lie inside a
    // block.
    if (!block || size > block->size - offset) return nullptr;
    return block->bytes.get() + offset;
}

}  // namespace runtime

namespace {

// Advances x through the reference, so repeated calls give successive words of one sequence.
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t next(std::array<uint64_t, 4>& s) {
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes below. The xors that follow also depend on their order, as each
    // uses words already updated by the ones above it.
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

void seed(runtime::Runtime& rt) {
    Clock* clock = runtime::platform() ? &runtime::platform()->clock() : nullptr;
    std::optional<uint64_t> fixed = clock ? clock->fixedRandomSeed() : std::nullopt;
    uint64_t x = fixed ? *fixed
                       : uint64_t(clock ? clock->nowNanoseconds() : 0) ^
                             (uint64_t(std::hash<std::thread::id>{}(std::this_thread::get_id())) << 1);
    for (uint64_t& word : rt.random) word = splitmix64(x);
    rt.randomSeeded = true;
}

// Uniform in [0, bound) by rejection of the biased low end (bound > 0).
uint64_t below(std::array<uint64_t, 4>& s, uint64_t bound) {
    // This is 2^64 mod bound, computed in 64 bits by wrapping. For bound 10 it is 6: values 0 to 5
    // are drawn again, and the count of those left divides evenly by 10.
    uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        uint64_t r = next(s);
        if (r >= threshold) return r % bound;
    }
}

}  // namespace

// --- The data area

int64_t SetDataCursor(int64_t label) {
    runtime::Runtime& rt = runtime::state();
    // The end itself is a valid position, from which reads give empty text. A label out of range
    // leaves the cursor where it was.
    bool placed = label >= 0 && label <= int64_t(runtime::dataArea().size());
    if (placed) rt.dataCursor = size_t(label);
    return runtime::traced(int64_t(placed), "SetDataCursor", label);
}

std::u16string ReadDataText() {
    runtime::Runtime& rt = runtime::state();
    std::span<const char16_t* const> strings = runtime::dataArea();
    std::u16string text;
    if (rt.dataCursor < strings.size()) {
        // A null entry reads as empty text but still moves the cursor on, unlike a read at the
        // end.
        if (const char16_t* s = strings[rt.dataCursor]) text = s;
        ++rt.dataCursor;
    }
    return runtime::traced(text, "ReadDataText");
}

// --- Memory blocks

int64_t AllocBlock(int64_t size) {
    runtime::Runtime& rt = runtime::state();
    int64_t address = 0;
    if (size > 0 && size <= runtime::kMaxBlockSize) {
        // The trailing parentheses zero the bytes, and nothrow turns a failed allocation into the
        // result 0 instead of an exception.
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size_t(size)]());
        if (bytes) {
            address = int64_t(reinterpret_cast<uintptr_t>(bytes.get()));
            // Moving the pointer into the map leaves the bytes where they are, so the address
            // stays valid as key and as handle.
            rt.blocks[uintptr_t(address)] = {std::move(bytes), size, ++rt.blocksAllocated};
        }
    }
    return runtime::traced(runtime::Address{address}, "AllocBlock", size).value;
}

void PutByte(int64_t address, int64_t value) {
    runtime::trace("PutByte", runtime::Address{address}, value);
    // An address outside the blocks is ignored. Only the low 8 bits are stored, so 300 writes 44.
    if (uint8_t* byte = runtime::blockRange(address, 1)) *byte = uint8_t(value);
}

bool PutBytes(int64_t address, const void* bytes, int64_t size) {
    uint8_t* to = runtime::blockRange(address, size);
    if (!to || (!bytes && size > 0)) return false;
    // memmove, since the source may overlap the target range.
    if (size > 0) std::memmove(to, bytes, size_t(size));
    return true;
}

// --- Random numbers

int64_t RandomUpTo(int64_t max) {
    runtime::Runtime& rt = runtime::state();
    int64_t value = 0;
    // The result can be max itself. A max of 0 or less gives 0 without seeding or advancing the
    // generator, so such calls do not shift a repeatable sequence.
    if (max > 0) {
        if (!rt.randomSeeded) seed(rt);
        uint64_t bound = uint64_t(max) + 1;  // max < 2^63, so no wrap
        value = int64_t(below(rt.random, bound));
    }
    return runtime::traced(value, "RandomUpTo", max);
}

// --- Unpacking and loading

int64_t UnpackBlock(int64_t source, int64_t sourceSize, int64_t target, int64_t targetSize, int64_t method) {
    int64_t written = 0;
    const uint8_t* from = runtime::blockRange(source, sourceSize);
    uint8_t* to = runtime::blockRange(target, targetSize);
    // Both ranges must lie whole within a block and the method must match; otherwise nothing is
    // unpacked and the result stays 0.
    if (method == LzmaMethod && from && to) written = unpack::unpackLzma(from, sourceSize, to, targetSize);
    return runtime::traced(written, "UnpackBlock", runtime::Address{source}, sourceSize, runtime::Address{target},
                           targetSize, method);
}

namespace {

// Why a loader gave 0: nothing to read (`bytes` null), or its decoder's reason `why` under `id`.
runtime::Refusal loaderRefusal(const uint8_t* bytes, int64_t byteCount, Diagnostic id, std::string why) {
    if (!bytes)
        return {Diagnostic::BytesOutsideBlocks,
                "the " + std::to_string(byteCount) + " bytes asked for are not inside one memory block"};
    return {id, std::move(why)};
}

}  // namespace

int64_t SpriteFromMemory(int64_t spriteNo, int64_t address, int64_t byteCount) {
    runtime::Runtime& rt = runtime::state();
    std::optional<image::RgbImage> picture;
    const uint8_t* bytes = runtime::blockRange(address, byteCount);
    std::string why;
    if (bytes && rt.started) picture = image::decodePicture(bytes, size_t(byteCount), &why);
    if (!picture && runtime::diagnosing())
        runtime::refused("SpriteFromMemory",
                         loaderRefusal(bytes, byteCount, Diagnostic::PictureRefused, std::move(why)));
    if (picture) {
        std::vector<uint32_t> pixels(size_t(picture->width * picture->height));
        const uint8_t* rgb = picture->rgb.data();
        for (uint32_t& pixel : pixels) {
            pixel = uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
            if (pixel != 0) pixel |= 0xFF000000u;  // pure black is transparent, all else opaque
            rgb += 3;
        }
        runtime::putSprite(spriteNo, picture->width, picture->height, std::move(pixels));
    } else {
        runtime::dropSprite(spriteNo);
    }
    return runtime::traced(int64_t(picture.has_value()), "SpriteFromMemory", spriteNo, runtime::Address{address},
                           byteCount);
}

int64_t MusicFromMemory(int64_t music, int64_t address, int64_t byteCount) {
    runtime::Runtime& rt = runtime::state();
    rt.music.erase(music);  // a playing music stops as it goes
    std::unique_ptr<runtime::Music> stream;
    const uint8_t* bytes = runtime::blockRange(address, byteCount);
    std::string why;
    if (bytes && rt.started) stream = runtime::Music::load(bytes, size_t(byteCount), &why);
    bool loaded = stream != nullptr;
    if (!loaded && runtime::diagnosing())
        runtime::refused("MusicFromMemory", loaderRefusal(bytes, byteCount, Diagnostic::ModuleRefused, std::move(why)));
    if (loaded) rt.music[music] = std::move(stream);
    return runtime::traced(int64_t(loaded), "MusicFromMemory", music, runtime::Address{address}, byteCount);
}

}  // namespace media
