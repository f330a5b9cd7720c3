#pragma once
// Replaces a file so that readers see either the old bytes or all of the new
// ones: the bytes go to "<target>.part", which is flushed and closed with its
// errors checked and then renamed over the target. On failure the ".part"
// file is removed and the target is left as it was.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// False, with error set to a sentence naming the file, when the bytes could
// not be written or the rename failed.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                       std::string& error);
