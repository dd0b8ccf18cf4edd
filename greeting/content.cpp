// The built-in content, and a card's turned into data blocks of the same shape.
#include "greeting/content.h"

#include <algorithm>
#include <span>

#include "assets/asset_sizes.h"
#include "assets/data_area.h"
#include "greeting/block_strings.h"
#include "greeting/steps.h"
#include "media/card/card.h"
#include "media/setup.h"
#include "media/text/utf.h"

namespace greeting {

namespace {

// The byte that completes a block's last group of three: nothing reads past the block's size.
constexpr uint8_t kFiller = 0;

Content builtIn() {
    Content c;
    c.blockBytes = assets::BlockBytes;
    c.pictureBlock = assets::PictureBlock;
    c.pictureLastIndex = assets::PictureLastIndex;
    c.pictureSize = assets::PictureSize;
    c.pictureWidth = PictureWidth;
    c.pictureHeight = PictureHeight;
    c.musicBlock = assets::MusicBlock;
    c.musicLastIndex = assets::MusicLastIndex;
    c.packedModuleSize = assets::PackedModuleSize;
    c.moduleSize = assets::ModuleSize;
    return c;
}

// Appends a block's strings to the card's area, and says where it begins.
int64_t appendBlock(CardShow& show, std::vector<std::u16string> strings) {
    const int64_t first = int64_t(show.strings.size());
    for (std::u16string& s : strings) show.strings.push_back(std::move(s));
    return first;
}

std::vector<std::u16string> builtInStrings(int64_t first, int64_t end) {
    const std::span<const char16_t* const> area = assets::DataArea();
    return {area.begin() + first, area.begin() + end};
}

const Content* shown = nullptr;

}  // namespace

const Content& BuiltInContent() {
    static const Content content = builtIn();
    return content;
}

std::unique_ptr<CardShow> MakeCardShow(const media::card::Card& card) {
    auto show = std::make_unique<CardShow>();
    Content& c = show->content;
    c = BuiltInContent();
    if (!card.picture.empty()) {
        c.pictureBlock = appendBlock(*show, packBlockStrings(card.picture, kFiller));
        c.pictureSize = int64_t(card.picture.size());
        c.pictureWidth = card.pictureWidth;
        c.pictureHeight = card.pictureHeight;
    } else {
        c.pictureBlock = appendBlock(*show, builtInStrings(assets::PictureBlock, assets::MusicBlock));
    }
    c.pictureLastIndex = c.pictureSize - 1;
    if (!card.packedTune.empty()) {
        c.musicBlock = appendBlock(*show, packBlockStrings(card.packedTune, kFiller));
        c.packedModuleSize = int64_t(card.packedTune.size());
        c.moduleSize = card.tuneBytes;
    } else {
        c.musicBlock = appendBlock(*show, builtInStrings(assets::MusicBlock, assets::DataAreaStrings));
    }
    c.musicLastIndex = c.packedModuleSize - 1;
    // Each block is rebuilt whole groups of three at a time, and the module goes over the picture.
    c.blockBytes = (std::max({c.pictureSize, c.packedModuleSize, c.moduleSize}) / 3 + 1) * 3;
    c.blockBytes = std::max(c.blockBytes, BuiltInContent().blockBytes);
    // The reader has checked the captions: each is UTF-8.
    for (size_t i = 0; i < card.captions.size() && i < 2; ++i)
        c.captions[i] = media::text::utf16FromUtf8(card.captions[i]).value_or(u"");
    for (const std::u16string& s : show->strings) show->area.push_back(s.c_str());
    return show;
}

std::string UndrawableCaption(std::string_view utf8) {
    const std::string face(std::begin(CaptionFace), std::end(CaptionFace) - 1);  // ASCII
    return media::UncoveredCharacter(utf8, face);
}

std::unique_ptr<CardShow> OpenCard(const std::string& path, std::string& reason) {
    media::card::Reading reading = media::card::readCardFile(path);
    if (!reading.ok) {
        reason = reading.reason;
        return nullptr;
    }
    // Both captions in one look, so that fontconfig is started once before the runtime starts it
    // again: a space needs no face, and which face has a character does not depend on its neighbours.
    std::string captions;
    for (const std::string& caption : reading.card.captions) captions += caption + " ";
    reason = UndrawableCaption(captions);
    return reason.empty() ? MakeCardShow(reading.card) : nullptr;
}

const Content& Shown() { return shown ? *shown : BuiltInContent(); }

void ShowContent(const Content* content) { shown = content; }

}  // namespace greeting
