// The two layouts of an LZMA input: the runtime's own (5 property bytes, then the raw stream;
// the caller knows the unpacked size) and the .lzma file as `xz --format=lzma` writes it (the
// same 5 bytes, the unpacked size as 8 little-endian bytes, all ones when unknown, then the
// stream).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tools::media_tool {

// The property bytes both layouts start with, and the size field after them in an .lzma file: the
// runtime's layout is the file without that field.
inline constexpr size_t kLzmaPropertyBytes = 5;
inline constexpr size_t kLzmaSizeFieldBytes = 8;

enum class LzmaLayout { Runtime, LzmaFile };

// Which layout `bytes` have, for UnpackBlock to `size` bytes. An .lzma file is told by its header:
// a size that is unknown or under 256 GiB, then a 0 byte, as every LZMA1 stream starts. In the
// runtime's layout that 0 is the 6th byte, which an .lzma file's size field has as 0xFF or as the
// low byte of its size; a stream would need its next seven bytes to look like the rest of a size
// as well.
// nullopt, with what is wrong and what is expected in `error`, for too few bytes, a bad property
// byte, an .xz file, a 6th byte that starts no stream, or an .lzma file stating another size.
std::optional<LzmaLayout> lzmaLayout(std::span<const uint8_t> bytes, int64_t size, std::string& error);

}  // namespace tools::media_tool
