// merry-xmas-thumbnailer: the picture of a greeting card, small, for a file manager to show.
#include <cerrno>
#include <string>
#include <vector>

#include "media/card/card.h"
#include "media/image/picture.h"
#include "tools/cli/command_line.h"
#include "tools/files/replace_file.h"
#include "tools/png/png_file.h"
#include "tools/thumbnailer/builtin_picture.h"
#include "tools/thumbnailer/thumbnail.h"

namespace {

constexpr char kTool[] = "merry-xmas-thumbnailer";

const char kUsage[] =
    "usage: merry-xmas-thumbnailer [-s SIZE] CARD OUT.png\n"
    "Writes the picture of the greeting card CARD to OUT.png (the show's own picture when the card\n"
    "carries none), fitted into SIZE x SIZE pixels with its aspect kept and never enlarged. OUT.png\n"
    "appears whole or not at all. File managers run it for the card's file type.\n"
    "Options:\n";

const char kStatuses[] =
    "Exit status: 0 written; 1 the card was refused, or OUT.png could not be written; 2 a bad command\n"
    "line.\n";

struct Settings {
    int64_t side = 256;
};

constexpr tools::cli::Option<Settings> kOptions[] = {
    {{"--size", "SIZE", "the thumbnail's largest width and height, in pixels (default 256)",
      "a whole number of pixels from 1 up", "-s"},
     [](Settings& s, const std::string& v) { return tools::cli::parseInteger(v, s.side) && s.side >= 1; }},
};

int refuse(const std::string& message) {
    tools::cli::complain(kTool, message);
    return tools::cli::kRefused;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    std::string error;
    std::optional<tools::cli::Parsed> parsed =
        tools::cli::parse<Settings>(kOptions, std::vector<std::string>(argv + 1, argv + argc), settings, error);
    if (parsed && parsed->request == tools::cli::Request::Run && parsed->operands.size() != 2) {
        error = "give a card and the PNG file to write";
        parsed.reset();
    }
    const std::string usage =
        std::string(kUsage) + tools::cli::optionLines(tools::cli::optionTexts<Settings>(kOptions)) + kStatuses;
    if (std::optional<int> status = tools::cli::answerEarly(kTool, parsed, error, usage)) return *status;
    const std::string& in = parsed->operands[0];
    const std::string& out = parsed->operands[1];

    const media::card::Reading reading = media::card::readCardFile(in);
    if (!reading.ok) return refuse(in + ": " + reading.reason);
    const std::vector<uint8_t> picture =
        reading.card.picture.empty() ? tools::thumbnailer::builtinPicture() : reading.card.picture;
    if (picture.empty()) return refuse("the show's own picture could not be rebuilt");
    std::string why;
    const std::optional<media::image::RgbImage> image = media::image::decodeJ2k(picture.data(), picture.size(), &why);
    if (!image) return refuse(in + ": the picture does not decode: " + why);

    const tools::thumbnailer::ThumbnailSize size =
        tools::thumbnailer::fittedSize(image->width, image->height, settings.side);
    const std::vector<uint32_t> pixels = tools::thumbnailer::thumbnailPixels(*image, size);
    int writeError = 0;
    const auto writePicture = [&](const std::string& file) {
        return tools::png::writePng(file, pixels.data(), size.width, size.height, false);
    };
    if (!tools::files::replaceFile(out, writePicture, tools::files::Flush::NotNeeded, writeError))
        return refuse(tools::cli::withReason("cannot write " + out, writeError));
    return tools::cli::kDone;
}
