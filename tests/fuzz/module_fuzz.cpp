// Feeds arbitrary bytes to the music loader: what loads must be of a format the player is offered,
// and renders a block without a fault; what is refused says why in one line.
#include <cstdlib>
#include <string>
#include <vector>

#include "media/music/module_format.h"
#include "media/music/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool configured = (media::music::configurePlayer(), true);
    (void)configured;
    std::string why;
    auto module = media::music::Module::load(data, size, &why);
    if (!module) {
        if (why.empty() || why.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (media::music::trackerFormat(data, size).empty()) std::abort();
    // A fifth of a second: every row's effects of a fast module's first pattern.
    std::vector<uint8_t> block(8820 * 4);
    module->render(block.data(), block.size());
    return 0;
}
