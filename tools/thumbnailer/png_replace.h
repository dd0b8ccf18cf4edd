// Writing a PNG so that whoever reads its path sees the old file or the whole new one, never a
// part: a file manager may look at a thumbnail while it is being written.
#pragma once

#include <cstdint>
#include <string>

namespace tools::thumbnailer {

// Writes width × height opaque pixels (as tools::png::writePng reads them) to a new file in
// `path`'s folder and renames it to `path`, with the permissions a new file gets there (0666
// less the umask). False, with errno saying why, when either step fails; then nothing new is left.
bool replaceWithPng(const std::string& path, const uint32_t* pixels, int64_t width, int64_t height);

}  // namespace tools::thumbnailer
