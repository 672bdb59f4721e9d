/*
 * Keeps the scene tree and its transforms, and turns changes of activity into component callbacks.
 * Transforms store only local values; world values are worked out through the parents on every
 * call. SetActive and SetParent compare the object's activity before and after, and on a
 * difference OnHierarchyActivityChanged walks down the tree calling Awake, OnEnable or OnDisable.
 * SetEnabled does the same for one component, and the awoken_ and enableCalled_ flags they share
 * keep the calls paired. Instantiate builds a tree between BeginBuild and EndBuild; creation and
 * destruction themselves are passed to the engine.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

// ---- Transform ------------------------------------------------------------------------

Transform* Transform::parent() const { return parent_ ? &parent_->transform_ : nullptr; }

// Applies scale, then rotation, then translation, once per level up to the root. With scale {2,
// 1}, rotation 90 and position {5, 0}, the point {1, 0} becomes {2, 0}, then {0, 2}, then {5, 2}.
Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 p = localPosition_ + Vec2{local.x * localScale_.x, local.y * localScale_.y}.Rotated(localRotation_);
  return parent_ ? parent_->transform_.TransformPoint(p) : p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  // The outermost parent is undone first, the reverse of TransformPoint's order.
  Vec2 p = parent_ ? parent_->transform_.InverseTransformPoint(world) : world;
  Vec2 q = (p - localPosition_).Rotated(-localRotation_);
  // An axis scaled to 0 has no inverse, so it yields 0 instead of dividing by zero.
  return {localScale_.x != 0 ? q.x / localScale_.x : 0, localScale_.y != 0 ? q.y / localScale_.y : 0};
}

// The object's own scale and rotation do not move its origin, so only the parents' transforms are
// applied.
Vec2 Transform::position() const { return parent_ ? parent_->transform_.TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec2 world) {
  localPosition_ = parent_ ? parent_->transform_.InverseTransformPoint(world) : world;
}

float Transform::rotation() const { return localRotation_ + (parent_ ? parent_->transform_.rotation() : 0.0f); }

void Transform::SetRotation(float worldDeg) {
  localRotation_ = worldDeg - (parent_ ? parent_->transform_.rotation() : 0.0f);
}

Vec2 Transform::lossyScale() const {
  Vec2 ps = parent_ ? parent_->transform_.lossyScale() : Vec2{1, 1};
  return {ps.x * localScale_.x, ps.y * localScale_.y};
}

void Transform::SetUp(Vec2 dir) {
  // A direction this short has no usable angle, so the rotation stays as it was.
  if (dir.SqrLength() < 1e-12f) return;
  // Measures the angle from +y, not +x: {1, 0} gives atan2(-1, 0), or -90 degrees, which turns
  // up() to {1, 0}.
  SetRotation(std::atan2(-dir.x, dir.y) * kRad2Deg);
}

void Transform::SetParent(GameObject* p, bool stays) { SetParent(p ? &p->transform_ : nullptr, stays); }

void Transform::SetParent(Transform* p, bool stays) {
  GameObject* newParent = p ? p->owner_ : nullptr;
  if (newParent == parent_) return;
  for (GameObject* a = newParent; a; a = a->transform_.parent_)
    if (a == owner_) return;  // refusing to make an object its own ancestor
  bool wasActive = owner_->activeInHierarchy();
  owner_->engine_->SceneShapeChanged();
  // World values are computed through parent_, so they must be read before it changes.
  Vec2 wp = position();
  float wr = rotation();
  Vec2 ws = lossyScale();
  if (parent_) {
    auto& ch = parent_->transform_.children_;
    ch.erase(std::remove(ch.begin(), ch.end(), owner_), ch.end());
  }
  parent_ = newParent;
  owner_->engine_->SceneShapeChanged();  // what was looked up in between is stale
  if (parent_) {
    parent_->transform_.children_.push_back(owner_);
    owner_->sceneId_ = parent_->sceneId_;
  }
  if (stays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec2 ps = parent_ ? parent_->transform_.lossyScale() : Vec2{1, 1};
    // World scale 6 under a parent scaled by 3 gives local scale 2. Under a zero-scaled axis the
    // world value is kept as the local one.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
  }
  bool nowActive = owner_->activeInHierarchy();
  // Comes last, so callbacks see the new parent and the final placement.
  if (wasActive != nowActive) owner_->OnHierarchyActivityChanged(nowActive);
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
  return &children_[i]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* c : children_) {
    if (c->destroying_ || c->name != head) continue;
    if (slash == std::string_view::npos) return &c->transform_;
    // Siblings may share a name, so a miss below one match goes on to the next: "a/b" is found
    // under the second "a" if the first has no "b".
    if (Transform* t = c->transform_.Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& ch = parent_->transform_.children_;
  return static_cast<int>(std::find(ch.begin(), ch.end(), owner_) - ch.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& ch = parent_->transform_.children_;
  ch.erase(std::remove(ch.begin(), ch.end(), owner_), ch.end());
  // Clamped after the removal, so i is the final position: moving A to 2 in A, B, C leaves B, C
  // and gives B, C, A.
  i = std::clamp(i, 0, static_cast<int>(ch.size()));
  ch.insert(ch.begin() + i, owner_);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// ---- Component ------------------------------------------------------------------------

Component::~Component() {
  tasks_.clear();
  // The release raises the slot's generation, so leftover Refs read as none even once the slot is
  // reused.
  HandleTable::Release(handle_);
}

Transform& Component::transform() const { return owner_->transform_; }
Engine& Component::engine() const { return *owner_->engine_; }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (owner_) owner_->engine_->NoteActivity();
  // Here only the flag is recorded; OnHierarchyActivityChanged reads it when the object becomes
  // active.
  if (destroyed_ || pendingBuild_ || !owner_->activeInHierarchy()) return;
  if (e) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Checked again because Awake may have disabled or destroyed this component, or already caused
    // OnEnable through a nested SetEnabled.
    if (enabled_ && !enableCalled_ && !destroyed_) {
      // Set before the call, so that disabling from inside OnEnable still reaches OnDisable.
      enableCalled_ = true;
      OnEnable();
    }
  } else if (enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

uint64_t Component::StartTask(Task&& t) {
  // Finished tasks are dropped here rather than each frame.
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const RunningTask& r) { return r.task.Done(); }),
               tasks_.end());
  // Real ids start at 1, so 0 tells the caller that nothing is left to stop.
  if (t.Done()) return 0;
  if (destroyed_ || !owner_->activeInHierarchy()) {
    t.Cancel();  // a component that cannot run tasks stops them at once
    return 0;
  }
  uint64_t id = nextTaskId_++;
  tasks_.push_back({id, std::move(t)});
  return id;
}

void Component::StopTask(uint64_t id) {
  for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
    if (it->id == id) {
      // Taken out of the list before cancelling, since destroying the frame runs its locals'
      // destructors, which may start or stop tasks here and invalidate the iterator.
      Task t = std::move(it->task);
      tasks_.erase(it);
      t.Cancel();
      return;
    }
  }
}

void Component::StopAllTasks() {
  std::vector<RunningTask> tasks;
  tasks.swap(tasks_);
  for (auto& r : tasks) r.task.Cancel();
}

size_t Component::RunningTaskCount() {
  size_t n = 0;
  // Finished tasks stay in the list until the next StartTask, so they are skipped here.
  for (auto& r : tasks_)
    if (!r.task.Done()) ++n;
  return n;
}

// ---- GameObject -----------------------------------------------------------------------

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return (parent ? parent->engine() : Engine::Get()).CreateObject(std::move(name), parent);
}

// Both go to the current engine: code running in a frame finds its own engine's objects.
GameObject* GameObject::Find(std::string_view name) {
  for (auto& o : Engine::Get().objects())
    if (!o->destroying_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject::~GameObject() {
  components_.clear();
  HandleTable::Release(handle_);
}

bool GameObject::activeInHierarchy() const {
  const uint64_t version = engine_->shapeVersion();
  // Version 0 never matches, because a new object has activeVersion_ 0 with nothing cached yet.
  if (version != 0 && version == activeVersion_) return activeCached_;
  bool active = true;
  for (const GameObject* o = this; o && active; o = o->transform_.parent_) active = o->activeSelf_;
  activeVersion_ = version;
  activeCached_ = active;
  return active;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroying_) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  // Must come before the second query, which could otherwise return the cached old answer.
  engine_->SceneShapeChanged();
  bool now = activeInHierarchy();
  if (was != now) OnHierarchyActivityChanged(now);
}

void GameObject::OnHierarchyActivityChanged(bool nowActive) {
  // The size is read again on each turn and c is a plain pointer, because a callback may add
  // components and make the vector reallocate.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || c->pendingBuild_) continue;
    if (nowActive) {
      if (!activeInHierarchy()) return;  // a callback switched us off again
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && activeInHierarchy()) {
        c->enableCalled_ = true;
        c->OnEnable();
      }
    } else {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
      // Runs for disabled components too: SetEnabled(false) leaves tasks running, but deactivating
      // the object stops them.
      c->StopAllTasks();
    }
  }
  // Works on a copy, since callbacks may add children or move them to another parent.
  std::vector<GameObject*> kids = transform_.children_;
  for (GameObject* ch : kids)
    if (ch->activeSelf_ && !ch->destroying_) ch->OnHierarchyActivityChanged(nowActive);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Owner and handle are set before the engine is told of the component.
  raw->owner_ = this;
  raw->handle_ = engine_->handles_.Add(raw);
  components_.push_back(std::move(c));
  engine_->RegisterComponent(raw);
}

// ---- Free functions -------------------------------------------------------------------

GameObject* Instantiate(const Template& t, Vec2 position, float rotationDeg, GameObject* parent) {
  Engine& e = parent ? parent->engine() : Engine::Get();
  e.BeginBuild();
  GameObject* root = e.CreateObject(t.name, nullptr);
  if (t.build) t.build(*root);
  // Placed after build, so these values replace whatever build gave the root. It has no parent
  // yet, so they are world values, and SetParent with true keeps them.
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotationDeg);
  if (parent) root->transform().SetParent(parent, true);
  e.EndBuild();
  return root;
}

GameObject* Instantiate(const Template& t, GameObject* parent) {
  Engine& e = parent ? parent->engine() : Engine::Get();
  e.BeginBuild();
  GameObject* root = e.CreateObject(t.name, nullptr);
  if (t.build) t.build(*root);
  // Keeps the local values from build: a root left at {0, 0} lands on the parent's origin.
  if (parent) root->transform().SetParent(parent, false);
  e.EndBuild();
  return root;
}

void Destroy(GameObject* obj, float delay) {
  // Null is ignored, so a Ref that already reads as none may be passed.
  if (obj) obj->engine().DestroyObject(obj, delay);
}
void Destroy(Component* c) {
  if (c) c->engine().DestroyComponent(c);
}
void DontDestroyOnLoad(GameObject* obj) {
  if (obj) obj->engine().MakePersistent(obj);
}

}  // namespace eng
