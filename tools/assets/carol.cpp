#include "tools/assets/carol.h"

#include <vector>

#include "tools/assets/instruments.h"

namespace tools::assets {
namespace {

// A sample number and the MIDI note its C-1 sounds at.
struct Instrument {
    int sample;
    int lowestMidi;
};

constexpr Instrument kLead{1, 60};
constexpr Instrument kBass{2, 24};
constexpr Instrument kChime{3, 48};
constexpr Instrument kKick{4, 0};
constexpr Instrument kJingle{5, 0};
constexpr Instrument kHat{6, 0};
constexpr int kDrumNote = 24;  // C-3: the rate the percussion was made for

enum Channel { MelodyChannel, BassChannel, ChordChannel, DrumChannel };

// MIDI note numbers.
enum : int {
    C2 = 36,
    D2 = 38,
    E2 = 40,
    G2 = 43,
    A2 = 45,
    B2 = 47,
    FS3 = 54,
    G3 = 55,
    A3 = 57,
    B3 = 59,
    C4 = 60,
    CS4 = 61,
    D4 = 62,
    DS4 = 63,
    E4 = 64,
    FS4 = 66,
    G4 = 67,
    A4 = 69,
    B4 = 71,
    C5 = 72
};

constexpr int kBarsPerPattern = 4;
constexpr int kPatternRows = kBarsPerPattern * kRowsPerBar;  // 48: each pattern ends with a jump

struct Note {
    int midi;
    int rows;
};

// Verse, first half: "We wish you a merry Christmas, we wish you a merry Christmas, we ..."
const std::vector<Note> kVerseFirst = {{G4, 4}, {G4, 2}, {A4, 2}, {G4, 2}, {FS4, 2}, {E4, 4},  {C4, 4}, {E4, 4},
                                       {A4, 4}, {A4, 2}, {B4, 2}, {A4, 2}, {G4, 2},  {FS4, 4}, {D4, 4}, {D4, 4}};

// Second half: "... wish you a merry Christmas and a happy new year", then the next "We".
const std::vector<Note> kVerseSecond = {{B4, 4}, {B4, 2}, {C5, 2}, {B4, 2}, {A4, 2},  {G4, 4}, {E4, 4},
                                        {D4, 2}, {D4, 2}, {E4, 4}, {A4, 4}, {FS4, 4}, {G4, 8}, {D4, 4}};

// A chord: its bass root and four tones for the broken chord, lowest first.
struct Chord {
    int root;
    int tones[4];
};

constexpr Chord kChordG{G2, {G3, B3, D4, G4}};
constexpr Chord kChordC{C2, {G3, C4, E4, G4}};
constexpr Chord kChordA7{A2, {A3, CS4, E4, G4}};
constexpr Chord kChordD{D2, {FS3, A3, D4, FS4}};
constexpr Chord kChordD7{D2, {FS3, A3, C4, D4}};
constexpr Chord kChordB7{B2, {FS3, A3, B3, DS4}};
constexpr Chord kChordEm{E2, {G3, B3, E4, G4}};

// The harmony of a bar: one chord, or a chord for the first beat and another for the rest.
struct Bar {
    Chord first;
    Chord rest;
};

constexpr Bar whole(Chord c) { return {c, c}; }

const std::vector<Bar> kIntroBars = {whole(kChordG), whole(kChordC), whole(kChordG), whole(kChordD7)};
const std::vector<Bar> kFirstBars = {whole(kChordG), whole(kChordC), whole(kChordA7), whole(kChordD)};
const std::vector<Bar> kSecondBars = {whole(kChordB7), whole(kChordEm), {kChordC, kChordD7}, whole(kChordG)};

void put(ModPattern& pattern, int row, Channel channel, Instrument instrument, int midi) {
    ModCell& cell = pattern[row][channel];
    cell.note = midi - instrument.lowestMidi;
    cell.sample = instrument.sample;
}

void putEffect(ModPattern& pattern, int row, Channel channel, int effect, int param) {
    pattern[row][channel].effect = effect;
    pattern[row][channel].param = param;
}

void putMelody(ModPattern& pattern, int startRow, const std::vector<Note>& notes, int transpose) {
    int row = startRow;
    for (const Note& n : notes) {
        put(pattern, row, MelodyChannel, kLead, n.midi + transpose);
        row += n.rows;
    }
}

// Broken chord in quavers over the bar (1-2-3-4-3-2 of the chord's tones), with a bass under it:
// the root on the first beat and its fifth on the third; `walking` adds the octave on the second.
void putHarmony(ModPattern& pattern, int bar, const Bar& harmony, bool walking) {
    static constexpr int kShape[6] = {0, 1, 2, 3, 2, 1};
    const int top = bar * kRowsPerBar;
    for (int q = 0; q < 6; ++q) {
        const Chord& chord = q < 2 ? harmony.first : harmony.rest;
        put(pattern, top + 2 * q, ChordChannel, kChime, chord.tones[kShape[q]]);
    }
    put(pattern, top, BassChannel, kBass, harmony.first.root);
    if (harmony.rest.root != harmony.first.root) {
        put(pattern, top + kRowsPerBeat, BassChannel, kBass, harmony.rest.root);
    } else if (walking) {
        put(pattern, top + kRowsPerBeat, BassChannel, kBass, harmony.rest.root + 12);
    }
    put(pattern, top + 2 * kRowsPerBeat, BassChannel, kBass, harmony.rest.root + 7);
}

// Kick on the first beat, jingle on the second and third, soft hats on the off-beats.
void putDrums(ModPattern& pattern, int bar) {
    const int top = bar * kRowsPerBar;
    put(pattern, top, DrumChannel, kKick, kDrumNote);
    put(pattern, top + kRowsPerBeat, DrumChannel, kJingle, kDrumNote);
    put(pattern, top + 2 * kRowsPerBeat, DrumChannel, kJingle, kDrumNote);
    for (int beat = 0; beat < 3; ++beat) {
        put(pattern, top + beat * kRowsPerBeat + 2, DrumChannel, kHat, kDrumNote);
        putEffect(pattern, top + beat * kRowsPerBeat + 2, DrumChannel, kEffectSetVolume, 0x18);
    }
}

ModPattern section(const std::vector<Bar>& bars, bool walking) {
    ModPattern pattern{};
    for (int bar = 0; bar < kBarsPerPattern; ++bar) {
        putHarmony(pattern, bar, bars[bar], walking);
        putDrums(pattern, bar);
    }
    // The patterns are 48 rows long: break to the next order entry after the last bar.
    putEffect(pattern, kPatternRows - 1, MelodyChannel, kEffectPatternBreak, 0);
    return pattern;
}

ModPattern intro() {
    ModPattern pattern = section(kIntroBars, false);
    // Pans for the whole song (they hold when it loops): melody and bass near the middle, the
    // chime to the right, the percussion to the left. The player reads 8xx as 0 (left) to 0x80
    // (right) in this format and ignores larger values.
    putEffect(pattern, 0, MelodyChannel, kEffectPanning, 0x3C);
    putEffect(pattern, 0, BassChannel, kEffectPanning, 0x44);
    putEffect(pattern, 0, ChordChannel, kEffectPanning, 0x62);
    putEffect(pattern, 1, DrumChannel, kEffectPanning, 0x22);
    putEffect(pattern, 1, MelodyChannel, kEffectSpeed, 6);
    putEffect(pattern, 2, MelodyChannel, kEffectSpeed, 125);
    put(pattern, kPatternRows - kRowsPerBeat, MelodyChannel, kLead, D4);  // the first "We"
    return pattern;
}

ModPattern verse(const std::vector<Note>& melody, const std::vector<Bar>& bars, int transpose) {
    ModPattern pattern = section(bars, transpose != 0);
    putMelody(pattern, 0, melody, transpose);
    return pattern;
}

}  // namespace

Module makeCarol() {
    Module module;
    module.title = "merry xmas";
    module.samples = {synthLead(), synthBass(), synthChime(), synthKick(), synthJingle(), synthHat()};
    module.patterns = {intro(), verse(kVerseFirst, kFirstBars, 0), verse(kVerseSecond, kSecondBars, 0),
                       verse(kVerseFirst, kFirstBars, 12), verse(kVerseSecond, kSecondBars, 12)};
    // The last pattern jumps back to the first verse instead of breaking, and its last "We" is sung
    // in the first verse's octave.
    putEffect(module.patterns.back(), kPatternRows - 1, MelodyChannel, kEffectPositionJump, 1);
    put(module.patterns.back(), kPatternRows - kRowsPerBeat, MelodyChannel, kLead, D4);
    module.order = {0, 1, 2, 3, 4};
    return module;
}

}  // namespace tools::assets
