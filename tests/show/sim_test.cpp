// The headless runner as a user runs it: its options, and runs that repeat exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the runner with `args`, its stdout and stderr into files of `dir`; gives its exit status.
int run(const fs::path& dir, const std::string& args) {
    std::string command = std::string(MERRY_SIM) + " " + args + " >" + (dir / "out").string() + " 2>" +
                          (dir / "err").string();
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Sim : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("merry-sim-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(Sim, BadOptionsGetAMessageAndStatus2) {
    for (const char* args : {"--bogus", "--size", "--size 0x5", "--size 12", "--frame x:y.png", "--focus-out 5:2",
                             "--escape-at -3", "--seed nine"}) {
        EXPECT_EQ(run(dir_, args), 2) << args;
        EXPECT_NE(slurp(dir_ / "err").find("merry-xmas-sim:"), std::string::npos) << args;
    }
    EXPECT_EQ(run(dir_, "--help"), 0);
    EXPECT_NE(slurp(dir_ / "out").find("--escape-at"), std::string::npos);
}

TEST_F(Sim, ARunWithASeedRepeatsExactly) {
    const std::string common = "--size 640x480 --escape-at 120 --seed 7";
    auto runOnce = [&](const std::string& tag, const std::string& seedArgs) {
        fs::path trace = dir_ / (tag + ".trace"), wav = dir_ / (tag + ".wav"), frame = dir_ / (tag + ".png");
        EXPECT_EQ(run(dir_, seedArgs + " --trace " + trace.string() + " --wav " + wav.string() + " --frame 100:" +
                                frame.string()),
                  0);
        EXPECT_EQ(slurp(dir_ / "out"), "");
        EXPECT_EQ(slurp(dir_ / "err"), "");
        return slurp(trace) + slurp(wav) + slurp(frame);
    };
    std::string first = runOnce("a", common);
    std::string second = runOnce("b", common);
    ASSERT_GT(first.size(), 100000u);
    EXPECT_TRUE(first == second);
    std::string otherSeed = runOnce("c", "--size 640x480 --escape-at 120 --seed 8");
    EXPECT_FALSE(first == otherSeed);
}

TEST_F(Sim, DumpsEverySpriteAfterPreparation) {
    ASSERT_EQ(run(dir_, "--size 640x480 --escape-at 1 --dump-sprites " + dir_.string()), 0);
    for (int sprite : {0, 1, 2, 3, 4, 5, 6, 1000})
        EXPECT_TRUE(fs::exists(dir_ / ("sprite-" + std::to_string(sprite) + ".png"))) << sprite;
}

}  // namespace
