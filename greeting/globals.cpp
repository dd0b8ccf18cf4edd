#include "greeting/globals.h"

namespace greeting {

int64_t ScreenWidth;
int64_t ScreenHeight;
double Scale = 1.0;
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
    Scale = 1.0;  // the layout's own size until ChooseScale
    SnowField = nullptr;
    BlockBuffer = PackedModule = 0;
    ExitStatus = 0;
}

}  // namespace greeting
