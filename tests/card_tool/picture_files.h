// Picture files for the card tool's tests, made from known pixels by other programs than the one
// the tool reads them with: ImageMagick's convert, cwebp and opj_compress, or written here byte by
// byte where a field is what the test is about (an EXIF orientation, a header's size).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assets/file_bytes.h"

namespace tests::card_tool {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Straight RGBA pixels, row-major.
struct Pattern {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    void set(int x, int y, Rgb colour, uint8_t alpha = 255);
};

// A width × height pattern of four quadrants: top left, top right, bottom left, bottom right.
Pattern quadrants(int width, int height, const Rgb (&colours)[4]);

// Writes `pattern` as a PAM file (with alpha) or a PPM file (without), the plain form every
// converter reads.
void writeNetpbm(const std::filesystem::path& path, const Pattern& pattern, bool alpha);

// Runs `command` through the shell and fails the test (with the command) when it does not end
// with status 0.
void run(const std::string& command);

// The pattern converted by the program of its format, told by `file`'s extension: .png, .jpg,
// .tif, .gif, .bmp by convert, .webp by cwebp, .jp2 and .j2k by opj_compress (losslessly; JPEG
// at quality 95, WebP at 95). The pattern's alpha goes into the PNG; the others take it opaque.
void writePicture(const std::filesystem::path& file, const Pattern& pattern, const std::filesystem::path& scratch);

// A JPEG's bytes with an APP1 EXIF segment put right after its start marker: an IFD with the
// camera make (when not empty) and the orientation tag (1 to 8).
tools::assets::Bytes withExif(const tools::assets::Bytes& jpeg, int orientation, const std::string& make);
// A JPEG's bytes with a comment segment holding `text` right after its start marker.
tools::assets::Bytes withComment(const tools::assets::Bytes& jpeg, const std::string& text);
// A JPEG's bytes with its frame header's size changed.
tools::assets::Bytes withFrameSize(tools::assets::Bytes jpeg, uint16_t width, uint16_t height);

// A PNG header that states a width × height RGB picture, with one empty data chunk.
tools::assets::Bytes pngHeader(uint32_t width, uint32_t height);

}  // namespace tests::card_tool
