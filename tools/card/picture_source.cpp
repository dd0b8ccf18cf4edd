// The card's picture comes from the desktop's own image library, GdkPixbuf with the loaders the
// distribution ships, rather than from the image decoders in the FFmpeg libraries the headless
// runner links:
// - A photo stands as its camera says only once its EXIF orientation is applied, which GdkPixbuf
//   does (gdk_pixbuf_apply_embedded_orientation) and FFmpeg's decoders leave to the caller.
// - The loaders are the ones a Linux desktop already has for its image viewers and thumbnails,
//   kept up by the distribution (WebP through webp-pixbuf-loader), so the tool reads a photo as
//   the user's other programs do.
// - The card tool goes in the show's package, which must not depend on FFmpeg: only the runner's
//   package records video.
// GdkPixbuf has no JPEG 2000 loader, so that format goes through OpenJPEG, which the runtime
// already links (j2k_source.cpp).
//
// Each loader is chosen by the file's first bytes from the formats named below; others the
// library may have (SVG, icons, XPM) are refused, as they are no photos and some read more than
// the bytes given. The header's size is checked as soon as the loader has read it, before it
// allocates the picture.
#include "tools/card/picture_source.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "media/translation/translation.h"
#include "tools/card/j2k_source.h"

namespace tools::card {

using media::translation::_;
using media::translation::format;

namespace {

struct Signature {
    const char* loader;  // GdkPixbuf's name for its loader
    size_t at;
    std::string_view bytes;
};

constexpr Signature kSignatures[] = {
    {"jpeg", 0, {"\xFF\xD8\xFF", 3}},
    {"png", 0, {"\x89PNG\r\n\x1A\n", 8}},
    {"gif", 0, {"GIF87a", 6}},
    {"gif", 0, {"GIF89a", 6}},
    {"bmp", 0, {"BM", 2}},
    {"tiff", 0, {"II*\0", 4}},
    {"tiff", 0, {"MM\0*", 4}},
    {"webp", 8, {"WEBP", 4}},
};

bool hasAt(const assets::Bytes& bytes, size_t at, std::string_view signature) {
    return bytes.size() >= at + signature.size() &&
           std::memcmp(bytes.data() + at, signature.data(), signature.size()) == 0;
}

const char* loaderFor(const assets::Bytes& bytes) {
    for (const Signature& signature : kSignatures) {
        if (!hasAt(bytes, signature.at, signature.bytes)) continue;
        if (std::string_view(signature.loader) == "webp" && !hasAt(bytes, 0, "RIFF")) continue;
        return signature.loader;
    }
    return nullptr;
}

template <class T>
struct GObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using GObjectPointer = std::unique_ptr<T, GObjectDeleter<T>>;

struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};

// The size the header stated, and whether it was over the limit.
struct Stated {
    int64_t width = 0;
    int64_t height = 0;
    bool tooLarge = false;
};

// A size of 0 × 0 makes the loader stop with an error before it allocates the picture.
void checkStatedSize(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    Stated& stated = *static_cast<Stated*>(data);
    stated = {width, height, !pixelLimitFault(uint64_t(width), uint64_t(height)).empty()};
    if (stated.tooLarge) gdk_pixbuf_loader_set_size(loader, 0, 0);
}

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
}

// The pixbuf's RGB or RGBA samples as opaque pixels, each laid over black.
SourcePicture flattened(const GdkPixbuf* pixbuf) {
    SourcePicture picture;
    picture.width = gdk_pixbuf_get_width(pixbuf);
    picture.height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int64_t stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* samples = gdk_pixbuf_read_pixels(pixbuf);
    picture.pixels.resize(size_t(picture.width * picture.height));
    for (int64_t y = 0; y < picture.height; ++y) {
        const guint8* row = samples + y * stride;
        media::raster::Pixel* out = picture.pixels.data() + y * picture.width;
        for (int64_t x = 0; x < picture.width; ++x, row += channels) {
            const uint32_t a = alpha ? row[3] : 255;
            const auto over = [a](uint32_t value) { return (value * a + 127) / 255; };
            out[x] = over(row[0]) | over(row[1]) << 8 | over(row[2]) << 16 | 0xFF000000u;
        }
    }
    return picture;
}

std::optional<SourcePicture> decodeWithLoader(const assets::Bytes& bytes, const char* type, std::string& why) {
    GError* failure = nullptr;
    GObjectPointer<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(type, &failure));
    std::unique_ptr<GError, ErrorDeleter> error(failure);
    if (!loader) {
        why = format(_("no {1} loader: {2}"), {type, oneLine(error->message)});
        return std::nullopt;
    }
    Stated stated;
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(checkStatedSize), &stated);
    const bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &failure);
    // Closed whatever the writing gave, to end the loader's work; its first error is the one told.
    GError* closing = nullptr;
    const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &failure : &closing);
    if (closing) g_error_free(closing);
    error.reset(failure);
    if (stated.tooLarge) {
        why = pixelLimitFault(uint64_t(stated.width), uint64_t(stated.height));
        return std::nullopt;
    }
    GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!written || !closed || !decoded) {
        why = error ? format(_("not a readable {1} picture: {2}"), {type, oneLine(error->message)})
                    : format(_("not a readable {1} picture"), {type});
        return std::nullopt;
    }
    if (gdk_pixbuf_get_colorspace(decoded) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(decoded) != 8 ||
        gdk_pixbuf_get_n_channels(decoded) != (gdk_pixbuf_get_has_alpha(decoded) ? 4 : 3)) {
        why = format(_("the {1} loader gave pixels of a layout other than 8-bit RGB"), {type});
        return std::nullopt;
    }
    // A new pixbuf, turned or flipped as the orientation tag says, or the same one with a reference more.
    GObjectPointer<GdkPixbuf> upright(gdk_pixbuf_apply_embedded_orientation(decoded));
    if (!upright) {
        why = _("no memory to turn the picture upright");
        return std::nullopt;
    }
    return flattened(upright.get());
}

}  // namespace

std::string pixelLimitFault(uint64_t width, uint64_t height) {
    if (width * height <= uint64_t(kMaxSourcePixels)) return {};
    return format(_("the picture is {1} x {2} pixels, over the limit of {3} megapixels"),
                  {std::to_string(width), std::to_string(height), std::to_string(kMaxSourcePixels / 1'000'000)});
}

std::optional<SourcePicture> decodeSourcePicture(const assets::Bytes& bytes, std::string& why) {
    if (const std::optional<J2kWrapping> wrapping = j2kWrapping(bytes)) return decodeJpeg2000(bytes, *wrapping, why);
    if (const char* type = loaderFor(bytes)) return decodeWithLoader(bytes, type, why);
    why = _("not a picture in a format the card takes (JPEG, PNG, WebP, TIFF, GIF, BMP or JPEG 2000)");
    return std::nullopt;
}

}  // namespace tools::card
