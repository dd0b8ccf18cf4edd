// Starting the music and reading its row.
#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {

int64_t StartMusic(int64_t music) {
    runtime::Runtime& rt = runtime::state();
    int64_t started = 0;
    auto it = rt.music.find(music);
    if (it != rt.music.end() && rt.soundOpen) started = it->second->start(*runtime::machine());
    return runtime::traced(started, "StartMusic", music);
}

int64_t MusicRow(int64_t music) {
    const runtime::Runtime& rt = runtime::state();
    auto it = rt.music.find(music);
    int64_t row = it == rt.music.end() ? 0 : it->second->row();
    return runtime::traced(row, "MusicRow", music);
}

}  // namespace media
