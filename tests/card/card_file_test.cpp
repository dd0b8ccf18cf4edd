// Reading a card's file: only a regular file within the limit is read, whatever else the path
// names is refused at once without waiting on it, and a card file gives what its bytes give.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>

#include "media/card/card.h"
#include "tests/card/card_files.h"
#include "tests/support/tool_run.h"

namespace tests::card {
namespace {

namespace fs = std::filesystem;
using media::card::readCardFile;

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    }
    ASSERT_EQ(std::fclose(file), 0);
}

// A file of `size` bytes that holds no data (a sparse file), as `truncate` makes one.
void makeSparse(const fs::path& path, int64_t size) {
    writeFile(path, {});
    ASSERT_EQ(::truncate(path.c_str(), off_t(size)), 0) << path;
}

TEST(CardFile, ACardFileAndALinkToItGiveTheCard) {
    support::ScratchDir dir("card-file-good");
    const auto card = sampleCard();
    const fs::path path = dir.path() / "oma.xmascard";
    writeFile(path, media::card::writeCard(card));
    fs::create_symlink(path, dir.path() / "link.xmascard");
    for (const fs::path& opened : {path, dir.path() / "link.xmascard"}) {
        const auto reading = readCardFile(opened);
        ASSERT_TRUE(reading.ok) << reading.reason;
        EXPECT_EQ(reading.card.picture, card.picture);
        EXPECT_EQ(reading.card.packedTune, card.packedTune);
        EXPECT_EQ(reading.card.captions, card.captions);
    }
}

TEST(CardFile, WhatIsNotARegularFileWithinTheLimitIsRefusedNamingIt) {
    support::ScratchDir dir("card-file-refused");
    const fs::path missing = dir.path() / "missing.xmascard", folder = dir.path() / "folder.xmascard";
    const fs::path over = dir.path() / "over.xmascard", huge = dir.path() / "huge.xmascard";
    const fs::path dangling = dir.path() / "dangling.xmascard", damaged = dir.path() / "damaged.xmascard";
    fs::create_directory(folder);
    makeSparse(over, media::card::kMaxFileBytes + 1);
    makeSparse(huge, int64_t{1} << 30);
    fs::create_symlink(missing, dangling);
    auto cut = media::card::writeCard(sampleCard());
    cut.resize(15);
    writeFile(damaged, cut);
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {missing, "No such file or directory"},
        {dangling, "No such file or directory"},
        {folder, "it is a folder, not a card"},
        {"/dev/null", "it is a device, not a card"},
        {over, "it is 8388609 bytes, over a card's limit of 8388608"},
        {huge, "it is 1073741824 bytes, over a card's limit of 8388608"},
        {damaged, "this card is cut short: it ends inside its header, at byte 15"},
    };
    for (const auto& c : cases) {
        const auto reading = readCardFile(c.path);
        EXPECT_FALSE(reading.ok) << c.path;
        EXPECT_EQ(reading.reason, c.reason);
    }
}

TEST(CardFile, AFileAtTheLimitIsReadAndJudgedByItsBytes) {
    support::ScratchDir dir("card-file-limit");
    const fs::path path = dir.path() / "zeros.xmascard";
    makeSparse(path, media::card::kMaxFileBytes);
    EXPECT_EQ(readCardFile(path).reason, "this is not a greeting card: it does not start as a card does");
}

TEST(CardFile, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    support::ScratchDir dir("card-file-pipe");
    const fs::path pipe = dir.path() / "pipe.xmascard";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto reading = std::async(std::launch::async, [&] { return readCardFile(pipe); });
    // A reader that blocked would wait for a writer: one comes after a generous while, so that the
    // test fails instead of hanging.
    if (reading.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        FAIL() << "readCardFile waited on a named pipe";
    }
    EXPECT_EQ(reading.get().reason, "it is a named pipe, not a card");
}

}  // namespace
}  // namespace tests::card
