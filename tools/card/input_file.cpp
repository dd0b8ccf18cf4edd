#include "tools/card/input_file.h"

#include <cerrno>
#include <cstring>

#include "media/card/regular_file.h"
#include "media/translation/translation.h"

namespace tools::card {
namespace {

using media::card::FileFault;
using media::translation::_;
using media::translation::format;

}  // namespace

std::optional<assets::Bytes> readInputFile(const std::string& path, int64_t limit, std::string& why) {
    media::card::FileRead read = media::card::readRegularFile(path, limit);
    switch (read.fault) {
        case FileFault::None:
            if (read.statedSize == 0) why = _("is empty");
            else if (int64_t(read.bytes.size()) != read.statedSize) why = _("changed size while it was read");
            else return std::move(read.bytes);
            return std::nullopt;
        case FileFault::CannotOpen:
        case FileFault::CannotRead: why = std::strerror(read.error); break;
        case FileFault::Folder: why = _("is a directory"); break;
        case FileFault::TooLarge:
            why = format(_("is {1} bytes, over the limit of {2}"),
                         {std::to_string(read.statedSize), std::to_string(limit)});
            break;
        case FileFault::Grew: why = _("changed size while it was read"); break;
        case FileFault::NoMemory: why = std::strerror(ENOMEM); break;
        default: why = _("is not a regular file"); break;
    }
    return std::nullopt;
}

}  // namespace tools::card
