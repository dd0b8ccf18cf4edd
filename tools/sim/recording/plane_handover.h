// Planes pass between the show's thread and the encoders' threads by FFmpeg's reference counts:
// the show's thread writes a frame's planes again once its encoder has let go of them. Those counts
// are atomics inside libavutil, which ThreadSanitizer does not see, so under it these two calls
// state the ordering that the counts already give; elsewhere they are nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define SIM_VIDEO_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SIM_VIDEO_TSAN 1
#endif
#endif

#ifdef SIM_VIDEO_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace tools::sim::recording {

// An encoder's thread is done reading `planes` and is about to drop its reference to them.
inline void planesLetGo([[maybe_unused]] const void* planes) {
#ifdef SIM_VIDEO_TSAN
    __tsan_release(const_cast<void*>(planes));
#endif
}

// The show's thread found `planes` held by no encoder, and is about to write them.
inline void planesTaken([[maybe_unused]] const void* planes) {
#ifdef SIM_VIDEO_TSAN
    __tsan_acquire(const_cast<void*>(planes));
#endif
}

}  // namespace tools::sim::recording
