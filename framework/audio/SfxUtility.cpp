/*
 * Clones effect templates and poses them. Each Play hands WithTemplate a function that runs at
 * once on a cached template, or after the load that fills assetDict; Show then places the clone
 * and Finish activates it and sets its end.
 */
#include "framework/audio/SfxUtility.h"

#include "framework/resources/ResourceManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"

PLATFORM_COMPONENT(SfxUtility, Behaviour)

template <class Then>
void SfxUtility::WithTemplate(const std::string& effectPath, Then then) {
  const auto cached = assetDict.find(effectPath);
  // An entry whose template has been destroyed counts as absent and is loaded again.
  if (cached != assetDict.end() && cached->second) {
    then(*cached->second);
    return;
  }
  QV::ResourceManager::Instance().Load<GameObject>(
      effectPath, [self = Ref<SfxUtility>(this), effectPath, then](GameObject* asset) {
        // A failed load caches nothing, so the next play of the path tries again.
        if (!self || !asset) return;
        self->assetDict[effectPath] = asset;
        then(*asset);
      });
}

void SfxUtility::Play(const std::string& effectPath, float time, Transform& parent) {
  // Held by Ref, because a plain reference could dangle while the template loads.
  WithTemplate(effectPath, [parent = Ref<Transform>(parent), time](const GameObject& asset) {
    if (parent) Show(asset, time, *parent);
  });
}

void SfxUtility::Play(const std::string& effectPath, float time, const Vector3& point) {
  WithTemplate(effectPath, [point, time](const GameObject& asset) { Show(asset, time, point); });
}

void SfxUtility::Show(const GameObject& assetObj, float time, Transform& parent) {
  GameObject& clone = Instantiate(assetObj, &parent);
  // The three resets override the pose saved in the template.
  clone.transform().SetLocalRotation(Quaternion::identity);
  clone.transform().SetLocalPosition(Vector3::zero);
  clone.transform().SetLocalScale(Vector3::one);
  Finish(clone, time);
}

void SfxUtility::Show(const GameObject& assetObj, float time, const Vector3& point) {
  GameObject& clone = Instantiate(assetObj);
  clone.transform().SetLocalRotation(Quaternion::identity);
  clone.transform().SetPosition(point);
  clone.transform().SetLocalScale(Vector3::one);
  Finish(clone, time);
}

void SfxUtility::Finish(GameObject& clone, float time) {
  clone.SetActive(true);
  if (time > 0) Object::Destroy(&clone, time);
}
