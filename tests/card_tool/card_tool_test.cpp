// merry-xmas-card as a user runs it: command lines, statuses, one-line messages, and the card
// file written whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "media/card/card.h"
#include "tests/card_tool/picture_files.h"
#include "tests/support/tool_run.h"
#include "tools/assets/carol.h"
#include "tools/assets/file_bytes.h"
#include "tools/card/card_making.h"

namespace tests::card_tool {
namespace {

namespace fs = std::filesystem;
using support::Expected;
using tools::assets::Bytes;

const std::string kTool = "merry-xmas-card";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The files in `dir`, by name.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class CardTool : public ::testing::Test {
protected:
    void SetUp() override {
        const Rgb colours[4] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 200}};
        writePicture(at("photo.png"), quadrants(40, 30, colours), scratch.path());
        ASSERT_TRUE(
            tools::assets::writeFileBytes(at("carol.mod"), tools::assets::writeModFile(tools::assets::makeCarol())));
        ASSERT_TRUE(tools::assets::writeFileText(at("notes.txt"), "Remember the milk.\n"));
        ASSERT_TRUE(tools::assets::writeFileBytes(
            at("tune.mid"),
            {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0}));
        ASSERT_TRUE(tools::assets::writeFileBytes(at("huge.png"), pngHeader(20000, 20000)));
        fs::create_directories(at("full-folder"));
        ASSERT_TRUE(tools::assets::writeFileText(at("full-folder/keep"), "x"));
    }
    fs::path at(const std::string& name) const { return scratch.path() / name; }
    void expectRun(const std::string& args, const Expected& expected) {
        Expected wanted = expected;
        wanted.outStart = replaced(wanted.outStart, "{dir}", scratch.path().string());
        support::expectRun(CARD_TOOL, kTool, args, scratch.path(), wanted);
    }
    support::ScratchDir scratch{"card-tool"};
};

TEST_F(CardTool, CommandLines) {
    const std::string out = "-o {dir}/out.xmascard";
    const struct {
        std::string args;
        Expected expected;
    } cases[] = {
        {"--picture {dir}/photo.png --music {dir}/carol.mod --caption Frohe --caption 'Weihnachten!' " + out,
         {0, "{dir}/out.xmascard: ", {}}},
        {"--picture={dir}/photo.png --output {dir}/out.xmascard", {0, "{dir}/out.xmascard: ", {}}},
        {"--caption 'Joyeux Noël' --caption 'عيد ميلاد مجيد' " + out, {0, "{dir}/out.xmascard: ", {}}},
        {"--music {dir}/carol.mod " + out, {0, "{dir}/out.xmascard: ", {}}},
        {"--version", {0, "merry-xmas-card " MERRY_VERSION "\n", {}}},
        {"--help", {0, "usage: merry-xmas-card", {}}},
        // Refused parts: status 1, the file and the reason.
        {"--picture {dir}/none.jpg " + out, {1, "", {"{dir}/none.jpg: No such file or directory"}}},
        {"--picture {dir}/notes.txt " + out, {1, "", {"{dir}/notes.txt: not a picture in a format the card takes"}}},
        {"--picture {dir}/full-folder " + out, {1, "", {"{dir}/full-folder: is a directory"}}},
        {"--picture /dev/null " + out, {1, "", {"/dev/null: is not a regular file"}}},
        {"--picture {dir}/huge.png " + out,
         {1, "", {"{dir}/huge.png: the picture is 20000 x 20000 pixels, over the limit of 100 megapixels"}}},
        {"--music {dir}/tune.mid " + out,
         {1, "", {"{dir}/tune.mid: not a module the show plays: a Standard MIDI file"}}},
        {"--music {dir}/notes.txt " + out, {1, "", {"{dir}/notes.txt: not a module the show plays: "}}},
        {"--music {dir}/photo.png " + out, {1, "", {"{dir}/photo.png: not a module the show plays: "}}},
        {"--caption \"$(printf 'Frohe \\303')\" --caption x " + out, {1, "", {"caption 1: "}}},
        {"--caption ok --caption \"$(printf 'a\\tb')\" " + out, {1, "", {"caption 2: "}}},
        // U+10FFFD, a private-use character no face has: the show could not draw it.
        {"--caption ok --caption \"$(printf '\\364\\217\\277\\275')\" " + out,
         {1, "", {"caption 2: no installed font has the character U+10FFFD"}}},
        {"--picture {dir}/photo.png -o {dir}/no/such/folder/a.xmascard",
         {1, "", {"cannot write {dir}/no/such/folder/a.xmascard: No such file or directory"}}},
        {"--picture {dir}/photo.png -o {dir}/full-folder", {1, "", {"cannot write {dir}/full-folder: "}}},
        // Bad command lines: status 2.
        {"--caption Frohe " + out, {2, "", {"--caption given 1 time: a card takes none or two"}}},
        {"--caption a --caption b --caption c " + out, {2, "", {"--caption given 3 times: a card takes none or two"}}},
        {out, {2, "", {"nothing to put on the card: give --picture, --music or two --caption"}}},
        {"--picture {dir}/photo.png", {2, "", {"no card to write: give -o CARD"}}},
        {"--picture {dir}/photo.png --picture {dir}/photo.png " + out, {2, "", {"--picture given more than once"}}},
        {"--picture {dir}/photo.png " + out + " " + out, {2, "", {"--output given more than once"}}},
        {"--picture {dir}/photo.png " + out + " extra", {2, "", {"unexpected argument 'extra'"}}},
        {"--picture {dir}/photo.png -x " + out, {2, "", {"unknown option '-x'; see merry-xmas-card --help"}}},
        {"--picture {dir}/photo.png -o", {2, "", {"missing value for -o (CARD)"}}},
        {"--picture '' " + out, {2, "", {"bad value for --picture: '' (a file name)"}}},
    };
    for (const auto& c : cases) {
        expectRun(c.args, c.expected);
        std::error_code ignored;
        fs::remove(at("out.xmascard"), ignored);
    }
}

// The card file is what the card writer makes of the parts, in a file of its own: nothing else is
// left in the folder, and it gets the permissions of any new file.
TEST_F(CardTool, WritesTheCardAsTheWriterMakesIt) {
    fs::create_directories(at("out"));
    const mode_t mask = umask(022);
    expectRun(
        "--picture {dir}/photo.png --music {dir}/carol.mod --caption Frohe --caption 'Weihnachten!' -o "
        "{dir}/out/oma.xmascard",
        {0, "{dir}/out/oma.xmascard: ", {}});
    umask(mask);
    std::string why;
    const std::optional<media::card::Card> card =
        tools::card::makeCard({at("photo.png").string(), at("carol.mod").string(), {"Frohe", "Weihnachten!"}}, why);
    ASSERT_TRUE(card) << why;
    EXPECT_EQ(tools::assets::readFileBytes(at("out/oma.xmascard")), media::card::writeCard(*card));
    // And the show's reader takes it, with every part.
    const media::card::Reading read = media::card::readCardFile(at("out/oma.xmascard").string());
    ASSERT_TRUE(read.ok) << read.reason;
    EXPECT_EQ(read.card.pictureWidth, 800);
    EXPECT_EQ(read.card.pictureHeight, 600);
    EXPECT_EQ(read.card.tuneBytes, int64_t(tools::assets::writeModFile(tools::assets::makeCarol()).size()));
    EXPECT_EQ(read.card.captions, (std::vector<std::string>{"Frohe", "Weihnachten!"}));
    EXPECT_EQ(filesIn(at("out")), std::vector<std::string>{"oma.xmascard"});
    EXPECT_EQ(fs::status(at("out/oma.xmascard")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A run that fails leaves the card that was there as it was and no file of its own: a refused
// part is found before anything is written, and a card that cannot be put in place (here over a
// folder) has its new file removed.
TEST_F(CardTool, FailingRunsLeaveNoPartialFile) {
    fs::create_directories(at("out/folder"));
    ASSERT_TRUE(tools::assets::writeFileText(at("out/folder/inside"), "x"));
    const std::string old = "the card that was there";
    ASSERT_TRUE(tools::assets::writeFileText(at("out/old.xmascard"), old));
    expectRun("--picture {dir}/notes.txt -o {dir}/out/old.xmascard", {1, "", {"not a picture"}});
    expectRun("--picture {dir}/notes.txt -o {dir}/out/new.xmascard", {1, "", {"not a picture"}});
    expectRun("--picture {dir}/photo.png -o {dir}/out/folder", {1, "", {"cannot write {dir}/out/folder: "}});
    EXPECT_EQ(filesIn(at("out")), (std::vector<std::string>{"folder", "old.xmascard"}));
    EXPECT_EQ(filesIn(at("out/folder")), std::vector<std::string>{"inside"});
    EXPECT_EQ(tools::assets::readFileBytes(at("out/old.xmascard")), Bytes(old.begin(), old.end()));
    // And a run that succeeds replaces the old card whole.
    expectRun("--picture {dir}/photo.png -o {dir}/out/old.xmascard", {0, "{dir}/out/old.xmascard: ", {}});
    const media::card::Reading card = media::card::readCardFile(at("out/old.xmascard").string());
    EXPECT_TRUE(card.ok) << card.reason;
    EXPECT_EQ(filesIn(at("out")), (std::vector<std::string>{"folder", "old.xmascard"}));
}

}  // namespace
}  // namespace tests::card_tool
