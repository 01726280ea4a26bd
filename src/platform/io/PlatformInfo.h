#pragma once
/// Which kind of system the game was built for; decides defaults such as the download folder.

namespace eng {

enum class PlatformKind { Desktop, Android, OtherPhone };

/// The platform this build runs on.
constexpr PlatformKind platformKind() {
#if defined(__ANDROID__)
  return PlatformKind::Android;
#elif defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
  return PlatformKind::OtherPhone;
#else
  return PlatformKind::Desktop;
#endif
}

/// True on the desktop build (the editor-like platform with a keyboard and files of its own).
constexpr bool isDesktop() { return platformKind() == PlatformKind::Desktop; }

}  // namespace eng
