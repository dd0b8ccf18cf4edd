#include "tools/assets/file_bytes.h"

#include <fstream>
#include <iterator>

namespace tools::assets {

std::optional<Bytes> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

bool writeFileBytes(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(out);
}

bool writeFileText(const std::string& path, const std::string& text) {
    return writeFileBytes(path, Bytes(text.begin(), text.end()));
}

}  // namespace tools::assets
