#include "media/text/face.h"

#include <utility>

namespace media::text {
namespace {

// FreeType keeps pixel sizes in 16 bits.
constexpr int64_t kLargestEm = 0xFFFF;

int64_t wholePixelsUp(FT_Pos value) { return (value + 63) >> 6; }

}  // namespace

std::unique_ptr<Face> Face::load(std::shared_ptr<const FontLibrary::Handles> library, const FcPattern* matched,
                                 int64_t emPixels) {
    if (!library || matched == nullptr || emPixels < 1 || emPixels > kLargestEm) return nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(matched, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return nullptr;
    int index = 0;
    FcPatternGetInteger(matched, FC_INDEX, 0, &index);

    FT_Face face = nullptr;
    const char* path = reinterpret_cast<const char*>(file);
    if (FT_New_Face(library->freetype, path, index, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emPixels)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return std::unique_ptr<Face>(new Face(std::move(library), face, faceSettings(matched), std::string(path), index));
}

Face::Face(std::shared_ptr<const FontLibrary::Handles> library, FT_Face face, FaceSettings settings, std::string file,
           int index)
    : library_(std::move(library)), face_(face), settings_(settings), file_(std::move(file)), index_(index) {}

Face::~Face() { FT_Done_Face(face_); }

FT_UInt Face::glyphIndex(char32_t character) const { return FT_Get_Char_Index(face_, character); }

FT_GlyphSlot Face::loadGlyph(FT_UInt index) const {
    return FT_Load_Glyph(face_, index, settings_.loadFlags) == 0 ? face_->glyph : nullptr;
}

int64_t Face::advance(FT_UInt index) const {
    const FT_GlyphSlot slot = loadGlyph(index);
    // Hinted advances are whole pixels already; unhinted ones are rounded to the nearest.
    return slot ? (slot->advance.x + 32) >> 6 : 0;
}

// FreeType rounds scalable size metrics outwards to whole pixels; rounding again keeps bitmap
// strikes whole too.
int64_t Face::ascent() const { return wholePixelsUp(face_->size->metrics.ascender); }
int64_t Face::descent() const { return wholePixelsUp(-face_->size->metrics.descender); }

}  // namespace media::text
