/*
 * Joins a version's three numbers with dots: 1, 2 and 3 give "1.2.3".
 */
#include "src/core/config/ConfigBase.h"

namespace Orvane::Config {

std::string VersionText(const Version& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

} // namespace Orvane::Config
