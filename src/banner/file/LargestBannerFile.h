#pragma once

#include <algorithm>
#include <cstdint>

#include "banner/file/BannerGeometry.h"
#include "text/Bytes.h"

namespace orivane {

// The largest banner file the interactive run can write: the longest text, every dot inked, a
// fill key of two bytes (a key without a character), at whichever scale gives most.
inline constexpr std::uint64_t kLargestBannerFile =
    std::max({FullBannerFileBytes(kMaxTextLength, 1, 2), FullBannerFileBytes(kMaxTextLength, 2, 2),
              FullBannerFileBytes(kMaxTextLength, 3, 2)});

}  // namespace orivane
