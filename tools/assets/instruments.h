// The module's instruments, synthesized: short looped waveforms, a decaying chime, a kick, a
// sleigh-bell jingle and a noise hat.
#pragma once

#include "tools/assets/mod_file.h"

namespace asset_tools {

// The lowest note of the tracker (C-1) plays a sample at 4181.5 Hz and C-3 at 16726 Hz, so a
// looped waveform of N samples per cycle sounds at 4181.5 / N Hz on C-1.

// Flute-like lead: 16 samples per cycle, so C-1 sounds as C4; a soft attack, a gentle decay, then
// a looped cycle.
ModSample SynthLead();

// Plucked bass: 128 samples per cycle, so C-1 sounds as C1; decays to a looped sustain.
ModSample SynthBass();

// Music-box chime for the broken chords: 32 samples per cycle, so C-1 sounds as C3; rings out
// and stops.
ModSample SynthChime();

// Percussion, made for playing on C-3 (16726 Hz): a kick with a falling pitch, a shaken
// sleigh-bell jingle and a short noise hat.
ModSample SynthKick();
ModSample SynthJingle();
ModSample SynthHat();

}  // namespace asset_tools
