// Sprites, drawing into them, and fonts: the numbered sprites with their angle and drawn size,
// colours, the drawing context with its mode and font, boxes and text, and the numbered system fonts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>
#include <optional>
#include <string>

#include "media/constants.h"
#include "media/media.h"
#include "media/raster/resample.h"
#include "media/runtime/diagnostics.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"
#include "media/setup.h"
#include "media/text/utf.h"
#include "media/translation/translation.h"

namespace media {
namespace runtime {

SpriteData* findSpriteBeyondTable(int64_t number) {
    Runtime& rt = state();
    auto it = rt.sprites.find(number);
    return it == rt.sprites.end() ? nullptr : it->second.get();
}

void uploadIfShown(SpriteData& sprite) {
    if (state().displayOpen) platform()->display().uploadSprite(sprite);
}

void uploadAll(Display& display) {
    for (auto& [number, sprite] : state().sprites) display.uploadSprite(*sprite);
}

void dropAllSprites() {
    Runtime& rt = state();
    rt.context = {};
    rt.sprites.clear();
    rt.spriteTable = {};
}

void dropSprite(int64_t number) {
    Runtime& rt = state();
    if (rt.context.sprite && rt.context.sprite == findSprite(number)) rt.context = {};
    rt.sprites.erase(number);
    if (number >= 0 && number < Runtime::kNumberedSprites) rt.spriteTable[number] = nullptr;
}

SpriteData* putSprite(int64_t number, int64_t width, int64_t height, std::vector<uint32_t> pixels) {
    Runtime& rt = state();
    dropSprite(number);
    auto sprite = std::make_unique<SpriteData>();
    sprite->width = sprite->drawWidth = width;
    sprite->height = sprite->drawHeight = height;
    sprite->pixels = std::move(pixels);
    SpriteData* made = sprite.get();
    rt.sprites[number] = std::move(sprite);
    if (number >= 0 && number < Runtime::kNumberedSprites) rt.spriteTable[number] = made;
    uploadIfShown(*made);
    return made;
}

}  // namespace runtime

using runtime::findSprite;
using runtime::state;

namespace {

// Whether a sprite of this size may be made.
bool fitsSprite(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSpriteSide && height <= kMaxSpriteSide;
}

// The pixels of the sprite being drawn into, for a write.
raster::Canvas contextCanvas(SpriteData& sprite) {
    // Counted whenever a canvas is handed out for writing, even if the drawing then touches no
    // pixel.
    ++sprite.pixelsChanged;
    return {sprite.pixels.data(), sprite.width, sprite.height};
}

// The font a context starts with, made the first time one is needed.
const text::Font* defaultFont(runtime::Runtime& rt) {
    if (!rt.defaultFont && rt.fontLibrary)
        rt.defaultFont = rt.fontLibrary->openDefault(runtime::platform()->desktop().fontSmoothing());
    return rt.defaultFont.get();
}

// Draws the text as the context's font renders it (plain or shaped) with its box's top-left
// corner at (x, y), as DrawTextAt says; gives x plus the rendering's width, x when nothing is drawn.
int64_t drawText(int64_t x, int64_t y, std::u16string_view text, Colour32 frontColour, Colour32 backColour,
                 text::Rendering (text::Font::*render)(std::u16string_view) const) {
    runtime::DrawingContext& context = state().context;
    if (!context.sprite || !context.font || text.empty()) return x;
    const text::Rendering rendering = (context.font->*render)(text);
    raster::Canvas canvas = contextCanvas(*context.sprite);
    if (uint32_t(backColour) >> 24 != 0)
        raster::fillBox(canvas, x, y, rendering.width, rendering.height, uint32_t(backColour), context.mode);
    raster::layCoverage(canvas, x, y, {rendering.rgb.data(), rendering.width, rendering.height}, uint32_t(frontColour));
    return x + rendering.width;
}

// The font kept under fontNo, or nullptr.
const text::Font* fontNumbered(int64_t fontNo) {
    const auto& fonts = state().fonts;
    const auto it = fonts.find(fontNo);
    return it == fonts.end() ? nullptr : it->second.get();
}

}  // namespace

std::vector<int64_t> SpriteNumbers() {
    std::vector<int64_t> numbers;
    for (const auto& [number, sprite] : state().sprites) numbers.push_back(number);
    return numbers;
}

const SpriteData* InspectSprite(int64_t number) { return findSprite(number); }

Colour32 PackRGBA(int64_t red, int64_t green, int64_t blue, int64_t alpha) {
    // Combined without masking, then the low 32 bits sign-extended.
    uint64_t sum = uint64_t(red) + uint64_t(green) * 256 + uint64_t(blue) * 65536 + uint64_t(alpha) * 16777216;
    // Red 255 and alpha 255 with the rest 0 make 0xFF0000FF, which comes out as -16776961. A
    // component above 255 carries into the next one: red 256 counts as green 1.
    Colour32 colour = int64_t(int32_t(uint32_t(sum)));
    return runtime::traced(colour, "PackRGBA", red, green, blue, alpha);
}

int64_t MakeSprite(int64_t spriteNo, int64_t width, int64_t height, int64_t flags) {
    bool made = false;
    runtime::dropSprite(spriteNo);
    if (fitsSprite(width, height) && state().started) {
        try {
            std::vector<uint32_t> pixels(size_t(width * height), 0xFF000000u);
            runtime::putSprite(spriteNo, width, height, std::move(pixels));
            made = true;
        } catch (const std::bad_alloc&) {
            // No memory for the pixels: the sprite is not made.
        }
    }
    return runtime::traced(int64_t(made), "MakeSprite", spriteNo, width, height, flags);
}

void SetSpriteAngle(int64_t sprite, float degrees, int64_t mode) {
    runtime::trace("SetSpriteAngle", sprite, degrees, mode);
    SpriteData* s = findSprite(sprite);
    if (!s) return;
    float radians = float(std::numbers::pi * double(degrees) / 180.0);
    // Mode 0 sets the angle and any other mode turns the sprite further: 90 degrees, then 45 with
    // mode 1, gives 135. The sum is not brought back into one turn.
    s->angle = mode == 0 ? radians : s->angle + radians;
}

int64_t ScaleSprite(int64_t sprite, int64_t width, int64_t height) {
    bool scaled = false;
    SpriteData* s = findSprite(sprite);
    if (s && s != state().context.sprite && fitsSprite(width, height)) {
        try {
            std::vector<uint32_t> pixels(size_t(width * height));
            raster::resample({s->pixels.data(), s->width, s->height}, {pixels.data(), width, height});
            s->pixels = std::move(pixels);
            s->width = s->drawWidth = width;
            s->height = s->drawHeight = height;
            ++s->pixelsChanged;
            runtime::uploadIfShown(*s);
            scaled = true;
        } catch (const std::bad_alloc&) {
            // No memory for the new pixels: the sprite stays as it was.
        }
    }
    return runtime::traced(int64_t(scaled), "ScaleSprite", sprite, width, height);
}

void SetSpriteSize(int64_t sprite, int64_t width, int64_t height) {
    runtime::trace("SetSpriteSize", sprite, width, height);
    SpriteData* s = findSprite(sprite);
    if (!s) return;
    // Each side is handled by itself: -1 goes back to the pixel size, 0 and above is taken as
    // given, and other negative values leave that side as it was. The pixels are not touched.
    if (width == -1) s->drawWidth = s->width;
    else if (width >= 0) s->drawWidth = width;
    if (height == -1) s->drawHeight = s->height;
    else if (height >= 0) s->drawHeight = height;
}

// --- Drawing into a sprite

int64_t BeginSpriteDrawing(int64_t spriteNo) {
    runtime::Runtime& rt = state();
    SpriteData* sprite = runtime::findSprite(spriteNo);
    // One context at a time: while one is open a second call gives 0 and leaves it unchanged, even
    // for the same sprite.
    bool opened = sprite && !rt.context.sprite;
    // Each context starts over with overwriting and the default font, so a mode or font chosen in
    // an earlier one does not carry over.
    if (opened) rt.context = {sprite, raster::DrawMode::Overwrite, defaultFont(rt)};
    return runtime::traced(int64_t(opened), "BeginSpriteDrawing", spriteNo);
}

int64_t SetDrawMode(int64_t mode) {
    runtime::DrawingContext& context = state().context;
    bool known = mode == DrawOverwrite || mode == DrawBlend;
    // With no open context or an unknown mode the call gives 0 and the current mode stays.
    bool set = context.sprite && known;
    if (set) context.mode = mode == DrawBlend ? raster::DrawMode::Blend : raster::DrawMode::Overwrite;
    return runtime::traced(int64_t(set), "SetDrawMode", mode);
}

void FillBox(int64_t x, int64_t y, int64_t width, int64_t height, Colour32 colour) {
    // Traced before the context is looked at, so a call that draws nothing still shows in the
    // trace.
    runtime::trace("FillBox", x, y, width, height, colour);
    runtime::DrawingContext& context = state().context;
    if (context.sprite)
        raster::fillBox(contextCanvas(*context.sprite), x, y, width, height, uint32_t(colour), context.mode);
}

int64_t SelectFont(int64_t fontNo) {
    runtime::Runtime& rt = state();
    auto it = rt.fonts.find(fontNo);
    // The choice belongs to the open context, so a font can be selected only after
    // BeginSpriteDrawing.
    bool selected = rt.context.sprite && it != rt.fonts.end();
    if (selected) rt.context.font = it->second.get();
    return runtime::traced(int64_t(selected), "SelectFont", fontNo);
}

int64_t DrawTextAt(int64_t x, int64_t y, std::u16string_view text, Colour32 frontColour, Colour32 backColour) {
    const int64_t end = drawText(x, y, text, frontColour, backColour, &text::Font::render);
    return runtime::traced(end, "DrawTextAt", x, y, text, frontColour, backColour);
}

int64_t DrawShapedTextAt(int64_t x, int64_t y, std::u16string_view text, Colour32 frontColour, Colour32 backColour) {
    const int64_t end = drawText(x, y, text, frontColour, backColour, &text::Font::renderShaped);
    return runtime::traced(end, "DrawShapedTextAt", x, y, text, frontColour, backColour);
}

void EndDrawing() {
    runtime::trace("EndDrawing");
    runtime::DrawingContext& context = state().context;
    if (!context.sprite) return;
    // The drawing calls change only the pixels in memory; this one upload brings an open display
    // up to date, and it must come before the context is cleared, which forgets the sprite.
    runtime::uploadIfShown(*context.sprite);
    context = {};
}

// --- Fonts

int64_t OpenFont(int64_t fontNo, std::u16string_view faceName, int64_t points) {
    runtime::Runtime& rt = state();
    auto old = rt.fonts.find(fontNo);
    if (old != rt.fonts.end()) {
        // A context drawing with the destroyed font goes back to the one it started with.
        if (rt.context.font == old->second.get()) rt.context.font = rt.defaultFont.get();
        rt.fonts.erase(old);
    }
    std::unique_ptr<text::Font> font;
    int64_t em = 0;
    if (rt.fontLibrary) {
        const int64_t dpi = rt.fontDpi > 0 ? rt.fontDpi : runtime::platform()->desktop().fontDpi();
        em = text::emPixels(points, dpi);
        if (em >= 1)
            font = rt.fontLibrary->open(text::toUtf8(faceName), em, runtime::platform()->desktop().fontSmoothing());
    }
    bool made = font != nullptr;
    if (!made && runtime::diagnosing()) {
        runtime::refused(
            "OpenFont",
            !rt.fontLibrary ? runtime::Refusal{Diagnostic::FontsNotStarted, "fontconfig or FreeType did not start"}
            : em < 1        ? runtime::Refusal{Diagnostic::FontUnderAPixel,
                                        "a character height of " + std::to_string(em) + " pixels"}
                            : runtime::Refusal{Diagnostic::FontFaceNotOpened,
                                        "no face fontconfig matched for \"" + text::toUtf8(faceName) + "\" opens"});
    }
    if (made) rt.fonts[fontNo] = std::move(font);
    return runtime::traced(int64_t(made), "OpenFont", fontNo, faceName, points);
}

void SetFontScale(double scale) {
    runtime::trace("SetFontScale", scale);
    // Whole dpi, as the desktop's own is; a scale beyond any screen's stays within the font sizes.
    constexpr double kLargestScale = 100.0;
    state().fontDpi = scale > 0.0 ? int64_t(std::llround(96.0 * std::min(scale, kLargestScale))) : 0;
}

int64_t ShapedTextWidth(int64_t fontNo, std::u16string_view text) {
    const text::Font* font = fontNumbered(fontNo);
    const int64_t width = font ? font->shape(text).width : 0;
    return runtime::traced(width, "ShapedTextWidth", fontNo, text);
}

int64_t ShapedTextHeight(int64_t fontNo, std::u16string_view text) {
    const text::Font* font = fontNumbered(fontNo);
    int64_t height = 0;
    if (font) {
        const text::ShapedLine line = font->shape(text);
        if (!line.glyphs.empty()) height = line.ascent + line.descent;
    }
    return runtime::traced(height, "ShapedTextHeight", fontNo, text);
}

std::string UncoveredCharacter(std::string_view utf8, std::string_view family) {
    using translation::_;
    const std::optional<std::u16string> text = text::utf16FromUtf8(utf8);
    if (!text) return _("the text is not UTF-8");
    // The runtime's fonts when it is started, else a library of its own for this one question.
    std::unique_ptr<text::FontLibrary> own;
    const text::FontLibrary* library = state().fontLibrary.get();
    if (!library) {
        own = text::FontLibrary::start();
        library = own.get();
    }
    if (!library) return _("fontconfig or FreeType did not start");
    // Which faces have a character does not depend on the size they are opened at.
    constexpr int64_t kAnyEm = 16;
    const std::unique_ptr<text::Font> font = library->open(std::string(family), kAnyEm, {});
    if (!font) return translation::format(_("no face fontconfig matched for \"{1}\" opens"), {family});
    const std::optional<char32_t> missing = font->uncovered(*text);
    if (!missing) return "";
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", unsigned(*missing));
    return translation::format(_("no installed font has the character {1}"), {codePoint});
}

}  // namespace media
