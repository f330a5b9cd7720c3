/*
 * Turns JSON text into scene objects or a template, in two passes over the parsed values. The
 * first builds the objects and their components and remembers each component entry; the second
 * sets the fields, so a field can refer to an object that comes later in the file. Both passes run
 * in one Runtime batch, which holds Awake back until the fields are set. Reading errors are
 * thrown, caught in one place and reported with their position, and the roots built so far are
 * destroyed. Parse is the separate earlier step that makes the JSON value.
 */
#include "platform/core/SceneLoader.h"

#include "platform/console/Console.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"

namespace {

// Build fails on a key outside this list, so a misspelt key is reported instead of being ignored.
// A new object key must be added here as well as read.
const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                              "scale", "components", "children", "template"};

// Holds plain pointers into the JSON value and to the component, so both must stay alive until
// SetFields has run.
struct PendingFields {
  Component* component;
  const ClassInfo* info;
  const Json* entry;
  std::string place;
};

// Reading of one file: builds objects, remembers the fields to set in pass two.
class FileReader : public ReadContext {
 public:
  FileReader(int sceneHandle) : sceneHandle_(sceneHandle) {}

  GameObject& Build(const Json& object, Transform* parent, const std::string& place);
  void SetFields();
  GameObject* ResolvePath(std::string_view path) override;
  // Serves two purposes: ResolvePath searches these objects, and Read destroys them when the file
  // fails.
  std::vector<Ref<GameObject>> roots;

 private:
  void ApplyObjectKeys(GameObject& go, const Json& object);
  void AddComponents(GameObject& go, const Json& list, const std::string& place);
  Component& GetOrAdd(GameObject& go, const ClassInfo& info);
  int ReadLayer(const Json& value);

  // Hierarchies are built recursively: deeper ones are refused before the stack runs out.
  static constexpr int kMaxDepth = 128;
  int sceneHandle_;
  int depth_ = 0;
  std::vector<PendingFields> pending_;
};

const Json* Member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

GameObject& FileReader::Build(const Json& object, Transform* parent, const std::string& place) {
  Push(place);
  if (!object.is_object()) Fail("expected an object");
  // An error abandons the whole file, so the depth needs no unwinding.
  if (++depth_ > kMaxDepth) Fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
  for (const auto& [key, value] : object.items())
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
      Fail("unknown key \"" + key + "\"");
  GameObject* go = nullptr;
  if (const Json* templatePath = Member(object, "template")) {
    if (!templatePath->is_string()) Fail("expected a template path");
    // Without this test a template that contains itself, directly or through another, would be
    // loaded without end.
    if (AssetDatabase::IsLoading(templatePath->get<std::string>()))
      Fail("template \"" + templatePath->get<std::string>() + "\" includes itself");
    auto* source = dynamic_cast<GameObject*>(AssetDatabase::Load(templatePath->get<std::string>()));
    if (!source) Fail("no template at \"" + templatePath->get<std::string>() + "\"");
    go = &InstantiateObject(*source, parent, false);
    // The instance starts with the template's name; ApplyObjectKeys replaces it if the entry has a
    // name of its own.
    go->SetName(source->name());
  } else {
    const Json* name = Member(object, "name");
    if (name && !name->is_string()) Fail("expected a text for the name");
    go = &Runtime::Current().NewGameObject(name ? name->get<std::string>() : "GameObject", sceneHandle_);
    if (parent) go->transform().SetParent(parent, false);
  }
  // Recorded before keys, components and children are read, so a failure in any of those still
  // lets Read destroy the object.
  if (!parent) roots.emplace_back(*go);
  ApplyObjectKeys(*go, object);
  const std::string path = place;
  if (const Json* components = Member(object, "components")) AddComponents(*go, *components, path);
  if (const Json* children = Member(object, "children")) {
    if (!children->is_array()) Fail("expected a list of children");
    for (const Json& child : *children) {
      const Json* childName = child.is_object() ? Member(child, "name") : nullptr;
      std::string childPlace = path + "/" + (childName && childName->is_string() ? childName->get<std::string>() : "?");
      // A child's place is already its full path, such as "Door/Handle", so the parent's place is
      // taken off during the child's Build and put back afterwards.
      Pop();
      Build(child, &go->transform(), childPlace);
      Push(path);
    }
  }
  Pop();
  --depth_;
  return *go;
}

// Runs after the object exists and has its parent, so on an instance these keys override what the
// template supplied. Position, rotation and scale are local to the parent.
void FileReader::ApplyObjectKeys(GameObject& go, const Json& object) {
  if (const Json* name = Member(object, "name")) {
    if (!name->is_string()) Fail("expected a text for the name");
    go.SetName(name->get<std::string>());
  }
  if (const Json* tag = Member(object, "tag")) {
    if (!tag->is_string()) Fail("expected a text for the tag");
    go.SetTag(tag->get<std::string>());
  }
  if (const Json* layer = Member(object, "layer")) go.SetLayer(ReadLayer(*layer));
  Transform& t = go.transform();
  if (const Json* position = Member(object, "position")) {
    Vector3 p;
    FieldCodec<Vector3>::Read(p, *position, *this);
    t.SetLocalPosition(p);
  }
  if (const Json* rotation = Member(object, "rotation")) {
    Quaternion q;
    FieldCodec<Quaternion>::Read(q, *rotation, *this);
    t.SetLocalRotation(q);
  }
  if (const Json* scale = Member(object, "scale")) {
    Vector3 s;
    FieldCodec<Vector3>::Read(s, *scale, *this);
    t.SetLocalScale(s);
  }
  if (const Json* active = Member(object, "active")) {
    if (!active->is_boolean()) Fail("expected true or false for active");
    go.SetActive(active->get<bool>());
  }
}

int FileReader::ReadLayer(const Json& value) {
  if (value.is_number_integer()) {
    // The range is tested at full width before narrowing to int: 4294967296 is refused here, while
    // a plain conversion could wrap it to 0. A negative number is stored as signed and fails the
    // second test.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > 31 : value.get<std::int64_t>() < 0 ||
                                                                          value.get<std::int64_t>() > 31)
      Fail("layer out of range 0..31");
    return value.get<int>();
  }
  if (!value.is_string()) Fail("expected a layer number or name");
  int layer = LayerMask::NameToLayer(value.get<std::string>());
  if (layer < 0) Fail("unknown layer \"" + value.get<std::string>() + "\"");
  return layer;
}

void FileReader::AddComponents(GameObject& go, const Json& list, const std::string& place) {
  if (!list.is_array()) Fail("expected a list of components");
  for (const Json& entry : list) {
    if (!entry.is_object()) Fail("expected a component object");
    const Json* className = Member(entry, "class");
    if (!className || !className->is_string()) Fail("a component needs a \"class\"");
    const ClassInfo* info = ClassRegistry::Find(className->get<std::string>());
    if (!info || info->kind != ClassKind::Component)
      Fail("unknown component class \"" + className->get<std::string>() + "\"");
    Component& component = GetOrAdd(go, *info);
    if (const Json* enabled = Member(entry, "enabled")) {
      auto* behaviour = dynamic_cast<Behaviour*>(&component);
      if (!behaviour || !enabled->is_boolean()) Fail("\"enabled\" needs a behaviour and true or false");
      behaviour->SetEnabled(enabled->get<bool>());
    }
    // The fields wait for SetFields, as the objects they name may not be built yet. For class
    // "Lever" on "Door/Handle" the place is "Door/Handle.Lever".
    pending_.push_back({&component, info, &entry, place + "." + info->name});
  }
}

// Reuses a component of exactly the same class, so an entry can change one that came with a
// template instead of adding a second. A derived class does not match. Two entries of one class on
// an object therefore set fields on the same component, the later values winning.
Component& FileReader::GetOrAdd(GameObject& go, const ClassInfo& info) {
  for (const auto& existing : go.components())
    if (std::type_index(typeid(*existing)) == info.type) return *existing;
  if (!info.addComponent) Fail("component class \"" + info.name + "\" cannot be added");
  return *info.addComponent(go);
}

void FileReader::SetFields() {
  for (const PendingFields& p : pending_) {
    Push(p.place);
    // Gives the untyped owner pointer that the field readers expect.
    void* owner = p.info->fromObject(p.component);
    for (const auto& [key, value] : p.entry->items()) {
      // These two keys were already used by AddComponents and are not fields.
      if (key == "class" || key == "enabled") continue;
      const FieldInfo* field = p.info->FindField(key);
      if (!field) Fail("\"" + p.info->name + "\" has no field \"" + key + "\"");
      Push(key);
      field->read(owner, value, *this);
      Pop();
    }
    Pop();
  }
}

// Looks up "Door/Handle" by finding a root named "Door" and searching "Handle" below it. If
// several roots share the name, they are tried in file order until one has the rest of the path. A
// path without a slash is a root's name first; in a file with one root, "Handle" alone is then
// searched below that root. No match gives null.
GameObject* FileReader::ResolvePath(std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const Ref<GameObject>& root : roots) {
    if (!root || root->name() != head) continue;
    if (slash == std::string_view::npos) return root.Get();
    if (Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->gameObject();
  }
  // A template's own references may leave out the root's name.
  if (roots.size() == 1 && roots.front())
    if (Transform* found = roots.front()->transform().Find(path)) return &found->gameObject();
  return nullptr;
}

std::optional<std::vector<GameObject*>> Read(const std::vector<const Json*>& objects, const std::string& fileName,
                                             int sceneHandle) {
  Runtime& runtime = Runtime::Current();
  FileReader reader(sceneHandle);
  // Each way out of this function must call EndBatch, or the depth stays raised and later objects
  // would wait for their Awake.
  runtime.BeginBatch();
  try {
    for (const Json* object : objects) {
      const Json* name = object->is_object() ? Member(*object, "name") : nullptr;
      reader.Build(*object, nullptr, name && name->is_string() ? name->get<std::string>() : "?");
    }
    reader.SetFields();
  } catch (const std::exception& error) {
    // DataError carries its place; anything else (a library's own error) is
    // reported at the place the reader had reached.
    const auto* dataError = dynamic_cast<const DataError*>(&error);
    SceneLoader::ReportError(fileName, dataError ? *dataError : DataError(reader.Where(), error.what()));
    // The roots are destroyed before EndBatch, so the behaviours waiting in the batch are gone by
    // then and no Awake runs on half-read objects.
    for (const Ref<GameObject>& root : reader.roots)
      if (root) runtime.DestroyImmediate(*root);
    runtime.EndBatch();
    return std::nullopt;
  }
  runtime.EndBatch();
  std::vector<GameObject*> roots;
  // EndBatch may have run Awake callbacks that destroyed a root, so the result can be shorter than
  // the list in the file.
  for (const Ref<GameObject>& root : reader.roots)
    if (root) roots.push_back(root.Get());
  return roots;
}

}  // namespace

std::optional<std::vector<GameObject*>> SceneLoader::LoadScene(const Json& file, const std::string& fileName,
                                                               int sceneHandle) {
  const Json* objects = file.is_object() ? Member(file, "objects") : nullptr;
  if (!objects || !objects->is_array()) {
    ReportError(fileName, DataError("top level", "a scene file needs an \"objects\" list"));
    return std::nullopt;
  }
  std::vector<const Json*> list;
  // An empty list is no error: it gives an empty result, which callers can tell from the nullopt
  // of a failure.
  for (const Json& object : *objects) list.push_back(&object);
  return Read(list, fileName, sceneHandle);
}

GameObject* SceneLoader::LoadTemplate(const Json& file, const std::string& fileName) {
  // The whole file is the single root object of the template, built under the handle reserved for
  // templates.
  auto roots = Read({&file}, fileName, Scene::kTemplates);
  return roots && !roots->empty() ? roots->front() : nullptr;
}

namespace {

// "line L, column C" of the byte before offset (the library's offsets count from 1).
std::string LineAndColumn(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library names a number beyond the range of a double ("number overflow
// parsing '-1e400'") but not its place: find the number's first occurrence.
std::string PlaceOfQuotedToken(const std::string& text, const std::string& message) {
  const std::size_t open = message.find('\'');
  const std::size_t close = message.rfind('\'');
  // Covers a message without quotes, with a single quote, where both searches find the same
  // position, and with nothing between the quotes.
  if (open == std::string::npos || close <= open + 1) return "top level";
  const std::size_t at = text.find(message.substr(open + 1, close - open - 1));
  // The position found counts from 0 and LineAndColumn counts from 1, hence the added 1.
  return at == std::string::npos ? "top level" : LineAndColumn(text, at + 1);
}

}  // namespace

std::optional<Json> SceneLoader::Parse(const std::string& text, const std::string& fileName) {
  // Copying or walking a value recurses, so files may not nest without bound.
  constexpr int kMaxNesting = 512;
  // Tested only when an object or list opens, as plain values add no depth. Throwing stops the
  // parse at once and leads to the DataError branch below; returning true keeps the value.
  const auto limitNesting = [&](int depth, Json::parse_event_t event, Json&) {
    if (depth > kMaxNesting && (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start))
      throw DataError("top level", "values nested deeper than " + std::to_string(kMaxNesting) + " levels");
    return true;
  };
  try {
    return Json::parse(text, limitNesting);
  } catch (const DataError& error) {
    ReportError(fileName, error);
    return std::nullopt;
  } catch (const Json::parse_error& error) {
    std::string message = error.what();
    if (auto colon = message.rfind(": "); colon != std::string::npos) message = message.substr(colon + 2);
    ReportError(fileName, DataError(LineAndColumn(text, error.byte), "not valid JSON: " + message));
    return std::nullopt;
  } catch (const Json::exception& error) {
    // parse_error derives from Json::exception, so its branch must come first; this one takes the
    // library's other errors, which have no byte offset. Cutting up to "] " removes the library's
    // bracketed error id and leaves text such as "number overflow parsing '-1e400'".
    std::string message = error.what();
    if (auto bracket = message.find("] "); bracket != std::string::npos) message = message.substr(bracket + 2);
    ReportError(fileName, DataError(PlaceOfQuotedToken(text, message), "not valid JSON: " + message));
    return std::nullopt;
  }
}

void SceneLoader::ReportError(const std::string& fileName, const DataError& error) {
  Console::Error(fileName + ": at " + error.where() + ": " + error.what());
}
