// The desktop's font smoothing: how the user asked the window system to smooth text, published
// beside fontconfig's own configuration (on X11 as the Xft resources). Every setting is optional;
// one the desktop does not state is left to fontconfig.
//
// Precedence, from weakest to strongest: fontconfig's built-in defaults (FcDefaultSubstitute);
// rules of fontconfig's configuration that only supply a default (target "pattern", mode
// "append", as Debian's shipped antialias, hint style and LCD filter defaults are written); the
// desktop's settings; rules that assign or prepend a value for every request (a user's own
// fonts.conf); and last the rules about a matched face (target "font", such as no hinting for
// small sizes of one family). The desktop's settings are the request's first values before
// fontconfig substitutes, which gives exactly that order.
#pragma once

#include <optional>

namespace media::text {

// The order of a screen's subpixels; Grey for none, smoothing in grey. (No enumerator is called
// None: X11 defines that name as a macro.)
enum class SubpixelOrder { Grey, Rgb, Bgr, VerticalRgb, VerticalBgr };
enum class HintStyle { Unhinted, Slight, Medium, Full };
// The filter that spreads subpixel coverage against colour fringes.
enum class LcdFilter { Off, Default, Light, Legacy };

struct Smoothing {
    std::optional<bool> antialias = std::nullopt;
    std::optional<SubpixelOrder> subpixels = std::nullopt;
    std::optional<bool> hinting = std::nullopt;
    std::optional<HintStyle> hintStyle = std::nullopt;
    std::optional<LcdFilter> lcdFilter = std::nullopt;

    bool operator==(const Smoothing&) const = default;
};

}  // namespace media::text
