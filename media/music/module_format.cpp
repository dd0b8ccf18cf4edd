#include "media/music/module_format.h"

#include <cctype>
#include <cstring>

#include "media/music/loader_probe.h"

namespace media::music {
namespace {

bool hasAt(const uint8_t* bytes, size_t count, size_t offset, std::string_view text) {
    return offset <= count && text.size() <= count - offset &&
           std::memcmp(bytes + offset, text.data(), text.size()) == 0;
}

// A format the player may not be offered, known by the bytes it starts with.
struct RefusedFormat {
    std::string_view signature;
    std::string_view what;
};

constexpr std::string_view kMidi =
    "a Standard MIDI file: the player's MIDI loader reads instrument patches and their configuration from the disk";

constexpr RefusedFormat kRefusedByStart[] = {
    {"MThd", kMidi},
    {"GF1PATCH", "a Gravis patch: the player's patch loader reads its configuration from the disk"},
    {"ziRCONia", "a module packed with MMCMP: the player would hand what it unpacks to every one of its loaders"},
    {"XPKF", "a module packed with XPK: the player would hand what it unpacks to every one of its loaders"},
    {"PP20", "a module packed with PowerPacker: the player would hand what it unpacks to every one of its loaders"},
};

// The MOD tags at byte 1080: the fixed ones, "nCHN" for 2 to 9 channels and "nnCH" for 10 to 32.
constexpr size_t kModTagOffset = 1080;
constexpr std::string_view kModTags[] = {"M.K.", "M!K!", "M&K!", "N.T.", "FLT4", "FLT8", "CD81", "OKTA"};

bool hasModTag(const uint8_t* bytes, size_t count) {
    if (count < kModTagOffset + 4) return false;
    const uint8_t* tag = bytes + kModTagOffset;
    for (std::string_view known : kModTags) {
        if (std::memcmp(tag, known.data(), 4) == 0) return true;
    }
    if (tag[0] >= '2' && tag[0] <= '9' && std::memcmp(tag + 1, "CHN", 3) == 0) return true;
    if (std::isdigit(tag[0]) && std::isdigit(tag[1]) && tag[2] == 'C' && tag[3] == 'H') {
        const int channels = (tag[0] - '0') * 10 + (tag[1] - '0');
        return channels >= 10 && channels <= 32;
    }
    return false;
}

uint32_t u16At(const uint8_t* bytes, size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; }
uint32_t u32At(const uint8_t* bytes, size_t at) { return u16At(bytes, at) | u16At(bytes, at + 2) << 16; }

// What of an S3M module lies outside its bytes, the player's S3M loader reading it unchecked
// (a 250-byte file crashed it): its order and pointer tables, each instrument's header and
// samples, each pattern. Empty when everything is inside. Lengths are in 16-byte paragraphs.
std::string_view s3mProblem(const uint8_t* bytes, size_t count) {
    constexpr size_t kHeader = 0x60, kInstrument = 0x50;
    constexpr uint32_t kMostOrders = 256, kMostInstruments = 99, kMostPatterns = 240;
    if (count < kHeader) return "an S3M module shorter than its header";
    const uint32_t orders = u16At(bytes, 32), instruments = u16At(bytes, 34), patterns = u16At(bytes, 36);
    if (orders > kMostOrders || instruments > kMostInstruments || patterns > kMostPatterns) {
        return "an S3M module of more orders, instruments or patterns than the format has";
    }
    const size_t pointers = kHeader + orders;
    if (pointers + 2 * (size_t{instruments} + patterns) > count) return "an S3M module cut inside its tables";
    for (uint32_t i = 0; i < instruments; ++i) {
        const size_t at = size_t{u16At(bytes, pointers + 2 * i)} * 16;
        if (at + kInstrument > count) return "an S3M instrument outside the module";
        if (bytes[at] != 1) continue;  // no sample
        const uint64_t data = (uint64_t{bytes[at + 13]} << 16 | u16At(bytes, at + 14)) * 16;
        const uint64_t flags = bytes[at + 31];
        const uint64_t length = uint64_t{u32At(bytes, at + 16)} * (flags & 2 ? 2 : 1) * (flags & 4 ? 2 : 1);
        if (data + length > count) return "an S3M sample outside the module";
    }
    for (uint32_t p = 0; p < patterns; ++p) {
        const size_t at = size_t{u16At(bytes, pointers + 2 * (size_t{instruments} + p))} * 16;
        if (at == 0) continue;  // an empty pattern
        if (at + 2 > count || at + u16At(bytes, at) > count) return "an S3M pattern outside the module";
    }
    return {};
}

std::string_view refused(std::string* why, std::string_view reason) {
    if (why) *why = reason;
    return {};
}

}  // namespace

std::string_view trackerFormat(const uint8_t* bytes, size_t count, std::string* why) {
    if (why) why->clear();
    if (bytes == nullptr || count == 0) return refused(why, "no bytes");
    for (const RefusedFormat& format : kRefusedByStart) {
        if (hasAt(bytes, count, 0, format.signature)) return refused(why, format.what);
    }
    if (hasAt(bytes, count, 0, "RIFF") && hasAt(bytes, count, 8, "RMID")) return refused(why, kMidi);
    if (const std::string_view loader = fileReadingLoaderFor(bytes, count); !loader.empty()) {
        return refused(why, std::string(loader) +
                                " by the player's own test: those loaders read instrument patches, their configuration "
                                "and files a tune names from the disk");
    }
    if (hasAt(bytes, count, 0, "Extended Module: ")) return "XM";
    if (hasAt(bytes, count, 0, "IMPM")) return "IT";
    if (hasAt(bytes, count, 0, "MTM\x10")) return "MTM";
    if (hasAt(bytes, count, 44, "SCRM")) {
        const std::string_view problem = s3mProblem(bytes, count);
        return problem.empty() ? "S3M" : refused(why, problem);
    }
    if (hasModTag(bytes, count)) return "MOD";
    return refused(why, "no tracker module signature (MOD, XM, S3M, IT or MTM)");
}

}  // namespace media::music
