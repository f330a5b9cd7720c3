#pragma once
// Scene: a handle to a loaded scene. Handle 0 holds object templates (assets),
// handle 1 is the lasting scene of objects kept across loads.

#include <string>
#include <vector>

class GameObject;

struct Scene {
  static constexpr int kTemplates = 0;
  static constexpr int kLasting = 1;

  int handle = -1;

  [[nodiscard]] bool IsValid() const;
  [[nodiscard]] bool isLoaded() const;
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] const std::string& path() const;
  [[nodiscard]] int rootCount() const;
  [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;

  friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};
