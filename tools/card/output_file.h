// Writing the card so that a reader sees either the whole new file or what was there before.
#pragma once

#include <string>

#include "tools/assets/file_bytes.h"

namespace tools::card {

// Writes `bytes` to a new file beside `path` (same folder, a hidden name ending in a random
// suffix), flushes it to the disk and renames it over `path`, with the permissions a new file gets
// from the umask. On any failure the new file is removed and `path` is left as it was; false, with
// the step and the system's reason in `why` ("cannot write out/oma.xmascard: No space left on
// device").
bool writeFileAtomically(const std::string& path, const assets::Bytes& bytes, std::string& why);

}  // namespace tools::card
