#include "tools/card/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "media/translation/translation.h"
namespace tools::card {
namespace {

using media::translation::_;
using media::translation::format;

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

std::optional<assets::Bytes> readInputFile(const std::string& path, int64_t limit, std::string& why) {
    // Opened without blocking, so that a FIFO is told apart from a file rather than waited on.
    const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat status;
    if (file.fd < 0 || fstat(file.fd, &status) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        why = _("is a directory");
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        why = _("is not a regular file");
        return std::nullopt;
    }
    if (status.st_size == 0) {
        why = _("is empty");
        return std::nullopt;
    }
    if (status.st_size > limit) {
        why = format(_("is {1} bytes, over the limit of {2}"), {std::to_string(status.st_size), std::to_string(limit)});
        return std::nullopt;
    }
    // One byte past the stated size tells a file that grew from one that ends there.
    assets::Bytes bytes(size_t(status.st_size) + 1);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    if (got != size_t(status.st_size)) {
        why = _("changed size while it was read");
        return std::nullopt;
    }
    bytes.pop_back();
    return bytes;
}

}  // namespace tools::card
