#include "greeting/block_strings.h"

#include <algorithm>

namespace greeting {

std::vector<std::u16string> packBlockStrings(const std::vector<uint8_t>& block, uint8_t filler) {
    std::u16string units;
    for (size_t i = 0; i < block.size(); i += 3) {
        const unsigned b0 = block[i];
        const unsigned b1 = i + 1 < block.size() ? block[i + 1] : filler;
        const unsigned b2 = i + 2 < block.size() ? block[i + 2] : filler;
        units.push_back(char16_t(0x5000 + b0 * 16 + (b1 >> 4)));
        units.push_back(char16_t(0x5000 + b2 * 16 + (b1 & 15)));
    }
    std::vector<std::u16string> strings;
    size_t at = 0;
    while (at < units.size()) {
        const size_t want = strings.empty() ? kFirstStringUnits : kStringUnits;
        const size_t take = std::min(want, units.size() - at);
        strings.push_back(units.substr(at, take));
        at += take;
    }
    return strings;
}

}  // namespace greeting
