/*
 * Drives a scene of objects and components from frame to frame and decides when their callbacks
 * run. Objects are owned by objects_, while the per-pass lists hold components by raw pointer, so
 * destruction goes in stages: a request is queued, DestroyTree or CallDestroy runs the callbacks
 * and withdraws handles, and FreeDestroyed purges the lists before it frees memory. Step runs
 * these stages at the end of a frame, with a scene change last. Version counters tell the lookups
 * and RunStarts when to look again. Code runs against one current engine, which Scope switches and
 * puts back.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace eng {
namespace {
uint64_t NextSerial() {
  static uint64_t next = 1;
  return next++;
}
// The engines alive now, to know whether one may become current again.
std::vector<Engine*>& Alive() {
  // Allocated once and not deleted, so an engine destroyed during static destruction can still
  // take itself off the list.
  static auto* alive = new std::vector<Engine*>;
  return *alive;
}
// Compares the pointer without following it, so it can be asked about an engine that is already
// gone.
bool IsAlive(Engine* e) { return e && std::find(Alive().begin(), Alive().end(), e) != Alive().end(); }
}  // namespace

// ---- Time -----------------------------------------------------------------------------

float Time::deltaTime() {
  Engine& e = Engine::Get();
  return e.inFixedStep ? fixedDeltaTime() : e.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime; }
float Time::inputDeltaTime() { return Engine::Get().inputDeltaTime; }
float Time::timeScale() { return Engine::Get().timeScale; }
// A negative scale becomes 0. At 0 game time stands still, so no fixed steps accrue and delayed
// destructions don't come due, while real time runs on.
void Time::SetTimeScale(float s) { Engine::Get().timeScale = s < 0 ? 0 : s; }
double Time::time() { return Engine::Get().gameTime; }
double Time::realtimeSinceStartup() { return Engine::Get().realTime; }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::kFixedStepMicros) / 1e6f; }
long Time::frameCount() { return Engine::Get().frameCount; }

// ---- Engine ---------------------------------------------------------------------------

// A new engine is current until another is made or entered: code that builds one and uses it
// at once, as tests and tools do, needs nothing more.
Engine::Engine()
    : serial_(NextSerial()),
      madeWhile_(current_),
      handles_(static_cast<uint32_t>(serial_)),
      drawList_(std::make_unique<DrawList>()) {
  // Serial 3 starts at 3 x 2^40, which leaves 2^40 shape changes before the numbers of serial 4
  // begin.
  shapeVersion_ = serial_ << 40;  // never a number an object of an earlier engine has seen
  Alive().push_back(this);
  MakeCurrent(this);
}

Engine::~Engine() {
  {
    Scope inside(this);  // the objects' last callbacks run in their own engine
    // Everything goes, persistent objects included, with the usual callbacks.
    std::vector<GameObject*> roots;
    // The roots are gathered first because callbacks in DestroyTree may create objects, and
    // growing objects_ would break this loop.
    for (auto& o : objects_)
      if (!o->transform_.parent_) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyTree(r);
    FreeDestroyed();
    scheduler_.CollectGarbage();
    scheduler_.Clear();
    objects_.clear();
    // The subsystems' states go last, newest first: an older one may still be told of a
    // newer one's end.
    for (auto it = localOrder_.rbegin(); it != localOrder_.rend(); ++it) locals_[*it].reset();
  }
  // Must come before the choice below, or Alive().back() could pick the engine that is going away.
  std::erase(Alive(), this);
  // If B was made while A was current, destroying B makes A current again; if A is gone, the
  // newest engine still alive takes over. When some other engine is current, nothing changes.
  if (current_ == this) MakeCurrent(IsAlive(madeWhile_) ? madeWhile_ : (Alive().empty() ? nullptr : Alive().back()));
}

// The two pointers move together; setting one alone would leave Engine::Get() and
// HandleTable::current pointing into different engines.
void Engine::MakeCurrent(Engine* e) {
  current_ = e;
  HandleTable::current = e ? &e->handles_ : nullptr;
}

// A null engine leaves the current one in place.
Engine::Scope::Scope(Engine* e) : previous_(current_) {
  if (e) MakeCurrent(e);
}
Engine::Scope::~Scope() {
  // An engine that died inside the scope is not put back; the one current by then stays.
  if (previous_ != current_ && (previous_ == nullptr || IsAlive(previous_))) MakeCurrent(previous_);
}


void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

// Only notes the name, and Step does the loading after the frame's destructions. The last valid
// call in a frame wins, and an unknown name leaves an earlier request standing.
bool Engine::LoadScene(const std::string& name) {
  if (!scenes_.count(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the game's list of scenes.");
    return false;
  }
  pendingScene_ = name;
  return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  Scope inside(this);
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the game's list of scenes.");
    return false;
  }
  // Cleared before the build, so a LoadScene called by the builder or an Awake stays pending for a
  // later frame.
  pendingScene_.clear();
  UnloadScene(currentSceneId_);
  FreeDestroyed();
  scheduler_.CollectGarbage();
  // The new id is set before the builder runs, so that what it creates belongs to the new scene.
  // Ids start at 1, so objects made before the first load go when that load unloads scene 1.
  currentSceneId_ = nextSceneId_++;
  currentScene_ = name;
  BeginBuild();
  it->second();
  EndBuild();
  sceneLoaded(name);
  return true;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject());
  GameObject* raw = obj.get();
  raw->name = std::move(name);
  raw->engine_ = this;
  raw->handle_ = handles_.Add(raw);
  raw->sceneId_ = currentSceneId_;
  objects_.push_back(std::move(obj));
  SceneStructureChanged();
  if (parent) raw->transform_.SetParent(parent, false);
  return raw;
}

// Each component enters all the update lists and drops out of those it doesn't need later, in
// RunPass. wantsRender_ is read only here, so it must be set before registration.
void Engine::RegisterComponent(Component* c) {
  components_.push_back(c);
  unstartedList_.push_back(c);
  fixedUpdaters_.push_back(c);
  updaters_.push_back(c);
  lateUpdaters_.push_back(c);
  if (c->wantsRender_) renderers_.push_back(c);
  unstarted_ = true;
  SceneStructureChanged();
  if (buildDepth_ > 0) {
    c->pendingBuild_ = true;
    pendingBuild_.push_back(c);
  } else {
    AwakeAndEnable(c);
  }
}

// May be called repeatedly: the two flags let Awake run once, and OnEnable once until CallDestroy
// or other code clears its flag. On an inactive object it does nothing, and the component waits
// for a later call.
void Engine::AwakeAndEnable(Component* c) {
  if (c->destroyed_ || !c->owner_->activeInHierarchy()) return;
  Scope inside(this);  // a component made in another engine's frame wakes in its own
  NoteActivity();
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Everything is tested again because Awake may have disabled or destroyed the component or
  // switched its object off.
  if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
}

// Only the outermost EndBuild wakes anything, so nested builds wake together; a call without a
// matching BeginBuild does nothing.
void Engine::EndBuild() {
  if (buildDepth_ <= 0 || --buildDepth_ > 0) return;
  std::vector<Component*> built;
  built.swap(pendingBuild_);
  // Held as handles because one component's Awake may destroy another that is still to come, whose
  // handle then yields null.
  std::vector<Ref<Component>> refs(built.begin(), built.end());
  for (Component* c : built) c->pendingBuild_ = false;
  for (auto& r : refs)
    if (Component* c = r.get()) AwakeAndEnable(c);
}

// Only queues, so even a delay of 0 leaves the object in place until ProcessDestroys. The delay
// counts game time: 0.5 asked at gameTime 2.0 is due at 2.5. If the same object is queued twice,
// the earlier time wins and the other entry finds a null handle.
void Engine::DestroyObject(GameObject* obj, float delay) {
  if (!obj || obj->destroying_) return;
  pendingDestroys_.push_back({Ref<GameObject>(obj), gameTime + std::max(0.0f, delay)});
}

void Engine::DestroyComponent(Component* c) {
  if (!c || c->destroyed_) return;
  pendingComponentDestroys_.push_back(c);
}

// Scene id 0 is never given to a scene, so UnloadScene passes the object by. The root is marked
// because unloading looks at roots only; the whole tree around obj therefore persists.
void Engine::MakePersistent(GameObject* obj) {
  GameObject* root = obj;
  while (root->transform_.parent_) root = root->transform_.parent_;
  root->sceneId_ = 0;
}

// The order matters: OnDisable, if OnEnable had run, then the tasks stop, then OnDestroy, if Awake
// had run. The handle is released last, so it still resolves during the callbacks. The memory
// stays until FreeDestroyed.
void Engine::CallDestroy(Component* c) {
  if (c->destroyed_) return;
  c->owner_->engine_->SceneStructureChanged();
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  c->StopAllTasks();
  if (c->awoken_) c->OnDestroy();
  c->StopAllTasks();  // OnDestroy may not start new work
  c->destroyed_ = true;
  c->owner_->engine_->SceneStructureChanged();  // whatever was looked up in its callbacks had it
  HandleTable::Release(c->handle_);
  c->handle_ = {};
}

void Engine::DestroyTree(GameObject* obj) {
  if (obj->destroying_) return;
  // Set before any callback, so a callback that leads back to this object returns at once.
  obj->destroying_ = true;
  SceneStructureChanged();
  for (size_t i = 0; i < obj->components_.size(); ++i) CallDestroy(obj->components_[i].get());
  // A copy, because each child erases itself from children_ as it is destroyed.
  std::vector<GameObject*> kids = obj->transform_.children_;
  for (GameObject* k : kids) DestroyTree(k);
  if (GameObject* p = obj->transform_.parent_) {
    auto& ch = p->transform_.children_;
    ch.erase(std::remove(ch.begin(), ch.end(), obj), ch.end());
    obj->transform_.parent_ = nullptr;
    SceneStructureChanged();
  }
  handles_.Remove(obj->handle_);
  obj->handle_ = {};
  needsCompact_ = true;
}

// Both queues are swapped out first, so what the callbacks ask to destroy waits for the next call.
// With `all`, due times are ignored.
void Engine::ProcessDestroys(bool all) {
  std::vector<Component*> comps;
  comps.swap(pendingComponentDestroys_);
  for (Component* c : comps) {
    CallDestroy(c);
    needsCompact_ = true;
  }
  std::vector<PendingDestroy> pass;
  pass.swap(pendingDestroys_);
  for (auto& p : pass) {
    GameObject* o = p.obj.get();
    if (!o) continue;
    if (all || p.due <= gameTime + 1e-9) DestroyTree(o);
    else pendingDestroys_.push_back(p);
  }
}

void Engine::FreeDestroyed() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  SceneStructureChanged();
  auto gone = [](Component* c) { return c->destroyed_ || c->owner_->destroying_; };
  // The raw pointers must leave every list before the objects that own the components are freed
  // below.
  for (auto* list : {&components_, &unstartedList_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &renderers_})
    std::erase_if(*list, gone);
  // Detached components go before their objects.
  for (auto& o : objects_) {
    if (o->destroying_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return c->destroyed_; }),
             cs.end());
  }
  // The doomed objects leave objects_ before their destructors run, so the list is whole by then.
  // The partition is stable because the lookups answer in the order of objects_.
  std::vector<std::unique_ptr<GameObject>> doomed;
  auto it = std::stable_partition(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return !o->destroying_; });
  std::move(it, objects_.end(), std::back_inserter(doomed));
  objects_.erase(it, objects_.end());
  doomed.clear();
}

void Engine::UnloadScene(int sceneId) {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->destroying_ && !o->transform_.parent_ && o->sceneId_ == sceneId) roots.push_back(o.get());
  for (GameObject* r : roots) DestroyTree(r);
  // Delayed destructions of objects that are now gone are dropped with them.
}

int Engine::AddSystem(Phase phase, std::function<void()> fn) {
  // Systems and due sources draw ids from one counter, so an id never stands for both.
  systems_.push_back({nextSystemId_, phase, std::move(fn)});
  return nextSystemId_++;
}

void Engine::RemoveSystem(int id) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [id](const System& s) { return s.id == id; }),
                 systems_.end());
}

int Engine::AddDueSource(std::function<double()> fn) {
  dueSources_.emplace_back(nextSystemId_, std::move(fn));
  return nextSystemId_++;
}

void Engine::RemoveDueSource(int id) {
  std::erase_if(dueSources_, [id](const auto& s) { return s.first == id; });
}

double Engine::SecondsUntilDue(double animationWait) const {
  if (!pendingScene_.empty() || unstarted_ || !pendingComponentDestroys_.empty()) return 0;
  Scope inside(const_cast<Engine*>(this));  // the due sources ask their own engine's state
  const TaskScheduler::Due due = scheduler_.NextDue();
  if (due.everyFrame) return 0;
  double wait = due.realTime - realTime;
  double gameDue = due.gameTime;
  for (const auto& p : pendingDestroys_) gameDue = std::min(gameDue, p.due);
  // Three steps to wait with 5000 microseconds already gathered make 3 x 20000 - 5000 = 55000, or
  // 0.055 s of game time.
  if (due.fixedSteps > 0)
    gameDue = std::min(gameDue, gameTime + static_cast<double>(due.fixedSteps * kFixedStepMicros - accumulatorMicros_) / 1e6);
  // Game seconds become real ones: 1 s of game time at scale 0.5 is 2 s away. At scale 0 game time
  // never arrives, so only real waits count.
  if (timeScale > 0 && gameDue < 1e299) wait = std::min(wait, (gameDue - gameTime) / timeScale);
  for (const auto& s : dueSources_) {
    // A source that answers 0 or less wants every frame and gets animationWait instead.
    const double v = s.second();
    wait = std::min(wait, v > 0 ? v : std::max(0.0, animationWait));
  }
  return std::max(0.0, wait);
}

void Engine::RunSystems(Phase p) {
  // A copy lets systems add or remove systems while they run; one removed during the pass still
  // runs in it.
  std::vector<System> snapshot = systems_;
  for (auto& s : snapshot)
    if (s.phase == p) s.fn();
}

void Engine::RunStarts() {
  // Nothing was added, switched on or woken since the last pass: nothing can start.
  if (!unstarted_ && activity_ == activityAtStarts_) return;
  // Noted before the loop, so a change made by a Start brings on another pass.
  activityAtStarts_ = activity_;
  unstarted_ = false;
  bool any = false;
  // By index: a Start may add components, which start in this same pass.
  for (size_t i = 0; i < unstartedList_.size(); ++i) {
    Component* c = unstartedList_[i];
    if (!c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
    any = any || c->started_;
  }
  // Started components leave only after the loop, so its indexes hold. Those inactive or disabled
  // stay and are tried again.
  if (any) std::erase_if(unstartedList_, [](Component* c) { return c->started_; });
}

// `dropped` names the flag that takes a component out of this list. Components enter the lists
// only at registration, so one that is dropped doesn't come back.
template <class Call>
void Engine::RunPass(std::vector<Component*>& list, bool Component::*dropped, Call call) {
  bool drop = false;
  const size_t n = list.size();  // components added during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->*dropped) {
      drop = true;
      continue;
    }
    if (c->started_ && c->isActiveAndEnabled()) call(c);
  }
  if (drop) {
    // Only the first n can have been dropped; later ones are kept in their place.
    auto end = std::remove_if(list.begin(), list.begin() + static_cast<long>(n), [dropped](Component* c) { return c->*dropped; });
    list.erase(end, list.begin() + static_cast<long>(n));
  }
}

void Engine::QueueScreenshot(const std::string& path, bool counted) { screenshots_.emplace_back(path, counted); }
const DrawList& Engine::lastDrawList() const { return *drawList_; }

void Engine::Render() {
  drawList_->Clear();
  Camera* cam = Camera::main();
  if (cam) {
    drawList_->clearColor = cam->backgroundColor;
    RenderContext ctx{*drawList_, *cam};
    const size_t n = renderers_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = renderers_[i];
      if (c->isActiveAndEnabled()) c->Render(ctx);
    }
  }
  // Runs before Sort, so what these systems draw is ordered with the rest, and it runs even
  // without a camera.
  RunSystems(Phase::BeforeRender);
  drawList_->Sort();
  if (backend_) backend_->Present(*drawList_);
  for (auto& [path, counted] : screenshots_) {
    std::string err;
    bool saved = backend_ && backend_->SaveScreenshot(path, err);
    if (!backend_) err = "there is no display to capture";
    if (saved) continue;
    Log::Error("cannot save the screenshot " + path + ": " + err);
    failedScreenshots += counted;
  }
  // Failed requests are cleared too and not tried again.
  screenshots_.clear();
}


void Engine::Step() {
  Scope inside(this);
  // Without a backend each step counts as 1/60 s, so time depends only on the number of steps.
  double now = backend_ ? backend_->NowSeconds() : realTime + 1.0 / 60.0;
  double realDelta = lastNow_ < 0 ? 1.0 / 60.0 : now - lastNow_;
  if (realDelta < 0) realDelta = 0;
  lastNow_ = now;
  realTime += realDelta;
  // A 2 s stall normally moves the game by maxDeltaTime, 1/3 s, and the rest is lost to game time;
  // after ResumeAfterWait the full 2 s count. realTime takes the uncapped delta either way.
  const double cap = resumedAfterWait_ ? std::max<double>(realDelta, maxDeltaTime) : maxDeltaTime;
  unscaledDeltaTime = static_cast<float>(std::min<double>(realDelta, cap));
  deltaTime = unscaledDeltaTime * timeScale;
  inputDeltaTime = resumedAfterWait_ ? std::min(deltaTime, kNormalFrame * timeScale) : deltaTime;
  resumedAfterWait_ = false;
  gameTime += deltaTime;
  scheduler_.gameTime = gameTime;
  scheduler_.realTime = realTime;

  std::vector<InputEvent> events;
  if (backend_) backend_->PollEvents(frameCount, events);
  Input::BeginFrame(events, backend_ && backend_->HasTouchScreen());
  if (Input::quitRequested()) quitRequested = true;
  RunSystems(Phase::AfterInput);

  RunStarts();
  // At 60 frames a second each frame adds 16667: the first makes no step, the second reaches
  // 33334, makes one and keeps 13334. Whole microseconds keep the remainder exact.
  accumulatorMicros_ += std::llround(static_cast<double>(deltaTime) * 1e6);
  while (accumulatorMicros_ >= kFixedStepMicros) {
    accumulatorMicros_ -= kFixedStepMicros;
    // While this is set Time::deltaTime() returns the fixed step, for FixedUpdate and the
    // scheduler's fixed-step tasks alike.
    inFixedStep = true;
    RunPass(fixedUpdaters_, &Component::noFixedUpdate_, [](Component* c) { c->FixedUpdate(); });
    scheduler_.RunFixedStep();
    inFixedStep = false;
    scheduler_.CollectGarbage();
  }

  RunStarts();
  RunPass(updaters_, &Component::noUpdate_, [](Component* c) { c->Update(); });
  scheduler_.RunTimed(gameTime, realTime);
  scheduler_.CollectGarbage();
  RunSystems(Phase::AfterUpdate);
  RunPass(lateUpdaters_, &Component::noLateUpdate_, [](Component* c) { c->LateUpdate(); });

  Render();
  RunSystems(Phase::AfterRender);
  scheduler_.RunEndOfFrame();
  scheduler_.CollectGarbage();

  ProcessDestroys(false);
  FreeDestroyed();
  scheduler_.CollectGarbage();
  if (!pendingScene_.empty()) {
    // A copy, because LoadSceneNow takes a reference and clears pendingScene_ before it last uses
    // the name.
    std::string name = pendingScene_;
    LoadSceneNow(name);
  }
  // Raised last, so the whole frame, a scene load included, sees one number; the first frame is 0.
  ++frameCount;
}

}  // namespace eng
