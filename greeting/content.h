// What the show shows: its own picture, tune and captions, or a card's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace media::card {
struct Card;
}

namespace greeting {

// The data area's two blocks and the captions, as the show's steps read them.
struct Content {
    int64_t blockBytes = 0;  // each block is rebuilt into a buffer of this many bytes
    int64_t pictureBlock = 0;
    int64_t pictureLastIndex = 0;
    int64_t pictureSize = 0;
    int64_t pictureWidth = 0;  // the picture's own size, which the layout centres
    int64_t pictureHeight = 0;
    int64_t musicBlock = 0;
    int64_t musicLastIndex = 0;
    int64_t packedModuleSize = 0;
    int64_t moduleSize = 0;
    // Empty: the show's own " Merry" and "Xmas !!!". Otherwise the two lines, in any script.
    std::u16string captions[2];
};

// The show's own: the embedded data area (assets/) and its captions.
const Content& BuiltInContent();

// A card turned into what the show reads: a data area of its own (the strings and the list of
// them, which must outlive the runtime it is installed in) and the content describing it. Each
// part the card leaves out is the show's own: its strings are the embedded ones.
struct CardShow {
    std::vector<std::u16string> strings;
    std::vector<const char16_t*> area;
    Content content;
};
std::unique_ptr<CardShow> MakeCardShow(const media::card::Card& card);

// Why the show could not draw `utf8` as a caption: a character no installed face has, from the
// captions' own face on through fontconfig's fallback; empty when it can.
std::string UndrawableCaption(std::string_view utf8);

// Reads the card at `path` (media/card/card.h) and makes its show; nullptr, with the reason in
// `reason`, for a card that is refused or whose captions need a character no installed face has.
std::unique_ptr<CardShow> OpenCard(const std::string& path, std::string& reason);

// The content the running show reads: the one given to ShowContent, else the built-in one.
const Content& Shown();
// Makes `content` (nullptr: the built-in one) what the show reads; it must outlive the show.
void ShowContent(const Content* content);

}  // namespace greeting
