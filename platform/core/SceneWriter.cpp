/*
 * Turns live objects into JSON by walking each hierarchy depth first: an object's own properties,
 * then its components, then its children. Component fields are written by the codecs in the class
 * registry. A path namer built from the written roots travels along as the context, so that a
 * field can express a reference to another object as a path.
 */
#include "platform/core/SceneWriter.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace {

class PathNamer : public WriteContext {
 public:
  explicit PathNamer(std::vector<const GameObject*> roots) : roots_(std::move(roots)) {}
  // Climbs to the top and prepends each name, so Gold under GamePanel under Canvas gives
  // "Canvas/GamePanel/Gold". The result is empty if the topmost ancestor isn't one of the written
  // roots.
  std::string PathOf(const GameObject& object) override {
    std::string path;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
      path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
      if (!t->parent() && std::find(roots_.begin(), roots_.end(), &t->gameObject()) == roots_.end()) return {};
    }
    return path;
  }

 private:
  std::vector<const GameObject*> roots_;
};

Json WriteComponent(const Component& component, WriteContext& ctx) {
  // The lookup uses the dynamic type, so a derived class must be registered itself; a registered
  // base is not enough.
  const ClassInfo* info = ClassRegistry::Find(std::type_index(typeid(component)));
  PLATFORM_ASSERT(info, "cannot write a component whose class is not registered");
  Json entry = Json::object();
  entry["class"] = info->name;
  if (auto* behaviour = dynamic_cast<const Behaviour*>(&component); behaviour && !behaviour->enabled())
    entry["enabled"] = false;
  const void* owner = info->fromObject(const_cast<Component*>(&component));
  for (const FieldInfo* field : info->AllFields()) field->write(owner, entry[field->name], ctx);
  return entry;
}

Json Write(const GameObject& go, WriteContext& ctx) {
  Json object = Json::object();
  // Pose values hold no object references, so they need no path namer.
  WriteContext plain;
  object["name"] = go.name();
  // Tag, layer and active state are written only when they differ from the defaults.
  if (go.tag() != "Untagged") object["tag"] = go.tag();
  if (go.layer() != 0) object["layer"] = go.layer();
  if (!go.activeSelf()) object["active"] = false;
  const Transform& t = go.transform();
  FieldCodec<Vector3>::Write(t.localPosition(), object["position"], plain);
  FieldCodec<Quaternion>::Write(t.localRotation(), object["rotation"], plain);
  FieldCodec<Vector3>::Write(t.localScale(), object["scale"], plain);
  Json components = Json::array();
  for (const auto& component : go.components()) {
    // A plain Transform is fully covered by the pose keys above. A class derived from it may have
    // fields of its own, so it is written as a component too.
    const bool plainTransform = component.get() == &t && typeid(*component) == typeid(Transform);
    if (!plainTransform) components.push_back(WriteComponent(*component, ctx));
  }
  if (!components.empty()) object["components"] = std::move(components);
  if (t.childCount() > 0) {
    Json children = Json::array();
    for (const Transform* child : t.children()) children.push_back(Write(child->gameObject(), ctx));
    object["children"] = std::move(children);
  }
  return object;
}

}  // namespace

Json SceneWriter::WriteScene(const std::vector<GameObject*>& roots) {
  // The namer gets all roots before anything is written, so an object can refer to one under a
  // later root.
  PathNamer namer({roots.begin(), roots.end()});
  Json objects = Json::array();
  for (const GameObject* root : roots) objects.push_back(Write(*root, namer));
  return Json{{"objects", std::move(objects)}};
}

Json SceneWriter::WriteObject(const GameObject& root) {
  PathNamer namer({&root});
  return Write(root, namer);
}
