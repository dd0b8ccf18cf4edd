// Reading a card's file: whatever the path names (a link is followed: a card double-clicked
// through one is still a card), only a regular file is read, and not past kMaxFileBytes
// (regular_file.h); the reasons about the file are said here, those about its bytes by readCard.
#include <system_error>

#include "media/card/card.h"
#include "media/card/regular_file.h"
#include "media/translation/translation.h"

namespace media::card {
namespace {

using translation::_;
using translation::format;

std::string systemMessage(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string faultReason(const FileRead& read) {
    switch (read.fault) {
        case FileFault::CannotOpen: return systemMessage(read.error);
        case FileFault::CannotRead: return format(_("it cannot be read: {1}"), {systemMessage(read.error)});
        case FileFault::Folder: return _("it is a folder, not a card");
        case FileFault::NamedPipe: return _("it is a named pipe, not a card");
        case FileFault::Device: return _("it is a device, not a card");
        case FileFault::Socket: return _("it is a socket, not a card");
        case FileFault::NotRegular: return _("it is not a regular file, not a card");
        case FileFault::TooLarge:
            return format(_("it is {1} bytes, over a card's limit of {2}"),
                          {std::to_string(read.statedSize), std::to_string(kMaxFileBytes)});
        case FileFault::NoMemory: return _("there is not enough memory to read it");
        case FileFault::Grew: return _("it changed while it was read");
        case FileFault::None: break;
    }
    return {};
}

}  // namespace

Reading readCardFile(const std::string& path) {
    const FileRead read = readRegularFile(path, kMaxFileBytes);
    if (read.fault != FileFault::None) return {false, {}, faultReason(read)};
    return readCard(read.bytes);
}

}  // namespace media::card
