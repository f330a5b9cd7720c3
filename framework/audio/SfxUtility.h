#pragma once
// SfxUtility: shows clones of effect templates loaded by path, under a parent
// or at a world point, and destroys them after a time (never for a time of 0
// or less). Templates stay cached for the life of the component, so a second
// play of a path clones at once. A template that fails to load (the resource
// system reports why) leaves nothing to clone; a parent destroyed while its
// template loads gets no clone. Main thread only.

#include <map>
#include <string>

#include "framework/app/SingletonMono.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class SfxUtility : public SingletonMono<SfxUtility> {
 public:
  std::map<std::string, Ref<GameObject>> assetDict;

  // A clone under parent at its local origin, unrotated, at scale 1.
  void Play(const std::string& effectPath, float time, Transform& parent);
  // A clone at the scene root at point, unrotated, at scale 1.
  void Play(const std::string& effectPath, float time, const Vector3& point);

 private:
  // Calls then with the template at effectPath, at once when it is cached.
  template <class Then>
  void WithTemplate(const std::string& effectPath, Then then);
  static void Show(const GameObject& assetObj, float time, Transform& parent);
  static void Show(const GameObject& assetObj, float time, const Vector3& point);
  static void Finish(GameObject& clone, float time);
};
