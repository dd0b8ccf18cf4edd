// Replacing a file so that whoever reads its path sees the old file or the whole new one, never a
// part: a card being written over an old one, a thumbnail a file manager may look at meanwhile.
#pragma once

#include <functional>
#include <string>

namespace tools::files {

// Whether the new file is on the disk before it takes the old one's place: a card someone made
// should survive a crash; a thumbnail, which is made again when it is missing, need not wait.
enum class Flush { ToDisk, NotNeeded };

// Makes a new file beside `path` (the same folder, a hidden name with a random suffix) with the
// permissions a new file gets there (0666 less the umask), has `write` fill it by its name,
// flushes it to the disk as `flush` says and renames it over `path`. On any failure the new file
// is removed and `path` is left as it was; false, with the system's errno in `error` (0 where
// `write` failed without setting errno).
bool replaceFile(const std::string& path, const std::function<bool(const std::string& temporary)>& write, Flush flush,
                 int& error);

}  // namespace tools::files
