// Our arrangement of the traditional carol "We Wish You a Merry Christmas" in G major, 3/4 time:
// melody, plucked bass, music-box broken chords and light percussion on four channels.
#pragma once

#include "tools/assets/mod_file.h"

namespace tools::assets {

// Rows per beat (a crotchet) and per bar; one row lasts 6 ticks at 125 BPM, 0.12 s.
inline constexpr int kRowsPerBeat = 4;
inline constexpr int kRowsPerBar = 3 * kRowsPerBeat;

// The whole module: an intro, the verse, the verse again with the melody an octave higher, then a
// position jump back to the first verse, so it plays for as long as the player runs.
Module makeCarol();

}  // namespace tools::assets
