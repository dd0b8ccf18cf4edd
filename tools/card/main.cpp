// merry-xmas-card: makes a greeting card, the show with the sender's own picture, tune and words,
// into one file that `merry-xmas CARD` plays. It speaks the language the environment asks for.
#include <cstdio>
#include <string>
#include <vector>

#include "media/card/card.h"
#include "media/translation/translation.h"
#include "tools/assets/file_bytes.h"
#include "tools/card/card_making.h"
#include "tools/cli/command_line.h"
#include "tools/files/replace_file.h"

namespace {

using media::translation::_;
using media::translation::format;
using media::translation::N_;

constexpr char kTool[] = "merry-xmas-card";

const char* const kUsage =
    N_("usage: merry-xmas-card [--picture FILE] [--music FILE] [--caption TEXT --caption TEXT] -o CARD\n"
       "Makes a greeting card that merry-xmas CARD plays: the show with your picture, your tune and\n"
       "your two lines, each part optional (the show's own stands in), at least one given.\n"
       "Options:\n");

const char* const kMore =
    N_("The picture (JPEG, PNG, WebP, TIFF, GIF, BMP or JPEG 2000) is fitted into the show's 800 x 600\n"
       "picture area; only its pixels go on the card. The music is a MOD, XM, S3M, IT or MTM module.\n"
       "The first caption shows on the music's odd rows, the second on the even ones.\n"
       "Exit status: 0 done; 1 a part was refused or CARD could not be written; 2 a bad command line.\n");

struct Settings {
    tools::card::CardRequest request;
    std::string output;
    std::string repeated;  // the first option given twice that takes one use
};

// Sets a file option used once; a second use is recorded for the usage check.
template <std::string tools::card::CardRequest::*field>
bool setRequestFile(Settings& settings, const std::string& value) {
    if (!(settings.request.*field).empty() && settings.repeated.empty())
        settings.repeated = field == &tools::card::CardRequest::picture ? "--picture" : "--music";
    settings.request.*field = value;
    return !value.empty();
}

bool setOutput(Settings& settings, const std::string& value) {
    if (!settings.output.empty() && settings.repeated.empty()) settings.repeated = "--output";
    settings.output = value;
    return !value.empty();
}

bool addCaption(Settings& settings, const std::string& value) {
    settings.request.captions.push_back(value);
    return true;
}

const tools::cli::Option<Settings> kOptions[] = {
    {{"--picture", "FILE", N_("the picture"), N_("a file name")}, setRequestFile<&tools::card::CardRequest::picture>},
    {{"--music", "FILE", N_("the tune: a tracker module"), N_("a file name")},
     setRequestFile<&tools::card::CardRequest::music>},
    {{"--caption", "TEXT", N_("a line of the greeting, in UTF-8: twice, the first line then the second"), ""},
     addCaption},
    {{"--output", "CARD", N_("the card file to write"), N_("a file name"), "-o"}, setOutput},
};

// What is wrong with a command line that parsed, or an empty string.
std::string usageFault(const Settings& settings, const std::vector<std::string>& operands) {
    if (!operands.empty()) return format(_("unexpected argument '{1}'"), {operands[0]});
    if (!settings.repeated.empty()) return format(_("{1} given more than once"), {settings.repeated});
    if (settings.output.empty()) return _("no card to write: give -o CARD");
    const tools::card::CardRequest& request = settings.request;
    if (request.picture.empty() && request.music.empty() && request.captions.empty())
        return _("nothing to put on the card: give --picture, --music or two --caption");
    if (!request.captions.empty() && int64_t(request.captions.size()) != media::card::kCaptions)
        return format(
            media::translation::P_("--caption given {1} time: a card takes none or two",
                                   "--caption given {1} times: a card takes none or two", request.captions.size()),
            {std::to_string(request.captions.size())});
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    tools::cli::useTranslations();
    Settings settings;
    std::string error;
    std::optional<tools::cli::Parsed> parsed =
        tools::cli::parse<Settings>(kOptions, std::vector<std::string>(argv + 1, argv + argc), settings, error);
    if (parsed && parsed->request == tools::cli::Request::Run &&
        !(error = usageFault(settings, parsed->operands)).empty())
        parsed.reset();
    const std::string usage =
        _(kUsage) + tools::cli::optionLines(tools::cli::optionTexts<Settings>(kOptions)) + _(kMore);
    if (std::optional<int> status = tools::cli::answerEarly(kTool, parsed, error, usage)) return *status;

    const std::optional<media::card::Card> card = tools::card::makeCard(settings.request, error);
    if (!card) {
        tools::cli::complain(kTool, error);
        return tools::cli::kRefused;
    }
    const std::vector<uint8_t> bytes = media::card::writeCard(*card);
    int writeError = 0;
    if (!tools::files::replaceFile(
            settings.output, [&](const std::string& file) { return tools::assets::writeFileBytes(file, bytes); },
            tools::files::Flush::ToDisk, writeError)) {
        tools::cli::complain(kTool, tools::cli::withReason("cannot write " + settings.output, writeError));
        return tools::cli::kRefused;
    }
    const std::string line = settings.output + ": " + tools::card::describeCard(*card, bytes.size()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return tools::cli::kDone;
}
