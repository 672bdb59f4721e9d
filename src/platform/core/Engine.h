#pragma once
// The engine: owns the scenes and their objects, runs the frame loop and the clocks.
//
// One frame (Step):
//   1. read the clock: real delta, game delta = min(real, maxDelta) x timeScale
//   2. input events -> Input state
//   3. Start for components not yet started
//   4. fixed steps (0.02 s of game time each, counted in integer microseconds):
//        FixedUpdate, then tasks waiting for fixed steps
//   5. Start again (for objects made in FixedUpdate), Update
//   6. tasks waiting for game or real seconds
//   7. systems after update (animation, particles, audio), LateUpdate
//   8. draw list built and presented, queued screenshots written
//   9. tasks waiting for the end of the frame
//  10. deferred destruction, then a pending scene load
//
// Each engine owns all of its state: the objects, the clocks, the task scheduler, the handle
// table, and (through Local) what its subsystems keep: input, dump sections, script commands,
// audio, sprites, assets. Several engines may live in one process, one after another or side
// by side on one thread (the editor rates a level in solver games between its own frames).
// One of them is current: the one running a frame (Step enters it), or else the last one
// made or entered. Engine::Get() returns it, for code that has no engine at hand; nothing is
// kept behind it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Task.h"

namespace eng {

class DrawList;

class Time {
 public:
  static float deltaTime();          // game-time delta (the fixed step inside FixedUpdate)
  static float unscaledDeltaTime();  // real delta, capped
  // The step for motion the player drives (turning with a key or a stick): the game delta, but
  // a frame that follows a sleep counts as one normal frame. The input that woke the window
  // began at the end of the sleep, not at its start, so it must not move by the whole of it.
  static float inputDeltaTime();
  static float timeScale();
  static void SetTimeScale(float s);
  static double time();              // game time since start
  static double realtimeSinceStartup();
  static float fixedDeltaTime();
  static long frameCount();
};

using SceneBuilder = std::function<void()>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // The current engine (see above); Exists() is false when there is none.
  static Engine& Get() { return *current_; }
  static bool Exists() { return current_ != nullptr; }
  static Engine* Current() { return current_; }
  // Makes an engine current for a stretch of code and puts back the one before at its end.
  // Code that drives an engine other than the current one (builds in it, calls into its
  // objects) enters it so; Step, LoadSceneNow and the destructor enter their engine themselves.
  class Scope {
   public:
    explicit Scope(Engine* e);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Engine* previous_;
  };
  // Unique for every engine made in this process.
  uint64_t serial() const { return serial_; }

  HandleTable& handles() { return handles_; }
  TaskScheduler& scheduler() { return scheduler_; }
  const TaskScheduler& scheduler() const { return scheduler_; }
  // The engine's own copy of a subsystem's state, made on first use and destroyed with the
  // engine (after its objects). T needs a default constructor.
  template <class T>
  T& Local() {
    static const size_t slot = nextLocalSlot_++;
    if (locals_.size() <= slot) locals_.resize(slot + 1);
    std::shared_ptr<void>& p = locals_[slot];
    if (!p) {
      p = std::make_shared<T>();
      localOrder_.push_back(slot);
    }
    return *static_cast<T*>(p.get());
  }
  // True the first time this engine is asked with the tag type `Tag` (any type of the asker's,
  // a local struct will do): per-engine set-up done once.
  template <class Tag>
  bool FirstTime() {
    bool& done = Local<Once<Tag>>().done;
    if (done) return false;
    done = true;
    return true;
  }

  void SetBackend(Backend* b) { backend_ = b; }
  Backend* backend() const { return backend_; }

  // Scenes: a table of names and builder functions.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  // Replaces the current scene at the end of the frame. Unknown names log an error.
  bool LoadScene(const std::string& name);
  // Loads at once (start-up and tests); must not be called from inside a frame.
  bool LoadSceneNow(const std::string& name);
  const std::string& currentSceneName() const { return currentScene_; }
  int currentSceneId() const { return currentSceneId_; }
  Event<const std::string&> sceneLoaded;

  void Step();
  bool quitRequested = false;
  // What this engine's objects log goes nowhere (a solver game's board talks to no one, and
  // must not crowd the lines of the game it runs beside).
  bool silentLog = false;
  // Idle frames: real seconds until the next task, timer, delayed destruction or other due
  // thing wants a frame (0: the next frame; very large: nothing is due). The frame loop of a
  // window sleeps that long, or until input, when a frame changed nothing on screen.
  // `animationWait`: what an animation or effect that wants every frame may wait instead
  // (an animation whose last frames changed no pixel can go a little longer between frames;
  // tasks, timers and scene changes keep their times).
  double SecondsUntilDue(double animationWait = 0) const;
  // The frame loop slept on purpose: the next frame's delta is the whole sleep, not capped,
  // so game-time waits and timers stay on time.
  void ResumeAfterWait() { resumedAfterWait_ = true; }
  // Services that know when they want the next frame (real seconds from now).
  int AddDueSource(std::function<double()> fn);
  void RemoveDueSource(int id);
  void Quit() { quitRequested = true; }

  // Objects
  GameObject* CreateObject(std::string name, GameObject* parent);
  void DestroyObject(GameObject* obj, float delay);
  void DestroyComponent(Component* c);
  void MakePersistent(GameObject* obj);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Both answer from a cache that any change to the scene's shape (an object or component
  // made or destroyed, an object switched on or off or moved to another parent) clears: the
  // answer and its order are those of a search, without searching the scene every frame.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    const std::vector<Component*>& found = Found<T>(includeInactive);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    const std::vector<Component*>& found = Found<T>(includeInactive);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
  }
  // The same answer without a copy, for code that only looks through it there and then (the
  // list is the engine's: it changes with the scene's shape).
  template <class T>
  const std::vector<Component*>& ObjectsOfType(bool includeInactive = false) const {
    return Found<T>(includeInactive);
  }
  uint64_t shapeVersion() const { return shapeVersion_; }
  // Something was switched on or off, or moved to another parent.
  void SceneShapeChanged() {
    ++shapeVersion_;
    ++activity_;
  }
  // Objects or components were made or went: a shape change too.
  void SceneStructureChanged() {
    ++structureVersion_;
    SceneShapeChanged();
  }
  // A component may have become able to start (switched on, woken): the next frame looks.
  void NoteActivity() { ++activity_; }

  // Building: components added between BeginBuild and EndBuild get Awake at the end.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // Systems: engine services that run once a frame at a phase.
  enum class Phase { AfterInput, AfterUpdate, BeforeRender, AfterRender };
  int AddSystem(Phase phase, std::function<void()> fn);
  void RemoveSystem(int id);

  // Rendering
  // Saved after the frame is drawn. A failure is logged; one asked for by the run itself
  // (`counted`: the command line, a script) is also counted in failedScreenshots.
  void QueueScreenshot(const std::string& path, bool counted = false);
  long failedScreenshots = 0;
  const DrawList& lastDrawList() const;
  DrawList& currentDrawList() { return *drawList_; }  // for BeforeRender systems

  // Clocks
  float timeScale = 1.0f;
  float maxDeltaTime = 1.0f / 3.0f;
  static constexpr int64_t kFixedStepMicros = 20000;
  static constexpr float kNormalFrame = 1.0f / 60.0f;
  float deltaTime = 0, unscaledDeltaTime = 0, inputDeltaTime = 0;
  double gameTime = 0, realTime = 0;
  long frameCount = 0;
  bool inFixedStep = false;

  size_t componentCount() const { return components_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  template <class Tag>
  struct Once {
    bool done = false;
  };
  static void MakeCurrent(Engine* e);
  static inline Engine* current_ = nullptr;
  static inline size_t nextLocalSlot_ = 0;
  void RegisterComponent(Component* c);
  static void CallDestroy(Component* c);
  void AwakeAndEnable(Component* c);
  void RunStarts();
  void ForEachLive(const std::function<void(Component*)>& fn);
  void ProcessDestroys(bool all);
  void DestroyTree(GameObject* obj);
  void FreeDestroyed();
  void UnloadScene(int sceneId);
  void RunSystems(Phase p);
  void Render();

  template <class T>
  const std::vector<Component*>& Found(bool includeInactive) const {
    // One slot per type, numbered on first use: no map keyed by type names to search.
    static const size_t slot = nextFoundSlot_++;
    if (found_.size() <= slot * 2 + 1) found_.resize(slot * 2 + 2);
    // All of them, switched on or off, are searched for only when objects or components came
    // or went; the ones switched on are picked from those, in the same order, when anything was
    // switched on or off (objects are, every busy frame: shots, sparks, falling bubbles).
    FoundCache& all = found_[slot * 2];
    if (all.version != structureVersion_) {
      all.found.clear();
      for (auto& o : objects_) {
        if (o->destroying_) continue;
        for (T* p : o->GetComponents<T>()) all.found.push_back(p);
      }
      all.version = structureVersion_;
      found_[slot * 2 + 1].version = 0;
    }
    if (includeInactive) return all.found;
    FoundCache& active = found_[slot * 2 + 1];
    if (active.version != shapeVersion_) {
      active.found.clear();
      for (Component* c : all.found)
        if (c->gameObject()->activeInHierarchy()) active.found.push_back(c);
      active.version = shapeVersion_;
    }
    return active.found;
  }
  struct FoundCache {
    uint64_t version = 0;
    std::vector<Component*> found;
  };
  mutable std::vector<FoundCache> found_;
  static inline size_t nextFoundSlot_ = 0;
  uint64_t shapeVersion_ = 1;
  uint64_t structureVersion_ = 1;

  // First among the members: everything below may hold handles or tasks, and the locals
  // (destroyed by hand, in ~Engine) may be reached while objects go.
  uint64_t serial_;
  Engine* madeWhile_;  // the engine current when this one was made, current again after it
  HandleTable handles_;
  TaskScheduler scheduler_;
  std::vector<std::shared_ptr<void>> locals_;
  std::vector<size_t> localOrder_;
  Backend* backend_ = nullptr;
  std::map<std::string, SceneBuilder> scenes_;
  std::string currentScene_;
  std::string pendingScene_;
  int currentSceneId_ = 1;
  int nextSceneId_ = 2;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // The same components, in the same order, each list holding only those that may still want
  // that pass: most components have no per-frame hook, and a walk over every one of them each
  // frame is the engine's largest fixed cost in a full scene.
  std::vector<Component*> unstartedList_, fixedUpdaters_, updaters_, lateUpdaters_, renderers_;
  template <class Call>
  void RunPass(std::vector<Component*>& list, bool Component::*dropped, Call call);
  std::vector<Component*> pendingBuild_;
  int buildDepth_ = 0;
  struct PendingDestroy {
    Ref<GameObject> obj;
    double due;
  };
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<Component*> pendingComponentDestroys_;
  bool needsCompact_ = false;
  int64_t accumulatorMicros_ = 0;
  double lastNow_ = -1;
  struct System {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<System> systems_;
  int nextSystemId_ = 1;
  std::vector<std::pair<int, std::function<double()>>> dueSources_;
  bool resumedAfterWait_ = false;
  bool unstarted_ = true;  // a component registered since the last Start pass
  uint64_t activity_ = 1, activityAtStarts_ = 0;  // Start passes look only after a change
  std::vector<std::pair<std::string, bool>> screenshots_;  // path, counted
  std::unique_ptr<DrawList> drawList_;
};

}  // namespace eng
