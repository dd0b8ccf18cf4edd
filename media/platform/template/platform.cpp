// The template platform's devices: each refuses with a reason until it is filled in.
#include "media/platform/template/platform.h"

namespace media {
namespace {

class TemplateDesktop final : public DesktopSettings {
public:
    std::vector<DesktopMode> modes() override { return {}; }
    int64_t fontDpi() override { return 96; }
    text::Smoothing fontSmoothing() override { return {}; }
};

class TemplateSound final : public SoundOutput {
public:
    bool open() override { return fail("the template platform has no sound output"); }
    void close() override {}
    void startRing(const SoundRing&) override {}
    void stopRing() override {}
    size_t ringPosition() override { return 0; }
    bool takeLoss() override { return false; }
};

class TemplateDisplay final : public Display {
public:
    bool startSpriteEngine() override { return fail("the template platform has no renderer"); }
    bool open(int64_t, int64_t, int64_t, const std::string&, bool) override {
        return fail("the template platform has no display");
    }
    void close() override {}
    std::vector<WindowEvent> pumpEvents() override { return {}; }
    DeviceCondition condition() override { return DeviceCondition::Broken; }
    bool restore() override { return false; }
    bool present() override { return false; }
    void discardFrame() override {}
    void clearFrame(uint32_t) override {}
    void drawSprite(const SpriteData&, const raster::Placement&, bool, int64_t) override {}
    bool uploadSprite(SpriteData&) override { return false; }
};

class TemplateKeyboard final : public Keyboard {
public:
    bool start() override { return fail("the template platform has no keyboard"); }
    void stop() override {}
    bool read(uint8_t[256]) override { return false; }
};

// Time stands still and no thread is given: enough for a runtime that nothing starts on.
class TemplateClock final : public Clock {
public:
    int64_t nowNanoseconds() override { return 0; }
    void sleepMilliseconds(int64_t) override {}
    std::unique_ptr<PlatformThread> startThread(std::function<void()>) override { return nullptr; }
};

class TemplatePlatform final : public Platform {
public:
    void start() override {}
    void stop() override {}
    DesktopSettings& desktop() override { return desktop_; }
    SoundOutput& sound() override { return sound_; }
    Display& display() override { return display_; }
    Keyboard& keyboard() override { return keyboard_; }
    Clock& clock() override { return clock_; }

private:
    TemplateDesktop desktop_;
    TemplateSound sound_;
    TemplateDisplay display_;
    TemplateKeyboard keyboard_;
    TemplateClock clock_;
};

}  // namespace

std::unique_ptr<Platform> MakeTemplatePlatform() { return std::make_unique<TemplatePlatform>(); }

}  // namespace media
