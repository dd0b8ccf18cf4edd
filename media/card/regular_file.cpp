#include "media/card/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace media::card {
namespace {

// Closes the file however reading it ends.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

FileFault kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return FileFault::Folder;
    if (S_ISFIFO(mode)) return FileFault::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileFault::Device;
    if (S_ISSOCK(mode)) return FileFault::Socket;
    return FileFault::NotRegular;
}

}  // namespace

FileRead readRegularFile(const std::string& path, int64_t limit) {
    FileRead result;
    const OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return {FileFault::CannotOpen, errno, 0, {}};
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return {FileFault::CannotRead, errno, 0, {}};
    result.statedSize = status.st_size;
    if (!S_ISREG(status.st_mode)) {
        result.fault = kindOf(status.st_mode);
        return result;
    }
    if (status.st_size > limit) {
        result.fault = FileFault::TooLarge;
        return result;
    }
    if (status.st_size == 0) return result;
    // One byte more than the size it had: a file that grows while it is read shows as such.
    try {
        result.bytes.resize(size_t(status.st_size) + 1);
    } catch (const std::bad_alloc&) {
        result.fault = FileFault::NoMemory;
        return result;
    }
    size_t got = 0;
    while (got < result.bytes.size()) {
        const ssize_t n = ::read(file.fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {FileFault::CannotRead, errno, result.statedSize, {}};
        if (n == 0) break;
        got += size_t(n);
    }
    if (got == result.bytes.size()) return {FileFault::Grew, 0, result.statedSize, {}};
    result.bytes.resize(got);
    return result;
}

}  // namespace media::card
