// The banner every run prints first, on every platform.

#ifndef MERIVANE_APP_BANNER_H_
#define MERIVANE_APP_BANNER_H_

#include <string_view>

#ifndef MERIVANE_VERSION
#error "MERIVANE_VERSION comes from the build"
#endif

namespace merivane {

constexpr std::string_view kBanner = "\nmerivane v" MERIVANE_VERSION "\n";

}  // namespace merivane

#endif  // MERIVANE_APP_BANNER_H_
