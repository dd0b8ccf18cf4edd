// Text-packed blocks read back the way the greeting reads them, so the packer is checked against
// the one reader that matters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assets/file_bytes.h"

namespace tests::assets {

// The first `count` bytes greeting::DecodeDataBlock rebuilds from `strings`, given as the data area
// of a headless runtime, from the first string on, for a block whose last index is lastIndex.
// `count` is at most ::assets::BlockBytes.
::tools::assets::Bytes decodeWithGreeting(const std::vector<std::u16string>& strings, int64_t lastIndex, size_t count);

}  // namespace tests::assets
