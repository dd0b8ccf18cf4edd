#include "tests/assets/greeting_decode.h"

#include <cstring>

#include "assets/asset_sizes.h"
#include "assets/data_area.h"
#include "greeting/steps.h"
#include "media/media.h"
#include "media/setup.h"
#include "tests/support/headless_show.h"

namespace tests::assets {

::tools::assets::Bytes decodeWithGreeting(const std::vector<std::u16string>& strings, int64_t lastIndex, size_t count) {
    std::vector<const char16_t*> area;
    for (const std::u16string& s : strings) area.push_back(s.c_str());
    tests::support::installHeadless(tests::support::smallMachine());
    media::InstallDataArea(area);
    media::StartMediaRuntime();
    media::SetDataCursor(0);
    const int64_t block = greeting::DecodeDataBlock(lastIndex);
    ::tools::assets::Bytes bytes(count);
    if (block != 0 && count > 0 && count <= size_t(::assets::BlockBytes))
        std::memcpy(bytes.data(), reinterpret_cast<const void*>(block), count);
    media::CloseMediaRuntime();
    media::InstallDataArea(::assets::DataArea());  // `area` ends here
    return bytes;
}

}  // namespace tests::assets
