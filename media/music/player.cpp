#include "media/music/player.h"

#include <climits>

#include <libmodplug/modplug.h>

#include "media/constants.h"
#include "media/music/module_format.h"

namespace media::music {

void configurePlayer() {
    ModPlug_Settings settings;
    ModPlug_GetSettings(&settings);
    settings.mFlags = MODPLUG_ENABLE_OVERSAMPLING | MODPLUG_ENABLE_NOISE_REDUCTION;
    settings.mChannels = kSoundChannels;
    settings.mBits = kSoundSampleBits;
    settings.mFrequency = kSoundRate;
    settings.mResamplingMode = MODPLUG_RESAMPLE_LINEAR;
    settings.mStereoSeparation = 128;
    settings.mMaxMixChannels = 32;
    settings.mLoopCount = -1;
    ModPlug_SetSettings(&settings);
}

std::unique_ptr<Module> Module::load(const uint8_t* bytes, size_t count, std::string* why) {
    const std::string_view format = trackerFormat(bytes, count, why);
    if (format.empty()) return nullptr;
    if (count > size_t(INT_MAX)) {
        if (why) *why = "more than " + std::to_string(INT_MAX) + " bytes";
        return nullptr;
    }
    ModPlugFile* file = ModPlug_Load(bytes, int(count));
    if (!file) {
        if (why) *why = "the player reads no " + std::string(format) + " module in these bytes";
        return nullptr;
    }
    ModPlug_SetMasterVolume(file, 512);
    return std::unique_ptr<Module>(new Module(file));
}

Module::Module(ModPlugFile* file) : file_(file) {}

Module::~Module() { ModPlug_Unload(file_); }

size_t Module::render(uint8_t* out, size_t count) {
    size_t done = 0;
    while (done < count) {
        size_t ask = count - done;
        if (ask > size_t(INT_MAX)) ask = size_t(INT_MAX);
        int got = ModPlug_Read(file_, out + done, int(ask));
        // Zero or less ends the loop with a short count, and Stream::renderBlock fills the rest
        // with silence.
        if (got <= 0) break;
        done += size_t(got);
    }
    return done;
}

int32_t Module::row() { return int32_t(ModPlug_GetCurrentRow(file_)); }

}  // namespace media::music
