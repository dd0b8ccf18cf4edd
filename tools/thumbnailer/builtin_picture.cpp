#include "tools/thumbnailer/builtin_picture.h"

#include <memory>

#include "assets/asset_sizes.h"
#include "assets/data_area.h"
#include "greeting/steps.h"
#include "media/media.h"
#include "media/platform/headless/platform.h"
#include "media/setup.h"

namespace tools::thumbnailer {

std::vector<uint8_t> builtinPicture() {
    // The runtime's lines are for a show's log; an empty result says all the caller needs.
    media::SetDiagnosticSink([](media::Diagnostic, std::string_view) {});
    media::InstallPlatform(std::make_unique<media::headless::HeadlessPlatform>(media::headless::Machine{}));
    media::InstallDataArea(assets::DataArea());
    media::StartMediaRuntime();
    media::SetDataCursor(assets::PictureBlock);
    const int64_t block = greeting::DecodeDataBlock(assets::PictureLastIndex);
    std::vector<uint8_t> codestream;
    if (block != 0) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(block);
        codestream.assign(bytes, bytes + assets::PictureSize);
    }
    media::CloseMediaRuntime();
    return codestream;
}

}  // namespace tools::thumbnailer
