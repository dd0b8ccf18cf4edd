// merry-xmas: the greeting on the SDL2 desktop. It takes no arguments and always exits 0.
#include "assets/data_area.h"
#include "demo/run.h"
#include "media/platform/sdl/platform.h"
#include "media/setup.h"

int main() {
    media::InstallPlatform(media::MakeSdlPlatform());
    media::InstallDataArea(assets::DataArea());
    return int(greeting::RunGreeting());
}
