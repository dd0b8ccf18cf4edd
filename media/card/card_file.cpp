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

// The reason a file that is not a regular file is refused, saying what it is; {1} is its path.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return _("{1} is a folder, not a card");
    if (S_ISFIFO(mode)) return _("{1} is a named pipe, not a card");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return _("{1} is a device, not a card");
    if (S_ISSOCK(mode)) return _("{1} is a socket, not a card");
    return _("{1} is not a regular file, not a card");
}

// Closes the file however reading it ends.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

Reading refused(std::string reason) { return {false, {}, std::move(reason)}; }

std::string cannotRead(const std::string& path, int error) {
    return format(_("the card {1} cannot be read: {2}"), {path, systemMessage(error)});
}

}  // namespace

Reading readCardFile(const std::string& path) {
    const OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return refused(format(_("the card {1} cannot be opened: {2}"), {path, systemMessage(errno)}));
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return refused(cannotRead(path, errno));
    if (!S_ISREG(status.st_mode)) return refused(format(kindOf(status.st_mode), {path}));
    if (status.st_size > kMaxFileBytes) {
        return refused(format(_("{1} is {2} bytes, over a card's limit of {3}"),
                              {path, std::to_string(status.st_size), std::to_string(kMaxFileBytes)}));
    }
    // One byte more than the size it had: a file that grows while it is read shows as such.
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t(status.st_size) + 1);
    } catch (const std::bad_alloc&) {
        return refused(format(_("there is not enough memory to read the card {1}"), {path}));
    }
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(cannotRead(path, errno));
        if (n == 0) break;
        got += size_t(n);
    }
    if (got == bytes.size()) return refused(format(_("the card {1} changed while it was read"), {path}));
    bytes.resize(got);
    return readCard(bytes);
}

}  // namespace media::card
