// The committed data area and icons are exactly what the generators make today.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tools/assets/file_bytes.h"

namespace tests::assets {
namespace {

namespace fs = std::filesystem;

// Goes through the shell, so arguments must arrive quoted. The result is 0 only when the tool ran
// and exited with 0; its error output is still shown.
int runTool(const std::string& command) { return std::system((command + " > /dev/null").c_str()); }

// Single quotes keep spaces and shell characters literal; the path itself must not contain a
// single quote.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(Regenerate, GeneratorsRebuildTheCommittedDataArea) {
    std::string pattern = (fs::temp_directory_path() / "merry-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path picture = dir / "picture.j2k";
    const fs::path module = dir / "module.mod";

    ASSERT_EQ(runTool(quoted(MAKE_PICTURE) + " " + quoted(picture)), 0);
    ASSERT_EQ(runTool(quoted(MAKE_MODULE) + " " + quoted(module)), 0);
    ASSERT_EQ(runTool(quoted(PACK_ASSETS) + " " + quoted(picture) + " " + quoted(module) + " " + quoted(dir)), 0);

    for (const char* name : {"data_area.inc", "asset_sizes.h"}) {
        const auto made = ::tools::assets::readFileBytes((dir / name).string());
        const auto committed = ::tools::assets::readFileBytes((fs::path(COMMITTED_ASSETS) / name).string());
        ASSERT_TRUE(made && committed) << name;
        EXPECT_TRUE(*made == *committed) << name << " differs from the generators' output: run scripts/make-assets";
    }
    fs::remove_all(dir);
}

TEST(Regenerate, IconMakerRebuildsTheCommittedIcons) {
    std::string pattern = (fs::temp_directory_path() / "merry-icons-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    ASSERT_EQ(runTool(quoted(MAKE_ICONS) + " " + quoted(dir)), 0);

    const fs::path committed = fs::path(COMMITTED_ASSETS) / "icons";
    std::set<std::string> madeNames, committedNames;
    for (const auto& entry : fs::directory_iterator(dir)) madeNames.insert(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(committed)) committedNames.insert(entry.path().filename().string());
    EXPECT_EQ(madeNames, committedNames) << "the icon files differ from the maker's: run scripts/make-assets";
    for (const std::string& name : madeNames) {
        const auto made = ::tools::assets::readFileBytes((dir / name).string());
        const auto kept = ::tools::assets::readFileBytes((committed / name).string());
        ASSERT_TRUE(made) << name;
        EXPECT_TRUE(kept && *made == *kept) << name << " differs from the maker's output: run scripts/make-assets";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tests::assets
