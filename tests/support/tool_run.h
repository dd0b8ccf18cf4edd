// Running a tool as a user does, for tables of command lines and what each must give.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tests::support {

// What a run gave: its exit status (-1 when a signal ended it), standard output and the lines
// of its standard error.
struct Outcome {
    int status = -1;
    std::string out;
    std::vector<std::string> errLines;
};

// Runs `program` with `args` through the shell, with "{dir}" in `args` replaced by `dir`, its
// standard input empty and its output kept in files in `dir`.
Outcome runTool(const std::string& program, const std::string& args, const std::filesystem::path& dir);

// The expected part of a case: the status, standard output that starts with `outStart` (empty
// output when it is ""), and one standard error line for each fragment, in order, each
// starting with "<tool>: " and holding the fragment.
struct Expected {
    int status;
    std::string outStart;
    std::vector<std::string> errFragments;
};

// Runs `program` as runTool does and adds a gtest failure, naming `args`, for each way the run
// differs from `expected`; "{dir}" in the fragments stands for `dir` too.
void expectRun(const std::string& program, const std::string& tool, const std::string& args,
               const std::filesystem::path& dir, const Expected& expected);

// The scratch folder of one test, made empty and removed afterwards.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tests::support
