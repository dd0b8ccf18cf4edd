// The headless runner as a user runs it: its command lines, statuses and messages, and runs that
// repeat exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/tool_run.h"

namespace tests::show {
namespace {

namespace fs = std::filesystem;
using support::Expected;

// The name the tool must give itself in its version line; expectRun gets it too.
const std::string kTool = "merry-xmas-sim";
// A show of one frame on a small display: quick enough for a table of runs.
const std::string kOneFrame = "--size 64x48 --escape-at 1 ";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Googletest builds a new fixture for each test, so each starts with its own scratch folder. In
// command lines and expected texts {dir} stands for that folder, as the files read back through
// dir() show.
class Sim : public ::testing::Test {
protected:
    const fs::path& dir() const { return scratch_.path(); }
    support::Outcome run(const std::string& args) { return support::runTool(MERRY_SIM, args, dir()); }

    support::ScratchDir scratch_{"merry-sim"};
};

// The arguments of a run and what it must give: the exit status, the text on stdout and the
// message lines. Expected texts may be shortened, as where "StartSoundOutput gave 0" stands for
// the longer line that the same refusal gives in another row.
struct Case {
    std::string args;
    Expected expected;
};

TEST_F(Sim, CommandLinesGiveTheirStatusAndOneLineMessages) {
    const std::string unwritable = "cannot write {dir}: Is a directory";
    const Case cases[] = {
        // Help and version on stdout.
        {"--help", {0, "usage: merry-xmas-sim [options]\n", {}}},
        {"-h", {0, "usage: merry-xmas-sim [options]\n", {}}},
        {"--size 64x48 --help", {0, "usage: merry-xmas-sim", {}}},
        {"--version", {0, kTool + " " + MERRY_VERSION + "\n", {}}},
        // Bad command lines.
        {"--bogus", {2, "", {"unknown option '--bogus'"}}},
        {"-x", {2, "", {"unknown option '-x'"}}},
        {"stray", {2, "", {"unexpected argument 'stray'"}}},
        {"--size", {2, "", {"missing value for --size (WxH)"}}},
        {"--size 0x5", {2, "", {"bad value for --size: '0x5' (W and H from 1 to 16384)"}}},
        {"--size=0x5", {2, "", {"bad value for --size: '0x5'"}}},
        {"--size 12", {2, "", {"bad value for --size: '12'"}}},
        {"--size=", {2, "", {"bad value for --size: ''"}}},
        {"--frame x:y.png", {2, "", {"bad value for --frame: 'x:y.png'"}}},
        {"--frame 3:", {2, "", {"bad value for --frame: '3:'"}}},
        {"--seed nine", {2, "", {"bad value for --seed: 'nine' (a whole number from 0)"}}},
        // Each bad value is told with what the option takes.
        {"--refresh 0", {2, "", {"bad value for --refresh: '0' (from 1 to 1000)"}}},
        {"--refresh 1001", {2, "", {"bad value for --refresh: '1001' (from 1 to 1000)"}}},
        {"--depth x", {2, "", {"bad value for --depth: 'x' (a whole number from 0)"}}},
        {"--dpi -1", {2, "", {"bad value for --dpi: '-1' (a whole number from 0)"}}},
        {"--focus-out 5:2", {2, "", {"bad value for --focus-out: '5:2' (N:M with 1 <= N <= M)"}}},
        {"--frame 0:a.png", {2, "", {"bad value for --frame: '0:a.png' (N:FILE with N from 1)"}}},
        {"--escape-at -3", {2, "", {"bad value for --escape-at: '-3' (a whole number from 0, 0 for never)"}}},
        {"--trace=", {2, "", {"bad value for --trace: '' (a file name)"}}},
        {"--dump-sprites=", {2, "", {"bad value for --dump-sprites: '' (a folder name)"}}},
        {"--no-sound=yes", {2, "", {"--no-sound takes no value"}}},
        {"--trace", {2, "", {"missing value for --trace (FILE)"}}},
        // Outputs that cannot be written.
        {kOneFrame + "--trace {dir}", {1, "", {unwritable}}},
        {kOneFrame + "--trace /dev/full", {1, "", {"cannot write /dev/full: No space left on device"}}},
        {kOneFrame + "--wav {dir}", {1, "", {unwritable}}},
        {kOneFrame + "--wav=/dev/full", {1, "", {"cannot write /dev/full"}}},
        {kOneFrame + "--frame 1:{dir}", {1, "", {unwritable}}},
        {kOneFrame + "--frame=1:/dev/full", {1, "", {"cannot write /dev/full"}}},
        {kOneFrame + "--dump-sprites {dir}/stdout", {1, "", {"cannot create {dir}/stdout: Not a directory"}}},
        {kOneFrame + "--frame 1:{dir}/1.png --frame 2:{dir}/2.png",
         {1, "", {"present 2 never came (the show ended after 1): {dir}/2.png not written"}}},
        // Shows that do not start keep the greeting's status and say which call gave 0, and why.
        {"--no-sound", {0, "", {"StartSoundOutput gave 0: the machine has no sound output device"}}},
        {"--no-renderer", {0, "", {"StartSpriteEngine gave 0: the machine has no accelerated renderer"}}},
        {"--no-keyboard", {0, "", {"StartKeyboardInput gave 0: the machine's keyboard cannot be read"}}},
        {"--depth=24", {0, "", {"OpenFullScreen gave 0: depth 24; the display shows 16 or 32"}}},
        {"--no-sound --frame 1:{dir}/1.png",
         {1, "", {"StartSoundOutput gave 0", "present 1 never came (the show ended after 0)"}}},
        // Shows that run say nothing.
        {kOneFrame + "--frame 1:{dir}/1.png --wav {dir}/a.wav --trace {dir}/a.trace", {0, "", {}}},
        {"--size=64x48 --escape-at=1 --dump-sprites={dir}/new/sprites", {0, "", {}}},
    };
    for (const Case& c : cases) support::expectRun(MERRY_SIM, kTool, c.args, dir(), c.expected);
}

TEST_F(Sim, HelpTellsEveryExitStatus) {
    const support::Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* status :
         {"(0)", "1 when the card cannot be opened, an output could not be", "2 for a bad command line",
          "130 after Ctrl-C", "143 after SIGTERM", "129 when the terminal closed"})
        EXPECT_NE(help.out.find(status), std::string::npos) << status << "\n" << help.out;
}

TEST_F(Sim, EqualsFormsAreTheSpacedOnes) {
    // The two lines differ only in how values are attached and in the output names, a and b. Equal
    // files therefore mean that both forms were read as the same values.
    const std::string spaced =
                          "--size 64x48 --escape-at 3 --seed 5 --focus-out 2:2 --frame 2:{dir}/a.png "
                          "--trace {dir}/a.trace",
                      joined =
                          "--size=64x48 --escape-at=3 --seed=5 --focus-out=2:2 --frame=2:{dir}/b.png "
                          "--trace={dir}/b.trace";
    ASSERT_EQ(run(spaced).status, 0);
    ASSERT_EQ(run(joined).status, 0);
    // Two empty or missing traces would also compare equal, so the size is checked first.
    EXPECT_GT(fs::file_size(dir() / "a.trace"), 1000u);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files whole.
    EXPECT_TRUE(slurp(dir() / "a.trace") == slurp(dir() / "b.trace"));
    EXPECT_TRUE(slurp(dir() / "a.png") == slurp(dir() / "b.png"));
}

TEST_F(Sim, ARunWithASeedRepeatsExactly) {
    const std::string common = "--size 640x480 --escape-at 120 --seed 7";
    // Runs the tool once and joins its trace, sound and picture into one string, so a single
    // comparison covers the three. `tag` keeps the files of different runs apart.
    auto runOnce = [&](const std::string& tag, const std::string& seedArgs) {
        const std::string trace = "{dir}/" + tag + ".trace", wav = "{dir}/" + tag + ".wav",
                          frame = "{dir}/" + tag + ".png";
        // Frame 100 lies within a show that gets Escape at 120; a frame past the end would make
        // the status 1.
        support::Outcome r = run(seedArgs + " --trace " + trace + " --wav " + wav + " --frame 100:" + frame);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.errLines.empty());
        return slurp(dir() / (tag + ".trace")) + slurp(dir() / (tag + ".wav")) + slurp(dir() / (tag + ".png"));
    };
    std::string first = runOnce("a", common);
    std::string second = runOnce("b", common);
    // Guards against two runs that match only because they wrote next to nothing.
    ASSERT_GT(first.size(), 100000u);
    EXPECT_TRUE(first == second);
    // Only the seed changes, from 7 to 8. Without this run, a tool that ignored --seed would pass
    // the test.
    std::string otherSeed = runOnce("c", "--size 640x480 --escape-at 120 --seed 8");
    EXPECT_FALSE(first == otherSeed);
}

TEST_F(Sim, DumpsEverySpriteAfterPreparationIntoAFolderItMakes) {
    // Two levels, neither of them there yet, so the tool has to make the parent folder as well.
    const fs::path sprites = dir() / "sprites" / "first";
    ASSERT_EQ(run("--size 640x480 --escape-at 1 --dump-sprites " + sprites.string()).status, 0);
    // 5 and 6 are the captions and 1000 the picture, the same numbers that the show's trace uses.
    // A missing file is reported by its sprite number.
    for (int sprite : {0, 1, 2, 3, 4, 5, 6, 1000})
        EXPECT_TRUE(fs::exists(sprites / ("sprite-" + std::to_string(sprite) + ".png"))) << sprite;
}

TEST_F(Sim, TheScaleIsStatedByDpiAsOnX11OrByScaleAsOnWaylandAndTheTraceShowsWhatWasMadeAtIt) {
    const std::string common = "--size 1600x1200 --escape-at 1 --trace ";
    ASSERT_EQ(run(common + "{dir}/dpi.trace --dpi 192").status, 0);
    ASSERT_EQ(run(common + "{dir}/scale.trace --scale 2").status, 0);
    const std::string trace = slurp(dir() / "dpi.trace");
    EXPECT_EQ(trace, slurp(dir() / "scale.trace"));
    for (const char* line : {"QueryDesktopMode 0 -> 1600 1200 32 2\n", "ScaleSprite 1000 1600 1200 -> 1\n",
                             "MakeSprite 0 64 64 8 -> 1\n", "MakeSprite 6 512 160 8 -> 1\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    ASSERT_EQ(run(common + "{dir}/half.trace --scale 1.5").status, 0);
    EXPECT_NE(slurp(dir() / "half.trace").find("QueryDesktopMode 0 -> 1600 1200 32 1.5\n"), std::string::npos);
    for (const char* bad : {"0", "0.001", "two", "-1", "1e2", "1.", ".5", "1.2.3", "101", ""}) {
        const support::Outcome r = run(kOneFrame + "--scale=" + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.errLines, (std::vector<std::string>{std::string("merry-xmas-sim: bad value for --scale: '") + bad +
                                                        "' (a decimal from 0.01 to 100); see merry-xmas-sim --help"}))
            << bad;
    }
}

}  // namespace
}  // namespace tests::show
