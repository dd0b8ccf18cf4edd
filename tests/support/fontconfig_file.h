// A test's own fontconfig configuration: the one it runs with, then a forced setting, chosen
// through FONTCONFIG_FILE (read by the font library when it starts).
#pragma once

#include <optional>
#include <string>

namespace tests::support {

// Writes <name>.fonts.conf in the working directory: the configuration FONTCONFIG_FILE names (the
// system's when it is unset), then `edits` in a pattern match (after the include, or the included
// settings would win). Gives its absolute path, as fontconfig resolves a relative FONTCONFIG_FILE
// against its own directory.
std::string writeFontconfigFile(const std::string& name, const std::string& edits);

// Sets FONTCONFIG_FILE to `path` (leaves it for nothing: the configuration the test runs with)
// for the life of the object, and puts back what it was.
class ScopedFontconfigFile {
public:
    explicit ScopedFontconfigFile(const std::optional<std::string>& path);
    ~ScopedFontconfigFile();
    ScopedFontconfigFile(const ScopedFontconfigFile&) = delete;
    ScopedFontconfigFile& operator=(const ScopedFontconfigFile&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace tests::support
