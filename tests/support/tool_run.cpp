/*
 * Runs a command line through the shell, with both output streams sent to files in the test's
 * folder, and reads them back once the command has ended. The checking function builds on that run
 * and compares status, output and error lines with a table entry. The folder must exist
 * beforehand, and a second run in it overwrites the first one's output.
 */
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tests::support {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

Outcome runTool(const std::string& program, const std::string& args, const fs::path& dir) {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    // Nothing is quoted: the shell splits `args` into words, and the folder's path must hold no
    // spaces.
    const std::string command =
        program + " " + replaceAll(args, "{dir}", dir.string()) + " </dev/null >" + out.string() + " 2>" + err.string();
    const int status = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = slurp(out);
    std::istringstream lines(slurp(err));
    for (std::string line; std::getline(lines, line);) run.errLines.push_back(line);
    return run;
}

void expectRun(const std::string& program, const std::string& tool, const std::string& args, const fs::path& dir,
               const Expected& expected) {
    SCOPED_TRACE(tool + " " + args);
    const Outcome run = runTool(program, args, dir);
    EXPECT_EQ(run.status, expected.status);
    if (expected.outStart.empty()) EXPECT_EQ(run.out, "");
    else EXPECT_TRUE(run.out.starts_with(expected.outStart)) << run.out;
    // Stops here on unequal counts, because the loop below uses one index for both lists.
    ASSERT_EQ(run.errLines.size(), expected.errFragments.size()) << ::testing::PrintToString(run.errLines);
    for (size_t i = 0; i < run.errLines.size(); ++i) {
        EXPECT_TRUE(run.errLines[i].starts_with(tool + ": ")) << run.errLines[i];
        const std::string fragment = replaceAll(expected.errFragments[i], "{dir}", dir.string());
        EXPECT_NE(run.errLines[i].find(fragment), std::string::npos) << run.errLines[i] << "\n  wanted: " << fragment;
    }
}

// The process id keeps test programs running at the same time apart; a folder left under the same
// name is cleared first.
ScratchDir::ScratchDir(const std::string& name)
    : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() { fs::remove_all(path_); }

}  // namespace tests::support
