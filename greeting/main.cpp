// merry-xmas: the greeting on the SDL2 desktop. Without arguments it is the show itself: silent,
// always exiting 0, unless MERRY_XMAS_DEBUG=1 asks it to say on stderr why a start-up call or a
// loader gave 0. With a card it shows the card; a card that cannot be opened is refused in a
// message box (for whoever double-clicked it) and on stderr, with status 1. What it says with
// arguments is in the language the environment asks for; the show itself has no words to translate.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "assets/data_area.h"
#include "greeting/content.h"
#include "greeting/run.h"
#include "media/platform/sdl/message_box.h"
#include "media/platform/sdl/platform.h"
#include "media/setup.h"
#include "media/translation/translation.h"
#include "tools/cli/command_line.h"

namespace {

using media::translation::_;
using media::translation::format;

constexpr char kTool[] = "merry-xmas";

constexpr const char* kUsage = media::translation::N_(
    "usage: merry-xmas [CARD]\n"
    "Shows the greeting full screen until its end or Escape: its own picture, tune and captions, or\n"
    "those of CARD, a card made with merry-xmas-card.\n"
    "  -h, --help   this text\n"
    "  --version    the version\n"
    "Exit status: 0 after the show; 1 when CARD cannot be opened; 2 for a bad command line;\n"
    "130 after Ctrl-C, 143 after SIGTERM.\n");

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<greeting::CardShow> card;
    if (argc > 1) {
        tools::cli::useTranslations();
        std::string error;
        std::optional<tools::cli::Parsed> parsed =
            tools::cli::parse(std::vector<std::string>(argv + 1, argv + argc), error);
        if (parsed && parsed->operands.size() > 1) {
            error = format(_("unexpected argument '{1}': one card at a time"), {parsed->operands[1]});
            parsed.reset();
        }
        if (std::optional<int> status = tools::cli::answerEarly(kTool, parsed, error, _(kUsage))) return *status;
        if (!parsed->operands.empty()) {
            const std::string& path = parsed->operands.front();
            std::string reason;
            card = greeting::OpenCard(path, reason);
            if (!card) {
                const std::string line = format(_("cannot open {1}: {2}"), {path, reason});
                tools::cli::complain(kTool, line);
                media::ShowErrorMessageBox(_("Merry Xmas"), line);
                return tools::cli::kRefused;
            }
        }
    }
    if (const char* debug = std::getenv("MERRY_XMAS_DEBUG"); debug && std::string_view(debug) == "1") {
        media::SetDiagnosticSink([](media::Diagnostic, std::string_view line) {
            std::fprintf(stderr, "merry-xmas: %.*s\n", int(line.size()), line.data());
        });
    }
    media::InstallPlatform(media::MakeSdlPlatform());
    media::InstallDataArea(card ? std::span<const char16_t* const>(card->area) : assets::DataArea());
    greeting::ShowContent(card ? &card->content : nullptr);
    return int(greeting::RunGreeting());
}
