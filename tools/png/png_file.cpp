#include "tools/png/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace tools::png {
namespace {

// Fills one row of `channels` bytes a pixel for row y; called from several threads at once.
using RowFiller = std::function<void(int64_t y, png_byte* row)>;

// The rows of a fast write are compressed a strip at a time, each strip on its own, so that the
// strips can be compressed at once on several threads and joined into the one zlib stream a
// PNG holds.
constexpr int64_t kStripBytes = int64_t{1} << 20;
constexpr unsigned kMostThreads = 16;
constexpr png_byte kFilterUp = 2;
// A zlib stream's header for a 32 KiB window and the fastest compression.
constexpr png_byte kZlibHeader[] = {0x78, 0x01};

// One strip's rows, each filtered by the one above it, as raw deflate data; every strip but the
// last ends on a sync flush, which closes it on a byte boundary without ending the stream.
struct Strip {
    std::vector<png_byte> deflated;
    uLong adler = 1;       // Adler-32 of the filtered rows, for the stream's checksum
    z_off_t filtered = 0;  // their length
    bool ok = false;
};

Strip deflateRows(const RowFiller& fillRow, int64_t rowBytes, int64_t first, int64_t end, bool last) {
    Strip strip;
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return strip;
    const auto bytes = size_t(rowBytes);
    std::vector<png_byte> above(bytes, 0), row(bytes), filtered(bytes + 1);
    if (first > 0) fillRow(first - 1, above.data());
    strip.deflated.resize(deflateBound(&z, uLong((rowBytes + 1) * (end - first))) + 16);
    z.next_out = strip.deflated.data();
    z.avail_out = uInt(strip.deflated.size());
    int status = Z_OK;
    for (int64_t y = first; y < end && status == Z_OK; ++y) {
        fillRow(y, row.data());
        filtered[0] = kFilterUp;
        for (size_t i = 0; i < row.size(); ++i) filtered[i + 1] = png_byte(row[i] - above[i]);
        std::swap(row, above);
        strip.adler = adler32(strip.adler, filtered.data(), uInt(filtered.size()));
        strip.filtered += z_off_t(filtered.size());
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        const int flush = y + 1 < end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        status = deflate(&z, flush);
        // The bound holds for the whole strip; a full output buffer means it did not.
        if (z.avail_in != 0 || z.avail_out == 0) status = Z_BUF_ERROR;
    }
    strip.ok = status == (last ? Z_STREAM_END : Z_OK);
    strip.deflated.resize(strip.deflated.size() - z.avail_out);
    deflateEnd(&z);
    return strip;
}

// Every strip of the picture, compressed on up to kMostThreads threads.
std::vector<Strip> deflateStrips(const RowFiller& fillRow, int64_t rowBytes, int64_t height) {
    const int64_t rows = std::max<int64_t>(1, kStripBytes / (rowBytes + 1));
    const int64_t count = (height + rows - 1) / rows;
    std::vector<Strip> strips;
    strips.resize(size_t(count));
    std::atomic<int64_t> next{0};
    const auto work = [&] {
        for (int64_t s; (s = next++) < count;) {
            strips[size_t(s)] =
                deflateRows(fillRow, rowBytes, s * rows, std::min(height, (s + 1) * rows), s + 1 == count);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < std::min<int64_t>(threads, count); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    return strips;
}

// The strips as IDAT chunks: the zlib header before the first, the Adler-32 of all the filtered
// rows after the last.
void writeStrips(png_structp png, std::vector<Strip>& strips) {
    static const png_byte kIdat[] = "IDAT";
    uLong adler = adler32(0, nullptr, 0);
    png_write_chunk(png, kIdat, kZlibHeader, sizeof kZlibHeader);
    for (Strip& strip : strips) {
        adler = adler32_combine(adler, strip.adler, strip.filtered);
        png_write_chunk(png, kIdat, strip.deflated.data(), strip.deflated.size());
        strip.deflated = {};
    }
    const png_byte trailer[] = {png_byte(adler >> 24), png_byte(adler >> 16), png_byte(adler >> 8), png_byte(adler)};
    png_write_chunk(png, kIdat, trailer, sizeof trailer);
}

// The file through libpng: its rows compressed by libpng, or the strips given as they are. False
// when libpng reports an error.
bool writeFile(png_structp png, png_infop info, int64_t width, int64_t height, int channels, const RowFiller& fillRow,
               std::vector<Strip>& strips, std::vector<png_byte>& row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    if (!strips.empty()) {
        // libpng compresses on one thread only; the strips go out through its chunk writer.
        writeStrips(png, strips);
        static const png_byte kIend[] = "IEND";
        png_write_chunk(png, kIend, nullptr, 0);
        return true;
    }
    for (int64_t y = 0; y < height; ++y) {
        fillRow(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

// libpng's own messages stay off the tool's stderr: an error comes back as a failed write, which
// the tool reports in one line of its own with the system's reason; warnings say nothing a user
// can act on.
void failQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void warnQuietly(png_structp, png_const_charp) {}

bool writeRows(const std::string& path, int64_t width, int64_t height, int channels, PngWrite how,
               const RowFiller& fillRow) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
    std::vector<Strip> strips;
    if (how == PngWrite::Fast) {
        strips = deflateStrips(fillRow, width * channels, height);
        if (!std::all_of(strips.begin(), strips.end(), [](const Strip& s) { return s.ok; })) return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnQuietly);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(size_t(width) * channels);
    bool ok = false;
    if (info) {
        png_init_io(png, file);
        ok = writeFile(png, info, width, height, channels, fillRow, strips, row);
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

}  // namespace

bool writePng(const std::string& path, const uint32_t* pixels, int64_t width, int64_t height, bool withAlpha,
              PngWrite how) {
    if (!pixels) return false;
    const int channels = withAlpha ? 4 : 3;
    return writeRows(path, width, height, channels, how, [&](int64_t y, png_byte* out) {
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t p = pixels[y * width + x];
            for (int c = 0; c < channels; ++c) *out++ = png_byte(p >> (8 * c));
        }
    });
}

bool writeRgbPng(const std::string& path, const uint8_t* rgb, int64_t width, int64_t height) {
    if (!rgb) return false;
    return writeRows(path, width, height, 3, PngWrite::Small,
                     [&](int64_t y, png_byte* out) { std::copy_n(rgb + y * width * 3, width * 3, out); });
}

}  // namespace tools::png
