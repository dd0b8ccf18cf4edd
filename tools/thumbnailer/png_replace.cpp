#include "tools/thumbnailer/png_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/png/png_file.h"

namespace tools::thumbnailer {

bool replaceWithPng(const std::string& path, const uint32_t* pixels, int64_t width, int64_t height) {
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return false;
    // mkstemp makes it 0600: a file written straight to `path` would have had these.
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(descriptor, 0666 & ~mask) == 0;
    int error = errno;
    close(descriptor);
    if (written) {
        errno = 0;
        written =
            png::writePng(temporary, pixels, width, height, false) && std::rename(temporary.c_str(), path.c_str()) == 0;
        error = errno;
    }
    if (written) return true;
    std::remove(temporary.c_str());
    errno = error;
    return false;
}

}  // namespace tools::thumbnailer
