// The greeting's embedded data area: the picture block's strings, then the music block's.
#pragma once

#include <span>

#include "assets/asset_sizes.h"

namespace assets {

// Every string of the data area, in order; each zero-terminated UTF-16.
std::span<const char16_t* const> DataArea();

}  // namespace assets
