// Compiled with one pure subsystem's include directories; OWN_HEADER names one of its headers.
#if !__has_include(OWN_HEADER)
#error "the subsystem does not see its own headers, so the checks below would prove nothing"
#endif
#if __has_include("media/platform/platform.h")
#error "a pure subsystem sees the platform"
#endif
#if __has_include("media/runtime/state.h")
#error "a pure subsystem sees the runtime"
#endif
#if __has_include("media/media.h") || __has_include("media/setup.h")
#error "a pure subsystem sees the runtime's public headers"
#endif
