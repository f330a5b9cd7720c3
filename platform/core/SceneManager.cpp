/*
 * Queues scene loads and unloads on the current runtime and carries them out in a hook at the end
 * of the frame, so scenes are not torn down while the frame's own code is running. The public
 * calls check their arguments and hand a request to the queue; a synchronous load made outside a
 * frame runs at once instead. Running a request either destroys a scene or finds its text, parses
 * it, registers a handle, builds the objects and raises the loaded event. Pending requests, scene
 * sources and listeners all live in the queue service.
 */
#include "platform/core/SceneManager.h"

#include <deque>
#include <memory>

#include "platform/base/MainThread.h"
#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneRegistry.h"
#include "platform/util/FileContents.h"
#include "platform/core/FrameHooks.h"

namespace {

// The runtime's queue of scene loads and unloads, run at the end of each frame.
class SceneQueue : public RuntimeService {
 public:
  explicit SceneQueue(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime.AddFrameHook(FrameStage::EndOfFrame, [this](float) { RunDue(); }, FrameHookOrder::kSceneLoads);
  }
  ~SceneQueue() override { runtime_.RemoveFrameHook(hook_); }

  // An unloadHandle of 0 or more makes this an unload, and name and mode are then ignored. The
  // default notBeforeFrame of 0 lets a request run at the next end of frame.
  struct Request {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    int unloadHandle = -1;
    int notBeforeFrame = 0;
    AsyncOperation* operation = nullptr;
  };

  // The operation is heap-allocated so that its address holds while the deque grows and the
  // request is moved; the request and the returned reference both point to it.
  AsyncOperation& Queue(Request request) {
    operations_.push_back(std::make_unique<AsyncOperation>());
    request.operation = operations_.back().get();
    pending_.push_back(std::move(request));
    return *operations_.back();
  }

  void Run(const Request& request);
  std::vector<std::pair<int, SceneManager::SceneSource>> sources;
  int nextSourceId = 1;
  Multicast<Scene, LoadSceneMode> sceneLoaded;

 private:
  void RunDue();
  void Load(const std::string& name, LoadSceneMode mode);
  std::optional<std::string> Find(std::string_view name, std::string& fileName);

  Runtime& runtime_;
  int hook_;
  std::deque<Request> pending_;
  // Operations stay readable for a while after they complete.
  std::deque<std::unique_ptr<AsyncOperation>> operations_;
};

SceneQueue& Queue() { return Runtime::Current().Service<SceneQueue>(); }

// A request that must wait goes to a separate list, because putting it back into pending_ would
// keep this loop running forever. Requests added while another runs, for example by a sceneLoaded
// listener, are picked up by the same loop. A held request doesn't block later ones, and held
// requests keep their order for the next frame.
void SceneQueue::RunDue() {
  std::deque<Request> waiting;
  while (!pending_.empty()) {
    Request request = std::move(pending_.front());
    pending_.pop_front();
    if (runtime_.frameCount() < request.notBeforeFrame || !request.operation->allowSceneActivation) {
      if (!request.operation->allowSceneActivation) request.operation->SetProgress(0.9f);
      waiting.push_back(std::move(request));
      continue;
    }
    Run(request);
  }
  pending_ = std::move(waiting);
  while (operations_.size() > 64 && operations_.front()->isDone()) operations_.pop_front();
}

void SceneQueue::Run(const Request& request) {
  if (request.unloadHandle >= 0) {
    runtime_.DestroyScene(request.unloadHandle);
    runtime_.scenes().Remove(request.unloadHandle);
  } else {
    Load(request.name, request.mode);
  }
  // A load run directly by LoadScene has no operation, hence the null test.
  if (request.operation) request.operation->Complete();
}

// The first source that returns text wins, and the content folder is read only when none does.
// Names containing ".." are refused before they become part of a path.
std::optional<std::string> SceneQueue::Find(std::string_view name, std::string& fileName) {
  for (auto& [id, source] : sources)
    if (auto text = source(name, fileName)) return text;
  if (name.find("..") != std::string_view::npos) return std::nullopt;
  const auto file = Application::dataPath() / "scenes" / (std::string(name) + ".scene.json");
  auto text = ReadFileText(file);
  if (text) fileName = "scenes/" + std::string(name) + ".scene.json";
  return text;
}

void SceneQueue::Load(const std::string& name, LoadSceneMode mode) {
  std::string fileName;
  auto text = Find(name, fileName);
  if (!text) {
    Console::Error("Scene '" + name + "' couldn't be loaded: no loaded bundle or scene file has it");
    return;
  }
  // Text is found and parsed before the registry is touched, so a missing or malformed file leaves
  // the current scenes in place.
  auto json = SceneLoader::Parse(*text, fileName);
  if (!json) return;
  SceneRegistry& scenes = runtime_.scenes();
  const int handle = scenes.Add(name, fileName);
  if (mode == LoadSceneMode::Single) {
    // Handles are copied because the entry pointers from Loaded() don't survive Remove. They are
    // collected before the new scene is marked loaded, which keeps it out of the list, and it
    // becomes active before the old ones go, so Remove needn't pick a replacement.
    std::vector<int> old;
    for (const auto* entry : scenes.Loaded()) old.push_back(entry->handle);
    scenes.MarkLoaded(handle);
    scenes.SetActive(handle);
    for (int oldHandle : old) {
      runtime_.DestroyScene(oldHandle);
      scenes.Remove(oldHandle);
    }
  }
  scenes.MarkLoaded(handle);
  SceneLoader::LoadScene(*json, fileName, handle);
  sceneLoaded(Scene{handle}, mode);
}

}  // namespace

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  BASTION_MAIN_THREAD_ONLY("SceneManager::LoadScene");
  SceneQueue& queue = Queue();
  SceneQueue::Request request{std::string(name), mode};
  if (Runtime::Current().inFrame()) queue.Queue(std::move(request));
  else queue.Run(request);
}

Ref<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  BASTION_MAIN_THREAD_ONLY("SceneManager::LoadSceneAsync");
  // Asked for in frame 10, the request is due from frame 11, so the end of frame 10 passes it by.
  const int now = Runtime::Current().frameCount();
  return Ref<AsyncOperation>(Queue().Queue({std::string(name), mode, -1, now + 1}));
}

Ref<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  BASTION_MAIN_THREAD_ONLY("SceneManager::UnloadSceneAsync");
  // Handles up to kLasting are the templates and the lasting scene, which can't be unloaded.
  if (!scene.isLoaded() || scene.handle <= Scene::kLasting) {
    Console::Error("Unloading an invalid or not loaded scene");
    return {};
  }
  if (sceneCount() <= 1) {
    Console::Error("Unloading the last loaded scene '" + scene.name() + "' is not supported");
    return {};
  }
  return Ref<AsyncOperation>(Queue().Queue({"", LoadSceneMode::Additive, scene.handle, 0}));
}

Scene SceneManager::GetActiveScene() { return Scene{Runtime::Current().scenes().activeHandle()}; }

bool SceneManager::SetActiveScene(Scene scene) { return Runtime::Current().scenes().SetActive(scene.handle); }

Scene SceneManager::GetSceneByName(std::string_view name) {
  const auto* entry = Runtime::Current().scenes().FindByName(name);
  return Scene{entry ? entry->handle : -1};
}

int SceneManager::sceneCount() { return static_cast<int>(Runtime::Current().scenes().Loaded().size()); }

Scene SceneManager::GetSceneAt(int index) {
  auto loaded = Runtime::Current().scenes().Loaded();
  if (index < 0 || index >= static_cast<int>(loaded.size())) return Scene{};
  return Scene{loaded[static_cast<std::size_t>(index)]->handle};
}

bool SceneManager::CanLoad(std::string_view name) {
  std::string fileName;
  // Asking a source fetches the whole scene text only to discard it, so this can cost as much as
  // reading the scene.
  for (auto& [id, source] : Queue().sources)
    if (source(name, fileName)) return true;
  std::error_code error;
  return std::filesystem::is_regular_file(
      Application::dataPath() / "scenes" / (std::string(name) + ".scene.json"), error);
}

Multicast<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Queue().sceneLoaded; }

int SceneManager::AddSceneSource(SceneSource source) {
  SceneQueue& queue = Queue();
  queue.sources.emplace_back(queue.nextSourceId, std::move(source));
  return queue.nextSourceId++;
}

void SceneManager::RemoveSceneSource(int id) {
  std::erase_if(Queue().sources, [id](const auto& entry) { return entry.first == id; });
}
