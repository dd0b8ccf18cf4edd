#include "media/text/glyph_draw.h"

#include <algorithm>
#include <array>
#include <utility>

namespace media::text {
namespace {

using Rgb = std::array<uint8_t, 3>;

// Row `row` of the bitmap; a negative pitch means the rows are stored bottom-up.
const uint8_t* bitmapRow(const FT_Bitmap& bitmap, int64_t row) {
    const int64_t pitch = bitmap.pitch;
    const int64_t first = pitch < 0 ? -pitch * (static_cast<int64_t>(bitmap.rows) - 1) : 0;
    return bitmap.buffer + first + row * pitch;
}

// The bitmap's size in image pixels, and the colour of pixel (x, y) inside it.
struct PixelReader {
    int64_t width = 0;
    int64_t rows = 0;
    Rgb (*read)(const FT_Bitmap&, int64_t x, int64_t y) = nullptr;
};

Rgb readMono(const FT_Bitmap& bitmap, int64_t x, int64_t y) {
    const bool set = (bitmapRow(bitmap, y)[x >> 3] >> (7 - (x & 7))) & 1;
    const uint8_t v = set ? 255 : 0;
    return {v, v, v};
}

Rgb readGrey(const FT_Bitmap& bitmap, int64_t x, int64_t y) {
    const int64_t levels = std::max<int64_t>(bitmap.num_grays - 1, 1);
    const uint8_t v = static_cast<uint8_t>(std::min<int64_t>(bitmapRow(bitmap, y)[x] * 255 / levels, 255));
    return {v, v, v};
}

Rgb readLcd(const FT_Bitmap& bitmap, int64_t x, int64_t y) {
    const uint8_t* p = bitmapRow(bitmap, y) + 3 * x;
    return {p[0], p[1], p[2]};
}

Rgb readLcdVertical(const FT_Bitmap& bitmap, int64_t x, int64_t y) {
    return {bitmapRow(bitmap, 3 * y)[x], bitmapRow(bitmap, 3 * y + 1)[x], bitmapRow(bitmap, 3 * y + 2)[x]};
}

PixelReader readerFor(const FT_Bitmap& bitmap) {
    const int64_t width = bitmap.width;
    const int64_t rows = bitmap.rows;
    switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO: return {width, rows, readMono};
        case FT_PIXEL_MODE_GRAY: return {width, rows, readGrey};
        case FT_PIXEL_MODE_LCD: return {width / 3, rows, readLcd};
        case FT_PIXEL_MODE_LCD_V: return {width, rows / 3, readLcdVertical};
        default: return {};
    }
}

// Lays `bitmap` into `image` with its top-left pixel at (left, top), as drawLoadedGlyph says.
void blitGlyph(const FT_Bitmap& bitmap, int64_t left, int64_t top, bool blueFirst, Rendering& image) {
    const PixelReader reader = readerFor(bitmap);
    if (reader.read == nullptr || bitmap.buffer == nullptr) return;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width * image.height * 3))
        return;
    const int64_t x0 = std::max<int64_t>(0, -left);
    const int64_t y0 = std::max<int64_t>(0, -top);
    const int64_t x1 = std::min(reader.width, image.width - left);
    const int64_t y1 = std::min(reader.rows, image.height - top);
    for (int64_t y = y0; y < y1; ++y) {
        uint8_t* out = image.rgb.data() + ((top + y) * image.width + left) * 3;
        for (int64_t x = x0; x < x1; ++x) {
            Rgb rgb = reader.read(bitmap, x, y);
            if (blueFirst) std::swap(rgb[0], rgb[2]);
            for (int c = 0; c < 3; ++c) out[x * 3 + c] = std::max(out[x * 3 + c], rgb[c]);
        }
    }
}

}  // namespace

void drawLoadedGlyph(const Face& face, FT_GlyphSlot slot, int64_t originX, int64_t baselineY, Rendering& image) {
    const FaceSettings& settings = face.settings();
    // The filter belongs to the library, and faces may be configured with different ones.
    if (settings.renderMode == FT_RENDER_MODE_LCD || settings.renderMode == FT_RENDER_MODE_LCD_V)
        FT_Library_SetLcdFilter(face.library().freetype, settings.lcdFilter);
    if (slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, settings.renderMode) == 0)
        blitGlyph(slot->bitmap, originX + slot->bitmap_left, baselineY - slot->bitmap_top, settings.blueFirst, image);
}

}  // namespace media::text
