#include "tools/assets/mod_file.h"

namespace tools::assets {
namespace {

// Amiga periods of C-1 to B-3 at finetune 0.
constexpr uint16_t kPeriods[kModNotes] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                          428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

constexpr size_t kMaxSamples = 31;
constexpr size_t kMaxWords = 0xFFFF;

void putText(Bytes& out, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

void putWord(Bytes& out, size_t words) {
    out.push_back(uint8_t(words >> 8));
    out.push_back(uint8_t(words & 0xFF));
}

// The size limit counts words, so the largest sample is 131,070 bytes. Empty data passes too,
// provided both loop fields are 0.
bool sampleFits(const ModSample& s) {
    const size_t size = s.data.size();
    return size % 2 == 0 && size / 2 <= kMaxWords && s.volume >= 0 && s.volume <= 64 && s.loopStart % 2 == 0 &&
           s.loopLength % 2 == 0 && s.loopStart + s.loopLength <= size;
}

bool cellFits(const ModCell& c) {
    return c.note >= -1 && c.note < kModNotes && c.sample >= 0 && c.sample <= int(kMaxSamples) && c.effect >= 0 &&
           c.effect <= 0xF && c.param >= 0 && c.param <= 0xFF;
}

}  // namespace

Bytes writeModFile(const Module& module) {
    if (module.samples.size() > kMaxSamples || module.order.empty() || module.order.size() > 128) return {};
    for (const ModSample& s : module.samples) {
        if (!sampleFits(s)) return {};
    }
    for (int p : module.order) {
        if (p < 0 || p >= int(module.patterns.size())) return {};
    }
    for (const ModPattern& pattern : module.patterns) {
        for (const auto& row : pattern) {
            for (const ModCell& cell : row) {
                if (!cellFits(cell)) return {};
            }
        }
    }

    Bytes out;
    putText(out, module.title, 20);
    for (size_t i = 0; i < kMaxSamples; ++i) {
        const ModSample empty;
        const ModSample& s = i < module.samples.size() ? module.samples[i] : empty;
        putText(out, s.name, 22);
        putWord(out, s.data.size() / 2);
        out.push_back(0);  // finetune
        out.push_back(uint8_t(s.volume));
        // A one-shot sample is stored as a loop of one word at its start.
        putWord(out, s.loopLength ? s.loopStart / 2 : 0);
        putWord(out, s.loopLength ? s.loopLength / 2 : 1);
    }
    out.push_back(uint8_t(module.order.size()));
    out.push_back(127);
    for (size_t i = 0; i < 128; ++i) out.push_back(i < module.order.size() ? uint8_t(module.order[i]) : 0);
    putText(out, "M.K.", 4);
    for (const ModPattern& pattern : module.patterns) {
        for (const auto& row : pattern) {
            for (const ModCell& c : row) {
                const unsigned period = c.note >= 0 ? kPeriods[c.note] : 0;
                out.push_back(uint8_t((c.sample & 0xF0) | (period >> 8)));
                out.push_back(uint8_t(period & 0xFF));
                out.push_back(uint8_t(((c.sample & 0x0F) << 4) | c.effect));
                out.push_back(uint8_t(c.param));
            }
        }
    }
    for (const ModSample& s : module.samples) {
        for (int8_t v : s.data) out.push_back(uint8_t(v));
    }
    return out;
}

}  // namespace tools::assets
