/*
 * Checks downloading images from a loopback server and decoding them into sprites. The PNG is
 * encoded in memory with stb, and the server answers with it whole, cut, replaced by other content
 * or under an error status. Callbacks are recorded by tag, so the checks do not depend on the
 * order in which replies arrive.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "WebTestFixture.h"

namespace {

using namespace std::chrono_literals;
using Result = WebRequest::Result;

// A 2 x 3 PNG, encoded in the test.
std::string Png() {
  std::vector<std::uint8_t> rgba(2 * 3 * 4);
  // The 24 bytes get the values 0, 9, 18 up to 207, so they differ and none wraps.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 9);
  std::string png;
  // The writer may hand over its output in pieces, so the callback appends. The last argument is
  // the row length, 2 pixels of 4 bytes.
  stbi_write_png_to_func(
      [](void* out, void* bytes, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(bytes), std::size_t(size)); },
      &png, 2, 3, 4, rgba.data(), 2 * 4);
  return png;
}

TEST_F(WebFixture, TextureGetDecodesGoodImagesAndFailsDamagedOnes) {
  const std::string png = Png();
  ASSERT_GT(png.size(), 40u);
  LoopbackWebServer server([&](const ServedRequest& request) {
    if (request.target == "/good.png") return ServedReply::Ok(png);
    if (request.target == "/truncated.png") return ServedReply::Ok(png.substr(0, png.size() / 2));
    if (request.target == "/missing.png") {
      ServedReply reply = ServedReply::Ok(png);
      reply.status = 404;
      reply.reason = "Not Found";
      return reply;
    }
    // Both bodies come with a success status, so the failure must come from decoding and not from
    // HTTP.
    return ServedReply::Ok(request.target == "/empty.png" ? "" : "not an image at all");
  });
  for (const std::string name : {"good", "truncated", "text", "empty", "missing"}) {
    web().GetTexture(server.Url("/" + name + ".png"), Record(name));
  }
  ASSERT_TRUE(RunUntilCalls(5));

  for (const CallbackSeen& seen : seen_) {
    if (seen.tag == "good") {
      EXPECT_EQ(seen.result, Result::Success);
      EXPECT_EQ(seen.textureWidth, 2);
      EXPECT_EQ(seen.textureHeight, 3);
    } else if (seen.tag == "missing") {
      // A failed reply is not decoded, image or not.
      EXPECT_EQ(seen.result, Result::ProtocolError);
      EXPECT_EQ(seen.error, "HTTP/1.1 404 Not Found");
      EXPECT_EQ(seen.textureWidth, 0);
    } else {
      EXPECT_EQ(seen.result, Result::DataProcessingError) << seen.tag;
      EXPECT_EQ(seen.error, "the reply is not an image that decodes") << seen.tag;
      EXPECT_EQ(seen.textureWidth, 0) << seen.tag;
    }
  }
}

TEST_F(WebFixture, TextureCanBeKeptPastTheAction) {
  const std::string png = Png();
  LoopbackWebServer server([&](const ServedRequest&) { return ServedReply::Ok(png); });
  std::unique_ptr<Sprite> kept;
  // The response owns the sprite; moving it out is what keeps it after the callback.
  web().GetTexture(server.Url("/keep.png"), [&](QV::WebResponse& response) { kept = std::move(response.texture); });
  ASSERT_TRUE(RunUntil([&] { return kept != nullptr; }));
  RunForReal(20ms);
  EXPECT_EQ(kept->width(), 2);
  // Byte 4 starts the second pixel of the first row, 36. With the rows upside down it would be
  // byte 20 of the source, 180.
  EXPECT_EQ(kept->pixels()[4], 4 * 9);
}

}  // namespace
