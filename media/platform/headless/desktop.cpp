#include "media/platform/headless/desktop.h"

namespace media::headless {

std::vector<DesktopMode> HeadlessDesktop::modes() {
    // The desktop's scale is its font dpi's ratio to 96, as on X11; a Wayland compositor's scale
    // is described by its dpi likewise (scale 2: 192 dpi), with the sizes in real pixels.
    std::vector<DesktopMode> modes = machine_.displays;
    for (DesktopMode& mode : modes) mode.scale = double(machine_.fontDpi) / 96.0;
    return modes;
}

}  // namespace media::headless
