/*
 * Clones a hierarchy in two passes. CopyTree builds objects, components and local poses and
 * records each source with its copy in a CloneMap; CopyFields then copies the registered fields,
 * sending references through that map. The root joins its new parent after both passes, and all of
 * it happens between BeginBatch and EndBatch.
 */
#include "platform/core/Instantiate.h"

#include <unordered_map>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneRegistry.h"

namespace {

class CloneMap : public CloneContext {
 public:
  // Null and objects outside the cloned tree have no entry and come back unchanged.
  Object* Map(Object* source) override {
    auto it = copies.find(source);
    return it == copies.end() ? source : it->second;
  }
  std::unordered_map<Object*, Object*> copies;
  std::vector<std::pair<const Component*, Component*>> components;
};

const ClassInfo& InfoOf(const Component& component) {
  const ClassInfo* info = ClassRegistry::Find(std::type_index(typeid(component)));
  PLATFORM_ASSERT(info, "cannot clone a component whose class is not registered");
  return *info;
}

GameObject& CopyTree(const GameObject& source, Transform* parent, int sceneHandle, CloneMap& map) {
  Runtime& runtime = Runtime::Current();
  GameObject& copy = runtime.NewGameObject(source.name(), sceneHandle);
  copy.SetTag(source.tag());
  copy.SetLayer(source.layer());
  copy.SetActive(source.activeSelf());
  if (parent) copy.transform().SetParent(parent, false);
  map.copies[const_cast<GameObject*>(&source)] = &copy;
  // Source order matters: the component overload of Instantiate finds its result by index.
  for (const auto& component : source.components()) {
    const ClassInfo& info = InfoOf(*component);
    Component* added = &copy.transform();
    // A plain Transform reuses the one the copy was created with; a subclass has to be added so
    // that the copy gets the same class.
    if (component.get() != &source.transform() || typeid(*component) != typeid(Transform)) {
      PLATFORM_ASSERT(info.addComponent, "cannot clone a component that cannot be added");
      added = info.addComponent(copy);
    }
    map.copies[component.get()] = added;
    map.components.emplace_back(component.get(), added);
  }
  // Fetches the transform again, as adding a subclass may have replaced it. The children below
  // also need the final one as their parent.
  copy.transform().SetLocalPosition(source.transform().localPosition());
  copy.transform().SetLocalRotation(source.transform().localRotation());
  copy.transform().SetLocalScale(source.transform().localScale());
  for (Transform* child : source.transform().children())
    CopyTree(child->gameObject(), &copy.transform(), sceneHandle, map);
  return copy;
}

// Needs the whole tree mapped first: a field may refer to an object further along, which has no
// copy yet while CopyTree runs.
void CopyFields(CloneMap& map) {
  for (auto [source, target] : map.components) {
    const ClassInfo& info = InfoOf(*source);
    const void* from = info.fromObject(const_cast<Component*>(source));
    void* to = info.fromObject(target);
    for (const FieldInfo* field : info.AllFields()) field->copy(from, to, map);
    if (auto* behaviour = dynamic_cast<const Behaviour*>(source))
      static_cast<Behaviour*>(target)->SetEnabled(behaviour->enabled());
  }
}

}  // namespace

GameObject& InstantiateObject(const GameObject& original, Transform* parent, bool worldPositionStays,
                              int sceneHandle) {
  Runtime& runtime = Runtime::Current();
  if (parent) sceneHandle = parent->gameObject().scene().handle;
  else if (sceneHandle < 0) sceneHandle = runtime.scenes().activeHandle();
  CloneMap map;
  runtime.BeginBatch();
  // Built without the parent: if that is the original's own transform, linking now would change
  // the child list CopyTree is walking.
  GameObject& copy = CopyTree(original, nullptr, sceneHandle, map);
  CopyFields(map);
  copy.SetName(original.name() + "(Clone)");
  if (parent) {
    copy.transform().SetParent(parent, false);
    // Only position and rotation are restored in world space; the scale stays the copied local
    // one.
    if (worldPositionStays) {
      copy.transform().SetPosition(original.transform().position());
      copy.transform().SetRotation(original.transform().rotation());
    }
  }
  runtime.EndBatch();
  return copy;
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  Runtime& runtime = Runtime::Current();
  // This batch encloses the inner one, so the world pose is written before it ends.
  runtime.BeginBatch();
  GameObject& copy = InstantiateObject(original, parent, false);
  copy.transform().SetPosition(position);
  copy.transform().SetRotation(rotation);
  runtime.EndBatch();
  return copy;
}
