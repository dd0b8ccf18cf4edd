#include "tools/sim/options.h"

#include <charconv>

namespace sim {

const char* const kUsage =
    "usage: merry-xmas-sim [options]\n"
    "Runs the greeting on the headless machine: virtual display, keyboard, sound and clock.\n"
    "  --size WxH          the primary display's mode (1920x1080)\n"
    "  --depth N           its bits per pixel (32)\n"
    "  --refresh HZ        its refresh rate (60)\n"
    "  --dpi N             the desktop's logical font dpi (96)\n"
    "  --no-sound          no sound output device\n"
    "  --no-renderer       no accelerated renderer\n"
    "  --no-keyboard       no readable keyboard\n"
    "  --escape-at N       Escape held down from pass N on\n"
    "  --focus-out N:M     the window in the background from pass N to pass M\n"
    "  --seed N            the random numbers' seed (1)\n"
    "  --trace FILE        write every call into the runtime to FILE\n"
    "  --frame N:FILE.png  write the frame that present N showed (repeatable)\n"
    "  --dump-sprites DIR  after preparation, write every sprite as DIR/sprite-<number>.png\n"
    "  --wav FILE          write what the sound device played, in step with the frames\n"
    "  --help              this text\n";

namespace {

bool parseInt(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "A<sep>B" into two integers.
bool parsePair(const std::string& text, char separator, int64_t& a, int64_t& b) {
    size_t at = text.find(separator);
    return at != std::string::npos && parseInt(text.substr(0, at), a) && parseInt(text.substr(at + 1), b);
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    media::headless::Machine& m = options.machine;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto bad = [&](const std::string& v) {
            error = "bad value for " + arg + ": '" + v + "'";
            return std::nullopt;
        };
        std::string v;
        int64_t a = 0, b = 0;
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--no-sound") {
            m.sound = false;
        } else if (arg == "--no-renderer") {
            m.renderer = false;
        } else if (arg == "--no-keyboard") {
            m.keyboard = false;
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            if (!parsePair(v, 'x', a, b) || a <= 0 || b <= 0 || a > 16384 || b > 16384) return bad(v);
            m.displays[0].width = a;
            m.displays[0].height = b;
        } else if (arg == "--depth" || arg == "--refresh" || arg == "--dpi" || arg == "--escape-at" || arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, a) || a < 0) return bad(v);
            if (arg == "--depth") m.displays[0].depth = a;
            if (arg == "--refresh") m.refreshHz = a;
            if (arg == "--dpi") m.fontDpi = a;
            if (arg == "--escape-at") m.script.escapeFrom = a;
            if (arg == "--seed") m.seed = uint64_t(a);
        } else if (arg == "--focus-out") {
            if (!value(v)) return std::nullopt;
            if (!parsePair(v, ':', a, b) || a < 1 || b < a) return bad(v);
            m.script.focusOut.emplace_back(a, b);
        } else if (arg == "--frame") {
            if (!value(v)) return std::nullopt;
            size_t at = v.find(':');
            if (at == std::string::npos || !parseInt(v.substr(0, at), a) || a < 1 || at + 1 == v.size()) return bad(v);
            options.frames.push_back({a, v.substr(at + 1)});
        } else if (arg == "--trace") {
            if (!value(options.tracePath)) return std::nullopt;
        } else if (arg == "--wav") {
            if (!value(options.wavPath)) return std::nullopt;
            m.recordSound = true;
        } else if (arg == "--dump-sprites") {
            if (!value(options.spriteDumpDir)) return std::nullopt;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace sim
