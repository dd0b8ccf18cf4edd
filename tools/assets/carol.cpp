#include "tools/assets/carol.h"

#include <vector>

#include "tools/assets/instruments.h"

namespace asset_tools {
namespace {

// A sample number and the MIDI note its C-1 sounds at.
struct Instrument {
  int sample;
  int lowestMidi;
};

constexpr Instrument Lead{1, 60};
constexpr Instrument Bass{2, 24};
constexpr Instrument Chime{3, 48};
constexpr Instrument Kick{4, 0};
constexpr Instrument Jingle{5, 0};
constexpr Instrument Hat{6, 0};
constexpr int DrumNote = 24;  // C-3: the rate the percussion was made for

enum Channel { MelodyChannel, BassChannel, ChordChannel, DrumChannel };

// MIDI note numbers.
enum : int { C2 = 36, D2 = 38, E2 = 40, G2 = 43, A2 = 45, B2 = 47,
             FS3 = 54, G3 = 55, A3 = 57, B3 = 59, C4 = 60, CS4 = 61, D4 = 62, DS4 = 63, E4 = 64,
             FS4 = 66, G4 = 67, A4 = 69, B4 = 71, C5 = 72 };

constexpr int BarsPerPattern = 4;
constexpr int PatternRows = BarsPerPattern * RowsPerBar;  // 48: each pattern ends with a jump

struct Note {
  int midi;
  int rows;
};

// Verse, first half: "We wish you a merry Christmas, we wish you a merry Christmas, we ..."
const std::vector<Note> VerseFirst = {
    {G4, 4}, {G4, 2}, {A4, 2}, {G4, 2}, {FS4, 2},
    {E4, 4}, {C4, 4}, {E4, 4},
    {A4, 4}, {A4, 2}, {B4, 2}, {A4, 2}, {G4, 2},
    {FS4, 4}, {D4, 4}, {D4, 4}};

// Second half: "... wish you a merry Christmas and a happy new year", then the next "We".
const std::vector<Note> VerseSecond = {
    {B4, 4}, {B4, 2}, {C5, 2}, {B4, 2}, {A4, 2},
    {G4, 4}, {E4, 4}, {D4, 2}, {D4, 2},
    {E4, 4}, {A4, 4}, {FS4, 4},
    {G4, 8}, {D4, 4}};

// A chord: its bass root and four tones for the broken chord, lowest first.
struct Chord {
  int root;
  int tones[4];
};

constexpr Chord ChordG{G2, {G3, B3, D4, G4}};
constexpr Chord ChordC{C2, {G3, C4, E4, G4}};
constexpr Chord ChordA7{A2, {A3, CS4, E4, G4}};
constexpr Chord ChordD{D2, {FS3, A3, D4, FS4}};
constexpr Chord ChordD7{D2, {FS3, A3, C4, D4}};
constexpr Chord ChordB7{B2, {FS3, A3, B3, DS4}};
constexpr Chord ChordEm{E2, {G3, B3, E4, G4}};

// The harmony of a bar: one chord, or a chord for the first beat and another for the rest.
struct Bar {
  Chord first;
  Chord rest;
};

constexpr Bar Whole(Chord c) { return {c, c}; }

const std::vector<Bar> IntroBars = {Whole(ChordG), Whole(ChordC), Whole(ChordG), Whole(ChordD7)};
const std::vector<Bar> FirstBars = {Whole(ChordG), Whole(ChordC), Whole(ChordA7), Whole(ChordD)};
const std::vector<Bar> SecondBars = {Whole(ChordB7), Whole(ChordEm), {ChordC, ChordD7}, Whole(ChordG)};

void Put(ModPattern& pattern, int row, Channel channel, Instrument instrument, int midi) {
  ModCell& cell = pattern[row][channel];
  cell.note = midi - instrument.lowestMidi;
  cell.sample = instrument.sample;
}

void PutEffect(ModPattern& pattern, int row, Channel channel, int effect, int param) {
  pattern[row][channel].effect = effect;
  pattern[row][channel].param = param;
}

void PutMelody(ModPattern& pattern, int startRow, const std::vector<Note>& notes, int transpose) {
  int row = startRow;
  for (const Note& n : notes) {
    Put(pattern, row, MelodyChannel, Lead, n.midi + transpose);
    row += n.rows;
  }
}

// Broken chord in quavers over the bar (1-2-3-4-3-2 of the chord's tones), with a bass under it:
// the root on the first beat and its fifth on the third; `walking` adds the octave on the second.
void PutHarmony(ModPattern& pattern, int bar, const Bar& harmony, bool walking) {
  static constexpr int Shape[6] = {0, 1, 2, 3, 2, 1};
  const int top = bar * RowsPerBar;
  for (int q = 0; q < 6; ++q) {
    const Chord& chord = q < 2 ? harmony.first : harmony.rest;
    Put(pattern, top + 2 * q, ChordChannel, Chime, chord.tones[Shape[q]]);
  }
  Put(pattern, top, BassChannel, Bass, harmony.first.root);
  if (harmony.rest.root != harmony.first.root) {
    Put(pattern, top + RowsPerBeat, BassChannel, Bass, harmony.rest.root);
  } else if (walking) {
    Put(pattern, top + RowsPerBeat, BassChannel, Bass, harmony.rest.root + 12);
  }
  Put(pattern, top + 2 * RowsPerBeat, BassChannel, Bass, harmony.rest.root + 7);
}

// Kick on the first beat, jingle on the second and third, soft hats on the off-beats.
void PutDrums(ModPattern& pattern, int bar) {
  const int top = bar * RowsPerBar;
  Put(pattern, top, DrumChannel, Kick, DrumNote);
  Put(pattern, top + RowsPerBeat, DrumChannel, Jingle, DrumNote);
  Put(pattern, top + 2 * RowsPerBeat, DrumChannel, Jingle, DrumNote);
  for (int beat = 0; beat < 3; ++beat) {
    Put(pattern, top + beat * RowsPerBeat + 2, DrumChannel, Hat, DrumNote);
    PutEffect(pattern, top + beat * RowsPerBeat + 2, DrumChannel, EffectSetVolume, 0x18);
  }
}

ModPattern Section(const std::vector<Bar>& bars, bool walking) {
  ModPattern pattern{};
  for (int bar = 0; bar < BarsPerPattern; ++bar) {
    PutHarmony(pattern, bar, bars[bar], walking);
    PutDrums(pattern, bar);
  }
  // The patterns are 48 rows long: break to the next order entry after the last bar.
  PutEffect(pattern, PatternRows - 1, MelodyChannel, EffectPatternBreak, 0);
  return pattern;
}

ModPattern Intro() {
  ModPattern pattern = Section(IntroBars, false);
  // Pans for the whole song (they hold when it loops): melody and bass near the middle, the
  // chime to the right, the percussion to the left. The player reads 8xx as 0 (left) to 0x80
  // (right) in this format and ignores larger values.
  PutEffect(pattern, 0, MelodyChannel, EffectPanning, 0x3C);
  PutEffect(pattern, 0, BassChannel, EffectPanning, 0x44);
  PutEffect(pattern, 0, ChordChannel, EffectPanning, 0x62);
  PutEffect(pattern, 1, DrumChannel, EffectPanning, 0x22);
  PutEffect(pattern, 1, MelodyChannel, EffectSpeed, 6);
  PutEffect(pattern, 2, MelodyChannel, EffectSpeed, 125);
  Put(pattern, PatternRows - RowsPerBeat, MelodyChannel, Lead, D4);  // the first "We"
  return pattern;
}

ModPattern Verse(const std::vector<Note>& melody, const std::vector<Bar>& bars, int transpose) {
  ModPattern pattern = Section(bars, transpose != 0);
  PutMelody(pattern, 0, melody, transpose);
  return pattern;
}

}  // namespace

Module MakeCarol() {
  Module module;
  module.title = "merry xmas";
  module.samples = {SynthLead(), SynthBass(), SynthChime(), SynthKick(), SynthJingle(), SynthHat()};
  module.patterns = {Intro(), Verse(VerseFirst, FirstBars, 0), Verse(VerseSecond, SecondBars, 0),
                     Verse(VerseFirst, FirstBars, 12), Verse(VerseSecond, SecondBars, 12)};
  // The last pattern jumps back to the first verse instead of breaking, and its last "We" is sung
  // in the first verse's octave.
  PutEffect(module.patterns.back(), PatternRows - 1, MelodyChannel, EffectPositionJump, 1);
  Put(module.patterns.back(), PatternRows - RowsPerBeat, MelodyChannel, Lead, D4);
  module.order = {0, 1, 2, 3, 4};
  return module;
}

}  // namespace asset_tools
