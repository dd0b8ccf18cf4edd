// The inputs of a card as a sender has them, made on the spot for the benchmarks: a photo-like
// picture saved as a JPEG and a module of 200 KB, in a folder of the system's temporary one that
// removeCardInputs takes away.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bench {

inline constexpr size_t kModuleBytes = 200 << 10;

// The folder the inputs are made in, made on first use.
const std::filesystem::path& cardInputs();
void removeCardInputs();

// A photo of `megapixels` (24: 6000 x 4000, a camera's 3:2; otherwise 4000 x 3000, a phone's 4:3)
// that codes as a photo does: a sky-like gradient, soft blobs of colour, fine texture and noise,
// so that neither the JPEG nor the card's coder finds it flat; saved by GdkPixbuf's JPEG saver at
// quality 92, once.
std::filesystem::path photo(int64_t megapixels);

// The show's carol with instruments added until it is kModuleBytes: decaying tones with their
// overtones and a breath of noise, as sampled instruments sound; and the same as a file.
const std::vector<uint8_t>& module();
std::filesystem::path moduleFile();

}  // namespace bench
