// Reading a tool's input file whole, with the reason when it cannot be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace media_tool {

// The largest input taken: the runtime's largest memory block.
inline constexpr int64_t kLargestInput = int64_t{1} << 30;

// The bytes of the regular file at `path`. nullopt, with why in `error` ("is a directory",
// "is not a regular file", the system's reason for a file that cannot be opened or read, or
// "is larger than 1 GiB"), for anything else. An empty file gives no bytes.
std::optional<std::vector<uint8_t>> readInput(const std::string& path, std::string& error);

}  // namespace media_tool
