#pragma once
// Reads a whole file: its bytes, or nullopt when it cannot be opened or read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

std::optional<std::string> ReadFileText(const std::filesystem::path& file);
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file);
