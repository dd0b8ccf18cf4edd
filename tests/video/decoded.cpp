#include "tests/video/decoded.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <sys/wait.h>

#include "media/constants.h"

namespace tests::video {

std::string capture(const std::string& command, int* status) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return out;
    }
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    const int raw = pclose(pipe);
    // A command ended by a signal has no exit status and gives -1, as does a pipe that did not
    // open. A program the shell cannot find gives 127.
    if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// "HH:MM:SS.fraction" as seconds.
std::string tagSeconds(const std::string& tag) {
    int hours = 0, minutes = 0;
    double seconds = 0;
    // All three parts must be there, or the result is empty. "00:01:02.500" gives "62.5".
    if (std::sscanf(tag.c_str(), "%d:%d:%lf", &hours, &minutes, &seconds) != 3) return "";
    std::ostringstream out;
    out.precision(9);
    out << hours * 3600 + minutes * 60 + seconds;
    return out.str();
}

}  // namespace

std::map<std::string, std::string> probeStream(const std::string& path, const std::string& stream, bool countFrames) {
    const std::string command = "ffprobe -v error -select_streams " + stream + (countFrames ? " -count_frames" : "") +
                                " -show_entries stream=codec_name,level,r_frame_rate,duration,nb_read_frames"
                                ":stream_tags=DURATION -of default=noprint_wrappers=1 " +
                                quoted(path) + " 2>/dev/null";
    int status = 0;
    std::istringstream lines(capture(command, &status));
    std::map<std::string, std::string> fields;
    if (status != 0) return fields;
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    if ((fields["duration"].empty() || fields["duration"] == "N/A") && fields.count("TAG:DURATION"))
        fields["duration"] = tagSeconds(fields["TAG:DURATION"]);
    return fields;
}

std::vector<PacketSize> videoPackets(const std::string& path) {
    const std::string command =
        "ffprobe -v error -select_streams v:0 -show_entries packet=pts_time,size -of csv=p=0 " + quoted(path);
    std::istringstream lines(capture(command));
    std::vector<PacketSize> packets;
    for (std::string line; std::getline(lines, line);) {
        PacketSize p{};
        if (std::sscanf(line.c_str(), "%lf,%" SCNd64, &p.seconds, &p.bytes) == 2) packets.push_back(p);
    }
    std::sort(packets.begin(), packets.end(),
              [](const PacketSize& a, const PacketSize& b) { return a.seconds < b.seconds; });
    return packets;
}

std::vector<uint8_t> decodePictures(const std::string& path) {
    const std::string bytes =
        capture("ffmpeg -v error -i " + quoted(path) + " -map 0:v:0 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<int16_t> decodeSound(const std::string& path) {
    const std::string bytes =
        capture("ffmpeg -v error -i " + quoted(path) + " -map 0:a:0 -f s16le -ac " +
                std::to_string(media::kSoundChannels) + " -ar " + std::to_string(media::kSoundRate) + " - 2>/dev/null");
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

std::vector<int16_t> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t data = file.find("data");
    if (file.compare(0, 4, "RIFF") != 0 || data == std::string::npos || data + 8 > file.size()) return {};
    // The 8 bytes skipped are the chunk's name and size. That size is not used: the samples run to
    // the end of the file.
    std::vector<int16_t> samples((file.size() - data - 8) / 2);
    std::memcpy(samples.data(), file.data() + data + 8, samples.size() * 2);
    return samples;
}

double psnr(const uint8_t* a, const uint8_t* b, size_t bytes) {
    double squares = 0;
    for (size_t i = 0; i < bytes; ++i) {
        const double d = double(a[i]) - double(b[i]);
        squares += d * d;
    }
    // Equal inputs would divide by zero below. For comparison, a difference of 1 in every byte
    // gives about 48.1 dB.
    if (squares == 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 * double(bytes) / squares);
}

// Tries each lag and keeps the one with the largest sum of products. If frame 100 of track matches
// frame 130 of reference, the result is 30. The sum is not scaled for loudness, and the time taken
// grows with count times the number of lags.
int64_t bestLag(const std::vector<int16_t>& track, const std::vector<int16_t>& reference, int64_t from, int64_t count,
                int64_t lowest, int64_t highest) {
    auto mono = [](const std::vector<int16_t>& s, int64_t frame) {
        // Frames outside the recording count as silence, so a window may reach past either end.
        if (frame < 0 || 2 * frame + 1 >= int64_t(s.size())) return 0.0;
        return double(s[size_t(2 * frame)]) + double(s[size_t(2 * frame + 1)]);
    };
    int64_t best = lowest;
    double bestScore = -std::numeric_limits<double>::infinity();
    for (int64_t lag = lowest; lag <= highest; ++lag) {
        double score = 0;
        for (int64_t i = from; i < from + count; ++i) score += mono(track, i) * mono(reference, i + lag);
        // On a tie the lower lag stays, so silence throughout gives lowest.
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

}  // namespace tests::video
