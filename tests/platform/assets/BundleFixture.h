#pragma once
// Bundle archives written in the test's data folder, for the bundle tests.

#include <stb_image_write.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/BundleWriter.h"
#include "tests/support/TestRuntime.h"

class BundleTest : public RuntimeTest {
 protected:
  // Every console error so far, for failure messages.
  std::string ErrorTexts() const {
    std::string all;
    for (const auto& text : console.Texts(LogChannel::Error)) all += text + "\n";
    return all;
  }

  static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

  // A 2 x 1 PNG, its first pixel of the given red.
  static std::vector<std::uint8_t> Png(std::uint8_t red) {
    std::vector<std::uint8_t> rgba = {red, 0, 0, 255, 0, 0, 255, 255};
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
          auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
          bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, 2, 1, 4, rgba.data(), 2 * 4);
    return out;
  }

  std::filesystem::path WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto file = data.path() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
  }

  std::filesystem::path WriteBundle(const std::string& name, std::vector<BundleEntry> entries) {
    return WriteFile(name, BundleWriter::Write(name, std::move(entries)));
  }

  // "ui.ab": a template, a sprite and a text.
  std::filesystem::path WriteUiBundle() {
    return WriteBundle("ui.ab", {{"ui/Marker.object.json", Bytes(R"({"name": "Marker", "components": [
                                    {"class": "Image", "sprite": "asset:ui/sprites/Coin.png"}]})")},
                                 {"ui/sprites/Coin.png", Png(200)},
                                 {"text/Note.txt", Bytes("hello bundle\n")}});
  }
};
