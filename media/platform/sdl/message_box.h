// A message for the person who started the program, in a window of its own: for a program that
// cannot show what it was asked to, such as a card that cannot be opened after a double-click,
// where nobody reads stderr.
#pragma once

#include <string>

namespace media {

// Shows `message` under `title` in the desktop's error message box (SDL's simple message box)
// and waits until it is dismissed. Gives false when no box could be shown (no display server).
// Needs no runtime.
bool ShowErrorMessageBox(const std::string& title, const std::string& message);

}  // namespace media
