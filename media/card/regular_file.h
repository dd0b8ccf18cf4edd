// Reading a whole file that may come from anyone: one open, without blocking, one look at what it
// is (fstat), and no more than the size it has then, within a limit checked before anything is
// allocated. For the card reader and for the card tool's inputs; each says what went wrong in its
// own words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace media::card {

enum class FileFault {
    None,
    CannotOpen,  // open failed: `error` says why
    CannotRead,  // fstat or read failed: `error` says why
    Folder,
    NamedPipe,
    Device,
    Socket,
    NotRegular,  // any other kind of file
    TooLarge,    // statedSize is over the limit
    NoMemory,
    Grew,  // more bytes came than statedSize: the file changed while it was read
};

struct FileRead {
    FileFault fault = FileFault::None;
    int error = 0;           // the errno of CannotOpen and CannotRead
    int64_t statedSize = 0;  // the size fstat gave
    // Without a fault, the bytes read: fewer than statedSize when the file shrank while it was read.
    std::vector<uint8_t> bytes;
};

// Reads the regular file at `path` (a link is followed) of at most `limit` bytes. A folder, named
// pipe or device is refused at once instead of waited on; a file that states 0 bytes is not read.
FileRead readRegularFile(const std::string& path, int64_t limit);

}  // namespace media::card
