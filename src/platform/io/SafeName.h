#pragma once
/// Names and relative paths from outside the program (a player, an archive, a browser, a file's
/// contents), checked so that no such name can lead out of the folder it is meant for.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Result.h"

namespace eng {

/// The longest name most file systems accept in one path piece, in bytes.
inline constexpr std::size_t kMaxNameBytes = 255;

/// The name unchanged when it is one safe file name: not empty, no "/" or "\", no NUL or control
/// character, not starting with "." (so never "." or ".."), no drive prefix ("C:"), at most
/// maxBytes bytes. Letters beyond ASCII and inner dots are kept. nullopt otherwise.
std::optional<std::string> safeFileName(std::string_view name, std::size_t maxBytes = kMaxNameBytes);

/// A relative path in "a/b/c" form, "\" read as "/", or nullopt when it is absolute, starts with a
/// drive prefix, has an empty, "." or ".." piece, a piece over kMaxNameBytes, or a NUL or control
/// character anywhere.
std::optional<std::string> normaliseRelative(std::string_view path);

/// True when normaliseRelative accepts the path.
inline bool isSafeRelative(std::string_view path) { return normaliseRelative(path).has_value(); }

/// True when path, with links resolved, lies below folder (resolved too); folder itself is not below.
bool isInside(const std::filesystem::path& folder, const std::filesystem::path& path);

/// folder/name when name passes safeFileName and the result, links resolved, sits directly in
/// folder; a failure message naming the problem otherwise.
Result<std::filesystem::path> childPath(const std::filesystem::path& folder, std::string_view name,
                                        std::size_t maxBytes = kMaxNameBytes);

}  // namespace eng
