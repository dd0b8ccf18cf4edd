#include "tools/cli/command_line.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "media/translation/translation.h"

namespace tools::cli {
namespace {

using media::translation::_;
using media::translation::format;

// The translation of a text that is not a C string; copied, as the lookup gives back its argument
// when there is no translation.
std::string translated(std::string_view text) {
    const std::string english(text);
    return _(english.c_str());
}

// The column where the help text starts, counted with the two-space indent.
constexpr size_t kHelpColumn = 24;

// The index of the option called `name` ("--name", or its alias "-n"); -1 when there is none.
std::ptrdiff_t findOption(std::span<const OptionText> options, std::string_view name) {
    for (size_t i = 0; i < options.size(); ++i)
        if (name.starts_with("--") ? options[i].name == name : !options[i].alias.empty() && options[i].alias == name)
            return std::ptrdiff_t(i);
    return -1;
}

void appendLine(std::string& out, const std::string& left, std::string_view help) {
    out += "  " + left;
    out.append(left.size() + 2 < kHelpColumn ? kHelpColumn - left.size() - 2 : 1, ' ');
    out += translated(help);
    out += '\n';
}

}  // namespace

std::optional<Parsed> parseArguments(std::span<const OptionText> options, const std::vector<std::string>& args,
                                     const std::function<bool(size_t, const std::string&)>& apply, std::string& error) {
    Parsed parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const bool help = name == "--help" || name == "-h", version = name == "--version";
        if ((help || version) && equals != std::string::npos) {
            error = format(_("{1} takes no value"), {name});
            return std::nullopt;
        }
        if (help) return Parsed{Request::Help, {}};
        if (version) return Parsed{Request::Version, {}};

        const std::ptrdiff_t found = findOption(options, name);
        if (found < 0) {
            error = format(_("unknown option '{1}'"), {name});
            return std::nullopt;
        }
        const OptionText& option = options[size_t(found)];
        std::string value;
        if (option.valueName.empty()) {
            if (equals != std::string::npos) {
                error = format(_("{1} takes no value"), {name});
                return std::nullopt;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = format(_("missing value for {1} ({2})"), {name, option.valueName});
            return std::nullopt;
        }
        if (!apply(size_t(found), value)) {
            error = option.accepted.empty()
                        ? format(_("bad value for {1}: '{2}'"), {name, value})
                        : format(_("bad value for {1}: '{2}' ({3})"), {name, value, translated(option.accepted)});
            return std::nullopt;
        }
    }
    return parsed;
}

// With an empty table each option other than help and version fails the lookup, so the lambda is
// never called.
std::optional<Parsed> parse(const std::vector<std::string>& args, std::string& error) {
    return parseArguments(
        {}, args, [](size_t, const std::string&) { return false; }, error);
}

std::string optionLines(std::span<const OptionText> options) {
    std::string out;
    for (const OptionText& option : options) {
        std::string left = option.alias.empty() ? std::string(option.name)
                                                : std::string(option.alias) + ", " + std::string(option.name);
        if (!option.valueName.empty()) left += " " + std::string(option.valueName);
        appendLine(out, left, option.help);
    }
    appendLine(out, "-h, --help", _("this text"));
    appendLine(out, "--version", _("the version"));
    return out;
}

std::optional<int> answerEarly(std::string_view tool, const std::optional<Parsed>& parsed, const std::string& error,
                               std::string_view usage) {
    if (!parsed) {
        complain(tool, format(_("{1}; see {2} --help"), {error, tool}));
        return kBadUsage;
    }
    if (parsed->request == Request::Run) return std::nullopt;
    const std::string text =
        parsed->request == Request::Help ? std::string(usage) : std::string(tool) + " " + MERRY_VERSION + "\n";
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        complain(tool, withReason(_("cannot write the standard output"), errno));
        return kRefused;
    }
    return kDone;
}

void complain(std::string_view tool, std::string_view message) {
    std::string line = std::string(tool) + ": " + std::string(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string withReason(const std::string& what, int error) { return error ? what + ": " + std::strerror(error) : what; }

// from_chars takes a leading '-' but no '+' and no spaces, and reports a number beyond 64 bits as
// an error. "12x" fails because reading stops before the end, yet `value` is then already 12, so
// callers must not use it after false.
bool parseInteger(std::string_view text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace tools::cli
