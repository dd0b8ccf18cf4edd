// media-tool runs the runtime's decoders on files: pictures, LZMA streams and modules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tools/assets/carol.h"
#include "tools/assets/file_bytes.h"
#include "tools/assets/lzma_pack.h"
#include "tools/assets/mod_file.h"

namespace {

namespace fs = std::filesystem;

class MediaTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("media-tool-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const std::string& name, const asset_tools::Bytes& bytes) {
        fs::path path = dir_ / name;
        EXPECT_TRUE(asset_tools::WriteFileBytes(path.string(), bytes));
        return path;
    }
    int run(const std::string& args) {
        std::string command = std::string(MEDIA_TOOL) + " " + args + " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
};

// A 2 × 1 24-bit BMP: a red pixel and a black one.
asset_tools::Bytes tinyBmp() {
    asset_tools::Bytes b = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                            1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0};
    asset_tools::Bytes pixels = {0, 0, 255, 0, 0, 0, 0, 0};
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

TEST_F(MediaTool, DecodesAPictureAndRefusesBytesThatAreNone) {
    fs::path out = dir_ / "out.png";
    EXPECT_EQ(run("picture " + file("tiny.bmp", tinyBmp()).string() + " " + out.string()), 0);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_GT(fs::file_size(out), 8u);
    EXPECT_EQ(run("picture " + file("junk.bin", asset_tools::Bytes(100, 0x42)).string() + " " + (dir_ / "x.png").string()), 1);
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

TEST_F(MediaTool, UnpacksToTheStatedSizeOnly) {
    asset_tools::Bytes data(5000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 % 251);
    fs::path packed = file("data.lzma", *asset_tools::PackLzma(data));
    fs::path out = dir_ / "data.out";
    ASSERT_EQ(run("unpack " + packed.string() + " 5000 " + out.string()), 0);
    EXPECT_EQ(asset_tools::ReadFileBytes(out.string()), data);
    EXPECT_EQ(run("unpack " + packed.string() + " 6000 " + (dir_ / "long.out").string()), 1);  // the stream ends first
}

TEST_F(MediaTool, SaysWhetherAModuleLoads) {
    EXPECT_EQ(run("module " + file("carol.mod", asset_tools::WriteModFile(asset_tools::MakeCarol())).string()), 0);
    EXPECT_EQ(run("module " + file("junk.bin", asset_tools::Bytes(4000, 0x5A)).string()), 1);
}

TEST_F(MediaTool, BadUsageGivesStatus2) {
    for (const char* args : {"", "picture", "unpack a 10", "unpack a -1 b", "module a b", "what a", "module /nonexistent"})
        EXPECT_EQ(run(args), 2) << args;
}

}  // namespace
