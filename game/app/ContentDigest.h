#pragma once
// ContentDigest: one number for the game's content as data - every ".json"
// file under the content folder (scenes, object templates, tuning, level
// tables), by relative path and bytes, in path order. Pictures, sounds and
// packaged archives do not count: they do not change how a battle plays.

#include <cstdint>
#include <filesystem>
#include <string>

// False (with the reason in error) when the folder cannot be read.
bool ContentDigest(const std::filesystem::path& folder, std::uint64_t& digest, std::string& error);
