// File names for a PNG sequence: a pattern with one printf-style integer, "shots/%04d.png", or
// one file's own name for a single frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tools::sim::recording {

struct FramePattern {
    std::string before;  // the text before the number, "%%" already made "%"
    std::string after;   // the text after it
    int width = 0;       // digits at least
    bool zeroPadded = false;
    bool numbered = true;  // false: `before` is the whole name, for one frame
};

// Reads a pattern with exactly one integer conversion: "%d", "%i" or "%u", with an optional 0
// flag and a width of at most two digits ("%04d"). "%%" stands for a percent sign. nullopt for
// none, more than one, any other conversion, flag or length, or a "%" at the end.
std::optional<FramePattern> parseFramePattern(const std::string& text);

// The pattern that names every frame `path`, as it stands ("%" and all).
FramePattern fixedName(const std::string& path);

// The file name for `number`, as printf would give it for the pattern.
std::string framePath(const FramePattern& pattern, int64_t number);

}  // namespace tools::sim::recording
