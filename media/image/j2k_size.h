// A look at a codestream's SIZ marker segment before OpenJPEG sees it: OpenJPEG sets up every
// tile and component while it reads the header, so a 50 KB header declaring 16384 components
// and 65535 tiles keeps it busy for minutes and takes over a gigabyte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace media::image {

// Most tiles a codestream may have (a 4096 × 4096 picture in 128 × 128 tiles has 1024).
inline constexpr uint64_t kMaxJ2kTiles = 1024;

// True when the SIZ segment right after SOC is whole and declares 3 or 4 components, a picture
// within kMaxPictureSide and kMaxPicturePixels, and a tile grid that covers it with at most
// kMaxJ2kTiles tiles. False for anything else, including bytes that do not start SOC, SIZ; then *why
// (when why is not null) says what was refused.
bool hasAcceptableSize(const uint8_t* bytes, size_t count, std::string* why = nullptr);

}  // namespace media::image
