#pragma once
// Scene objects, their transforms and components.
//
// Objects are owned by the engine (per scene); components are owned by their object. Code
// refers to both through Ref<T>, which reads as none once the target is destroyed.
//
// Lifecycle of a component, in the order the engine calls it:
//   Awake      once, when it is created on an active object, or when its object first becomes
//              active. Inside a scene build or an Instantiate, Awake waits until the whole
//              tree has been built and its fields set.
//   OnEnable   right after Awake, and whenever it (or its object) becomes enabled/active again.
//   Start      once, before the first FixedUpdate/Update it takes part in.
//   FixedUpdate, Update, LateUpdate   each frame while active and enabled.
//   OnDisable  when it or its object stops being active; also before OnDestroy.
//   OnDestroy  when the object or component is destroyed (at the end of the frame).
// Deactivating or destroying an object stops the tasks of its components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"

namespace eng {

class Engine;
class GameObject;
class Component;
class UIComponent;
struct RenderContext;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  Vec2 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }  // degrees about z, counter-clockwise
  void SetLocalRotation(float deg) { localRotation_ = deg; }
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { localScale_ = s; }

  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;  // world degrees
  void SetRotation(float worldDeg);
  Vec2 lossyScale() const;
  Vec2 up() const { return Vec2{0, 1}.Rotated(rotation()); }
  Vec2 right() const { return Vec2{1, 0}.Rotated(rotation()); }
  void SetUp(Vec2 dir);
  void Translate(Vec2 worldDelta) { SetPosition(position() + worldDelta); }

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  Transform* Find(std::string_view childPath) const;  // "a/b" relative path
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  GameObject* gameObject() const { return owner_; }
  const std::vector<GameObject*>& children() const { return children_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec2 localPosition_{};
  float localRotation_ = 0;
  Vec2 localScale_{1, 1};
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  // The engine this component's object lives in.
  Engine& engine() const;
  Handle handle() const { return handle_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // This component as a UI one, or null: the UI walks every object's components each frame,
  // and asking this is far cheaper than a dynamic_cast.
  virtual UIComponent* asUI() { return nullptr; }

  // Game hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // A component that does not override one of these is dropped from that pass for good the
  // first time it is called (an override must not call these).
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDestroy() {}
  // A named message from an animation event. Returns whether this component handles it.
  virtual bool OnMessage(std::string_view /*name*/) { return false; }
  // Called each frame to collect what this component draws (renderers only).
  virtual void Render(RenderContext&) {}

  // Tasks belong to the component that starts them.
  uint64_t StartTask(Task&& t);
  void StopTask(uint64_t id);
  void StopAllTasks();
  size_t RunningTaskCount();

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

 protected:
  bool wantsRender_ = false;  // set by renderers in their constructor
  bool noFixedUpdate_ = false, noUpdate_ = false, noLateUpdate_ = false;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  Handle handle_{};
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and no OnDisable since
  bool started_ = false;
  bool pendingBuild_ = false;  // created inside a build; Awake waits for its end
  bool destroyed_ = false;
  struct RunningTask {
    uint64_t id;
    Task task;
  };
  std::vector<RunningTask> tasks_;
  uint64_t nextTaskId_ = 1;
};

class GameObject {
 public:
  // Creates an object in the current scene (or under parent, in the parent's scene).
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  static GameObject* Find(std::string_view name);  // first active object with this name

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }
  Handle handle() const { return handle_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool destroyed() const { return destroying_; }
  int sceneId() const { return sceneId_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (GameObject* ch : transform_.children_)
      if (T* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
    for (GameObject* ch : transform_.children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  GameObject() : transform_(this) {}
  void Attach(std::unique_ptr<Component> c);
  void OnHierarchyActivityChanged(bool nowActive);

  Transform transform_;
  Engine* engine_ = nullptr;
  Handle handle_{};
  bool activeSelf_ = true;
  bool destroying_ = false;
  // activeInHierarchy as of the engine's scene shape `activeVersion_` (every switch and every
  // change of parent changes the shape): the walk up the parents is taken once per change.
  mutable bool activeCached_ = false;
  mutable uint64_t activeVersion_ = 0;
  int sceneId_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
// Inline: the frame loop asks it of every component in every pass.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

// A template ("prefab"): builds a fresh object tree with its components' fields set.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

GameObject* Instantiate(const Template& t, Vec2 position, float rotationDeg = 0, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);  // at the parent's origin
void Destroy(GameObject* obj, float delaySeconds = 0);  // at the end of the frame (or after delay)
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* obj);  // the root of obj survives scene loads

}  // namespace eng
