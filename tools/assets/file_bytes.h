// Whole-file reading and writing for the asset tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::assets {

using Bytes = std::vector<uint8_t>;

// Reads the whole file at `path`; nullopt when it cannot be opened or read.
std::optional<Bytes> readFileBytes(const std::string& path);

// Writes `data` to `path`, replacing the file; false when the file cannot be written.
bool writeFileBytes(const std::string& path, const Bytes& data);

// Writes `text` to `path`, replacing the file; false when the file cannot be written.
bool writeFileText(const std::string& path, const std::string& text);

}  // namespace tools::assets
