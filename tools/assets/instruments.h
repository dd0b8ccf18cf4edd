// The module's instruments, synthesized: short looped waveforms, a decaying chime, a kick, a
// sleigh-bell jingle and a noise hat.
#pragma once

#include "tools/assets/mod_file.h"

namespace tools::assets {

// The player steps through a sample at 7,093,789 / (2 * period) Hz: about 4,144 Hz on the lowest
// note (C-1, period 856) and 16,574 Hz on C-3 (period 214). So a looped waveform of N samples per
// cycle sounds at 4,144 / N Hz on C-1, a few cents under the tempered pitch.

// Flute-like lead: 16 samples per cycle, so C-1 sounds as C4; a soft attack, a gentle decay, then
// a looped cycle.
ModSample synthLead();

// Plucked bass: 128 samples per cycle, so C-1 sounds as C1; decays to a looped sustain.
ModSample synthBass();

// Music-box chime for the broken chords: 32 samples per cycle, so C-1 sounds as C3; rings out
// and stops.
ModSample synthChime();

// Percussion, made for playing on C-3 (16,574 Hz): a kick with a falling pitch, a shaken
// sleigh-bell jingle and a short noise hat.
ModSample synthKick();
ModSample synthJingle();
ModSample synthHat();

}  // namespace tools::assets
