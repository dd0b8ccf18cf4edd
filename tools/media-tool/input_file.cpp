#include "tools/media-tool/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "media/media.h"
#include "media/setup.h"

namespace tools::media_tool {
namespace {

// Closes the file on each return path; unique_ptr does not call its deleter for a null pointer.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<InputBlock> readInput(const std::string& path, std::string& error) {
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
    const uintmax_t stated = fs::file_size(path, failure);
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    if (stated > uintmax_t(kLargestInput)) {
        error = "is larger than 1 GiB";
        return std::nullopt;
    }
    // An empty file skips the allocation and keeps address 0.
    InputBlock input{0, int64_t(stated)};
    if (input.size > 0 && !(input.address = media::AllocBlock(input.size))) {
        error = "is " + std::to_string(input.size) + " bytes, and the runtime gives no block that large";
        return std::nullopt;
    }
    // One piece past the stated size tells a file that goes on from one that ends there.
    uint8_t piece[1 << 16];
    int64_t read = 0;
    size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, file.get())) > 0) {
        // A refused write is taken to mean that the file has outgrown its block.
        if (!media::PutBytes(input.address + read, piece, int64_t(got))) {
            error = "holds more bytes than the " + std::to_string(input.size) + " its size states";
            return std::nullopt;
        }
        read += int64_t(got);
    }
    // fread gives 0 both at the end and on an error, so this has to be asked before a short count
    // is blamed on the file.
    if (std::ferror(file.get())) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (read < input.size) {
        error = "holds fewer bytes than the " + std::to_string(input.size) + " its size states";
        return std::nullopt;
    }
    return input;
}

}  // namespace tools::media_tool
