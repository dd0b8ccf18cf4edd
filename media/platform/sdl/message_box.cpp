#include "media/platform/sdl/message_box.h"

#include <SDL.h>

namespace media {

// SDL shows a simple message box before SDL_Init too: on X11 through a connection of its own, on
// Wayland through the desktop's dialog program (zenity or kdialog) where one is installed.
bool ShowErrorMessageBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace media
