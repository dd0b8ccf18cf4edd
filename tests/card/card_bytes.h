// Card bytes put together part by part, for cards the writer does not write: other versions,
// tags, orders and counts, payloads that lie. The checksum is right unless a test damages it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "media/card/card.h"

namespace tests::card {

using Parts = std::vector<std::pair<std::string, std::vector<uint8_t>>>;  // tag, payload

// The little-endian `value` in `bytes` bytes at `at`.
void putLittleEndian(std::vector<uint8_t>& out, size_t at, uint64_t value, int bytes);

// `card` with its checksum made right for the bytes after the header.
std::vector<uint8_t> sealed(std::vector<uint8_t> card);

// The header (with `version` and the count of `parts`), then the parts as they are.
std::vector<uint8_t> rawCard(const Parts& parts, uint16_t version = media::card::kVersion);

// The payloads of a card's parts as the writer lays them out.
std::vector<uint8_t> tunePayload(uint32_t tuneBytes, const std::vector<uint8_t>& packed);
std::vector<uint8_t> wordsPayload(const std::vector<std::string>& captions);
Parts partsOf(const media::card::Card& card);

}  // namespace tests::card
