// media-tool: runs the media runtime's decoders on files, for debugging and for comparing them
// with other programs.
#include <cerrno>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "media/media.h"
#include "media/platform/headless/platform.h"
#include "media/platform/platform.h"
#include "media/setup.h"
#include "tools/cli/command_line.h"
#include "tools/media-tool/input_file.h"
#include "tools/media-tool/lzma_file.h"
#include "tools/png/png_file.h"

namespace {

constexpr char kTool[] = "media-tool";
// The sprite number that `picture` loads into and then inspects.
constexpr int64_t kSprite = 1;

const char kUsage[] =
    "usage: media-tool picture IN OUT.png\n"
    "       media-tool unpack IN SIZE OUT\n"
    "       media-tool module IN\n"
    "Runs the media runtime's decoders on a file.\n"
    "  picture   decode IN as the runtime decodes a picture (BMP, JPEG 2000 codestream) and write the\n"
    "            sprite it makes to OUT.png, with its alpha\n"
    "  unpack    unpack IN to exactly SIZE bytes and write them to OUT; IN is 5 LZMA property bytes and\n"
    "            the raw stream, as the runtime reads it, or an .lzma file as xz --format=lzma writes it\n"
    "  module    load IN as the runtime's music player does; prints \"loaded\"\n"
    "Options:\n";

const char kStatuses[] =
    "Exit status: 0 done; 1 the runtime refused IN, or an output could not be written; 2 a bad\n"
    "command line or an input that cannot be read.\n";

// The runtime's diagnostic line for the last call it refused.
std::string& lastDiagnostic() {
    // The diagnostic sink set in main writes this string and the commands read it, so it holds the
    // latest line received.
    static std::string line;
    return line;
}

// What a command said went wrong with its input or output, and the status that goes with it.
int refuse(const std::string& message) {
    tools::cli::complain(kTool, message);
    return tools::cli::kRefused;
}

// What a command works on: IN, its bytes in a runtime block, and SIZE and OUT where the command
// takes them.
struct Job {
    std::string in;
    tools::media_tool::InputBlock input;
    // Stays 0 for commands other than unpack.
    int64_t size = 0;
    std::string out;
};

int picture(const Job& job) {
    if (!media::SpriteFromMemory(kSprite, job.input.address, job.input.size))
        return refuse(job.in + ": " + lastDiagnostic());
    const media::SpriteData* sprite = media::InspectSprite(kSprite);
    errno = 0;
    if (!tools::png::writePng(job.out, sprite->pixels.data(), sprite->width, sprite->height, true,
                              tools::png::PngWrite::Fast))
        return refuse(tools::cli::withReason("cannot write " + job.out, errno));
    return tools::cli::kDone;
}

int unpack(const Job& job) {
    const int64_t size = job.size;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(job.input.address), size_t(job.input.size));
    std::string wrong;
    const std::optional<tools::media_tool::LzmaLayout> layout = tools::media_tool::lzmaLayout(bytes, size, wrong);
    if (!layout) return refuse(job.in + " " + wrong);
    int64_t source = job.input.address, sourceSize = job.input.size;
    if (*layout == tools::media_tool::LzmaLayout::LzmaFile) {
        // The runtime's layout made where the file stands: its properties move up over the size field.
        source += int64_t(tools::media_tool::kLzmaSizeFieldBytes);
        sourceSize -= int64_t(tools::media_tool::kLzmaSizeFieldBytes);
        media::PutBytes(source, bytes.data(), int64_t(tools::media_tool::kLzmaPropertyBytes));
    }
    const int64_t target = media::AllocBlock(size);
    if (!target) return refuse("the runtime gives no block of " + std::to_string(size) + " bytes");
    if (media::UnpackBlock(source, sourceSize, target, size, media::LzmaMethod) != size)
        return refuse(job.in + " did not unpack to " + std::to_string(size) +
                      " bytes: the stream is damaged or holds fewer");
    errno = 0;
    std::FILE* file = std::fopen(job.out.c_str(), "wb");
    bool written = file && std::fwrite(reinterpret_cast<const void*>(target), 1, size_t(size), file) == size_t(size);
    written = file && std::fclose(file) == 0 && written;
    if (!written) return refuse(tools::cli::withReason("cannot write " + job.out, errno));
    return tools::cli::kDone;
}

int module(const Job& job) {
    if (!media::MusicFromMemory(0, job.input.address, job.input.size)) return refuse(job.in + ": " + lastDiagnostic());
    std::puts("loaded");
    return tools::cli::kDone;
}

struct Command {
    const char* name;
    const char* operands;  // as the usage names them
    // The command's own name is not included.
    size_t count;          // of those operands
    int (*run)(const Job& job);
};

// The counts also steer other code: 3 makes findCommand read the second operand as SIZE, and more
// than 1 makes main take the last operand as OUT. A new command has to fit both rules.
constexpr Command kCommands[] = {
    {"picture", "IN OUT.png", 2, picture}, {"unpack", "IN SIZE OUT", 3, unpack}, {"module", "IN", 1, module}};

// The command the operands name, with SIZE read into `size` for unpack; nullptr, with the
// message in `error`, for a bad command line.
const Command* findCommand(const std::vector<std::string>& operands, int64_t& size, std::string& error) {
    if (operands.empty()) {
        error = "no command given";
        return nullptr;
    }
    for (const Command& command : kCommands) {
        if (operands[0] != command.name) continue;
        if (operands.size() != command.count + 1) {
            error = std::string(command.name) + " takes " + command.operands;
            return nullptr;
        }
        if (command.count == 3 && (!tools::cli::parseInteger(operands[2], size) || size <= 0)) {
            error = "bad SIZE '" + operands[2] + "': a whole number of bytes from 1 up";
            return nullptr;
        }
        return &command;
    }
    error = "unknown command '" + operands[0] + "'";
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<tools::cli::Parsed> parsed =
        tools::cli::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    const Command* command = nullptr;
    int64_t size = 0;
    if (parsed && parsed->request == tools::cli::Request::Run &&
        !(command = findCommand(parsed->operands, size, error)))
        parsed.reset();
    const std::string usage = std::string(kUsage) + tools::cli::optionLines({}) + kStatuses;
    if (std::optional<int> status = tools::cli::answerEarly(kTool, parsed, error, usage)) return *status;

    Job job{parsed->operands[1], {}, size, command->count > 1 ? parsed->operands.back() : ""};
    media::SetDiagnosticSink([](media::Diagnostic, std::string_view line) { lastDiagnostic() = line; });
    media::InstallPlatform(std::make_unique<media::headless::HeadlessPlatform>(media::headless::Machine{}));
    media::StartMediaRuntime();
    int status = tools::cli::kDone;
    if (std::optional<tools::media_tool::InputBlock> input = tools::media_tool::readInput(job.in, error); !input) {
        tools::cli::complain(kTool, "cannot read " + job.in + ": " + error);
        status = tools::cli::kBadUsage;
    } else if (input->size == 0) {
        status = refuse(job.in + " is empty");
    } else {
        job.input = *input;
        status = command->run(job);
    }
    media::CloseMediaRuntime();
    return status;
}
