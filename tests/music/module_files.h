// Small module files made here for the music tests and the fuzzing seeds: one of every tracker
// format the player is offered, each a one-pattern tune of a looped tone, and files of the formats
// it is refused, each as little as its loader's own check takes for its format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tests::music {

// A module of `patterns` 64-row patterns playing a looped tone on every row, at speed 3 and tempo
// 125 (60 ms a row). With `loops` the last row jumps back to the first order entry; without, the
// module runs out after its last pattern.
std::vector<uint8_t> toneModule(int patterns, bool loops);

struct ModuleFile {
    std::string name;    // for a test's or a seed's name
    std::string format;  // what the format check names it (accepted), or a word its reason holds (refused)
    std::vector<uint8_t> bytes;
};

// MOD, XM, S3M, IT and MTM.
std::vector<ModuleFile> acceptedModules();

// A Standard MIDI file with a meta event running past its track, one with a SysEx doing so, an
// ABC tune, a Gravis patch, an MMCMP-packed module, a 15-sample MOD (no signature), a WAVE sound,
// a MOD whose title and first lines make an ABC tune, and S3M modules whose order table or
// pattern lie past their end.
std::vector<ModuleFile> refusedModules();

}  // namespace tests::music
