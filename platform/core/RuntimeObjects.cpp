// Runtime: creation, activation, re-parenting and destruction of scene objects.

#include <algorithm>

#include "platform/console/Console.h"
#include "platform/base/MainThread.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"

// The object's index in objects_ is kept in ownerSlot_, so ReleaseGameObject can clear its slot
// without a search. It is taken before push_back, while size() still equals the coming index: with
// 5 entries, the new object gets slot 5.
GameObject& Runtime::NewGameObject(std::string name, int sceneHandle) {
  BASTION_MAIN_THREAD_ONLY("creating a GameObject");
  std::unique_ptr<GameObject> go(new GameObject(std::move(name), sceneHandle));
  go->ownerSlot_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(go));
  ++objectCount_;
  return *objects_.back();
}

std::vector<GameObject*> Runtime::LiveObjects() const {
  std::vector<GameObject*> live;
  live.reserve(objects_.size());
  // A released object leaves a null pointer in its slot, so the pointer is tested before anything
  // is read through it.
  for (const auto& go : objects_)
    if (go && !go->destroying_ && !go->isTemplate()) live.push_back(go.get());
  return live;
}

std::vector<GameObject*> Runtime::ObjectsInScene(int sceneHandle) const {
  std::vector<GameObject*> found;
  for (const auto& go : objects_)
    if (go && !go->destroying_ && go->sceneHandle_ == sceneHandle) found.push_back(go.get());
  return found;
}

// Counts the roots of the same scene that stand before go in objects_. An object with a parent, or
// one being destroyed, is skipped by the loop itself and gives -1.
int Runtime::RootIndex(const GameObject& go) const {
  int index = 0;
  for (const auto& other : objects_) {
    if (!other || other->destroying_ || other->sceneHandle_ != go.sceneHandle_ || other->transform().parent())
      continue;
    if (other.get() == &go) return index;
    ++index;
  }
  return -1;
}

// Returns Refs because callers run callbacks while walking the result, and a callback may destroy
// a behaviour further down the list.
std::vector<Ref<Behaviour>> Runtime::BehavioursOf(const GameObject& go) const {
  std::vector<Ref<Behaviour>> found;
  for (const auto& c : go.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) found.emplace_back(b);
  return found;
}

// --- Lifecycle -------------------------------------------------------------

void Runtime::OnComponentAdded(Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  // Hooks are listed even while the object is inactive; updateReady_ tells whether a listed
  // behaviour has started and is enabled.
  if (b->hooks_ & Behaviour::kUpdate) {
    b->updateSlot_ = static_cast<int>(updates_.size());
    updates_.push_back(b);
  }
  if (b->hooks_ & Behaviour::kLateUpdate) {
    b->lateUpdateSlot_ = static_cast<int>(lateUpdates_.size());
    lateUpdates_.push_back(b);
  }
  if (!component.gameObject().activeInHierarchy()) return;
  // Inside a batch Awake waits for EndBatch, which lets SceneLoader set the fields of a component
  // before its Awake reads them.
  if (batchDepth_ > 0) pendingAwake_.emplace_back(b);
  else WakeBehaviour(*b);
}

void Runtime::WakeBehaviour(Behaviour& b) {
  if (b.awoken_) return;
  // Set before Awake runs, so a nested call for the same behaviour returns at once. The Ref then
  // shows whether Awake destroyed b, in which case b must not be touched.
  b.awoken_ = true;
  Ref<Behaviour> ref(b);
  b.Awake();
  if (ref && b.enabled_ && b.gameObject().activeInHierarchy() && !b.gameObject().destroying_)
    EnableBehaviour(b);
}

void Runtime::EnableBehaviour(Behaviour& b) {
  if (b.enabledCalled_) return;
  b.enabledCalled_ = true;
  // startQueued_ keeps a behaviour that is disabled and enabled again before its start from being
  // queued twice.
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    pendingStart_.emplace_back(b);
  }
  RefreshUpdateReady(b);
  b.OnEnable();
}

void Runtime::DisableBehaviour(Behaviour& b) {
  if (!b.enabledCalled_) return;
  // Cleared before OnDisable, so a callback that leads back here for the same behaviour does not
  // run OnDisable again.
  b.enabledCalled_ = false;
  RefreshUpdateReady(b);
  b.OnDisable();
}

void Runtime::RefreshUpdateReady(Behaviour& b) { b.updateReady_ = b.started_ && b.enabledCalled_; }

// Slots are set to null rather than erased: erasing would shift later entries and make the slot
// numbers stored in other behaviours wrong. behavioursDirty_ records that the lists have holes.
void Runtime::Unlist(Behaviour& b) {
  if (b.updateSlot_ >= 0) updates_[static_cast<std::size_t>(b.updateSlot_)] = nullptr;
  if (b.lateUpdateSlot_ >= 0) lateUpdates_[static_cast<std::size_t>(b.lateUpdateSlot_)] = nullptr;
  b.updateSlot_ = b.lateUpdateSlot_ = -1;
  behavioursDirty_ = true;
}

void Runtime::BeginBatch() { ++batchDepth_; }

void Runtime::EndBatch() {
  PLATFORM_ASSERT(batchDepth_ > 0, "EndBatch without BeginBatch");
  // Batches nest, and only the outermost one wakes the waiting behaviours.
  if (--batchDepth_ > 0) return;
  std::vector<Ref<Behaviour>> waiting;
  // The list is swapped out first, because an Awake that opens a batch of its own may add to
  // pendingAwake_ during the loop. Behaviours on inactive objects are dropped here with awoken_
  // still false, so a later Activate wakes them.
  waiting.swap(pendingAwake_);
  for (const Ref<Behaviour>& ref : waiting)
    if (Behaviour* b = ref.Get(); b && b->gameObject().activeInHierarchy()) WakeBehaviour(*b);
}

// A child switched off by its own activeSelf_ is passed over with its whole subtree, which keeps
// the flags it had.
void Runtime::SetSubtreeFlags(GameObject& go, bool active) {
  go.activeInHierarchy_ = active;
  for (Transform* child : go.transform().children())
    if (child->gameObject().activeSelf_) SetSubtreeFlags(child->gameObject(), active);
}

// Sets the flags of the whole subtree before the first callback, then wakes or enables level by
// level, parents first. For A with children B and C, and D under B, the order is A, B, C, D.
void Runtime::Activate(GameObject& root) {
  SetSubtreeFlags(root, true);
  std::vector<Ref<GameObject>> order{Ref<GameObject>(root)};
  for (std::size_t i = 0; i < order.size(); ++i) {
    GameObject* go = order[i].Get();
    // A callback on an earlier object may have destroyed this one or switched it off again.
    if (!go || !go->activeInHierarchy_) continue;
    for (const Ref<Behaviour>& ref : BehavioursOf(*go)) {
      Behaviour* b = ref.Get();
      if (!b) continue;
      if (!b->awoken_) {
        if (batchDepth_ > 0) pendingAwake_.push_back(ref);
        else WakeBehaviour(*b);
      } else if (b->enabled_ && go->activeInHierarchy_) {
        EnableBehaviour(*b);
      }
    }
    // The callbacks just run may have destroyed go, so the Ref is tested again before its children
    // are read.
    if (!order[i]) continue;
    for (Transform* child : go->transform().children())
      if (child->gameObject().activeSelf_) order.emplace_back(child->gameObject());
  }
}

void Runtime::Deactivate(GameObject& root) {
  // The active objects are collected before SetSubtreeFlags clears the flag that selects them.
  std::vector<Ref<GameObject>> order{Ref<GameObject>(root)};
  for (std::size_t i = 0; i < order.size(); ++i)
    for (Transform* child : order[i]->transform().children())
      if (child->gameObject().activeInHierarchy_) order.emplace_back(child->gameObject());
  SetSubtreeFlags(root, false);
  for (const Ref<GameObject>& ref : order) {
    if (!ref) continue;
    for (const Ref<Behaviour>& b : BehavioursOf(*ref)) {
      if (!b) continue;
      routines_->StopAll(*b);
      DisableBehaviour(*b);
    }
  }
}

// --- Hierarchy -------------------------------------------------------------

void Runtime::Reparent(Transform& t, Transform* parent, bool worldPositionStays) {
  GameObject& go = t.gameObject();
  PLATFORM_ASSERT(!parent || go.isTemplate() || !parent->gameObject().isTemplate(),
                  "a live object cannot be put under a template");
  PLATFORM_ASSERT(!go.isTemplate() || !parent || parent->gameObject().isTemplate(),
                  "a template is brought into a scene with Instantiate, not SetParent");
  // The world pose is read while the old parent is still linked; after the change the same calls
  // would use the new parent.
  const Vector3 position = t.position();
  const Quaternion rotation = t.rotation();
  const Vector3 scale = t.lossyScale();
  if (t.parent_) std::erase(t.parent_->children_, &t);
  t.parent_ = parent;
  ++Transform::changes_;
  if (parent) {
    parent->children_.push_back(&t);
    // The subtree follows its parent into the parent's scene. Detaching to no parent leaves the
    // scene as it was.
    if (parent->gameObject().sceneHandle_ != go.sceneHandle_) MoveToScene(go, parent->gameObject().sceneHandle_);
  }
  if (worldPositionStays) {
    t.SetPosition(position);
    t.SetRotation(rotation);
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one;
    // Local scale is world scale divided by the parent's: 6 under a parent of 2 gives 3. For a
    // parent scale of 0 the world value is kept, avoiding a division by zero.
    auto safe = [](float a, float b) { return b == 0.0f ? a : a / b; };
    t.localScale_ = {safe(scale.x, parentScale.x), safe(scale.y, parentScale.y), safe(scale.z, parentScale.z)};
  }
  if (go.isTemplate()) return;
  // Callbacks run only if the effective state changes, so moving an active object between two
  // active parents triggers neither Activate nor Deactivate.
  const bool nowActive = go.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (nowActive && !go.activeInHierarchy_) Activate(go);
  else if (!nowActive && go.activeInHierarchy_) Deactivate(go);
}

void Runtime::MoveToScene(GameObject& root, int sceneHandle) {
  root.sceneHandle_ = sceneHandle;
  for (Transform* child : root.transform().children()) MoveToScene(child->gameObject(), sceneHandle);
}

void Runtime::DontDestroyOnLoad(Object& object) {
  GameObject* go = dynamic_cast<GameObject*>(&object);
  if (auto* component = dynamic_cast<Component*>(&object)) go = &component->gameObject();
  if (!go || go->isTemplate()) return;
  if (go->transform().parent()) {
    Console::Warning("DontDestroyOnLoad only works for root objects: '" + go->name() + "'");
    return;
  }
  MoveToScene(*go, Scene::kLasting);
}

// --- Destruction -----------------------------------------------------------

void Runtime::Destroy(Object& object, float delay) {
  BASTION_MAIN_THREAD_ONLY("Object::Destroy");
  // Only queues the object with its due time. At time 10 a delay of 2 gives 12, and a negative
  // delay counts as 0.
  pendingDestroy_.push_back({Ref<Object>(object), time_ + std::max(0.0f, delay)});
}

void Runtime::DestroyImmediate(Object& object) {
  BASTION_MAIN_THREAD_ONLY("Object::DestroyImmediate");
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    DestroyGameObjectNow(*go);
  } else if (auto* transform = dynamic_cast<Transform*>(&object)) {
    Console::Error("Can't destroy the Transform of '" + transform->name() + "': destroy its object instead");
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    DestroyComponentNow(*component);
  } else if (auto* routine = dynamic_cast<Coroutine*>(&object)) {
    routines_->Stop(Ref<Coroutine>(routine));
  } else {
    Console::Error("Destroying assets is not permitted: '" + object.name() + "'");
  }
}

void Runtime::DestroyScene(int sceneHandle) {
  // Roots are held as Refs because an OnDestroy callback may destroy another root of the scene
  // before its turn.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* go : ObjectsInScene(sceneHandle))
    if (!go->transform().parent()) roots.emplace_back(go);
  for (const Ref<GameObject>& root : roots)
    if (root) DestroyGameObjectNow(*root);
}

// Works in two phases: NotifyDestroy runs the callbacks while the hierarchy is still linked, then
// ReleaseGameObject frees it. If a callback destroys the parent, go is freed along with it, hence
// the Ref test between the phases.
void Runtime::DestroyGameObjectNow(GameObject& go) {
  if (go.destroying_) return;
  Ref<GameObject> ref(go);
  NotifyDestroy(go);
  if (!ref) return;
  if (Transform* parent = go.transform().parent()) std::erase(parent->children_, &go.transform());
  go.transform().parent_ = nullptr;
  ++Transform::changes_;
  ReleaseGameObject(go);
}

void Runtime::NotifyDestroy(GameObject& go) {
  go.destroying_ = true;
  for (const Ref<Behaviour>& ref : BehavioursOf(go)) {
    if (!ref) continue;
    routines_->StopAll(*ref);
    DisableBehaviour(*ref);
    // OnDestroy is paired with Awake: a behaviour that was never woken does not get it. OnDisable
    // may have destroyed the behaviour, so the Ref is tested again.
    if (ref && ref->awoken_) ref->OnDestroy();
  }
  std::vector<Ref<GameObject>> children;
  for (Transform* child : go.transform().children()) children.emplace_back(child->gameObject());
  for (const Ref<GameObject>& child : children)
    if (child && !child->destroying_) NotifyDestroy(*child);
}

// Frees children before their parent, walking a copy of the child list. The emptied slot stays in
// objects_, so the ownerSlot_ of other objects remains right.
void Runtime::ReleaseGameObject(GameObject& go) {
  std::vector<Transform*> children = go.transform().children();
  for (Transform* child : children) ReleaseGameObject(child->gameObject());
  for (const auto& c : go.components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) Unlist(*b);
  }
  const auto slot = static_cast<std::size_t>(go.ownerSlot_);
  --objectCount_;
  objectsDirty_ = true;
  objects_[slot].reset();
}

void Runtime::DestroyComponentNow(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    Ref<Behaviour> ref(b);
    routines_->StopAll(*b);
    DisableBehaviour(*b);
    if (ref && b->awoken_) b->OnDestroy();
    // A callback may already have removed the component; going on would unlist and remove a freed
    // object.
    if (!ref) return;
    Unlist(*b);
  }
  c.gameObject().RemoveComponent(c);
}
