// What ffprobe and ffmpeg make of a file: stream facts, pictures and sound decoded as a player
// would, and the measures the video tests compare them by.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tests::video {

// The standard output of a shell command; its exit status in `status`.
std::string capture(const std::string& command, int* status = nullptr);

// ffprobe's fields for stream `stream` ("v:0", "a:0") of `path`: codec_name, level, r_frame_rate,
// duration (the container's, or the Matroska DURATION tag in seconds), and nb_read_frames when
// `countFrames` (every frame decoded). Empty when ffprobe cannot read the file.
std::map<std::string, std::string> probeStream(const std::string& path, const std::string& stream,
                                               bool countFrames = false);

// A stream's packet as the container holds it.
struct PacketSize {
    double seconds;  // its presentation time
    int64_t bytes;
};
// The packets of the first video stream of `path`, in presentation order.
std::vector<PacketSize> videoPackets(const std::string& path);

// Every picture of `path` decoded to RGB (3 bytes a pixel, frames one after another). A name with
// a printf-style number reads the numbered PNGs from the lowest on.
std::vector<uint8_t> decodePictures(const std::string& path);
// Every sound frame of `path` decoded, at 44,100 Hz 16-bit stereo, interleaved.
std::vector<int16_t> decodeSound(const std::string& path);
// The samples of a WAV file the runner wrote (interleaved stereo); empty when it cannot be read.
std::vector<int16_t> readWav(const std::string& path);

// Peak signal-to-noise ratio in dB of two equal-sized byte images (infinite when equal).
double psnr(const uint8_t* a, const uint8_t* b, size_t bytes);

// The lag in frames, from `lowest` to `highest`, at which `track` best matches `reference`:
// the peak of the cross-correlation of track[i] and reference[i + lag], on mono sums over
// `count` frames from frame `from`.
int64_t bestLag(const std::vector<int16_t>& track, const std::vector<int16_t>& reference, int64_t from, int64_t count,
                int64_t lowest, int64_t highest);

}  // namespace tests::video
