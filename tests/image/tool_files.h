// The files the encoders and decoders other programs use read and write: bytes, binary PPM
// pictures, and a shell line run in a scratch folder through tests/support's runTool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "media/image/picture.h"

namespace tests::image {

// Runs the shell command line `line` (pipes and redirections allowed) with its standard output and
// error kept in `dir`; true when it exits with status 0, and then or otherwise *log holds its
// standard error.
bool runShellLine(const std::string& line, const std::filesystem::path& dir, std::string* log);

// The file's bytes; empty when it cannot be read.
std::vector<uint8_t> readFileBytes(const std::filesystem::path& path);

// Writes the bytes to the file; false when it cannot.
bool writeFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Writes the picture as a binary PPM (P6, 8 bits a sample); false when it cannot.
bool writePpm(const std::filesystem::path& path, const media::image::RgbImage& picture);

// Reads a binary PPM with 8 bits a sample; nullopt for anything else.
std::optional<media::image::RgbImage> readPpm(const std::filesystem::path& path);

}  // namespace tests::image
