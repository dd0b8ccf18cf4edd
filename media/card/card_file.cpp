// Reading a card's file: one open, one look at what it is, reads up to the size it had then.
// Whatever the path names (a link is followed: a card double-clicked through one is still a card),
// only a regular file is read, and not past kMaxFileBytes. The file is opened without blocking, so
// a named pipe or a device is looked at and refused instead of waited on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "media/card/card.h"

namespace media::card {
namespace {

std::string systemMessage(int error) { return std::error_code(error, std::generic_category()).message(); }

// What a file that is not a regular file is, for the reason.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Closes the file however reading it ends.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

Reading refused(std::string reason) { return {false, {}, std::move(reason)}; }

}  // namespace

Reading readCardFile(const std::string& path) {
    const OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return refused("the card " + path + " cannot be opened: " + systemMessage(errno));
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return refused("the card " + path + " cannot be read: " + systemMessage(errno));
    if (!S_ISREG(status.st_mode)) return refused(path + " is " + kindOf(status.st_mode) + ", not a card");
    if (status.st_size > kMaxFileBytes) {
        return refused(path + " is " + std::to_string(status.st_size) + " bytes, over a card's limit of " +
                       std::to_string(kMaxFileBytes));
    }
    // One byte more than the size it had: a file that grows while it is read shows as such.
    std::vector<uint8_t> bytes(size_t(status.st_size) + 1);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused("the card " + path + " cannot be read: " + systemMessage(errno));
        if (n == 0) break;
        got += size_t(n);
    }
    if (got == bytes.size()) return refused("the card " + path + " changed while it was read");
    bytes.resize(got);
    return readCard(bytes);
}

}  // namespace media::card
