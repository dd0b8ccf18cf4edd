// The template platform: where a new platform starts.
//
// Copy this folder to media/platform/NAME/, rename the classes, and fill in each device in place
// of its refusal. Until then it is a complete platform that refuses every device with a reason,
// so the greeting started on it ends at once, quietly, with status 0, and a diagnostic sink is
// told which device said no.
//
// What to implement, file by file, as the SDL and headless platforms do (platform.h declares the
// interfaces and is the contract; the notes here are what each device must promise on top):
// - platform.cpp  start() brings up the system's window and event machinery, once; stop() takes
//                 down what start() brought up, after closing any device left open. Neither may
//                 print anything: the program is silent when all is well.
// - desktop.cpp   modes(): every attached display's current mode in real pixels, the primary
//                 first, with the desktop's scale; fontDpi(): 96 × the primary's scale where the
//                 system publishes none; fontSmoothing(): only what the desktop says, the rest
//                 unset. All three work before start() and give what they can.
// - sound.cpp     open(): the default output at 44,100 Hz, 16-bit signed stereo, playing silence;
//                 a played ring is read only through SoundRing::copyOut, from the system's audio
//                 thread; ringPosition() is safe on any thread and moves on only after the copy;
//                 takeLoss() is true once when the server takes the open output away.
// - display.cpp   open(): one borderless full-screen window of exactly the size asked, or
//                 nothing left open and the pointer shown; present() waits for the refresh when
//                 asked, pacing itself to one refresh period where the system cannot wait;
//                 drawSprite() relies on the runtime's clip and clamp and draws nothing for a
//                 sprite without a texture of its own kind (textureOfKind); every texture goes
//                 before close() returns.
// - keyboard.cpp  read(): 256 key states by PC set-1 scan code, 0x80 for down, and false with
//                 nothing written while the display's window is not in the foreground.
// - clock.cpp     nowNanoseconds() monotonic and safe on any thread; startThread() gives nullptr
//                 rather than throwing when the system has no thread to give.
// Each device that can fail returns fail("why") so that its failure() holds one line for a
// person, with the system's own message where there is one. What devices share (the video
// machinery being up, the window the keyboard reads for) is given to them when the platform
// makes them, never reached for.
//
// Limits: none of its own; a real platform lists here what it cannot do (a depth it cannot open,
// a blank it cannot wait for, what happens when the display server goes away).
// Depends on: the C++ standard library only; a real platform lists its system libraries here.
#pragma once

#include <memory>

#include "media/platform/platform.h"

namespace media {

// Makes the template platform. Nothing touches the machine until start() is called.
std::unique_ptr<Platform> MakeTemplatePlatform();

}  // namespace media
