// Contact details of whoever deploys the tool; set with CMake cache variables
// (YANCHUAN_SITE_HOST, YANCHUAN_CHAT_GROUP, YANCHUAN_OWNER_NUMBER).
#pragma once

#include <string_view>

#include "build_config.h"

namespace site {
// The maker's home page, with and without a scheme.
inline constexpr std::string_view address = "http://" YANCHUAN_SITE_HOST "/";
inline constexpr std::string_view addressWithoutScheme = YANCHUAN_SITE_HOST "/";
inline constexpr std::string_view chatGroup = YANCHUAN_CHAT_GROUP;
inline constexpr std::string_view ownerNumber = YANCHUAN_OWNER_NUMBER;
}  // namespace site
