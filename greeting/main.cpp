// merry-xmas: the greeting on the SDL2 desktop. It takes no arguments and always exits 0.
// Silent, unless MERRY_XMAS_DEBUG=1 asks it to say on stderr why a start-up call or a loader
// gave 0.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "assets/data_area.h"
#include "greeting/run.h"
#include "media/platform/sdl/platform.h"
#include "media/setup.h"

int main() {
    if (const char* debug = std::getenv("MERRY_XMAS_DEBUG"); debug && std::string_view(debug) == "1") {
        media::SetDiagnosticSink([](media::Diagnostic, std::string_view line) {
            std::fprintf(stderr, "merry-xmas: %.*s\n", int(line.size()), line.data());
        });
    }
    media::InstallPlatform(media::MakeSdlPlatform());
    media::InstallDataArea(assets::DataArea());
    return int(greeting::RunGreeting());
}
