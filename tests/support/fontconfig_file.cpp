#include "tests/support/fontconfig_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tests::support {
namespace {

void setFontconfigFile(const std::optional<std::string>& path) {
    if (path) setenv("FONTCONFIG_FILE", path->c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
}

}  // namespace

std::string writeFontconfigFile(const std::string& name, const std::string& edits) {
    const std::string path = std::filesystem::absolute(name + ".fonts.conf").string();
    const char* current = std::getenv("FONTCONFIG_FILE");
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                        << "  <include ignore_missing=\"no\">" << (current ? current : "/etc/fonts/fonts.conf")
                        << "</include>\n"
                        << "  <match target=\"pattern\">" << edits << "</match>\n</fontconfig>\n";
    return path;
}

ScopedFontconfigFile::ScopedFontconfigFile(const std::optional<std::string>& path) {
    if (const char* old = std::getenv("FONTCONFIG_FILE")) previous_ = old;
    if (path) setFontconfigFile(path);
}

ScopedFontconfigFile::~ScopedFontconfigFile() { setFontconfigFile(previous_); }

}  // namespace tests::support
