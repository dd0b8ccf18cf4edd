#include "media/image/openjpeg.h"

#include <algorithm>
#include <cstring>

namespace media::image {
namespace {

OPJ_SIZE_T readSource(void* buffer, OPJ_SIZE_T wanted, void* user) {
    auto* source = static_cast<OpjMemory*>(user);
    if (source->position >= source->count) return static_cast<OPJ_SIZE_T>(-1);
    const size_t n = std::min<size_t>(wanted, source->count - source->position);
    std::memcpy(buffer, source->bytes + source->position, n);
    source->position += n;
    return n;
}

OPJ_OFF_T skipSource(OPJ_OFF_T distance, void* user) {
    auto* source = static_cast<OpjMemory*>(user);
    const OPJ_OFF_T left = static_cast<OPJ_OFF_T>(source->count - source->position);
    const OPJ_OFF_T back = -static_cast<OPJ_OFF_T>(source->position);
    if (distance > left || distance < back) return -1;
    source->position = static_cast<size_t>(static_cast<OPJ_OFF_T>(source->position) + distance);
    return distance;
}

OPJ_BOOL seekSource(OPJ_OFF_T offset, void* user) {
    auto* source = static_cast<OpjMemory*>(user);
    if (offset < 0 || static_cast<uint64_t>(offset) > source->count) return OPJ_FALSE;
    source->position = static_cast<size_t>(offset);
    return OPJ_TRUE;
}

}  // namespace

OpjStream openMemoryStream(OpjMemory& memory) {
    OpjStream stream(opj_stream_default_create(OPJ_TRUE));
    if (!stream) return nullptr;
    opj_stream_set_user_data(stream.get(), &memory, nullptr);
    // Without the length OpenJPEG aborts the process on an assertion, even on a valid codestream.
    opj_stream_set_user_data_length(stream.get(), memory.count);
    opj_stream_set_read_function(stream.get(), readSource);
    opj_stream_set_skip_function(stream.get(), skipSource);
    opj_stream_set_seek_function(stream.get(), seekSource);
    return stream;
}

}  // namespace media::image
