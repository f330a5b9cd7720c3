/*
 * Writes bundle files to a temporary data folder, opens them directly or in the background, and
 * checks loading, references, damage handling and closing. A bundle is opened past a prefix, its
 * assets are loaded by bare name, and a reference such as "asset:ui/..." is looked up in the open
 * bundles and then in the content folder. Background opening reads in a worker thread but
 * completes at a frame start, so those tests must step the runtime. Failures return null or an
 * empty Ref and log an error, which is why nearly all tests count errors too.
 */
#include "platform/assets/AssetBundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BundleFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/DataAsset.h"
#include "tests/platform/audio/WavBuilder.h"
#include "platform/assets/AssetBundleCreateRequest.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace {

// A data asset with a plain value and a reference, so that both kinds of field are read from a
// bundle.
struct BundledTuning : DataAsset {
  int waves = 0;
  Ref<GameObject> marker;
};

}  // namespace

// Registers the class under the name that the JSON in the next test gives as "class", with the
// fields it may set. Without it the asset could not be created from its text.
PLATFORM_CLASS(BundledTuning, "AssetBundleTest.Tuning", DataAsset, FIELD(waves), FIELD(marker))

namespace {

using Names = std::vector<std::string>;

TEST_F(BundleTest, SoundClipsAndDataAssetsLoadFromBundlesToo) {
  WavBuilder wav;
  // 800 samples make the 0.1 s checked below, at 8000 a second.
  for (int i = 0; i < 800; ++i) wav.Add16(std::int16_t(i));
  WriteUiBundle();
  const auto file = WriteBundle("more.ab", {{"audio/Shoot.wav", wav.Bytes()},
                                            {"tuning/Waves.asset.json", Bytes(R"({"class": "AssetBundleTest.Tuning",
                                               "waves": 7, "marker": "asset:ui/Marker.object.json"})")}});
  // Opened before the tuning is loaded, because the tuning's marker points into this bundle. The
  // 16 is the length of the prefix, the same as BundleFormat::kPrefixSize.
  Ref<AssetBundle> ui = AssetBundle::LoadFromFile(data.path() / "ui.ab", 16);
  Ref<AssetBundle> more = AssetBundle::LoadFromFile(file, 16);
  auto* clip = more->LoadAsset<AudioClip>("Shoot");
  auto* tuning = more->LoadAsset<BundledTuning>("Waves");
  ASSERT_TRUE(clip && tuning) << ErrorTexts();
  EXPECT_EQ(clip->name(), "Shoot");
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  EXPECT_EQ(tuning->waves, 7);
  // The same object, not an equal copy: both ways lead to the one asset that the bundle holds.
  EXPECT_EQ(tuning->marker.Get(), ui->LoadAsset<GameObject>("Marker")) << "a reference into another bundle";
}

TEST_F(BundleTest, LoadsNamedAssetsOfEveryKindOnceEach) {
  Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(WriteUiBundle(), BundleFormat::kPrefixSize);
  ASSERT_TRUE(bundle) << ErrorTexts();
  EXPECT_EQ(bundle->bundleName(), "ui.ab");
  EXPECT_EQ(bundle->GetAllAssetNames(), (Names{"Coin", "Marker", "Note"}));
  EXPECT_TRUE(bundle->Contains("Coin"));
  // Assets go by file name without folder and ending; the full path is not a key.
  EXPECT_FALSE(bundle->Contains("ui/sprites/Coin.png"));

  auto* marker = bundle->LoadAsset<GameObject>("Marker");
  auto* coin = bundle->LoadAsset<Sprite>("Coin");
  auto* note = bundle->LoadAsset<TextAsset>("Note");
  // The text after << is built only when the check fails, so front() is not reached on an empty
  // list.
  ASSERT_EQ(Errors(), 0) << console.Texts(LogChannel::Error).front();
  ASSERT_TRUE(marker && coin && note);
  EXPECT_EQ(coin->size(), Vector2(2, 1));
  EXPECT_EQ(coin->pixels()[0], 200);
  EXPECT_EQ(note->text(), "hello bundle\n");
  // The template's sprite reference resolved into the same bundle.
  EXPECT_EQ(marker->GetComponent<Image>()->sprite.Get(), coin);
  EXPECT_EQ(bundle->LoadAsset("Coin"), coin) << "an asset loads once";

  // A wrong kind and an unknown name both give null, but log different errors.
  EXPECT_EQ(bundle->LoadAsset<Sprite>("Marker"), nullptr);
  EXPECT_EQ(bundle->LoadAsset("Nothing"), nullptr);
  EXPECT_EQ(Errors("another kind"), 1);
  EXPECT_EQ(Errors("no asset named \"Nothing\""), 1);
}

TEST_F(BundleTest, OpensAsynchronouslyAndCompletesOnTheMainThreadAtAFrameStart) {
  const auto file = WriteUiBundle();
  Ref<AssetBundleCreateRequest> request = AssetBundle::LoadFromFileAsync(file, BundleFormat::kPrefixSize);
  Ref<AssetBundleCreateRequest> missing = AssetBundle::LoadFromFileAsync(data.path() / "gone.ab", 16);
  ASSERT_TRUE(request && missing);
  // Holds even if the worker is already finished, since completion waits for the next frame.
  EXPECT_FALSE(request->isDone());
  int calls = 0;
  bool inFrame = false;
  // Adding the handler after the request was made is in time for the same reason: no frame has run
  // yet.
  request->completed += [&](AssetBundleCreateRequest& done) {
    ++calls;
    inFrame = runtime->inFrame();
    EXPECT_TRUE(done.assetBundle());
  };
  // Bounded: the worker only reads a small file.
  for (int frame = 0; frame < 5000 && !(request->isDone() && missing->isDone()); ++frame) {
    // Steps pass game time without waiting, so the sleep gives the worker real time to read. 5000
    // rounds allow it at least 5 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    runtime->Step();
  }
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(inFrame);
  ASSERT_TRUE(request->assetBundle());
  EXPECT_NE(request->assetBundle()->LoadAsset<Sprite>("Coin"), nullptr);

  ASSERT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->assetBundle());
  // The missing file logs one error, and the good one beside it logs none.
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Errors("gone.ab"), 1);
  runtime->RunFrames(3);
  EXPECT_EQ(calls, 1) << "completed once";
}

struct BundleWaiter : Behaviour {
  std::filesystem::path file;
  Ref<AssetBundle> bundle;
  int resumedAtFrame = -1;
  // The request is kept in a local Ref, so it stays reachable while the routine is suspended. The
  // frame is noted right after the wait ends.
  Routine Open() {
    Ref<AssetBundleCreateRequest> request = AssetBundle::LoadFromFileAsync(file, BundleFormat::kPrefixSize);
    co_await request;
    bundle = request->assetBundle();
    resumedAtFrame = Time::frameCount;
  }
};

TEST_F(BundleTest, ARoutineWaitsForAnOpeningAndResumesInTheFrameItCompletes) {
  GameObject& host = GameObject::Create("Host");
  auto& waiter = host.AddComponent<BundleWaiter>();
  waiter.file = WriteUiBundle();
  waiter.StartRoutine(waiter.Open());
  int completedAt = -1;
  for (int frame = 0; frame < 5000 && waiter.resumedAtFrame < 0; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    runtime->Step();
    // Looks for the first frame after which an open bundle is listed. If the routine resumed one
    // frame later than that, the two numbers would differ.
    for (const Ref<AssetBundle>& open : AssetBundle::GetAllLoadedAssetBundles())
      if (open && completedAt < 0) completedAt = Time::frameCount;
  }
  ASSERT_TRUE(waiter.bundle);
  EXPECT_EQ(waiter.resumedAtFrame, completedAt);
  EXPECT_EQ(Errors(), 0);
}

// One way to spoil a good archive. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct Damage {
  const char* name;
  // Turns a good archive file's bytes into the damaged ones.
  void (*apply)(std::vector<std::uint8_t>& bytes);
};

class DamagedBundleTest : public BundleTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedBundleTest, GivesOneErrorNamingTheFileAndNoBundle) {
  // The bytes are a valid archive until the parameter's function changes them, so the damage is
  // the one thing that can stop it from opening.
  auto bytes = BundleWriter::Write("ui.ab", {{"ui/sprites/Coin.png", Png(1)}, {"text/Long.txt", Bytes(std::string(4000, 'x'))}});
  GetParam().apply(bytes);
  // The archive calls itself ui.ab inside but is saved as damaged.ab, so the error has to name the
  // file and not the inner name.
  const auto file = WriteFile("damaged.ab", bytes);
  EXPECT_FALSE(AssetBundle::LoadFromFile(file, BundleFormat::kPrefixSize));
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Errors("damaged.ab"), 1);
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());

  // The same file again in the background: it must fail alike and add exactly one error, for two
  // in all.
  Ref<AssetBundleCreateRequest> request = AssetBundle::LoadFromFileAsync(file, BundleFormat::kPrefixSize);
  for (int frame = 0; frame < 5000 && !request->isDone(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    runtime->Step();
  }
  ASSERT_TRUE(request->isDone());
  EXPECT_FALSE(request->assetBundle());
  EXPECT_EQ(Errors(), 2);
}

// The cases cover missing bytes, a wrong prefix or version, changed contents and plain noise. The
// functions capture nothing, which lets them turn into the plain function pointer that Damage
// holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBundleTest,
    ::testing::Values(Damage{"Empty", [](auto& b) { b.clear(); }},
                      Damage{"PrefixOnly", [](auto& b) { b.resize(16); }},
                      Damage{"TruncatedHalf", [](auto& b) { b.resize(b.size() / 2); }},
                      Damage{"LastByteCut", [](auto& b) { b.pop_back(); }},
                      Damage{"ForeignPrefix", [](auto& b) { b[0] = 'X'; }},
                      Damage{"NewerVersion", [](auto& b) { b[8] = 9; }},
                      // Inside the long text's compressed data: only its CRC-32 notices.
                      Damage{"FlippedDataByte", [](auto& b) { b[b.size() / 2] ^= 0x5a; }},
                      Damage{"Garbage", [](auto& b) { b.assign(300, 0x50); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BundleTest, AMissingFileOrAFolderGivesOneError) {
  EXPECT_FALSE(AssetBundle::LoadFromFile(data.path() / "none.ab", 16));
  EXPECT_EQ(Errors("none.ab"), 1);
  // The folder exists but is no file, and it adds one error to the one before.
  EXPECT_FALSE(AssetBundle::LoadFromFile(data.path(), 0));
  EXPECT_EQ(Errors(), 2);
}

TEST_F(BundleTest, UnloadKeepsOrDestroysWhatWasLoaded) {
  const auto file = WriteUiBundle();
  // The same file is opened twice, which works because the first round has closed it again.
  for (const bool destroy : {false, true}) {
    Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(file, 16);
    ASSERT_TRUE(bundle);
    // Held as Refs, so that destruction shows as an empty handle and not as a dangling pointer.
    Ref<GameObject> marker = bundle->LoadAsset<GameObject>("Marker");
    Ref<Sprite> coin = bundle->LoadAsset<Sprite>("Coin");
    bundle->Unload(destroy);
    EXPECT_FALSE(bundle) << "the handle empties";
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_EQ(bool(marker), !destroy);
    EXPECT_EQ(bool(coin), !destroy);
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BundleTest, ScenesLoadFromOpenBundlesWithReferencesIntoOtherBundles) {
  WriteUiBundle();
  WriteBundle("stage.ab", {{"scenes/Level2.scene.json", Bytes(R"({"objects": [
                             {"name": "Marker", "components": [{"class": "Image", "sprite": "asset:ui/sprites/Coin.png"}]}]})")}});
  Ref<AssetBundle> ui = AssetBundle::LoadFromFile(data.path() / "ui.ab", 16);
  Ref<AssetBundle> stage = AssetBundle::LoadFromFile(data.path() / "stage.ab", 16);
  ASSERT_TRUE(ui && stage);
  EXPECT_EQ(stage->GetAllScenePaths(), (Names{"scenes/Level2.scene.json"}));
  // Scenes are listed apart from assets, and asking for one here gives null with a hint to use
  // SceneManager.
  EXPECT_EQ(stage->LoadAsset("Level2"), nullptr) << "a scene is no object";
  EXPECT_EQ(Errors("load it through SceneManager"), 1);

  // The scene is found by its bare name as long as its bundle is open.
  EXPECT_TRUE(SceneManager::CanLoad("Level2"));
  SceneManager::LoadScene("Level2");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level2");
  GameObject* marker = GameObject::Find("Marker");
  ASSERT_NE(marker, nullptr);
  // The image holds the very sprite object from the other bundle, so both bundles had to be open
  // when the scene was loaded.
  EXPECT_EQ(marker->GetComponent<Image>()->sprite.Get(), ui->LoadAsset<Sprite>("Coin"));

  stage->Unload(false);
  // Closing the bundle takes the scene off the list again. Asking is no error: the count stays at
  // the one from above.
  EXPECT_FALSE(SceneManager::CanLoad("Level2"));
  EXPECT_EQ(Errors(), 1);
}

TEST_F(BundleTest, AReferenceToABundleThatIsNotOpenFallsBackToTheContentFolder) {
  WriteBundle("stage.ab", {{"ui/Marker.object.json", Bytes(R"({"name": "Marker", "components": [
                              {"class": "Image", "sprite": "asset:ui/sprites/Coin.png"}]})")}});
  Ref<AssetBundle> stage = AssetBundle::LoadFromFile(data.path() / "stage.ab", 16);
  // One unresolved reference makes the whole load fail, so no marker with an empty sprite comes
  // back.
  EXPECT_EQ(stage->LoadAsset("Marker"), nullptr) << "neither a bundle nor the content folder has the sprite";
  EXPECT_GE(Errors("ui/sprites/Coin.png"), 1);
}

}  // namespace
