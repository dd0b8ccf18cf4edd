// One FreeType face, loaded from a fontconfig match and sized to an em height in pixels.
#pragma once

#include "media/text/font_match.h"

#include FT_LCD_FILTER_H

#include <cstdint>
#include <memory>
#include <string>

// HarfBuzz's font, kept opaque here (hb.h declares it so too).
struct hb_font_t;

namespace media::text {

// How the face is hinted and smoothed, as fontconfig's settings for it say.
struct FaceSettings {
    FT_Int32 loadFlags = FT_LOAD_DEFAULT;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
    // Only used with the LCD render modes.
    FT_LcdFilter lcdFilter = FT_LCD_FILTER_DEFAULT;
    // The subpixels run blue, green, red (bgr, vbgr) instead of FreeType's red, green, blue.
    bool blueFirst = false;
};

class Face {
public:
    // Loads the file and face index that `matched` (a result of FcFontMatch) names and sets its
    // em to `emPixels`. nullptr when the pattern names no file, the face cannot be loaded or it
    // has no size of that em (a bitmap-only face, or em outside 1..65535).
    static std::unique_ptr<Face> load(std::shared_ptr<const FontLibrary::Handles> library, const FcPattern* matched,
                                      int64_t emPixels);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // The glyph index of a character, 0 when the face lacks it.
    FT_UInt glyphIndex(char32_t character) const;
    // Loads glyph `index` into the face's glyph slot, hinted as the settings say. nullptr on failure.
    FT_GlyphSlot loadGlyph(FT_UInt index) const;
    // The hinted advance of glyph `index` in whole pixels; 0 when it cannot be loaded.
    int64_t advance(FT_UInt index) const;

    // The face as HarfBuzz shapes with it: the same FreeType face, size and load flags, so that
    // its advances are the ones loadGlyph gives. Made the first time it is asked for.
    hb_font_t* shaper() const;

    // Whole pixels above and below the baseline, from the face's size metrics.
    int64_t ascent() const;
    int64_t descent() const;

    const FaceSettings& settings() const { return settings_; }
    const FontLibrary::Handles& library() const { return *library_; }
    // The file and face index, which tell two matches of the same face apart.
    const std::string& file() const { return file_; }
    int index() const { return index_; }

private:
    Face(std::shared_ptr<const FontLibrary::Handles> library, FT_Face face, FaceSettings settings, std::string file,
         int index);
    std::shared_ptr<const FontLibrary::Handles> library_;
    FT_Face face_;
    FaceSettings settings_;
    std::string file_;
    int index_;
    mutable hb_font_t* shaper_ = nullptr;
};

}  // namespace media::text
