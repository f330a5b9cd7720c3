#pragma once
// SceneManager: loads scenes by name, single (replacing every loaded scene but
// the lasting one) or additive. A scene named "Game" is read from a registered
// scene source (loaded bundle archives) or from <content>/scenes/Game.scene.json.
// Loads asked for inside a frame happen at its end (after due destroys); an
// asynchronous load completes at the end of the frame after it was asked for.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/util/Multicast.h"

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  // Gives the text of a scene file and its name for messages, or nullopt.
  using SceneSource = std::function<std::optional<std::string>(std::string_view sceneName, std::string& fileName)>;

  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static Ref<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static Ref<AsyncOperation> UnloadSceneAsync(Scene scene);
  static Ref<AsyncOperation> UnloadSceneAsync(std::string_view name) { return UnloadSceneAsync(GetSceneByName(name)); }

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  // A loaded scene by name; an invalid scene when none is loaded under it.
  static Scene GetSceneByName(std::string_view name);
  static int sceneCount();
  static Scene GetSceneAt(int index);
  // Whether a scene of this name can be loaded (a source or file has it).
  static bool CanLoad(std::string_view name);

  // Called after each load, with the scene and the mode.
  static Multicast<Scene, LoadSceneMode>& sceneLoaded();
  // Sources are asked in the order added, before the content folder; the id removes it.
  static int AddSceneSource(SceneSource source);
  static void RemoveSceneSource(int id);
};
