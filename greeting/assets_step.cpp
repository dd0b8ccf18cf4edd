// Rebuilding the two data blocks from their strings, and loading the picture and the module.
#include "greeting/content.h"
#include "greeting/globals.h"
#include "greeting/steps.h"
#include "media/media.h"

namespace greeting {

using namespace media;

// Each pair of code units carries three bytes in its low 12 bits; a string of odd length pairs its
// last unit with 0. A string once begun is rebuilt to its end. The reader can give empty strings
// (and does so for ever at the end of the data area), so at most as many strings are read as the
// block has bytes: no real block needs more, and a bad lastIndex cannot loop for ever.
int64_t DecodeDataBlock(int64_t lastIndex) {
    const int64_t blockBytes = Shown().blockBytes;
    int64_t block = AllocBlock(blockBytes);
    int64_t position = 0;
    for (int64_t strings = 0; position <= lastIndex && strings < blockBytes; ++strings) {
        std::u16string s = ReadDataText();
        const int64_t n = int64_t(s.size());
        for (int64_t k = 1; k <= n; k += 2) {
            int64_t c1 = s[size_t(k - 1)];
            int64_t c2 = k + 1 <= n ? s[size_t(k)] : 0;
            PutByte(block + position, (c1 & 0xFF0) >> 4);
            PutByte(block + position + 1, ((c1 & 0x00F) << 4) | (c2 & 0x00F));
            PutByte(block + position + 2, (c2 & 0xFF0) >> 4);
            position = position + 3;
        }
    }
    return block;
}

void LoadAssets() {
    const Content& content = Shown();
    SetDataCursor(content.pictureBlock);
    BlockBuffer = DecodeDataBlock(content.pictureLastIndex);
    SpriteFromMemory(BackgroundSprite, BlockBuffer, content.pictureSize);
    // Drawn at the show's scale, smoothly resampled once, so that each frame copies it unscaled.
    if (Scale != 1.0) ScaleSprite(BackgroundSprite, Scaled(content.pictureWidth), Scaled(content.pictureHeight));
    SetDataCursor(content.musicBlock);
    PackedModule = DecodeDataBlock(content.musicLastIndex);
    // The module goes over the picture's bytes, which the sprite no longer needs.
    UnpackBlock(PackedModule, content.packedModuleSize, BlockBuffer, content.moduleSize, LzmaMethod);
    MusicFromMemory(0, BlockBuffer, content.moduleSize);
}

}  // namespace greeting
