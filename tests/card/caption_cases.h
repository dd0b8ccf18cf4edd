// Captions a card may carry and captions it may not, with what is wrong with each: for the caption
// check's own test and for the cards that carry them.
#pragma once

#include <string>
#include <vector>

namespace tests::card {

// The greeting in the scripts a card is made in, and captions at the edges of the limits.
inline std::vector<std::string> acceptedCaptions() {
    return {"Frohe",
            "Weihnachten!",
            " Merry",
            "Christmas ",
            "Joyeux Noël",
            "Весёлого Рождества",
            "Καλά Χριστούγεννα",
            "メリークリスマス",
            "圣诞快乐",
            "메리 크리스마스",
            "חג מולד שמח",
            "عيد ميلاد مجيد",
            "क्रिसमस की शुभकामनाएं",
            "🎄🎅 ⛄",
            "\u200Fשלום\u200E ok",  // the right-to-left and left-to-right marks change no order beyond them
            std::string(64, 'x'),
            std::string(32, 'x') +
                [] {
                    std::string snow;
                    for (int i = 0; i < 32; ++i) snow += "\u2744";  // 96 bytes
                    return snow;
                }(),
            [] {
                std::string trees;
                for (int i = 0; i < 50; ++i) trees += "🎄";  // 200 bytes, 50 characters
                return trees;
            }()};
}

struct RefusedCaption {
    const char* name;
    std::string caption;
    std::string problem;  // what follows "the caption" in its refusal
};

inline std::vector<RefusedCaption> refusedCaptions() {
    return {
        {"empty", "", "is empty"},
        {"201-bytes", std::string(201, 'x'), "is 201 bytes long, over the limit of 200"},
        {"65-characters", std::string(65, 'x'), "has 65 characters, over the limit of 64"},
        {"65-two-byte-characters",
         [] {
             std::string text;
             for (int i = 0; i < 65; ++i) text += "é";
             return text;
         }(),
         "has 65 characters, over the limit of 64"},
        {"stray-continuation", "ab\x80",
         "is not valid UTF-8: a continuation byte with no sequence before it at byte 3"},
        {"byte-ff", "\xFFx", "is not valid UTF-8: a byte UTF-8 never uses at byte 1"},
        {"byte-f8", "x\xF8\x88\x80\x80\x80", "is not valid UTF-8: a byte UTF-8 never uses at byte 2"},
        {"cut-short-at-end", "Noe\xC3", "is not valid UTF-8: a sequence cut short at byte 4"},
        {"cut-short-inside", "\xE2\x82x", "is not valid UTF-8: a sequence cut short at byte 1"},
        {"overlong-slash", "a\xC0\xAF", "is not valid UTF-8: an overlong encoding at byte 2"},
        {"overlong-nul", "\xC0\x80", "is not valid UTF-8: an overlong encoding at byte 1"},
        {"overlong-three-bytes", "\xE0\x80\xAF", "is not valid UTF-8: an overlong encoding at byte 1"},
        {"overlong-four-bytes", "\xF0\x82\x82\xAC", "is not valid UTF-8: an overlong encoding at byte 1"},
        {"surrogate-high", "\xED\xA0\x80", "is not valid UTF-8: a surrogate, which UTF-8 does not encode at byte 1"},
        {"surrogate-low", "x\xED\xBF\xBF", "is not valid UTF-8: a surrogate, which UTF-8 does not encode at byte 2"},
        {"above-10ffff", "\xF4\x90\x80\x80", "is not valid UTF-8: a code point above U+10FFFF at byte 1"},
        {"f7", "\xF7\xBF\xBF\xBF", "is not valid UTF-8: a code point above U+10FFFF at byte 1"},
        {"nul", std::string("a\0b", 3), "holds a control character (U+0000)"},
        {"bell", "Ho\aho", "holds a control character (U+0007)"},
        {"tab", "Frohe\tWeihnachten", "holds a control character (U+0009)"},
        {"line-feed", "Frohe\nWeihnachten", "holds a control character (U+000A)"},
        {"escape", "\x1B[31mred", "holds a control character (U+001B)"},
        {"delete", "ab\x7F", "holds a control character (U+007F)"},
        {"c1-next-line", "a\xC2\x85", "holds a control character (U+0085)"},
        {"c1-csi", "\xC2\x9Bm", "holds a control character (U+009B)"},
        {"lre", "\u202Aab",
         "holds a bidirectional control character (U+202A, left-to-right embedding), which would reorder the text "
         "around it"},
        {"rle", "\u202Bab",
         "holds a bidirectional control character (U+202B, right-to-left embedding), which would reorder the text "
         "around it"},
        {"pdf", "ab\u202C",
         "holds a bidirectional control character (U+202C, pop directional formatting), which would reorder the "
         "text around it"},
        {"lro", "\u202Dab",
         "holds a bidirectional control character (U+202D, left-to-right override), which would reorder the text "
         "around it"},
        {"rlo", "gpj.\u202Eexe",
         "holds a bidirectional control character (U+202E, right-to-left override), which would reorder the text "
         "around it"},
        {"lri", "\u2066ab",
         "holds a bidirectional control character (U+2066, left-to-right isolate), which would reorder the text "
         "around it"},
        {"rli", "\u2067ab",
         "holds a bidirectional control character (U+2067, right-to-left isolate), which would reorder the text "
         "around it"},
        {"fsi", "\u2068ab",
         "holds a bidirectional control character (U+2068, first strong isolate), which would reorder the text "
         "around it"},
        {"pdi", "ab\u2069",
         "holds a bidirectional control character (U+2069, pop directional isolate), which would reorder the text "
         "around it"},
    };
}

}  // namespace tests::card
