#pragma once

#include <QString>

namespace Qix {

/// The program's version numbers and the texts made from them. The numbers come from the build
/// (the top CMakeLists.txt), the one place that sets them.
namespace AppVersion {

inline constexpr int Major = QIX_VERSION_MAJOR;
inline constexpr int Minor = QIX_VERSION_MINOR;
inline constexpr int Bug = QIX_VERSION_BUG;
inline constexpr int Build = QIX_BUILD_NUMBER;

/// Major, minor and bug followed by "." and the build number: "3.0.1.430".
QString displayVersion();
/// Major, minor, bug and build joined by ".": "3.0.1.430".
QString dottedVersion();
/// False for a final release.
bool isBeta();
/// The copyright line of the about window.
QString copyright();
/// The product's web address as the about window shows it.
QString homePageText();

} // namespace AppVersion
} // namespace Qix
