// The template platform is a whole platform: the runtime starts and closes on it, and each device
// refuses with a reason of its own, so a new platform copied from it runs before it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/media.h"
#include "media/platform/template/platform.h"
#include "media/setup.h"

namespace tests::runtime {
namespace {

TEST(TemplatePlatform, EveryDeviceRefusesWithItsReason) {
    std::vector<std::string> lines;
    media::SetDiagnosticSink([&](media::Diagnostic, std::string_view line) { lines.emplace_back(line); });
    media::InstallPlatform(media::MakeTemplatePlatform());
    media::StartMediaRuntime();
    EXPECT_EQ(media::QueryDesktopMode(0).width, 0);
    EXPECT_EQ(media::StartSoundOutput(), 0);
    EXPECT_EQ(media::StartSpriteEngine(), 0);
    EXPECT_EQ(media::StartKeyboardInput(), 0);
    EXPECT_EQ(media::PresentFrame(), 0);
    media::CloseMediaRuntime();
    media::SetDiagnosticSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"StartSoundOutput gave 0: the template platform has no sound output",
                                               "StartSpriteEngine gave 0: the template platform has no renderer",
                                               "StartKeyboardInput gave 0: the template platform has no keyboard"}));
}

}  // namespace
}  // namespace tests::runtime
