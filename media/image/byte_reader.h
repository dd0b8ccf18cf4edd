// Bounds-checked little- and big-endian reads from a byte range: every read names its offset and fails
// with nullopt instead of reading past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace media::image {

class ByteReader {
public:
    ByteReader(const uint8_t* bytes, size_t count) : bytes_(bytes), count_(bytes ? count : 0) {}

    uint64_t size() const { return count_; }
    // True when the `length` bytes from `offset` lie inside the range (no overflow on huge values).
    bool has(uint64_t offset, uint64_t length) const { return offset <= count_ && length <= count_ - offset; }
    // The byte at `offset`; nullopt past the end.
    std::optional<uint8_t> u8(uint64_t offset) const {
        if (!has(offset, 1)) return std::nullopt;
        return bytes_[offset];
    }
    // The little-endian 16-bit number at `offset`; nullopt when it does not fit.
    std::optional<uint16_t> u16(uint64_t offset) const {
        if (!has(offset, 2)) return std::nullopt;
        return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
    }
    // The little-endian 32-bit number at `offset`; nullopt when it does not fit.
    std::optional<uint32_t> u32(uint64_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        return static_cast<uint32_t>(bytes_[offset]) | static_cast<uint32_t>(bytes_[offset + 1]) << 8 |
               static_cast<uint32_t>(bytes_[offset + 2]) << 16 | static_cast<uint32_t>(bytes_[offset + 3]) << 24;
    }
    // The little-endian two's-complement 32-bit number at `offset`; nullopt when it does not fit.
    std::optional<int32_t> i32(uint64_t offset) const {
        auto value = u32(offset);
        if (!value) return std::nullopt;
        return static_cast<int32_t>(*value);
    }
    // The big-endian 16-bit number at `offset`; nullopt when it does not fit.
    std::optional<uint16_t> u16be(uint64_t offset) const {
        if (!has(offset, 2)) return std::nullopt;
        return static_cast<uint16_t>(bytes_[offset] << 8 | bytes_[offset + 1]);
    }
    // The big-endian 32-bit number at `offset`; nullopt when it does not fit.
    std::optional<uint32_t> u32be(uint64_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        return static_cast<uint32_t>(bytes_[offset]) << 24 | static_cast<uint32_t>(bytes_[offset + 1]) << 16 |
               static_cast<uint32_t>(bytes_[offset + 2]) << 8 | static_cast<uint32_t>(bytes_[offset + 3]);
    }
    // The bytes from `offset` on; only valid after has(offset, n) for the n bytes used.
    const uint8_t* at(uint64_t offset) const { return bytes_ + offset; }

private:
    const uint8_t* bytes_;
    size_t count_;
};

}  // namespace media::image
