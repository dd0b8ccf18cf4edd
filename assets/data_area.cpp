/*
 * Compiles in a table of string pointers and lends out a view.
 */
#include "assets/data_area.h"

namespace assets {
namespace {

const char16_t* const kStrings[] = {
#include "assets/data_area.inc"
};

// A miscounted list stops the build.
static_assert(sizeof(kStrings) / sizeof(kStrings[0]) == DataAreaStrings);

}  // namespace

std::span<const char16_t* const> DataArea() { return kStrings; }

}  // namespace assets
