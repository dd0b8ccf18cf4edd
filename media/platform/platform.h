// The platform interface: everything the media runtime needs from the machine it runs on, as five
// devices (desktop settings, sound output, display, keyboard, clock).
//
// The runtime's own logic (numbered resources, the active mark, the keyboard snapshot and its
// states, the order of closing) is written once, in media/runtime/. It reaches the machine only
// through these interfaces, which have two implementations in the same files and the same shape:
// the real desktop on SDL2 (platform/sdl/) and a described machine for tests and the headless
// runner (platform/headless/). platform/template/ is where a new platform starts.
//
// Words: the machine is the computer the program runs on, real or described (headless::Machine);
// a platform is the code that gives the runtime that machine's devices (Platform, InstallPlatform,
// runtime::platform()).
//
// All calls come from the main thread, except those marked "any thread" (the music feeder's).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "media/constants.h"
#include "media/media.h"
#include "media/raster/raster.h"
#include "media/text/smoothing.h"

namespace media {

// The platform's copy of a sprite's pixels on its drawing device (a GPU texture on SDL).
// Destroyed before the display closes.
class PlatformTexture {
public:
    virtual ~PlatformTexture() = default;
};

// `texture` as the platform's own kind T, a final class; nullptr when it is none or of another
// kind. For a final class comparing the type is all a cast has to do, and it costs less.
template <typename T>
T* textureOfKind(PlatformTexture* texture) {
    return texture != nullptr && typeid(*texture) == typeid(T) ? static_cast<T*>(texture) : nullptr;
}

// A sprite as the runtime keeps it. The runtime owns the pixels; the platform may keep a copy of
// them in `texture`, made by uploadSprite.
struct SpriteData {
    int64_t width = 0;  // the picture's own size
    int64_t height = 0;
    std::vector<uint32_t> pixels;  // width × height, row 0 at the top; red in bits 0-7, green
                                   // 8-15, blue 16-23, alpha 24-31; straight alpha
    int64_t drawWidth = 0;         // the size it is drawn at
    int64_t drawHeight = 0;
    float angle = 0.0f;          // radians, positive turns clockwise on screen
    uint64_t pixelsChanged = 0;  // counts the runtime's writes into the pixels, so that what a
                                 // platform finds out from them can be kept until they change
    std::unique_ptr<PlatformTexture> texture;
};

// The music's output ring: 16-bit stereo frames that the sound device plays in a loop from the
// first, in two halves. The runtime's feeder fills one half while the device plays the other, and
// hands each half over once it is written: its store of the half's fill count (release) pairs
// with the device's load of it (acquire) before every copy from that half, so the device reads
// only bytes that were handed over. A half never handed over plays as silence. The feeder writes
// a half again only once the play position has left it, and the device moves the position on
// (release) only after copying, so no copy overlaps the writing.
class SoundRing {
public:
    // A ring of `bytes` bytes, rounded down to two halves of whole 4-byte frames, every byte 0.
    explicit SoundRing(size_t bytes) : bytes_(bytes - bytes % (2 * kSoundFrameBytes), 0) {}
    SoundRing(const SoundRing&) = delete;
    SoundRing& operator=(const SoundRing&) = delete;

    size_t size() const { return bytes_.size(); }
    size_t halfSize() const { return bytes_.size() / 2; }
    // The half (0 or 1) that the byte at `offset` (below size()) lies in.
    int halfAt(size_t offset) const { return offset < halfSize() ? 0 : 1; }

    // The feeder's side: writes `count` bytes (at most halfSize(); the rest of the half is made
    // silence) into half 0 or 1 while the device plays the other, and hands the half over. The
    // bytes are copied here rather than made in place, so that a thread checker sees every byte
    // the device will read being written before the handing over.
    void fill(int which, const uint8_t* bytes, size_t count) {
        uint8_t* half = bytes_.data() + size_t(which) * halfSize();
        count = std::min(count, halfSize());
        std::memcpy(half, bytes, count);
        std::memset(half + count, 0, halfSize() - count);
        fills_[which].fetch_add(1, std::memory_order_release);
    }

    // The device's side (any thread): copies `count` bytes from `offset` on into `out`, going on
    // from the ring's start at its end; silence from a half never handed over, and from an empty
    // ring.
    void copyOut(size_t offset, uint8_t* out, size_t count) const {
        if (bytes_.empty()) {
            std::memset(out, 0, count);
            return;
        }
        offset %= size();
        while (count > 0) {
            const int which = halfAt(offset);
            const size_t halfEnd = size_t(which + 1) * halfSize();
            const size_t run = std::min(count, halfEnd - offset);
            if (fills_[which].load(std::memory_order_acquire) != 0) {
                std::memcpy(out, bytes_.data() + offset, run);
            } else {
                std::memset(out, 0, run);
            }
            out += run;
            count -= run;
            offset = halfEnd % size();
        }
    }

private:
    std::vector<uint8_t> bytes_;
    std::atomic<uint64_t> fills_[2] = {0, 0};
};

// What the window system told the display's window since the last pump.
enum class WindowEvent {
    Activated,       // the window came to the foreground
    Deactivated,     // the window lost the foreground
    CloseRequested,  // the user asked to close the window (the runtime ignores it)
};

// The drawing device's condition, asked for before each present.
enum class DeviceCondition {
    Usable,
    Lost,          // temporarily unusable; may come back by itself
    NeedsRestore,  // usable again, but sprites have to be uploaded anew
    Broken,        // unusable for good
};

// A thread started through the platform (the music feeder).
class PlatformThread {
public:
    virtual ~PlatformThread() = default;
    // Waits until the thread's body has returned.
    virtual void join() = 0;
};

// A device that can fail: it keeps the reason for the last of its calls that gave false.
class Device {
public:
    virtual ~Device() = default;
    // Why this device's last call that gave false did: one line for a person, with the system's
    // own message where there is one; "" when the device cannot say. Read by the runtime for its
    // diagnostics only.
    const std::string& failure() const { return failure_; }

protected:
    // Keeps `why` as the failure and gives false, for `return fail(...)`.
    bool fail(std::string why) {
        failure_ = std::move(why);
        return false;
    }

private:
    std::string failure_;
};

// What the desktop says about itself, as it is when asked.
class DesktopSettings {
public:
    virtual ~DesktopSettings() = default;
    // The current desktop mode of every attached display, the primary first, in real pixels, with
    // the desktop's scale for it.
    virtual std::vector<DesktopMode> modes() = 0;
    // The desktop's logical font resolution in dots per inch of real pixels (not the monitor's
    // physical one): 96 × the primary display's scale.
    virtual int64_t fontDpi() = 0;
    // How the desktop asks for text to be smoothed, as it is now; what it does not say is unset.
    virtual text::Smoothing fontSmoothing() = 0;
};

// Sound output: 44,100 Hz, 16-bit signed, stereo, playing the runtime's ring.
class SoundOutput : public Device {
public:
    // Opens the default output device, silent. False when there is none.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Starts playing `ring` in a loop from its first byte, each half as it was handed over. The
    // ring stays valid and in place until stopRing() or close().
    virtual void startRing(const SoundRing& ring) = 0;
    // Stops the ring; silence from then on.
    virtual void stopRing() = 0;
    // The byte offset in the ring that plays next (any thread).
    virtual size_t ringPosition() = 0;
    // True once when the open output has gone away (its server ended); asked after each pump of
    // the display's events.
    virtual bool takeLoss() = 0;
};

// The full-screen display and the drawing device behind it.
class Display : public Device {
public:
    // True when an accelerated renderer can be made and the primary display has a 16- or
    // 32-bit mode.
    virtual bool startSpriteEngine() = 0;
    // Opens the full-screen display; on failure leaves nothing open and the pointer visible.
    virtual bool open(int64_t width, int64_t height, int64_t depth, const std::string& titleUtf8,
                      bool waitForVerticalBlank) = 0;
    // Closes the display and gives the desktop back. Every sprite's texture is gone by then.
    virtual void close() = 0;
    // Delivers the waiting window messages; returns what concerns the runtime, in order.
    virtual std::vector<WindowEvent> pumpEvents() = 0;
    virtual DeviceCondition condition() = 0;
    // Makes the device usable again after NeedsRestore (the back buffer set up anew). The runtime
    // uploads every sprite again afterwards. False when restoring failed.
    virtual bool restore() = 0;
    // Shows the frame drawn since the last present (waiting for the vertical blank when the
    // display was opened so). False when showing failed.
    virtual bool present() = 0;
    // Throws away what was drawn since the last present without showing it (inactive display).
    virtual void discardFrame() = 0;
    // Fills the whole frame being built with `colour` (alpha ignored).
    virtual void clearFrame(uint32_t colour) = 0;
    // Draws `sprite` into the frame being built at `where` (raster::Placement: the unturned drawn
    // rectangle and the angle it turns by about its centre), clipped to the display: opaque (its
    // colours replace the frame's) or blended by alpha × intensity/255. The runtime has applied the
    // clip rule (the unturned rectangle overlaps the display) and clamped the intensity to 0-255,
    // so the display relies on both.
    virtual void drawSprite(const SpriteData& sprite, const raster::Placement& where, bool blended,
                            int64_t intensity) = 0;
    // Makes or refreshes the device's copy of the sprite's pixels. False when it could not.
    virtual bool uploadSprite(SpriteData& sprite) = 0;
};

class Keyboard : public Device {
public:
    virtual bool start() = 0;
    virtual void stop() = 0;
    // Fills 256 key states by set-1 scan code (bit 7 set: down). False, and nothing read, when the
    // display's window is not in the foreground.
    virtual bool read(uint8_t keys[256]) = 0;
};

// Time and threads.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time in nanoseconds (any thread).
    virtual int64_t nowNanoseconds() = 0;
    // Sleeps this thread (any thread).
    virtual void sleepMilliseconds(int64_t milliseconds) = 0;
    // Starts `body` on a new thread; nullptr when no thread could be started.
    virtual std::unique_ptr<PlatformThread> startThread(std::function<void()> body) = 0;
    // A seed for the runtime's random numbers when the clock is fixed (so runs repeat); nullopt
    // to seed from the clock and the calling thread.
    virtual std::optional<uint64_t> fixedRandomSeed() { return std::nullopt; }
};

// A platform: the machinery that brings the devices up and down, and its five devices. Each
// device lives as long as the platform.
class Platform {
public:
    virtual ~Platform() = default;
    // Brings up the window and event machinery. Called once by StartMediaRuntime.
    virtual void start() = 0;
    // Takes down what start() brought up. Called last by CloseMediaRuntime.
    virtual void stop() = 0;

    virtual DesktopSettings& desktop() = 0;
    virtual SoundOutput& sound() = 0;
    virtual Display& display() = 0;
    virtual Keyboard& keyboard() = 0;
    virtual Clock& clock() = 0;
};

}  // namespace media
