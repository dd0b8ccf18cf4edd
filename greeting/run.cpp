// Entry, the start chain, preparation, the show loop and shut-down.
#include "greeting/run.h"

#include "greeting/content.h"
#include "greeting/globals.h"
#include "greeting/steps.h"
#include "media/constants.h"
#include "media/media.h"

namespace greeting {

using namespace media;

namespace {

constexpr int64_t kPrimaryDisplay = 0;
constexpr int64_t kEscapeKey = 1;

// Each call only if every call before it succeeded; the first that fails ends the run quietly.
bool StartChain() {
    return StartSoundOutput() && StartSpriteEngine() && StartKeyboardInput() &&
           OpenFullScreen(ScreenWidth, ScreenHeight, QueryDesktopMode(kPrimaryDisplay).depth, u"Merry Xmas", 1);
}

void ShowLoop() {
    for (;;) {
        SampleKeyboard();
        PresentFrame();
        ClearFrame(0);
        FrameCount = FrameCount + 1;
        DrawBackground();
        SnowPass();
        DrawCaption();
        if (IsKeyDown(kEscapeKey)) break;
        if (FrameCount == kShowFrames) break;
    }
}

}  // namespace

int64_t RunGreeting() {
    ZeroGlobals();
    SetDataCursor(Shown().pictureBlock);
    StartMediaRuntime();
    DesktopMode desktop = QueryDesktopMode(kPrimaryDisplay);
    ScreenWidth = desktop.width;
    ScreenHeight = desktop.height;
    if (StartChain()) {
        ChooseScale(desktop);
        LoadAssets();
        MakeTextSprites();
        SeedSnowField();
        ShowFirstFrame();
        ShowLoop();
    }
    CloseMediaRuntime();
    return ExitStatus;
}

}  // namespace greeting
