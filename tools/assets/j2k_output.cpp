#include "tools/assets/j2k_output.h"

#include <cstring>

namespace tools::assets {
namespace {

OPJ_SIZE_T write(void* buffer, OPJ_SIZE_T size, void* user) {
    auto* out = static_cast<J2kOutput*>(user);
    // Grows only when the write passes the end; a gap left by an earlier skip or seek is filled
    // with zeros.
    if (out->at + size > out->bytes.size()) out->bytes.resize(out->at + size);
    std::memcpy(out->bytes.data() + out->at, buffer, size);
    out->at += size;
    return size;
}

OPJ_OFF_T skip(OPJ_OFF_T count, void* user) {
    auto* out = static_cast<J2kOutput*>(user);
    const OPJ_OFF_T target = OPJ_OFF_T(out->at) + count;
    if (target < 0) return -1;
    out->at = size_t(target);
    return count;
}

OPJ_BOOL seek(OPJ_OFF_T position, void* user) {
    auto* out = static_cast<J2kOutput*>(user);
    if (position < 0) return OPJ_FALSE;
    out->at = size_t(position);
    return OPJ_TRUE;
}

}  // namespace

media::image::OpjStream openJ2kOutput(J2kOutput& output) {
    media::image::OpjStream stream(opj_stream_default_create(OPJ_FALSE));
    if (!stream) return stream;
    opj_stream_set_user_data(stream.get(), &output, nullptr);
    opj_stream_set_write_function(stream.get(), write);
    opj_stream_set_skip_function(stream.get(), skip);
    opj_stream_set_seek_function(stream.get(), seek);
    return stream;
}

}  // namespace tools::assets
