#include "tools/files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace tools::files {
namespace {

// The permissions open(2) gives a new file: 0666 less the umask, which reading it changes.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Flushes the file at `path` to the disk.
bool flushToDisk(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

}  // namespace

bool replaceFile(const std::string& path, const std::function<bool(const std::string& temporary)>& write, Flush flush,
                 int& error) {
    const std::filesystem::path target(path);
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const bool made = fchmod(fd, newFileMode()) == 0;
    error = errno;
    close(fd);
    errno = 0;
    if (made && write(temporary) && (flush == Flush::NotNeeded || flushToDisk(temporary)) &&
        std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    if (made) error = errno;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace tools::files
