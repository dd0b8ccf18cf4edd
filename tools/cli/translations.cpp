// Where a program's catalogues are: found from the program's own path, so that a tree installed
// anywhere (a package's /usr, /usr/local, a staging folder) translates its texts.
#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

#include "media/translation/translation.h"
#include "tools/cli/command_line.h"

namespace tools::cli {
namespace {

// <prefix>/share/locale for a program in <prefix>/games or <prefix>/bin, when that folder is there.
std::filesystem::path catalogueFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path().parent_path() / "share" / "locale";
        if (std::filesystem::is_directory(beside, error)) return beside;
    }
    return MERRY_LOCALEDIR;
}

}  // namespace

void useTranslations() {
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(media::translation::kDomain, catalogueFolder().c_str());
    bind_textdomain_codeset(media::translation::kDomain, "UTF-8");
}

}  // namespace tools::cli
