// How a decoder tells its caller why it refused the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace media::image {

// Stores `reason` in *why when the caller asked for one (why is not null), and gives nullopt so that
// a decoder refuses with `return refuse(why, "...")`.
inline std::nullopt_t refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

// Empty when a width × height picture (both positive) is within kMaxSpriteSide and
// kMaxPicturePixels; otherwise what it is past, as "20000 x 3 pixels: more than 16384 on a side".
std::string sizeLimitProblem(int64_t width, int64_t height);

// `value` in `digits` upper-case hexadecimal digits, leading zeros kept: for naming a field.
std::string hexDigits(uint32_t value, int digits);

}  // namespace media::image
