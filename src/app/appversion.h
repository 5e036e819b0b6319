#pragma once

#include <QString>

namespace Qix {

/// The program's version numbers and the texts made from them.
namespace AppVersion {

inline constexpr int Major = 3;
inline constexpr int Minor = 0;
inline constexpr int Bug = 1;
inline constexpr int Build = 430;

/// "3.0.1." followed by the build number: "3.0.1.430".
QString displayVersion();
/// Major, minor, bug and build joined by ".": "3.0.1.430".
QString dottedVersion();
/// False for a final release.
bool isBeta();

} // namespace AppVersion
} // namespace Qix
