#include "demo/globals.h"

namespace greeting {

int64_t ScreenWidth;
int64_t ScreenHeight;
double Scale;
int64_t FrameCount;
int64_t GlyphColour;
Flake* SnowField;
int64_t FlakeSize;
int64_t FlakeIndex;
int64_t BlockBuffer;
int64_t PackedModule;
int64_t ExitStatus;

void ZeroGlobals() {
    ScreenWidth = ScreenHeight = FrameCount = GlyphColour = FlakeSize = FlakeIndex = 0;
    Scale = 0.0;
    SnowField = nullptr;
    BlockBuffer = PackedModule = 0;
    ExitStatus = 0;
}

}  // namespace greeting
