// The module player (libmodplug): settings, loading, rendering, the current row.
// The player has no locking of its own: a module is only ever used by one thread at a time
// (the main thread until its feeder starts, then the feeder alone).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct _ModPlugFile;  // the player library's module type

namespace media::music {

// Sets the player's settings once, for every module loaded afterwards: the library's defaults
// (44,100 Hz, 16-bit, stereo, linear resampling with oversampling and noise reduction, stereo
// separation 128, 32 mixing channels, no reverb, bass boost or surround) with no limit on the
// module's own backward jumps (loop count -1).
void configurePlayer();

class Module {
public:
    // Loads the module in `bytes` (the player copies it), at its first order entry, row 0, master
    // volume 512, when trackerFormat (media/music/module_format.h) offers it to the player.
    // nullptr, with the reason in *why when why is not null, when the format is refused or the
    // player reads no module in the bytes.
    static std::unique_ptr<Module> load(const uint8_t* bytes, size_t count, std::string* why = nullptr);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Renders up to `count` bytes of 16-bit stereo PCM into `out`; gives how many came. Fewer than
    // asked once the module has run out (0 from then on).
    size_t render(uint8_t* out, size_t count);
    // The row within the current pattern the player has reached.
    int32_t row();

private:
    explicit Module(_ModPlugFile* file);
    _ModPlugFile* file_;
};

}  // namespace media::music
