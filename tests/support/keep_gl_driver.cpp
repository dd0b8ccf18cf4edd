// The llvmpipe GL driver keeps some state until exit, and it is unloaded every time SDL closes
// its X connection. Leak reports for an unloaded library carry no module name and so cannot be
// suppressed; holding the driver loaded for the whole run keeps them attributable.
#include <dlfcn.h>

namespace tests::support {
namespace {
[[maybe_unused]] void* const kLlvm = dlopen("libLLVM-15.so.1", RTLD_NOW | RTLD_NODELETE);
[[maybe_unused]] void* const kGlx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
[[maybe_unused]] void* const kDri = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
// On Wayland SDL loads the EGL driver at run time, and unloads it with the display.
[[maybe_unused]] void* const kEgl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
}  // namespace
}  // namespace tests::support
