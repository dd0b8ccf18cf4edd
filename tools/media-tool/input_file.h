// Reading a tool's input file into a runtime memory block, with the reason when it cannot be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tools::media_tool {

// The largest input taken: the runtime's largest memory block.
inline constexpr int64_t kLargestInput = int64_t{1} << 30;

// A file's bytes in a memory block of their own.
struct InputBlock {
    int64_t address = 0;  // 0 for an empty file
    int64_t size = 0;
};

// The regular file at `path` read into a new block of the started runtime, the one place its bytes
// are held. nullopt, with why in `error`, for anything else: "is a directory", "is not a regular
// file", the system's reason for a file that cannot be opened or read, "is larger than 1 GiB",
// no block for its size, or bytes that end before or go on past the size the file states (a file
// that changes while it is read, or one of the kernel's files that state 0).
std::optional<InputBlock> readInput(const std::string& path, std::string& error);

}  // namespace tools::media_tool
