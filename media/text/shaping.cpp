// Shaping a line: each character's face and script, the bidirectional levels, the runs they make
// put in visual order, each run shaped by HarfBuzz with its face, and the glyphs laid out.
#include "media/text/shaping.h"

#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <memory>

#include "media/text/font.h"
#include "media/text/font_faces.h"
#include "media/text/glyph_draw.h"
#include "media/text/utf.h"

namespace media::text {
namespace {

// 1/64 pixels to whole pixels, to the nearest (halves up).
int64_t wholePixels(int64_t units) { return (units + 32) >> 6; }

hb_unicode_general_category_t categoryOf(char32_t character) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), character);
}

// White space, the invisible format characters (joiners, non-joiners, direction marks) and the
// variation selectors: they are drawn with no glyph of their own, or with the space the shaper
// gives them.
bool needsNoGlyph(char32_t character) {
    switch (categoryOf(character)) {
        case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT: return true;
        default: break;
    }
    return (character >= 0x09 && character <= 0x0D) || character == 0x85 ||
           (character >= 0xFE00 && character <= 0xFE0F) || (character >= 0xE0100 && character <= 0xE01EF);
}

bool isMark(char32_t character) {
    const hb_unicode_general_category_t category = categoryOf(character);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Gives each value that `isUnset` says is unset the set value before it, those at the start the
// first set value after them, and all of them `fallback` when none is set.
template <class Value, class IsUnset>
void inheritFromNeighbours(std::vector<Value>& values, IsUnset isUnset, Value fallback) {
    const auto firstSet = std::find_if_not(values.begin(), values.end(), isUnset);
    Value last = firstSet == values.end() ? fallback : *firstSet;
    for (Value& value : values) {
        if (isUnset(value)) value = last;
        else last = value;
    }
}

// The face of each character, or the index of the first character no face has.
struct FaceChoice {
    std::vector<const Face*> faces;
    std::optional<size_t> uncovered;
};

FaceChoice chooseFaces(const Font::Faces& font, const std::vector<char32_t>& text) {
    FaceChoice choice;
    choice.faces.assign(text.size(), nullptr);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t character = text[i];
        if (needsNoGlyph(character)) continue;
        // A mark stays with its base where it can, so that the shaper places it on the base.
        const Face* before = i > 0 ? choice.faces[i - 1] : nullptr;
        if (before != nullptr && isMark(character) && before->glyphIndex(character) != 0) {
            choice.faces[i] = before;
            continue;
        }
        const Font::Faces::Glyph glyph = font.glyphFor(character);
        if (glyph.index == 0) {
            choice.uncovered = i;
            return choice;
        }
        choice.faces[i] = glyph.face;
    }
    inheritFromNeighbours(
        choice.faces, [](const Face* face) { return face == nullptr; }, static_cast<const Face*>(font.primary.get()));
    return choice;
}

// Each character's script; the characters every script shares (spaces, digits, punctuation,
// combining marks) take their neighbours'.
std::vector<hb_script_t> scriptsOf(const std::vector<char32_t>& text) {
    std::vector<hb_script_t> scripts;
    scripts.reserve(text.size());
    for (const char32_t character : text)
        scripts.push_back(hb_unicode_script(hb_unicode_funcs_get_default(), character));
    inheritFromNeighbours(
        scripts,
        [](hb_script_t script) {
            return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
        },
        HB_SCRIPT_COMMON);
    return scripts;
}

// The bidirectional level of each character on a line of its own, the paragraph's direction
// taken from its first strong character, white space at the line's end at the paragraph's level.
// All left to right should FriBidi fail (it fails only when out of memory).
std::vector<FriBidiLevel> bidiLevels(const std::vector<char32_t>& text) {
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    const std::vector<FriBidiChar> characters(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size(), 0);
    fribidi_get_bidi_types(characters.data(), length, types.data());
    fribidi_get_bracket_types(characters.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // Without a visual string or a map, reordering the line only resets its trailing white space.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0 ||
        fribidi_reorder_line(0, types.data(), length, 0, direction, levels.data(), nullptr, nullptr) == 0)
        std::fill(levels.begin(), levels.end(), 0);
    return levels;
}

// Characters [start, end) of one face, script and level.
struct Run {
    size_t start;
    size_t end;
    const Face* face;
    hb_script_t script;
    FriBidiLevel level;
};

// The runs of the text in visual order, left to right.
std::vector<Run> visualRuns(const std::vector<const Face*>& faces, const std::vector<hb_script_t>& scripts,
                            const std::vector<FriBidiLevel>& levels) {
    std::vector<Run> runs;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (!runs.empty() && runs.back().face == faces[i] && runs.back().script == scripts[i] &&
            runs.back().level == levels[i])
            runs.back().end = i + 1;
        else runs.push_back({i, i + 1, faces[i], scripts[i], levels[i]});
    }
    // From the highest level down to the lowest odd one, every stretch of runs at that level or
    // above turns round; a run's own glyphs come from the shaper already in visual order.
    int highest = 0;
    for (const Run& run : runs) highest = std::max<int>(highest, run.level);
    int lowestOdd = highest + 1;
    for (const Run& run : runs)
        if (run.level % 2 == 1) lowestOdd = std::min<int>(lowestOdd, run.level);
    for (int level = highest; level >= lowestOdd; --level) {
        for (auto from = runs.begin(); from != runs.end();) {
            if (from->level < level) {
                ++from;
                continue;
            }
            const auto to = std::find_if(from, runs.end(), [&](const Run& run) { return run.level < level; });
            std::reverse(from, to);
            from = to;
        }
    }
    return runs;
}

struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

// The shaped line, and the faces its glyphs name (ShapedGlyph::face) to draw them with.
struct Shaped {
    ShapedLine line;
    std::vector<const Face*> faces;
};

size_t faceNumber(Shaped& shaped, const Face* face) {
    const auto known = std::find(shaped.faces.begin(), shaped.faces.end(), face);
    if (known != shaped.faces.end()) return size_t(known - shaped.faces.begin());
    shaped.faces.push_back(face);
    shaped.line.faces.push_back(
        {face->file(), face->index(), face->settings().loadFlags, face->ascent(), face->descent()});
    shaped.line.ascent = std::max(shaped.line.ascent, face->ascent());
    shaped.line.descent = std::max(shaped.line.descent, face->descent());
    return shaped.faces.size() - 1;
}

Shaped shapeText(const Font::Faces& font, std::u16string_view utf16) {
    Shaped shaped;
    if (utf16.empty() || utf16.size() > kLongestShapedText) return shaped;
    const std::vector<char32_t> text = decodeUtf16(utf16);
    const FaceChoice choice = chooseFaces(font, text);
    if (choice.uncovered) {
        shaped.line.uncovered = text[*choice.uncovered];
        return shaped;
    }
    const std::vector<Run> runs = visualRuns(choice.faces, scriptsOf(text), bidiLevels(text));

    // Each run is shaped with the whole text around it, so that letters join across runs.
    const std::vector<uint32_t> codePoints(text.begin(), text.end());
    const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    int64_t pen = 0;
    for (const Run& run : runs) {
        hb_buffer_clear_contents(buffer.get());
        hb_buffer_add_utf32(buffer.get(), codePoints.data(), int(codePoints.size()), unsigned(run.start),
                            int(run.end - run.start));
        hb_buffer_set_direction(buffer.get(), run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer.get(), run.script);
        hb_buffer_set_flags(buffer.get(), hb_buffer_flags_t((run.start == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                                                            (run.end == text.size() ? HB_BUFFER_FLAG_EOT : 0)));
        hb_shape(run.face->shaper(), buffer.get(), nullptr, 0);
        if (!hb_buffer_allocation_successful(buffer.get())) return {};
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
        const size_t face = faceNumber(shaped, run.face);
        for (unsigned i = 0; i < count; ++i) {
            shaped.line.glyphs.push_back({face, infos[i].codepoint, infos[i].cluster, pen, positions[i].x_advance,
                                          positions[i].x_offset, positions[i].y_offset});
            pen += positions[i].x_advance;
        }
    }
    shaped.line.width = std::max<int64_t>(0, wholePixels(pen));
    return shaped;
}

}  // namespace

ShapedLine Font::shape(std::u16string_view text) const { return shapeText(*faces_, text).line; }

Rendering Font::renderShaped(std::u16string_view text) const {
    const Shaped shaped = shapeText(*faces_, text);
    const ShapedLine& line = shaped.line;
    const int64_t height = line.ascent + line.descent;
    if (line.glyphs.empty() || line.width <= 0 || height <= 0 || line.width > kLargestRenderingBytes / 3 / height)
        return {};
    Rendering image;
    image.width = line.width;
    image.height = height;
    image.ascent = line.ascent;
    image.rgb.assign(static_cast<size_t>(line.width * height * 3), 0);
    for (const ShapedGlyph& glyph : line.glyphs) {
        const Face& face = *shaped.faces[glyph.face];
        if (const FT_GlyphSlot slot = face.loadGlyph(glyph.glyph))
            drawLoadedGlyph(face, slot, wholePixels(glyph.penX + glyph.xOffset),
                            line.ascent - wholePixels(glyph.yOffset), image);
    }
    return image;
}

std::optional<char32_t> Font::uncovered(std::u16string_view utf16) const {
    const std::vector<char32_t> text = decodeUtf16(utf16);
    const FaceChoice choice = chooseFaces(*faces_, text);
    if (!choice.uncovered) return std::nullopt;
    return text[*choice.uncovered];
}

}  // namespace media::text
