// Reading one of the card tool's input files whole, within a size limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/assets/file_bytes.h"

namespace tools::card {

// The regular file at `path`, when it holds at most `limit` bytes (read as the card reader reads
// a card, media/card/regular_file.h); nullopt, with why in `why`
// (one line, without the path), for anything else: the system's reason for a file that cannot be
// opened or read, "is a directory", "is not a regular file" (a device or a pipe, whose reading
// may never end), "is empty", "is N bytes, over the limit of L", or a file that changed size while
// it was read. The limit is checked before anything is allocated for the bytes.
std::optional<assets::Bytes> readInputFile(const std::string& path, int64_t limit, std::string& why);

}  // namespace tools::card
