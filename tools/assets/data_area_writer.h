// Writes the generated data area: the string literals of assets/data_area.inc and the constants of
// assets/asset_sizes.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::assets {

// What the packer measured, as asset_sizes.h states it.
struct DataAreaLayout {
    int64_t blockBytes = 0;
    int64_t pictureStrings = 0;
    int64_t musicStrings = 0;
    int64_t pictureSize = 0;
    int64_t packedModuleSize = 0;
    int64_t moduleSize = 0;
};

// One `u"\uXXXX...",` line per string, every code unit written as a \u escape.
std::string dataAreaInclude(const std::vector<std::u16string>& strings);

// The text of asset_sizes.h for `layout`.
std::string assetSizesHeader(const DataAreaLayout& layout);

}  // namespace tools::assets
