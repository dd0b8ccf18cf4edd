// The player's own tests of whether its ABC, MIDI or Gravis patch loader would take some bytes.
// Those loaders read a configuration file, instrument patches and files a tune names from the
// disk, and the player tries them on any bytes its tracker loaders did not take, so bytes these
// tests accept are never offered to it. The tests read the bytes in memory and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace media::music {

// Which of the loaders would take the bytes ("an ABC tune", "a Standard MIDI file", "a Gravis
// patch"), or an empty view when none would.
std::string_view fileReadingLoaderFor(const uint8_t* bytes, size_t count);

}  // namespace media::music
