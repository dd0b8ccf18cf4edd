/*
 * Lets the image tests run command-line tools and exchange pictures with them as files. Pictures
 * go out and come back as binary PPM with 8-bit samples, and readPpm builds on readFileBytes.
 * Failures are returned as false or an empty optional, for the test to report.
 */
#include "tests/image/tool_files.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "tests/support/tool_run.h"

namespace tests::image {

bool runShellLine(const std::string& line, const std::filesystem::path& dir, std::string* log) {
    // One argument for sh -c: the line in single quotes, each of its own closed, escaped, reopened.
    std::string quoted = "'";
    // For example, it's becomes 'it'\''s', which the shell reads back as it's.
    for (char c : line) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const support::Outcome run = support::runTool("sh -c", quoted, dir);
    // The log is replaced, not appended to, and holds the tool's error lines even when it
    // succeeds.
    log->clear();
    for (const std::string& errLine : run.errLines) *log += errLine + "\n";
    return run.status == 0;
}

// A file that cannot be opened gives an empty vector, which readPpm then refuses for lack of the
// "P6".
std::vector<uint8_t> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool writePpm(const std::filesystem::path& path, const media::image::RgbImage& picture) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    return bool(out);
}

std::optional<media::image::RgbImage> readPpm(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = readFileBytes(path);
    // The header: "P6", width, height, maximum value, each after white space or comment lines,
    // then one white-space byte before the samples.
    size_t at = 0;
    // Each call goes on from where the last one stopped, since at is shared by reference.
    const auto field = [&]() -> std::optional<int64_t> {
        while (at < bytes.size() && (std::isspace(bytes[at]) || bytes[at] == '#')) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            } else {
                ++at;
            }
        }
        int64_t value = 0;
        const size_t start = at;
        // The bound stops the digits before value can overflow 64 bits.
        while (at < bytes.size() && std::isdigit(bytes[at]) && value < (int64_t{1} << 32))
            value = value * 10 + (bytes[at++] - '0');
        if (at == start) return std::nullopt;
        return value;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return std::nullopt;
    at = 2;
    // The declarators are initialised from left to right, which matches the order in the header.
    auto width = field(), height = field(), maximum = field();
    if (!width || !height || !maximum || *maximum != 255 || at >= bytes.size()) return std::nullopt;
    // Just one byte is skipped, because a first sample of 10 or 32 would itself look like white
    // space.
    ++at;
    const size_t size = static_cast<size_t>(*width * *height * 3);
    // Subtracting cannot wrap, as at is at most the size here. Bytes after the samples are
    // ignored.
    if (bytes.size() - at < size) return std::nullopt;
    return media::image::RgbImage{*width, *height,
                                  std::vector<uint8_t>(bytes.begin() + long(at), bytes.begin() + long(at + size))};
}

}  // namespace tests::image
