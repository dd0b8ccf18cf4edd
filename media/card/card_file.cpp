// Reading a card's file: one open, one look at what it is, reads up to the size it had then.
// Whatever the path names (a link is followed: a card double-clicked through one is still a card),
// only a regular file is read, and not past kMaxFileBytes. The file is opened without blocking, so
// a named pipe or a device is looked at and refused instead of waited on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <system_error>
#include <vector>

#include "media/card/card.h"
#include "media/translation/translation.h"

namespace media::card {
namespace {

using translation::_;
using translation::format;

std::string systemMessage(int error) { return std::error_code(error, std::generic_category()).message(); }

// The reason a file that is not a regular file is refused, saying what it is.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return _("it is a folder, not a card");
    if (S_ISFIFO(mode)) return _("it is a named pipe, not a card");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return _("it is a device, not a card");
    if (S_ISSOCK(mode)) return _("it is a socket, not a card");
    return _("it is not a regular file, not a card");
}

// Closes the file however reading it ends.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

Reading refused(std::string reason) { return {false, {}, std::move(reason)}; }

std::string cannotRead(int error) { return format(_("it cannot be read: {1}"), {systemMessage(error)}); }

}  // namespace

Reading readCardFile(const std::string& path) {
    const OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return refused(systemMessage(errno));
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return refused(cannotRead(errno));
    if (!S_ISREG(status.st_mode)) return refused(kindOf(status.st_mode));
    if (status.st_size > kMaxFileBytes) {
        return refused(format(_("it is {1} bytes, over a card's limit of {2}"),
                              {std::to_string(status.st_size), std::to_string(kMaxFileBytes)}));
    }
    // One byte more than the size it had: a file that grows while it is read shows as such.
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t(status.st_size) + 1);
    } catch (const std::bad_alloc&) {
        return refused(_("there is not enough memory to read it"));
    }
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(cannotRead(errno));
        if (n == 0) break;
        got += size_t(n);
    }
    if (got == bytes.size()) return refused(_("it changed while it was read"));
    bytes.resize(got);
    return readCard(bytes);
}

}  // namespace media::card
