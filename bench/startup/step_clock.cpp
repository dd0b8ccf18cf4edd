// A preloaded library that times a program's start-up step by step without changing it: it
// wraps the library calls each step is made of, adds up the wall time spent inside them, and at
// the chosen present (STEP_CLOCK_PRESENTS, 1 by default) writes one line per step to
// STEP_CLOCK_FILE and ends the process at once. Times are CLOCK_MONOTONIC nanoseconds, so they
// compare with the starting process's clock.
//   line:  <step> <calls> <nanoseconds inside> <first entry> <last return> <the last call's time>
//   and:   loaded <time the library's constructor ran: the program linked and loaded>
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>
#include <libmodplug/modplug.h>
#include <lzma.h>
#include <openjpeg.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "bench/startup/step_times.h"

namespace {

using bench::startup::kStepNames;
using bench::startup::now;
using bench::startup::StepTimes;

// An index into kStepNames.
enum StepIndex {
    kSdlInit,
    kWindow,
    kRenderer,
    kShown,
    kSound,
    kXResources,
    kPicture,
    kLzma,
    kModule,
    kFonts,
    kTextures,
    kPresent,
    kSteps
};
static_assert(std::size(kStepNames) == kSteps);
StepTimes steps[kSteps];
int64_t loadedAt = 0;
int presentsWanted = 1;

void writeSteps() {
    const char* path = std::getenv("STEP_CLOCK_FILE");
    if (path == nullptr) return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    char line[160];
    int n = std::snprintf(line, sizeof line, "loaded %lld\n", static_cast<long long>(loadedAt));
    if (write(fd, line, size_t(n)) != n) return;
    for (int i = 0; i < kSteps; ++i) {
        const StepTimes& s = steps[i];
        n = std::snprintf(line, sizeof line, "%s %lld %lld %lld %lld %lld\n", kStepNames[i],
                          static_cast<long long>(s.calls), static_cast<long long>(s.inside),
                          static_cast<long long>(s.first), static_cast<long long>(s.last),
                          static_cast<long long>(s.latest));
        if (write(fd, line, size_t(n)) != n) return;
    }
    close(fd);
}

__attribute__((constructor)) void loaded() {
    loadedAt = now();
    if (const char* wanted = std::getenv("STEP_CLOCK_PRESENTS")) presentsWanted = std::atoi(wanted);
}

template <class Function>
Function* next(const char* symbol) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, symbol));
}

// The library's own function `name`, looked up once.
#define REAL(name)                                             \
    ([] {                                                      \
        static auto* const real = next<decltype(name)>(#name); \
        return real;                                           \
    }())

// Times one call of `real` (the library's own function) into step `index`.
template <class Function, class... Args>
auto timed(StepIndex index, Function* real, Args... args) {
    StepTimes& step = steps[index];
    const int64_t start = now();
    if (step.calls == 0) step.first = start;
    struct Stop {
        StepTimes& step;
        int64_t start;
        ~Stop() {
            step.last = now();
            step.latest = step.last - start;
            step.inside += step.latest;
            ++step.calls;
        }
    } stop{step, start};
    return real(args...);
}

}  // namespace

extern "C" {

int SDL_Init(Uint32 flags) { return timed(kSdlInit, REAL(SDL_Init), flags); }
// The sound subsystem (connecting to the sound server) comes up through here.
int SDL_InitSubSystem(Uint32 flags) {
    return timed((flags & SDL_INIT_AUDIO) != 0 ? kSound : kSdlInit, REAL(SDL_InitSubSystem), flags);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    return timed(kWindow, REAL(SDL_CreateWindow), title, x, y, w, h, flags);
}
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    return timed(kWindow, REAL(SDL_SetWindowFullscreen), window, flags);
}
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    return timed(kRenderer, REAL(SDL_CreateRenderer), window, index, flags);
}
void SDL_ShowWindow(SDL_Window* window) { timed(kShown, REAL(SDL_ShowWindow), window); }
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
    return timed(kSound, REAL(SDL_OpenAudioDevice), device, iscapture, desired, obtained, allowed_changes);
}
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    return timed(kTextures, REAL(SDL_CreateTexture), renderer, format, access, w, h);
}
int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    return timed(kTextures, REAL(SDL_UpdateTexture), texture, rect, pixels, pitch);
}
void SDL_RenderPresent(SDL_Renderer* renderer) {
    timed(kPresent, REAL(SDL_RenderPresent), renderer);
    if (steps[kPresent].calls >= presentsWanted) {
        writeSteps();
        _exit(0);
    }
}

OPJ_BOOL opj_read_header(opj_stream_t* stream, opj_codec_t* codec, opj_image_t** image) {
    return timed(kPicture, REAL(opj_read_header), stream, codec, image);
}
OPJ_BOOL opj_decode(opj_codec_t* codec, opj_stream_t* stream, opj_image_t* image) {
    return timed(kPicture, REAL(opj_decode), codec, stream, image);
}
lzma_ret lzma_code(lzma_stream* stream, lzma_action action) { return timed(kLzma, REAL(lzma_code), stream, action); }
ModPlugFile* ModPlug_Load(const void* data, int size) { return timed(kModule, REAL(ModPlug_Load), data, size); }
int ModPlug_Read(ModPlugFile* file, void* buffer, int size) {
    return timed(kModule, REAL(ModPlug_Read), file, buffer, size);
}
// The platform's own connections for the desktop's font settings.
Display* XOpenDisplay(const char* name) { return timed(kXResources, REAL(XOpenDisplay), name); }
int XCloseDisplay(Display* display) { return timed(kXResources, REAL(XCloseDisplay), display); }
FcConfig* FcInitLoadConfigAndFonts(void) { return timed(kFonts, REAL(FcInitLoadConfigAndFonts)); }
FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    return timed(kFonts, REAL(FcFontMatch), config, pattern, result);
}
FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    return timed(kFonts, REAL(FT_New_Face), library, path, index, face);
}
FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
    return timed(kFonts, REAL(FT_Load_Glyph), face, glyph, flags);
}
FT_Error FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode mode) {
    return timed(kFonts, REAL(FT_Render_Glyph), slot, mode);
}

}  // extern "C"
