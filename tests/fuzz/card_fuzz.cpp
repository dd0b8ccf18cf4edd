// Feeds arbitrary bytes to the whole path a card takes, from its file's bytes to the show's first
// frame: a card the reader takes must hold parts within the limits and as they are in the bytes,
// and the greeting then shows it on a small headless machine to its first frame; a refusal must
// say why in one line and give no card. Each input is read as it is and again with its checksum
// made right, so that the fuzzer's changes to the parts get past the checksum to the checks and
// the show behind it.
#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "greeting/content.h"
#include "greeting/run.h"
#include "media/card/card.h"
#include "media/platform/headless/platform.h"
#include "media/setup.h"

namespace {

bool withinTheLimits(const media::card::Card& card) {
    using namespace media::card;
    bool captionsOk = card.captions.empty() || int64_t(card.captions.size()) == kCaptions;
    for (const std::string& caption : card.captions) captionsOk = captionsOk && captionFault(caption).empty();
    const bool pictureOk = card.picture.empty() ? card.pictureWidth == 0 && card.pictureHeight == 0
                                                : int64_t(card.picture.size()) <= kMaxPictureBytes &&
                                                      card.pictureWidth > 0 && card.pictureWidth <= kMaxPictureWidth &&
                                                      card.pictureHeight > 0 && card.pictureHeight <= kMaxPictureHeight;
    const bool tuneOk = card.packedTune.empty() ? card.tuneBytes == 0
                                                : int64_t(card.packedTune.size()) <= kMaxPackedTuneBytes &&
                                                      card.tuneBytes > 0 && card.tuneBytes <= kMaxTuneBytes;
    return captionsOk && pictureOk && tuneOk;
}

// The card shown on a 64 x 48 headless machine until Escape, held from the first pass.
void showToTheFirstFrame(const media::card::Card& card) {
    const std::unique_ptr<greeting::CardShow> show = greeting::MakeCardShow(card);
    media::headless::Machine machine;
    machine.displays = {{64, 48, 32}};
    machine.script.escapeFrom = 1;
    media::InstallPlatform(std::make_unique<media::headless::HeadlessPlatform>(machine));
    media::InstallDataArea(show->area);
    greeting::ShowContent(&show->content);
    if (greeting::RunGreeting() != 0) std::abort();
    greeting::ShowContent(nullptr);
}

// Reads `bytes` as a card, aborting when the reading breaks what readCard promises.
void checkReading(std::span<const uint8_t> bytes) {
    const auto reading = media::card::readCard(bytes);
    if (!reading.ok) {
        const auto& card = reading.card;
        const bool empty = card.picture.empty() && card.packedTune.empty() && card.captions.empty();
        if (!empty || reading.reason.empty() || reading.reason.find('\n') != std::string::npos) std::abort();
        return;
    }
    if (!reading.reason.empty() || !withinTheLimits(reading.card)) std::abort();
    // What was read is what the bytes hold: written again, the card is the same bytes.
    const auto again = media::card::writeCard(reading.card);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
    showToTheFirstFrame(reading.card);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkReading(std::span(data, size));
    if (size < size_t(media::card::kHeaderBytes)) return 0;
    std::vector<uint8_t> sealed(data, data + size);
    const uint32_t crc = lzma_crc32(sealed.data() + media::card::kHeaderBytes, size - media::card::kHeaderBytes, 0);
    for (int i = 0; i < 4; ++i) sealed[size_t(12 + i)] = uint8_t(crc >> (8 * i));
    checkReading(sealed);
    return 0;
}
