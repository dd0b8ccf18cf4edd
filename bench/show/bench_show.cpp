// One pass of the show (clear, background, 512 flakes, caption) through the real greeting steps:
// on the headless machine (the CPU reference rasterizer; CpuReferencePass/W/H/L with the pixel
// loops' version L forced, 0 plain, 1 AVX2, 2 AVX-512; CpuFullRedraw the same with every pixel
// changing every pass) and, when a display is there, on the SDL platform's GPU path, where the
// figure is the CPU time spent submitting the pass. The same passes, recorded from the greeting's
// calls, are drawn by SDL2's software renderer on an XRGB8888 surface beside them, and a memset
// of the frame (hot and cold), and when a display is there SDL2's GL renderer queues them pass by
// pass beside the GPU path's own; the run ends with the ratios to those anchors.
//   taskset -c 3 bench_show --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//   XVFB_SCREEN=1920x1080x24 tests/harness/with-xvfb bench_show --benchmark_filter=Gpu
// the GPU path against SDL2's GL renderer queueing the same passes.
//
// A GPU pass takes some 40 us, and how long varies more from one repetition to the next (each a
// window and renderer of its own, on a machine others share) than within one. So the two GPU
// benchmarks each run kGpuRepetitions repetitions of kGpuPasses passes whatever the command line
// asks, in an order shuffled among them (random interleaving is on unless the command line sets
// it), and each of their passes is followed by one of the anchor's on the same renderer
// (GlQueueBeside); the ratio is of the medians. Both time a pass's queueing alone (between
// ResumeTiming and PauseTiming, the anchor's by this thread's CPU clock), the presents outside,
// and each does exactly its own pass's work. About 30 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/data_area.h"
#include "bench/support/anchors.h"
#include "bench/support/loops.h"
#include "bench/support/ratios.h"
#include "bench/support/scene.h"
#include "greeting/globals.h"
#include "greeting/steps.h"
#include "media/media.h"
#include "media/platform/headless/platform.h"
#include "media/platform/platform.h"
#include "media/platform/sdl/platform.h"
#include "media/setup.h"

namespace {

// The passes measured are those of the show's steady state, from half-way through it on, where
// the snow has wrapped round the screen at least once: the CPU pass runs on from there, and the
// anchors cycle through kRecordedPasses passes recorded from there every kRecordedApart passes.
constexpr int kSettlingPasses = 960;
constexpr int kRecordedPasses = 16;
constexpr int kRecordedApart = 60;

// Prepares the show on the installed machine, as the start-up does, without sound.
bool prepare(int64_t width, int64_t height) {
    greeting::ZeroGlobals();
    media::InstallDataArea(assets::DataArea());
    media::StartMediaRuntime();
    media::DesktopMode mode = media::QueryDesktopMode(0);
    greeting::ScreenWidth = width ? width : mode.width;
    greeting::ScreenHeight = height ? height : mode.height;
    if (!media::StartSpriteEngine() ||
        !media::OpenFullScreen(greeting::ScreenWidth, greeting::ScreenHeight, mode.depth, u"bench", 0))
        return false;
    greeting::LoadAssets();
    greeting::MakeTextSprites();
    greeting::SeedSnowField();
    return true;
}

// One pass of the greeting; a clear colour other than its own (0) makes every pixel change.
void pass(int64_t clearColour = 0) {
    media::ClearFrame(clearColour);
    greeting::FrameCount = greeting::FrameCount + 1;
    greeting::DrawBackground();
    greeting::SnowPass();
    greeting::DrawCaption();
}

// The show on the headless machine, its first kSettlingPasses passes made.
bool openHeadless(int64_t width, int64_t height) {
    media::headless::Machine machine;
    machine.displays = {{width, height, 32}};
    media::InstallPlatform(std::make_unique<media::headless::HeadlessPlatform>(machine));
    if (!prepare(0, 0)) return false;
    for (int i = 0; i < kSettlingPasses; ++i) pass();
    return true;
}

// One drawing call of a pass into the runtime, as its trace line gave it.
struct RuntimeCall {
    // DrawBlended with the intensity given, DrawBlendedWhole without (the sprite's own alpha).
    enum class Operation { Clear, Angle, Size, Draw, DrawBlended, DrawBlendedWhole } operation;
    int64_t a = 0, b = 0, c = 0, d = 0;
    float degrees = 0;
};
using RecordedPass = std::vector<RuntimeCall>;

// Replays a recorded pass through media.h.
void replay(const RecordedPass& calls) {
    for (const RuntimeCall& call : calls) {
        switch (call.operation) {
            case RuntimeCall::Operation::Clear: media::ClearFrame(call.a); break;
            case RuntimeCall::Operation::Angle: media::SetSpriteAngle(call.a, call.degrees, call.c); break;
            case RuntimeCall::Operation::Size: media::SetSpriteSize(call.a, call.b, call.c); break;
            case RuntimeCall::Operation::Draw: media::DrawSprite(call.a, call.b, call.c); break;
            case RuntimeCall::Operation::DrawBlended: media::DrawSpriteBlended(call.a, call.b, call.c, call.d); break;
            case RuntimeCall::Operation::DrawBlendedWhole: media::DrawSpriteBlended(call.a, call.b, call.c); break;
        }
    }
}

// Turns the greeting's traced calls of a pass into scene draws: each DrawSprite line is read
// as it is written, while the sprite's size and angle are still the ones that draw uses. The
// drawing calls themselves are kept too, in `calls`, one list per pass.
class SceneRecorder {
public:
    SceneRecorder(bench::Scene& scene, std::vector<RecordedPass>& calls) : scene_(scene), calls_(calls) {}

    static ssize_t write(void* self, const char* bytes, size_t size) {
        auto* recorder = static_cast<SceneRecorder*>(self);
        recorder->pending_.append(bytes, size);
        for (size_t end; (end = recorder->pending_.find('\n')) != std::string::npos;) {
            recorder->line(std::string_view(recorder->pending_).substr(0, end));
            recorder->pending_.erase(0, end + 1);
        }
        return ssize_t(size);
    }

private:
    void keepCall(std::string_view text) {
        using Operation = RuntimeCall::Operation;
        const size_t space = text.find(' ');
        const std::string_view name = text.substr(0, space);
        const std::string args(space == std::string_view::npos ? "" : text.substr(space + 1));
        RuntimeCall call{Operation::Clear};
        long long a = 0, b = 0, c = 0, d = 0;
        float degrees = 0;
        if (name == "ClearFrame" && std::sscanf(args.c_str(), "%lld", &a) == 1) {
            call.operation = Operation::Clear;
        } else if (name == "SetSpriteAngle" && std::sscanf(args.c_str(), "%lld %f %lld", &a, &degrees, &c) == 3) {
            call.operation = Operation::Angle;
        } else if (name == "SetSpriteSize" && std::sscanf(args.c_str(), "%lld %lld %lld", &a, &b, &c) == 3) {
            call.operation = Operation::Size;
        } else if (name == "DrawSprite" && std::sscanf(args.c_str(), "%lld %lld %lld", &a, &b, &c) == 3) {
            call.operation = Operation::Draw;
        } else if (name == "DrawSpriteBlended" &&
                   std::sscanf(args.c_str(), "%lld %lld %lld %lld", &a, &b, &c, &d) == 4) {
            call.operation = Operation::DrawBlended;
        } else if (name == "DrawSpriteBlended" && std::sscanf(args.c_str(), "%lld %lld %lld", &a, &b, &c) == 3) {
            call.operation = Operation::DrawBlendedWhole;  // the captions
        } else {
            return;
        }
        call.a = a, call.b = b, call.c = c, call.d = d, call.degrees = degrees;
        calls_.back().push_back(call);
    }

    void line(std::string_view text) {
        keepCall(text);
        const bool blended = text.starts_with("DrawSpriteBlended ");
        if (!blended && !text.starts_with("DrawSprite ")) {
            if (text.starts_with("ClearFrame ")) scene_.clearColour = uint32_t(std::atoll(text.data() + 11));
            return;
        }
        long long number = 0, x = 0, y = 0, intensity = 255;
        const std::string args(text.substr(text.find(' ') + 1));
        if (std::sscanf(args.c_str(), "%lld %lld %lld %lld", &number, &x, &y, &intensity) < 3) return;
        const media::SpriteData* sprite = media::InspectSprite(number);
        if (sprite == nullptr) return;
        auto [at, added] = sprites_.try_emplace(sprite, scene_.sprites.size());
        if (added) scene_.sprites.push_back({sprite->width, sprite->height, sprite->pixels});
        scene_.passes.back().push_back({at->second, x, y, sprite->drawWidth, sprite->drawHeight, sprite->angle, blended,
                                        std::clamp<long long>(intensity, 0, 255)});
    }

    bench::Scene& scene_;
    std::vector<RecordedPass>& calls_;
    std::string pending_;
    std::map<const media::SpriteData*, size_t> sprites_;
};

// A show's recorded passes: the scene, and the drawing calls that made it; and the snow field and
// frame count the show had when they began, kSettlingPasses in.
struct Recording {
    bench::Scene scene;
    std::vector<RecordedPass> calls;
    std::vector<greeting::Flake> snow;
    int64_t frameCount = 0;
};

// kRecordedPasses passes of the show at this size, as the greeting draws them, and their drawing
// calls; made once for each size.
const Recording& recorded(int64_t width, int64_t height) {
    static std::map<std::pair<int64_t, int64_t>, Recording> recordings;
    auto [at, added] = recordings.try_emplace({width, height});
    Recording& recording = at->second;
    if (!added || !openHeadless(width, height)) return recording;
    if (greeting::SnowField != nullptr)
        recording.snow.assign(greeting::SnowField, greeting::SnowField + greeting::SnowRecords);
    recording.frameCount = greeting::FrameCount;
    SceneRecorder recorder(recording.scene, recording.calls);
    std::FILE* trace = fopencookie(&recorder, "w", {nullptr, &SceneRecorder::write, nullptr, nullptr});
    if (trace != nullptr) {
        std::setvbuf(trace, nullptr, _IOLBF, 0);
        for (int i = 0; i < kRecordedPasses; ++i) {
            for (int skipped = 1; skipped < kRecordedApart; ++skipped) pass();
            recording.scene.passes.emplace_back();
            recording.calls.emplace_back();
            media::SetTraceOutput(trace);
            pass();
            media::SetTraceOutput(nullptr);
        }
        std::fclose(trace);
    }
    media::CloseMediaRuntime();
    return recording;
}

// The greeting's passes on the CPU rasterizer, with the pixel loops' version state.range(2); with
// `fullRedraw`, every pass changes every pixel of the frame (the clear colour alternates).
void cpuPasses(benchmark::State& state, bool fullRedraw) {
    if (!openHeadless(state.range(0), state.range(1))) {
        state.SkipWithError("no display");
        media::CloseMediaRuntime();
        return;
    }
    const bench::ForcedLoops loops(state, state.range(2));
    int64_t passes = 0;
    for (auto _ : state) {
        if (!loops.ok()) break;
        pass(fullRedraw ? ++passes & 1 : 0);
    }
    state.counters["passes_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    media::CloseMediaRuntime();
}

void CpuReferencePass(benchmark::State& state) { cpuPasses(state, false); }
BENCHMARK(CpuReferencePass)->Apply(bench::atFrameSizesWithLoops);

void CpuFullRedraw(benchmark::State& state) { cpuPasses(state, true); }
BENCHMARK(CpuFullRedraw)->Apply(bench::atFrameSizesWithLoops);

void SdlSoftwarePass(benchmark::State& state) {
    const bench::Scene& scene = recorded(state.range(0), state.range(1)).scene;
    if (scene.passes.empty()) {
        state.SkipWithError("no display");
        return;
    }
    bench::softwarePass(state, scene);
}
BENCHMARK(SdlSoftwarePass)->Apply(bench::atFrameSizes);

BENCHMARK(bench::memsetFrame)->Name("FrameMemset")->Apply(bench::atFrameSizes);
BENCHMARK(bench::memsetColdFrame)->Name("FrameMemsetCold")->Apply(bench::atFrameSizes);

// The GPU benchmarks run a fixed number of passes: each present, outside the measurement, costs
// the software GL driver milliseconds, which a count chosen by the time measured would multiply
// into minutes. Passes within a repetition vary little, repetitions more: hence many short ones.
constexpr int kGpuPasses = 100;
constexpr int kGpuRepetitions = 12;

// The recording made at the desktop's size, or nullptr without a display.
const Recording* desktopRecording() {
    SDL_DisplayMode desktop{};
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop = {};
    SDL_Quit();
    return desktop.w > 0 ? &recorded(desktop.w, desktop.h) : nullptr;
}

// The SDL2 GL renderer's own queueing of the recorded passes, pass by pass beside a GPU
// benchmark's: on the renderer the SDL platform made, with textures of its own, with plain SDL
// calls. Each of its passes follows one of the subject's and its present, and is presented in
// turn, so that both queue into the same renderer from the same state of the machine: measured
// in separate windows one after the other, the anchor's median moved by a fifth from run to run
// while the subject's moved half as much.
class GlQueueBeside {
public:
    explicit GlQueueBeside(const Recording* recording) {
        renderer_ = SDL_GetRenderer(SDL_GL_GetCurrentWindow());
        if (renderer_ != nullptr && recording != nullptr && !recording->scene.passes.empty())
            scene_.emplace(renderer_, recording->scene);
    }
    bool ready() const { return scene_ && scene_->ready(); }

    // Queues and presents the next pass, its queueing timed in this thread's CPU time.
    void pass() {
        const int64_t start = threadNanoseconds();
        scene_->queuePass(passes_++);
        nanoseconds_ += threadNanoseconds() - start;
        SDL_RenderPresent(renderer_);
    }
    // Its CPU seconds a pass, as the counter the ratios read.
    void report(benchmark::State& state) const {
        if (passes_ > 0) state.counters["SdlGlQueue"] = double(nanoseconds_) / 1e9 / double(passes_);
    }

private:
    static int64_t threadNanoseconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    SDL_Renderer* renderer_ = nullptr;
    std::optional<bench::SdlScene> scene_;
    size_t passes_ = 0;
    int64_t nanoseconds_ = 0;
};

// Runs the subject's passes (`subjectPass`, timed), each followed by its present and one of the
// anchor's beside it, and closes the runtime; `prepared` says the show is ready to draw.
template <typename Pass>
void measureBeside(benchmark::State& state, const Recording* recording, bool prepared, Pass subjectPass) {
    {
        GlQueueBeside anchor(recording);  // its textures go before the renderer
        const bool ready = prepared && anchor.ready();
        if (!ready) state.SkipWithError("no accelerated display");
        for (auto _ : state) {
            if (!ready) break;
            subjectPass();
            state.PauseTiming();
            media::PresentFrame();
            anchor.pass();
            state.ResumeTiming();
        }
        anchor.report(state);
    }
    media::CloseMediaRuntime();
}

// CPU time of submitting a pass to the GPU; the present (which hands the batch to the driver and
// waits for it) is outside the measurement, and so is the anchor's pass beside it. The show starts
// from the snow the anchor's passes were recorded from (the same seed on the headless machine,
// kSettlingPasses in), so that it draws steady passes like theirs: in its first hundred passes
// about a tenth of the flakes are still above the screen, and each start of the SDL platform would
// seed a field of its own.
void GpuSubmission(benchmark::State& state) {
    const Recording* recording = desktopRecording();
    media::InstallPlatform(media::MakeSdlPlatform());
    const bool prepared = recording != nullptr && recording->snow.size() == size_t(greeting::SnowRecords) &&
                          prepare(0, 0) && greeting::SnowField != nullptr;
    if (prepared) {
        std::copy(recording->snow.begin(), recording->snow.end(), greeting::SnowField);
        greeting::FrameCount = recording->frameCount;
    }
    measureBeside(state, recording, prepared, [] { pass(); });
}

// GpuSubmission without the greeting's own arithmetic (the snow's motion, its sines): the drawing
// calls of the same passes, recorded from the trace, replayed through media.h. What it measures
// is the runtime's and the SDL platform's part of a pass.
void GpuReplay(benchmark::State& state) {
    const Recording* recording = desktopRecording();
    static const std::vector<RecordedPass> none;
    const std::vector<RecordedPass>& calls = recording != nullptr ? recording->calls : none;
    media::InstallPlatform(media::MakeSdlPlatform());
    const bool prepared = !calls.empty() && prepare(0, 0);
    size_t passes = 0;
    measureBeside(state, recording, prepared, [&] { replay(calls[passes++ % calls.size()]); });
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    std::vector<char*> arguments(argv, argv + argc);
    if (display && *display) {
        for (const auto& [name, function] :
             {std::pair{"GpuSubmission", &GpuSubmission}, std::pair{"GpuReplay", &GpuReplay}})
            benchmark::RegisterBenchmark(name, function)
                ->Iterations(kGpuPasses)
                ->Repetitions(kGpuRepetitions)
                ->Unit(benchmark::kMillisecond);
        // First, so that the command line's own choice, read later, wins.
        static char interleaved[] = "--benchmark_enable_random_interleaving=true";
        arguments.insert(arguments.begin() + 1, interleaved);
    }
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    return bench::runWithRatios(argc, argv,
                                {{"CpuReferencePass", "SdlSoftwarePass"},
                                 {"CpuReferencePass", "FrameMemset"},
                                 {"CpuFullRedraw", "SdlSoftwarePass"},
                                 {"CpuFullRedraw", "FrameMemset"},
                                 {"CpuFullRedraw", "FrameMemsetCold"},
                                 {"GpuSubmission", "SdlGlQueue"},
                                 {"GpuReplay", "SdlGlQueue"}});
}
