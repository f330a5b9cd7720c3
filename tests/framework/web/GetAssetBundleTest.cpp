/*
 * Checks downloading asset bundles from a loopback server that serves archives built in the test.
 * The request target selects a good, damaged or foreign body, and the callback receives either an
 * opened bundle or an error text. Requests finish while the fixture runs the loop, so the tests
 * wait with RunUntil before they look at results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "WebTestFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleWriter.h"

namespace {

using Result = WebRequest::Result;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The same archive, marked as written in a later format version.
std::string OtherVersion(std::string archive) {
  archive[8] = char(archive[8] + 1);
  return archive;
}

// Asset names later appear without folder and extension: text/Note.txt is listed as Note.
std::vector<BundleEntry> Entries() {
  return {{"text/Note.txt", {'h', 'i'}}, {"data/Table.csv", {'a', ',', 'b'}}};
}

TEST_F(WebFixture, BundleGetOpensGoodArchivesAndFailsDamagedOnes) {
  const std::string archive = AsText(BundleWriter::Write("remote.ab", Entries()));
  const std::string bare = AsText(BundleWriter::Write("bare.ab", Entries(), false));
  LoopbackWebServer server([&](const ServedRequest& request) {
    if (request.target == "/remote.ab") return ServedReply::Ok(archive);
    if (request.target == "/bare.ab") return ServedReply::Ok(bare);  // as the manifest archive is
    if (request.target == "/truncated.ab") return ServedReply::Ok(archive.substr(0, archive.size() - 30));
    if (request.target == "/prefix.ab") return ServedReply::Ok(archive.substr(0, 16));
    if (request.target == "/version.ab") return ServedReply::Ok(OtherVersion(archive));
    return ServedReply::Ok("PK\x03\x04 but not a zip");
  });
  std::map<std::string, std::vector<std::string>> names;  // tag -> asset names, when opened
  std::map<std::string, std::string> errors;
  for (const std::string tag : {"remote", "bare", "truncated", "prefix", "version", "garbage"}) {
    // tag is copied into the callback because the loop variable is gone when the reply arrives;
    // the maps outlive the wait below and can be references.
    web().GetAssetBundle(server.Url("/" + tag + ".ab"), [&, tag](QV::WebResponse& response) {
      // Written on success too, as an empty text, so the size of errors counts finished requests.
      errors[tag] = response.error();
      if (response.assetBundle) names[tag] = response.assetBundle->GetAllAssetNames();
    });
  }
  ASSERT_TRUE(RunUntil([&] { return errors.size() == 6; }));

  EXPECT_EQ(names["remote"], (std::vector<std::string>{"Note", "Table"}));
  EXPECT_EQ(names["bare"], (std::vector<std::string>{"Note", "Table"}));
  EXPECT_EQ(errors["remote"], "");
  for (const std::string tag : {"truncated", "prefix", "version", "garbage"}) {
    // contains is used because operator[] would insert an empty entry.
    EXPECT_FALSE(names.contains(tag)) << tag;
    EXPECT_EQ(errors[tag], "the reply is not a bundle archive that opens") << tag;
  }
}

TEST_F(WebFixture, OpenedBundleStaysOpenUntilUnloaded) {
  const std::string archive = AsText(BundleWriter::Write("kept.ab", Entries()));
  LoopbackWebServer server([&](const ServedRequest&) { return ServedReply::Ok(archive); });
  Ref<AssetBundle> kept;
  web().GetAssetBundle(server.Url("/kept.ab"), [&](QV::WebResponse& response) { kept = response.assetBundle; });
  ASSERT_TRUE(RunUntil([&] { return bool(kept); }));
  // Lets time pass after the callback has returned, so a bundle that was closed along with its
  // response would be noticed.
  RunForReal(std::chrono::milliseconds(20));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->bundleName(), "kept.ab");
  EXPECT_TRUE(kept->Contains("Note"));
  kept->Unload(true);
  // Unloading is visible through the handle: kept was not reset, yet it now tests false.
  EXPECT_FALSE(kept);
}

}  // namespace
