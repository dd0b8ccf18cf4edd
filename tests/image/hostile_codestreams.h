// Codestreams of a few hundred bytes that hide from a reader going by segment lengths what
// OpenJPEG will do with them, or ask it for more than their size suggests: for the tests and the
// fuzzing seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace tests::image {

struct HostileCodestream {
    const char* name;
    const char* hides;  // what OpenJPEG would do with it
    std::vector<uint8_t> bytes;
    const char* reason;  // words the refusal holds
};

std::vector<HostileCodestream> hostileCodestreams();

}  // namespace tests::image
