#include "tools/sim/options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/constants.h"

namespace tools::sim {
namespace {

using tools::cli::parseInteger;

// "A<separator>B" into two integers.
bool parsePair(const std::string& text, char separator, int64_t& a, int64_t& b) {
    // Splits at the first separator: "1920x1080" gives 1920 and 1080. The npos test must come
    // first, as npos + 1 wraps to 0 and would parse the whole text as B.
    size_t at = text.find(separator);
    return at != std::string::npos && parseInteger(std::string_view(text).substr(0, at), a) &&
           parseInteger(std::string_view(text).substr(at + 1), b);
}

// A whole number from 0 up into `out`.
template <class Number>
bool setCount(Number& out, const std::string& value) {
    // Parsed into a local first, so `out` keeps its default when the value is refused. 0 passes.
    int64_t n = 0;
    if (!parseInteger(value, n) || n < 0) return false;
    out = Number(n);
    return true;
}

// Gives true so that a --no-... entry can return it directly: such an option has no value to
// refuse.
bool clear(bool& flag) {
    flag = false;
    return true;
}

bool setPath(std::string& out, const std::string& value) {
    out = value;
    // An empty path is refused because an empty string in Options means the output was not asked
    // for.
    return !value.empty();
}

constexpr int64_t kFastestRefresh = 1000;

const tools::cli::Option<Options> kOptions[] = {
    {{"--card", "FILE", "shows the card in FILE (made with merry-xmas-card) instead of the built-in greeting",
      "a file name"},
     [](Options& o, const std::string& v) { return setPath(o.cardPath, v); }},
    {{"--size", "WxH", "the primary display's mode (1920x1080)", "W and H from 1 to 16384"},
     [](Options& o, const std::string& v) {
         int64_t w = 0, h = 0;
         if (!parsePair(v, 'x', w, h) || w <= 0 || h <= 0 || w > media::kMaxSpriteSide || h > media::kMaxSpriteSide)
             return false;
         o.machine.displays[0].width = w;
         o.machine.displays[0].height = h;
         return true;
     }},
    {{"--depth", "N", "its bits per pixel (32)", "a whole number from 0"},
     [](Options& o, const std::string& v) { return setCount(o.machine.displays[0].depth, v); }},
    {{"--refresh", "HZ", "its refresh rate (60)", "from 1 to 1000"},
     [](Options& o, const std::string& v) {
         return setCount(o.machine.refreshHz, v) && o.machine.refreshHz >= 1 && o.machine.refreshHz <= kFastestRefresh;
     }},
    {{"--dpi", "N", "the desktop's logical font dpi, as X11 states its scale: N / 96 (96)", "a whole number from 0"},
     [](Options& o, const std::string& v) { return setCount(o.machine.fontDpi, v); }},
    {{"--scale", "S", "the desktop's scale, as a Wayland output states it: the same as --dpi 96xS",
      "a decimal from 0.01 to 100"},
     [](Options& o, const std::string& v) {
         // A plain decimal: digits with at most one point, from 0.01 to 100.
         if (v.empty() || v.find_first_not_of("0123456789.") != std::string::npos ||
             std::count(v.begin(), v.end(), '.') > 1 || v.front() == '.' || v.back() == '.')
             return false;
         const double scale = std::strtod(v.c_str(), nullptr);
         if (!(scale >= 0.01 && scale <= 100.0)) return false;
         o.machine.fontDpi = std::llround(96.0 * scale);
         return true;
     }},
    {{"--no-sound", "", "no sound output device", ""},
     [](Options& o, const std::string&) { return clear(o.machine.sound); }},
    {{"--no-renderer", "", "no accelerated renderer", ""},
     [](Options& o, const std::string&) { return clear(o.machine.renderer); }},
    {{"--no-keyboard", "", "no readable keyboard", ""},
     [](Options& o, const std::string&) { return clear(o.machine.keyboard); }},
    {{"--escape-at", "N", "Escape held down from pass N on", "a whole number from 0, 0 for never"},
     [](Options& o, const std::string& v) { return setCount(o.machine.script.escapeFrom, v); }},
    {{"--focus-out", "N:M", "the window in the background from pass N to pass M (repeatable)", "N:M with 1 <= N <= M"},
     [](Options& o, const std::string& v) {
         int64_t from = 0, to = 0;
         if (!parsePair(v, ':', from, to) || from < 1 || to < from) return false;
         o.machine.script.focusOut.emplace_back(from, to);
         return true;
     }},
    {{"--seed", "N", "the random numbers' seed (1)", "a whole number from 0"},
     [](Options& o, const std::string& v) { return setCount(o.machine.seed, v); }},
    {{"--trace", "FILE", "write every call into the runtime to FILE", "a file name"},
     [](Options& o, const std::string& v) { return setPath(o.tracePath, v); }},
    {{"--frame", "N:FILE.png", "write the frame that present N showed (repeatable)", "N:FILE with N from 1"},
     [](Options& o, const std::string& v) {
         size_t at = v.find(':');
         int64_t present = 0;
         if (at == std::string::npos || !parseInteger(std::string_view(v).substr(0, at), present) || present < 1 ||
             at + 1 == v.size())
             return false;
         o.frameRanges.push_back({present, present, recording::fixedName(v.substr(at + 1))});
         return true;
     }},
    {{"--dump-sprites", "DIR", "after preparation, write every sprite as DIR/sprite-<number>.png", "a folder name"},
     [](Options& o, const std::string& v) { return setPath(o.spriteDumpDir, v); }},
    {{"--wav", "FILE", "write what the sound device played, in step with the frames", "a file name"},
     [](Options& o, const std::string& v) {
         o.machine.recordSound = true;
         return setPath(o.wavPath, v);
     }},
    {{"--video", "FILE", "write the show as presented, with its music: .webm, .mp4 or .mkv", "a file name"},
     [](Options& o, const std::string& v) {
         o.machine.recordSound = true;
         return setPath(o.videoPath, v);
     }},
    {{"--video-quality", "NAME", "send (small enough for messages), draft, good or high (send)",
      "send, draft, good or high"},
     [](Options& o, const std::string& v) {
         std::optional<recording::VideoQuality> quality = recording::videoQualityNamed(v);
         if (quality) o.videoQuality = *quality;
         return quality.has_value();
     }},
    {{"--video-fps", "N", "the video's pictures a second, 30 or 60, kept from the show's presents (30)", "30 or 60"},
     [](Options& o, const std::string& v) {
         int64_t n = 0;
         if (!parseInteger(v, n) || (n != 30 && n != 60)) return false;
         o.videoFps = n;
         return true;
     }},
    {{"--frames", "A-B:PATTERN", "write presents A to B as PNGs named by PATTERN with one %d (repeatable)",
      "A-B:PATTERN with 1 <= A <= B and one %d in PATTERN"},
     [](Options& o, const std::string& v) {
         const size_t colon = v.find(':');
         int64_t first = 0, last = 0;
         if (colon == std::string::npos || !parsePair(v.substr(0, colon), '-', first, last) || first < 1 ||
             last < first)
             return false;
         std::optional<recording::FramePattern> pattern = recording::parseFramePattern(v.substr(colon + 1));
         if (pattern) o.frameRanges.push_back({first, last, *pattern});
         return pattern.has_value();
     }},
};

}  // namespace

std::span<const tools::cli::Option<Options>> optionTable() { return kOptions; }

std::string usage() {
    return std::string("usage: ") + kTool +
           " [options]\n"
           "Runs the greeting on the headless machine: virtual display, keyboard, sound and clock.\n" +
           tools::cli::optionLines(tools::cli::optionTexts(optionTable())) +
           "Exit status: the greeting's own (0); 1 when the card cannot be opened, an output could not be\n"
           "written or a requested frame was never presented; 2 for a bad command line; 130 after Ctrl-C,\n"
           "143 after SIGTERM and 129 when the terminal closed, each once the files are finished.\n";
}

}  // namespace tools::sim
