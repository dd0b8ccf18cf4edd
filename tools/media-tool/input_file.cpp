#include "tools/media-tool/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace media_tool {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::vector<uint8_t>> readInput(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code failure;
    const fs::file_status status = fs::status(path, failure);
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    // Directories, devices, pipes and sockets: reading them blocks, never ends or fails midway.
    if (fs::is_directory(status)) {
        error = "is a directory";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = "is not a regular file";
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // Read in pieces rather than by the size the file claims: /proc files claim 0.
    std::vector<uint8_t> bytes;
    uint8_t piece[1 << 16];
    size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, file.get())) > 0) {
        if (int64_t(bytes.size() + got) > kLargestInput) {
            error = "is larger than 1 GiB";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), piece, piece + got);
    }
    if (std::ferror(file.get())) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace media_tool
