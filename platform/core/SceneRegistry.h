#pragma once
// The runtime's table of scenes. Handle 0 holds templates, 1 the lasting scene;
// a fresh runtime starts with an empty active scene "Untitled".

#include <string>
#include <vector>

class SceneRegistry {
 public:
  struct Entry {
    int handle = -1;
    std::string name;
    std::string path;
    bool loaded = false;
  };

  SceneRegistry();

  [[nodiscard]] int activeHandle() const { return active_; }
  bool SetActive(int handle);
  [[nodiscard]] const Entry* Get(int handle) const;
  [[nodiscard]] const Entry* FindByName(std::string_view name) const;
  // Loaded user scenes (neither templates nor the lasting scene), in load order.
  [[nodiscard]] std::vector<const Entry*> Loaded() const;
  int Add(std::string name, std::string path);
  void MarkLoaded(int handle);
  void Remove(int handle);

 private:
  std::vector<Entry> entries_;
  int nextHandle_ = 2;
  int active_ = -1;
};
