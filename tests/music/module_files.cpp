#include "tests/music/module_files.h"

#include <cmath>
#include <string_view>

#include "tools/assets/mod_file.h"

namespace tests::music {
namespace {

// Appends little- or big-endian fields and text to a file's bytes.
class Writer {
public:
    Writer& u8(uint32_t value) {
        bytes_.push_back(uint8_t(value));
        return *this;
    }
    Writer& u16(uint32_t value) { return u8(value).u8(value >> 8); }
    Writer& u32(uint32_t value) { return u16(value).u16(value >> 16); }
    Writer& u32be(uint32_t value) { return u8(value >> 24).u8(value >> 16).u8(value >> 8).u8(value); }
    // `text` padded with zero bytes (or cut) to `size` bytes; its own length for size 0.
    Writer& text(std::string_view text, size_t size = 0) {
        if (size == 0) size = text.size();
        for (size_t i = 0; i < size; ++i) u8(i < text.size() ? uint8_t(text[i]) : 0);
        return *this;
    }
    Writer& zeros(size_t count) { return text("", count); }
    Writer& bytes(const std::vector<uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    size_t size() const { return bytes_.size(); }
    // Overwrites the little-endian 16- or 32-bit field at `at`.
    void put16(size_t at, uint32_t value) {
        bytes_[at] = uint8_t(value);
        bytes_[at + 1] = uint8_t(value >> 8);
    }
    void put32(size_t at, uint32_t value) {
        put16(at, value);
        put16(at + 2, value >> 16);
    }
    void padTo(size_t multiple) {
        while (bytes_.size() % multiple) u8(0);
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

constexpr int kToneLength = 64;  // one period of 32 samples, twice; looped over all of it
constexpr int kRows = 64;

// The tone's signed 8-bit samples.
std::vector<uint8_t> toneSamples() {
    std::vector<uint8_t> samples;
    for (int i = 0; i < kToneLength; ++i)
        samples.push_back(uint8_t(int8_t(std::lround(100 * std::sin(i * M_PI / 16)))));
    return samples;
}

// Every row of channel 0 plays the tone at middle C (the note number each format gives for it).
std::vector<uint8_t> xm() {
    Writer w;
    w.text("Extended Module: ").text("tone", 20).u8(0x1A).text("made here", 20).u16(0x0104);
    w.u32(276).u16(1).u16(0).u16(2).u16(1).u16(1).u16(1).u16(6).u16(125);  // header: 1 order, 2 channels
    w.zeros(256);                                                          // order 0: pattern 0
    Writer rows;
    for (int row = 0; row < kRows; ++row) rows.u8(0x83).u8(49).u8(1).u8(0x80);  // note C-4, instrument 1; empty
    const std::vector<uint8_t> packed = rows.take();
    w.u32(9).u8(0).u16(kRows).u16(uint32_t(packed.size())).bytes(packed);
    w.u32(263).text("tone", 22).u8(0).u16(1);  // the instrument: one sample
    w.u32(40).zeros(96).zeros(48).zeros(48).zeros(14).u16(0).zeros(22);
    w.u32(kToneLength).u32(0).u32(kToneLength).u8(64).u8(0).u8(1).u8(128).u8(0).u8(0).text("tone", 22);
    std::vector<uint8_t> tone = toneSamples();
    for (size_t i = tone.size() - 1; i > 0; --i) tone[i] = uint8_t(tone[i] - tone[i - 1]);  // stored as deltas
    return w.bytes(tone).take();
}

std::vector<uint8_t> s3m() {
    Writer w;
    w.text("tone", 28).u8(0x1A).u8(16).u16(0);
    w.u16(2).u16(1).u16(1).u16(0).u16(0x1320).u16(2).text("SCRM");  // 2 orders, 1 instrument, 1 pattern
    w.u8(64).u8(6).u8(125).u8(0xB0).u8(16).u8(0).zeros(8).u16(0);
    w.u8(0).u8(8);
    for (int c = 2; c < 32; ++c) w.u8(255);
    w.u8(0).u8(255);  // the orders: pattern 0, end
    const size_t pointers = w.size();
    w.u16(0).u16(0);  // the instrument's and the pattern's paragraphs, set below
    w.padTo(16);
    const size_t instrument = w.size();
    w.u8(1).text("tone.smp", 12).u8(0).u16(0);  // its samples' paragraph, set below
    w.u32(kToneLength).u32(0).u32(kToneLength).u8(64).u8(0).u8(0).u8(1).u32(8363).zeros(12).text("tone", 28);
    w.text("SCRS");
    w.padTo(16);
    const size_t pattern = w.size();
    Writer rows;
    for (int row = 0; row < kRows; ++row) rows.u8(0x20).u8(0x40).u8(1).u8(0);  // channel 0: C-4, instrument 1
    const std::vector<uint8_t> packed = rows.take();
    w.u16(uint32_t(packed.size() + 2)).bytes(packed);
    w.padTo(16);
    const size_t samples = w.size();
    for (uint8_t s : toneSamples()) w.u8(uint8_t(s ^ 0x80));  // unsigned
    w.put16(pointers, uint32_t(instrument / 16));
    w.put16(pointers + 2, uint32_t(pattern / 16));
    w.put16(instrument + 14, uint32_t(samples / 16));
    return w.take();
}

std::vector<uint8_t> it() {
    Writer w;
    w.text("IMPM").text("tone", 26).u16(0x1004);
    w.u16(2).u16(0).u16(1).u16(1).u16(0x0214).u16(0x0214).u16(1).u16(0);  // 2 orders, 1 sample, 1 pattern
    w.u8(128).u8(48).u8(6).u8(125).u8(128).u8(0).u16(0).u32(0).u32(0);
    for (int c = 0; c < 64; ++c) w.u8(32);
    for (int c = 0; c < 64; ++c) w.u8(64);
    w.u8(0).u8(255);
    const size_t pointers = w.size();
    w.u32(0).u32(0);  // the sample header's and the pattern's offsets, set below
    const size_t sample = w.size();
    w.text("IMPS").text("tone.smp", 12).u8(0).u8(64).u8(0x11).u8(64).text("tone", 26).u8(1).u8(32);
    w.u32(kToneLength).u32(0).u32(kToneLength).u32(8363).u32(0).u32(0).u32(0).u8(0).u8(0).u8(0).u8(0);
    const size_t pattern = w.size();
    Writer rows;
    for (int row = 0; row < kRows; ++row) rows.u8(0x81).u8(0x03).u8(60).u8(1).u8(0);  // channel 1: C-5, sample 1
    const std::vector<uint8_t> packed = rows.take();
    w.u16(uint32_t(packed.size())).u16(kRows).u32(0).bytes(packed);
    const size_t samples = w.size();
    w.bytes(toneSamples());
    w.put32(pointers, uint32_t(sample));
    w.put32(pointers + 4, uint32_t(pattern));
    w.put32(sample + 0x48, uint32_t(samples));
    return w.take();
}

std::vector<uint8_t> mtm() {
    Writer w;
    // Two patterns, as the player wants a last pattern number above 0; the order plays the first.
    w.text("MTM").u8(0x10).text("tone", 20).u16(1).u8(1).u8(0).u16(0).u8(1).u8(0).u8(kRows).u8(2);
    for (int c = 0; c < 32; ++c) w.u8(c % 2 ? 12 : 3);
    w.text("tone", 22).u32(kToneLength).u32(0).u32(kToneLength).u8(0).u8(64).u8(0);
    w.zeros(128);                                                          // order 0: pattern 0
    for (int row = 0; row < kRows; ++row) w.u8(36 << 2).u8(1 << 4).u8(0);  // track 1: note 36, sample 1
    for (int pattern = 0; pattern < 2; ++pattern) w.u16(1).zeros(31 * 2);  // track 1 on channel 0 alone
    for (uint8_t s : toneSamples()) w.u8(uint8_t(s ^ 0x80));               // unsigned
    return w.take();
}

std::vector<uint8_t> midi(uint8_t event, uint8_t type, uint32_t declared) {
    Writer w;
    w.text("MThd").u32be(6).u8(0).u8(0).u8(0).u8(1).u8(0).u8(96);
    w.text("MTrk").u32be(8).u8(0).u8(event);
    if (event == 0xFF) w.u8(type);
    // A length (variable-length quantity) far past the track's end.
    w.u8(0x80 | (declared >> 21 & 0x7F)).u8(0x80 | (declared >> 14 & 0x7F)).u8(0x80 | (declared >> 7 & 0x7F));
    w.u8(declared & 0x7F).u8(0).u8(0xFF).u8(0x2F).u8(0);
    return w.take();
}

}  // namespace

std::vector<uint8_t> toneModule(int patterns, bool loops) {
    ::tools::assets::Module module;
    module.title = "tone";
    ::tools::assets::ModSample tone;
    tone.name = "tone";
    for (uint8_t sample : toneSamples()) tone.data.push_back(int8_t(sample));
    tone.loopStart = 0;
    tone.loopLength = tone.data.size();
    module.samples.push_back(tone);
    for (int p = 0; p < patterns; ++p) {
        ::tools::assets::ModPattern pattern{};
        for (int row = 0; row < ::tools::assets::kModRows; ++row) pattern[row][0] = {12 + (row % 12), 1, 0, 0};
        if (p == 0) {
            pattern[0][1] = {-1, 0, ::tools::assets::kEffectSpeed, 3};
            pattern[0][2] = {-1, 0, ::tools::assets::kEffectSpeed, 125};
        }
        if (loops && p == patterns - 1) pattern[63][1] = {-1, 0, ::tools::assets::kEffectPositionJump, 0};
        module.patterns.push_back(pattern);
        module.order.push_back(p);
    }
    return ::tools::assets::writeModFile(module);
}

std::vector<ModuleFile> acceptedModules() {
    return {{"mod", "MOD", toneModule(1, true)},
            {"xm", "XM", xm()},
            {"s3m", "S3M", s3m()},
            {"it", "IT", it()},
            {"mtm", "MTM", mtm()}};
}

std::vector<ModuleFile> refusedModules() {
    std::vector<uint8_t> abcInMod = toneModule(1, true);
    const std::string_view abcTitle = "X:1\nK:C\nCDEF|\n";
    std::copy(abcTitle.begin(), abcTitle.end(), abcInMod.begin());
    std::vector<uint8_t> oldMod = toneModule(1, true);
    oldMod.erase(oldMod.begin() + 20 + 15 * 30, oldMod.begin() + 20 + 31 * 30);  // 15 sample headers, no tag
    oldMod.erase(oldMod.begin() + 20 + 15 * 30 + 130, oldMod.begin() + 20 + 15 * 30 + 134);
    Writer patch;
    patch.text("GF1PATCH110", 12).text("ID#000002", 10).text("made here", 60).zeros(129);
    Writer packed;
    packed.text("ziRCONia").u16(14).u16(0x0131).u16(1).u32(0x20).u32(256).u16(0);
    packed.zeros(8).u32(0x24).u32(0).u32(0).zeros(16);
    Writer wave;
    wave.text("RIFF").u32(36 + 4).text("WAVE").text("fmt ").u32(16).u16(1).u16(1).u32(8000).u32(8000).u16(1).u16(8);
    wave.text("data").u32(4).u32(0x80808080);
    const std::string_view tune = "X:1\nT:tone\nK:C\nCDEF|\n";
    // An XM whose header hides a tune: the player's ABC test reads a 0xFF byte as the end of a line.
    std::vector<uint8_t> abcInXm = xm();
    const std::string_view hidden = "\xFFX:1\xFFK:C\xFF";
    std::copy(hidden.begin(), hidden.end(), abcInXm.begin() + 17);
    // S3M modules whose tables or patterns the player's loader would read past their end.
    std::vector<uint8_t> s3mOrders = s3m();
    s3mOrders[32] = 0x00, s3mOrders[33] = 0x08;  // 2048 orders
    std::vector<uint8_t> s3mPattern = s3m();
    s3mPattern[0x60 + 2 + 2] = 0xFF;  // the pattern's paragraph far past the end
    s3mPattern[0x60 + 2 + 3] = 0x0F;
    return {
        {"midi-meta", "MIDI", midi(0xFF, 0x01, 0x0FFFFFFF)},
        {"midi-sysex", "MIDI", midi(0xF0, 0, 0x0FFFFFF0)},
        {"abc", "ABC", std::vector<uint8_t>(tune.begin(), tune.end())},
        {"abc-in-mod", "ABC", abcInMod},
        {"abc-in-xm", "ABC", abcInXm},
        {"gravis-patch", "Gravis", patch.take()},
        {"mmcmp", "MMCMP", packed.take()},
        {"mod-15-samples", "no tracker module signature", oldMod},
        {"wave", "no tracker module signature", wave.take()},
        {"s3m-2048-orders", "S3M module of more orders", s3mOrders},
        {"s3m-pattern-past-the-end", "S3M pattern outside", s3mPattern},
    };
}

}  // namespace tests::music
