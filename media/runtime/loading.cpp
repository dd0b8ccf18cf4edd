// Unpacking blocks and loading the picture and the module from memory.
#include "media/image/picture.h"
#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"
#include "media/unpack/lzma.h"

namespace media {

// Each range must lie whole within one memory block. A range that does not, or a method other than
// LzmaMethod, gives 0 and the target is not touched.
int64_t UnpackBlock(int64_t source, int64_t sourceSize, int64_t target, int64_t targetSize, int64_t method) {
    int64_t written = 0;
    const uint8_t* from = runtime::blockRange(source, sourceSize);
    uint8_t* to = runtime::blockRange(target, targetSize);
    if (method == LzmaMethod && from && to) written = unpack::unpackLzma(from, sourceSize, to, targetSize);
    return runtime::traced(written, "UnpackBlock", runtime::Address{source}, sourceSize, runtime::Address{target},
                           targetSize, method);
}

int64_t SpriteFromMemory(int64_t spriteNo, int64_t address, int64_t byteCount) {
    runtime::Runtime& rt = runtime::state();
    std::optional<image::RgbImage> picture;
    // blockRange refuses a negative count, so the cast to size_t below sees none.
    if (const uint8_t* bytes = runtime::blockRange(address, byteCount); bytes && rt.started)
        picture = image::decodePicture(bytes, size_t(byteCount));
    if (picture) {
        std::vector<uint32_t> pixels(size_t(picture->width * picture->height));
        const uint8_t* rgb = picture->rgb.data();
        for (uint32_t& pixel : pixels) {
            // Red goes into the lowest byte: the bytes 0x11, 0x22, 0x33 become 0x332211, then
            // 0xFF332211 with the opaque top byte.
            pixel = uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
            if (pixel != 0) pixel |= 0xFF000000u;  // pure black is transparent, all else opaque
            rgb += 3;
        }
        runtime::putSprite(spriteNo, picture->width, picture->height, std::move(pixels));
    } else {
        // A failed load also removes the sprite that had this number, so no old picture is left
        // under it.
        runtime::dropSprite(spriteNo);
    }
    return runtime::traced(int64_t(picture.has_value()), "SpriteFromMemory", spriteNo, runtime::Address{address},
                           byteCount);
}

int64_t MusicFromMemory(int64_t music, int64_t address, int64_t byteCount) {
    runtime::Runtime& rt = runtime::state();
    // The old music is stopped and removed before the new one is tried, so a failed load leaves
    // the number empty.
    if (auto old = rt.music.find(music); old != rt.music.end()) {
        old->second->stop(*runtime::machine());
        rt.music.erase(old);
    }
    std::unique_ptr<music::Stream> stream;
    if (const uint8_t* bytes = runtime::blockRange(address, byteCount); bytes && rt.started)
        stream = music::Stream::load(bytes, size_t(byteCount));
    // Taken before the move below, which empties stream.
    bool loaded = stream != nullptr;
    if (loaded) rt.music[music] = std::move(stream);
    return runtime::traced(int64_t(loaded), "MusicFromMemory", music, runtime::Address{address}, byteCount);
}

}  // namespace media
