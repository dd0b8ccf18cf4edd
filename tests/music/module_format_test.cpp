// Which modules reach the player: every tracker format it is offered loads and plays, and every
// format whose loader reads from the disk (or hands unpacked bytes to every loader) is refused,
// saying which format it is, before the player sees the bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/media.h"
#include "media/music/module_format.h"
#include "media/music/player.h"
#include "media/setup.h"
#include "tests/music/module_files.h"
#include "tests/support/headless_show.h"

namespace tests::music {
namespace {

// Whether the player renders anything but silence in its first block.
bool soundsInFirstBlock(media::music::Module& module) {
    std::vector<uint8_t> block(25600 * 4);
    const size_t rendered = module.render(block.data(), block.size());
    for (size_t i = 0; i < rendered; ++i) {
        if (block[i] != 0) return true;
    }
    return false;
}

TEST(ModuleFormat, EveryOfferedFormatIsRecognisedLoadsAndPlays) {
    media::music::configurePlayer();
    for (const ModuleFile& file : acceptedModules()) {
        SCOPED_TRACE(file.name);
        std::string why = "stale";
        EXPECT_EQ(media::music::trackerFormat(file.bytes.data(), file.bytes.size(), &why), file.format);
        EXPECT_EQ(why, "");
        auto module = media::music::Module::load(file.bytes.data(), file.bytes.size(), &why);
        ASSERT_NE(module, nullptr) << why;
        EXPECT_TRUE(soundsInFirstBlock(*module));
    }
}

TEST(ModuleFormat, FormatsWhoseLoadersReadFilesAreRefusedByName) {
    for (const ModuleFile& file : refusedModules()) {
        SCOPED_TRACE(file.name);
        std::string why;
        EXPECT_EQ(media::music::trackerFormat(file.bytes.data(), file.bytes.size(), &why), "");
        EXPECT_NE(why.find(file.format), std::string::npos) << why;
        EXPECT_EQ(media::music::Module::load(file.bytes.data(), file.bytes.size()), nullptr);
    }
}

TEST(ModuleFormat, AGoodSignatureOnBytesThePlayerCannotReadIsRefusedNamingTheFormat) {
    const std::vector<uint8_t> bytes = {'I', 'M', 'P', 'M', 0, 0, 0, 0};
    std::string why;
    EXPECT_EQ(media::music::Module::load(bytes.data(), bytes.size(), &why), nullptr);
    EXPECT_EQ(why, "the player reads no IT module in these bytes");
}

TEST(ModuleFormat, TheRuntimeGivesZeroAndTheSinkTheReason) {
    std::vector<std::string> lines;
    std::vector<media::Diagnostic> ids;
    media::SetDiagnosticSink([&](media::Diagnostic id, std::string_view line) {
        ids.push_back(id);
        lines.emplace_back(line);
    });
    support::installHeadless(support::smallMachine());
    media::StartMediaRuntime();
    for (const ModuleFile& file : refusedModules()) {
        SCOPED_TRACE(file.name);
        const int64_t block = media::AllocBlock(int64_t(file.bytes.size()));
        std::memcpy(reinterpret_cast<void*>(block), file.bytes.data(), file.bytes.size());
        lines.clear();
        ids.clear();
        EXPECT_EQ(media::MusicFromMemory(0, block, int64_t(file.bytes.size())), 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(ids, std::vector<media::Diagnostic>{media::Diagnostic::ModuleRefused});
        EXPECT_EQ(lines[0].rfind("MusicFromMemory gave 0: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(file.format), std::string::npos) << lines[0];
    }
    media::CloseMediaRuntime();
    media::SetDiagnosticSink(nullptr);
}

}  // namespace
}  // namespace tests::music
