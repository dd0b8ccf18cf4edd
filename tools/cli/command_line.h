// The tools' shared command line: options from a table, --help, -h and --version, one-line
// messages on stderr and the exit statuses every tool gives.
//
// An option is "--name" alone (a switch) or "--name VALUE", the same as "--name=VALUE"; one with a
// short alias ("-o") takes "-o VALUE" as well. "--" ends the options; every argument after it, and
// every argument that does not start with "-" (or is "-" itself), is an operand. --help, -h and
// --version end the parsing where they stand.
//
// The messages here are translated (media/translation/translation.h) for a tool that calls
// useTranslations; for the others they are the English ones.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools::cli {

// The exit statuses.
inline constexpr int kDone = 0;
inline constexpr int kRefused = 1;  // the input was refused, or an output could not be written
inline constexpr int kBadUsage = 2;

// What --help says about an option, and whether it takes a value.
struct OptionText {
    std::string_view name;        // with its dashes: "--size"
    std::string_view valueName;   // what --help calls the value ("WxH"); empty for a switch
    std::string_view help;        // what it does, on one line (translated where it is shown)
    std::string_view accepted;    // the values it takes, for the message about one it does not (translated)
    std::string_view alias = {};  // a one-letter name with its dash ("-o"), or none
};

// One entry of a tool's option table. `apply` is given the value ("" for a switch), writes it
// into the tool's settings and says whether it is a value the option takes.
template <class Settings>
struct Option {
    OptionText text;
    bool (*apply)(Settings& settings, const std::string& value);
};

enum class Request { Run, Help, Version };

struct Parsed {
    Request request = Request::Run;
    std::vector<std::string> operands;
};

// Parses `args` (without the program name) against `options`, calling apply(i, value) for each
// use of options[i] in order. nullopt, with a one-line message in `error`, for an unknown
// option, a missing or unwanted value, or a value `apply` refuses.
std::optional<Parsed> parseArguments(std::span<const OptionText> options, const std::vector<std::string>& args,
                                     const std::function<bool(size_t, const std::string&)>& apply, std::string& error);

template <class Settings>
std::vector<OptionText> optionTexts(std::span<const Option<Settings>> table) {
    std::vector<OptionText> texts;
    for (const Option<Settings>& option : table) texts.push_back(option.text);
    return texts;
}

// parseArguments on a table whose entries write into `settings`.
template <class Settings>
std::optional<Parsed> parse(std::span<const Option<Settings>> table, const std::vector<std::string>& args,
                            Settings& settings, std::string& error) {
    return parseArguments(
        optionTexts(table), args, [&](size_t i, const std::string& value) { return table[i].apply(settings, value); },
        error);
}

// parseArguments for a tool whose only options are -h, --help and --version.
std::optional<Parsed> parse(const std::vector<std::string>& args, std::string& error);

// --help's option lines in two columns: `options`, then -h/--help and --version.
std::string optionLines(std::span<const OptionText> options);

// What a tool does with a parse before its own work: prints `usage` on stdout for --help, its
// name and the project's version for --version (both kDone), or `error` and a pointer to --help
// on stderr for a bad command line (kBadUsage). nullopt when the tool should go on and run.
std::optional<int> answerEarly(std::string_view tool, const std::optional<Parsed>& parsed, const std::string& error,
                               std::string_view usage);

// Makes the program's texts come in the language the environment asks for (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), from the catalogues installed with it: share/locale beside the folder the
// program is in (games/ or bin/ of whatever prefix it was installed to), else the locale folder
// of the prefix it was built for. Sets LC_MESSAGES only: numbers and everything else stay as
// they are in the "C" locale. The texts are given in UTF-8 whatever the locale's encoding.
void useTranslations();

// Writes "<tool>: <message>" and a newline to stderr.
void complain(std::string_view tool, std::string_view message);

// "<what>: <the system's reason>" for an errno an I/O call left; just `what` for 0.
std::string withReason(const std::string& what, int error);

// A decimal integer that is the whole of `text`.
bool parseInteger(std::string_view text, int64_t& value);

}  // namespace tools::cli
