// An OpenJPEG output stream into memory, for the encoders of the asset tools and of the tests.
#pragma once

#include <cstddef>

#include "media/image/openjpeg.h"
#include "tools/assets/file_bytes.h"

namespace tools::assets {

// What an encoder wrote: `bytes` holds all of it once the stream has been destroyed (which
// flushes what the stream still buffers).
struct J2kOutput {
    Bytes bytes;
    size_t at = 0;
};

// An output stream that writes, skips and seeks in `output`, growing it as needed; empty when
// OpenJPEG cannot make one.
media::image::OpjStream openJ2kOutput(J2kOutput& output);

}  // namespace tools::assets
