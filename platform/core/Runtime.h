#pragma once
// Runtime: owns every scene object and runs the frame. One frame, always in
// this order:
//   1. clock (fixed step headless, measured in a window; game step = real
//      step x Time::timeScale)
//   2. input: pointer and key events, UI event system, taps on colliders
//   3. physics on game time (fixed sub-steps), trigger and collision hooks
//   4. Start of every behaviour that has not started
//   5. Update of every enabled behaviour, in creation order
//   6. stepped routines resume
//   7. tweens advance
//   8. LateUpdate
//   9. due destroys, then pending scene loads
//  10. render (window only)
// Services (physics, input, UI, tweens, web replies, settings, renderer) hook
// into their stage with AddFrameHook; FrameHooks.h lists every hook's order.
// Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
class Transform;

class Behaviour;
class Component;
class GameObject;
class Coroutine;
class RoutineScheduler;
class SceneRegistry;

enum class FrameStage { Clock, Input, Physics, Routines, Tweens, EndOfFrame, Render };

struct RuntimeOptions {
  float fixedStep = 1.0f / 60.0f;      // frame step when headless
  std::filesystem::path assetsFolder;  // empty: ./assets or next to the executable
  std::filesystem::path dataFolder;    // writable data; empty: settings stay in memory
  // Background loads (archive openings) finish at the next frame boundary,
  // the frame waiting for them, so a run is the same frame for frame however
  // fast the disk is (replays depend on it). Off: they finish at the first
  // boundary after their work is done, and the frame never waits.
  bool deterministicLoads = false;
};

// A service owned by the runtime, created on first use (see Runtime::Service).
class RuntimeService {
 public:
  virtual ~RuntimeService() = default;
  // Application events, after every behaviour has had its own hook.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of this process; asserts when there is none.
  static Runtime& Current();
  static bool Exists();

  // Runs one frame; the real step is dt (headless: the fixed step).
  void Step(float dt);
  void Step() { Step(options_.fixedStep); }
  // Runs frames of the fixed step until this much unscaled time has passed.
  void RunFor(float seconds);
  void RunFrames(int frames);

  [[nodiscard]] const RuntimeOptions& options() const { return options_; }
  [[nodiscard]] bool inFrame() const { return inFrame_; }

  // Hooks run at their stage, in order of `order`, then of addition.
  int AddFrameHook(FrameStage stage, std::function<void(float dt)> hook, int order = 0);
  void RemoveFrameHook(int id);

  // A service of type T created on first use and destroyed with the runtime
  // (after every scene object). T needs a constructor taking Runtime&.
  template <class T>
  T& Service() {
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) {
      slot = std::make_unique<T>(*this);
      serviceOrder_.push_back(slot.get());
    }
    return static_cast<T&>(*slot);
  }
  // Services every runtime starts with, created in its constructor in the
  // order registered; lower layers register theirs from static initialisers,
  // so the core needs to know none of them.
  static void AddStandingService(std::function<void(Runtime&)> create);
  template <class T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Application events.
  void SetApplicationPause(bool paused);
  void Quit();  // calls OnApplicationQuit, saves the settings, sets quitRequested
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  // Destruction (see Object::Destroy).
  void Destroy(Object& object, float delay);
  void DestroyImmediate(Object& object);
  void DontDestroyOnLoad(Object& object);

  // While a batch is open, new components wait for Awake until it closes, so a
  // whole file is wired before any of it wakes. Batches nest.
  void BeginBatch();
  void EndBatch();

  [[nodiscard]] RoutineScheduler& routines() { return *routines_; }
  [[nodiscard]] SceneRegistry& scenes() { return *scenes_; }

  // Every live (non-template) scene object, in creation order.
  [[nodiscard]] std::vector<GameObject*> LiveObjects() const;
  // Every object of one scene (templates included for handle 0), in creation order.
  [[nodiscard]] std::vector<GameObject*> ObjectsInScene(int sceneHandle) const;
  [[nodiscard]] std::size_t objectCount() const { return objectCount_; }

  // The clock in double precision; Time holds the float copies.
  [[nodiscard]] double gameTime() const { return time_; }
  [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
  [[nodiscard]] double realtime() const { return realtime_; }
  [[nodiscard]] int frameCount() const { return frameCount_; }

  // Creates an active root scene object in a scene (GameObject::Create uses the
  // active scene; loaders and Instantiate name theirs).
  GameObject& NewGameObject(std::string name, int sceneHandle);
  // Moves a whole hierarchy to another scene (scene loading, DontDestroyOnLoad).
  void MoveToScene(GameObject& root, int sceneHandle);
  // Destroys every object of a scene at once, with their OnDisable/OnDestroy.
  void DestroyScene(int sceneHandle);

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;

  void Reparent(Transform& t, Transform* parent, bool worldPositionStays);
  int RootIndex(const GameObject& go) const;
  static void SetSubtreeFlags(GameObject& go, bool active);
  void OnComponentAdded(Component& component);
  void Activate(GameObject& root);
  void Deactivate(GameObject& root);
  void WakeBehaviour(Behaviour& b);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void RefreshUpdateReady(Behaviour& b);
  void DestroyGameObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void NotifyDestroy(GameObject& go);
  void ReleaseGameObject(GameObject& go);
  void RunStage(FrameStage stage, float dt);
  void RunStarts();
  void RunUpdates(bool late);
  void RunDueDestroys();
  void Compact();
  void AdvanceClock(float dt);
  void ForEachLiveBehaviour(const std::function<void(Behaviour&)>& fn);
  void Unlist(Behaviour& b);
  static std::vector<std::function<void(Runtime&)>>& StandingServices();
  std::vector<Ref<Behaviour>> BehavioursOf(const GameObject& go) const;

  struct Hook {
    int id;
    FrameStage stage;
    int order;
    std::function<void(float)> fn;
    bool removed = false;
  };
  void InsertHook(Hook entry);
  struct PendingDestroy {
    Ref<Object> object;
    double dueTime;
  };

  RuntimeOptions options_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // owner of every scene object
  std::size_t objectCount_ = 0;
  int frameCount_ = 0;
  bool objectsDirty_ = false;
  // Behaviours whose class overrides Update / LateUpdate, in creation order;
  // null where destroyed until the end of the frame.
  std::vector<Behaviour*> updates_;
  std::vector<Behaviour*> lateUpdates_;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Ref<Behaviour>> pendingAwake_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<Hook> hooks_;       // by stage, then order, then addition
  std::vector<Hook> addedHooks_;  // added while a stage ran
  bool runningHooks_ = false;
  int nextHookId_ = 1;
  int batchDepth_ = 0;
  bool behavioursDirty_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  double time_ = 0, unscaledTime_ = 0, realtime_ = 0;
  std::map<std::type_index, std::unique_ptr<RuntimeService>> services_;
  std::vector<RuntimeService*> serviceOrder_;  // creation order, for application events
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneRegistry> scenes_;
};
