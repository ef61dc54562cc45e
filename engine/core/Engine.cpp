// The frame loop: clocks, input routing, lifecycle steps, sequences, destruction, scene switches
// and drawing.
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Runs the game one Step() at a time and draws it on request. Input calls only queue events;
// Step() sends them to components, runs pending starts, updates the trees and the sequencer, then
// frees destroyed objects and switches scenes, in that order. Two scenes are held: the active one,
// replaced at a switch, and a persistent one that outlives it. Component code may change the trees
// while they are walked, so many walks go by index, queues are swapped out before use, and handles
// are checked again.
constexpr float kDragThreshold =
    12;  // reference pixels a press moves before a scroll list takes it
const Color kLinen = Color::Hex(0xF4EFE6);

}  // namespace

Engine::Engine(std::string resourceRoot, RenderBackend& render, AudioBackend& audio, uint32_t seed)
    : render_(render),
      drawList_(render),
      audio_(audio),
      random_(seed),
      resources_(std::move(resourceRoot), drawList_, audio),
      sequencer_(time_.time, time_.unscaledTime, time_.frameCount) {
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
}

Engine::~Engine() {
  // The active scene goes first, while the persistent scene and its objects still exist.
  active_.reset();
  persistent_.reset();
}

bool Engine::OpenUrl(const std::string& url) {
  Log::Info("open address: " + url);
  return system_.openUrl ? system_.openUrl(url) : false;
}

bool Engine::Share(const std::string& subject, const std::string& text) {
  std::string oneLine;
  // Each line break becomes a backslash and an n, which keeps the log entry on one line; the
  // system still gets the text unchanged.
  for (char c : text) oneLine += c == '\n' ? std::string("\\n") : std::string(1, c);
  Log::Info("share: " + subject + " | " + oneLine);
  return system_.share ? system_.share(subject, text) : false;
}

void Engine::AskNotificationPermission(std::function<void()> answered) {
  Log::Info("notifications: the system is asked to let the game show them");
  if (system_.askNotifications) system_.askNotifications(std::move(answered));
}

bool Engine::NotificationsAllowed() const {
  // A missing hook counts as allowed here, but as not askable in NotificationsAskable().
  return !system_.notificationsAllowed || system_.notificationsAllowed();
}

bool Engine::NotificationsAskable() const {
  return system_.notificationsAskable && system_.notificationsAskable();
}

void Engine::RegisterScene(std::string name, int buildIndex, std::function<void(Scene&)> build) {
  entries_.push_back({std::move(name), buildIndex, std::move(build)});
}

const SceneEntry* Engine::FindEntry(const std::string& name) const {
  for (const SceneEntry& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// Only notes the name; SwitchScene() acts on it near the end of Step(). A later request replaces
// an earlier one, and an unknown name leaves the earlier one standing.
void Engine::LoadScene(const std::string& name) {
  if (!FindEntry(name)) {
    Log::Error("scene not registered: " + name);
    return;
  }
  pendingScene_ = name;
}

void Engine::LoadScene(int buildIndex) {
  for (const SceneEntry& e : entries_) {
    if (e.buildIndex == buildIndex) return LoadScene(e.name);
  }
  Log::Error("no scene with build index " + std::to_string(buildIndex));
}

void Engine::LoadSceneNow(const std::string& name) {
  LoadScene(name);
  SwitchScene();
  RunStarts();
}

// The active scene comes first, so FindObject() prefers it. Draw() and PointQuery() reverse the
// list to put it on top.
std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> scenes;
  if (active_) scenes.push_back(active_.get());
  scenes.push_back(persistent_.get());
  return scenes;
}

// The whole tree moves, not just the object: scenes own roots, so the topmost ancestor is what
// changes hands. A tree already in the persistent scene is left alone.
void Engine::KeepAcrossLoads(Object& object) {
  Object* root = &object;
  while (root->parent()) root = root->parent();
  Scene* from = root->scene();
  if (!from || from == persistent_.get()) return;
  std::unique_ptr<Object> owned = from->DetachRoot(*root);
  if (owned) persistent_->AdoptRoot(std::move(owned));
}

namespace {

Object* FindByName(Object& o, std::string_view name) {
  if (o.name == name && !o.pendingDestroy()) return &o;
  for (const auto& c : o.children()) {
    if (Object* found = FindByName(*c, name)) return found;
  }
  return nullptr;
}

}  // namespace

// The first name may lie at any depth, the rest is looked up from there: "HUD/Coins/Label" finds
// some HUD, then asks it for "Coins/Label". One match per root is tried; if the rest is not under
// it, the search goes on with the next root.
Object* Engine::FindObject(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Scene* s : loadedScenes()) {
    for (const auto& root : s->roots()) {
      Object* found = FindByName(*root, first);
      if (!found) continue;
      if (slash == std::string_view::npos) return found;
      if (Object* rest = found->Find(path.substr(slash + 1))) return rest;
    }
  }
  return nullptr;
}

// Inactive objects and disabled components are visited too, so a callback that cares must check.
// Sizes are read again on each turn because fn may add components or children.
void Engine::ForEachComponent(const std::function<void(Component&)>& fn) const {
  Walk walking(walking_);
  std::function<void(Object&)> walk = [&](Object& o) {
    for (size_t i = 0; i < o.components().size(); ++i) fn(*o.components()[i]);
    for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
  };
  for (Scene* s : loadedScenes()) {
    for (size_t i = 0; i < s->roots().size(); ++i) walk(*s->roots()[i]);
  }
}

// --- frame -------------------------------------------------------------------------------------

void Engine::Step(float seconds) {
  // Scaled and unscaled time part here: a step of 0.016 s at timeScale 0.5 adds 0.008 to time and
  // 0.016 to unscaledTime. At scale 0 the game time stands still while unscaled time runs on.
  time_.unscaledDeltaTime = seconds;
  time_.deltaTime = seconds * time_.timeScale;
  time_.unscaledTime += seconds;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  // Requests to stay awake last one step. They are cleared before any component runs and copied at
  // the end, so IdleSeconds() sees what the finished step asked for.
  keepAwake_ = false;
  wakeWithin_ = kNoWake;

  DispatchInput();
  RunStarts();
  {
    Walk walk(walking_);
    for (Scene* s : loadedScenes()) {
      for (size_t i = 0; i < s->roots().size(); ++i) UpdateTree(*s->roots()[i]);
    }
    sequencer_.Tick();
  }
  FlushDestroys();
  SwitchScene();
  // Starts the components of a scene just built, so that they have started before the next Draw()
  // and the next update.
  RunStarts();
  keepAwakeLast_ = keepAwake_;
  wakeWithinLast_ = wakeWithin_;
}

// Starts queued by a Start run in the next round, within the same call. After 16 rounds the
// remainder stays queued for the next call, so a Start that keeps queueing others cannot hang the
// frame.
void Engine::RunStarts() {
  Walk walk(walking_);
  for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
    std::vector<StartEntry> queue;
    queue.swap(startQueue_);
    for (const StartEntry& entry : queue) {
      Object* o = entry.object.get();
      // The entry is dropped, not kept: an object inactive at this moment has to be queued again
      // to get its Start.
      if (!o || !o->activeInHierarchy()) continue;
      StartTree(*o, entry.withChildren);
    }
  }
}

// The caller has seen `o` active in the tree. A Start may hide or destroy its own object, or add
// children: the checks are made again after every call, and children are walked by index.
void Engine::StartTree(Object& o, bool withChildren) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.active_ || o.pendingDestroy_) return;
    Component& c = *o.components_[i];
    if (c.started_ || !c.awoken_ || !c.enabled) continue;
    // Set before the call, so that a nested pass through this object cannot start the component
    // twice.
    c.started_ = true;
    c.Start();
  }
  if (!withChildren) return;
  for (size_t i = 0; i < o.children_.size(); ++i) {
    if (!o.active_ || o.pendingDestroy_) return;
    Object& child = *o.children_[i];
    if (child.active_) StartTree(child, true);
  }
}

void Engine::UpdateTree(Object& o) {
  if (!o.active_ || o.pendingDestroy_) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // A component that has not started is passed over, which keeps Start ahead of the first
    // Update.
    if (c.enabled && c.started_) c.Update();
    if (!o.active_) return;
  }
  for (size_t i = 0; i < o.children_.size(); ++i) UpdateTree(*o.children_[i]);
}

// Works through the destroy queue in rounds, since destruction steps may queue more objects; what
// is left after 16 rounds waits for the next call. Children are swept parent by parent, roots are
// detached from their scene one at a time.
void Engine::FlushDestroys() {
  Walk walk(walking_);
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    std::vector<Handle<Object>> queue;
    queue.swap(destroyQueue_);
    // Children leave their parents in one pass per parent: erasing them one by one would cost
    // the square of a big board's tile count.
    std::vector<Handle<Object>> parents;
    std::vector<Handle<Object>> roots;
    for (const Handle<Object>& h : queue) {
      Object* o = h.get();
      // The object is already gone, for instance freed along with an ancestor in an earlier round.
      if (!o) continue;
      Object* parent = o->parent();
      if (!parent) {
        roots.push_back(h);
      } else if (!parent->sweepQueued_) {
        // The flag lists a parent once, however many of its children are queued: 300 doomed tiles
        // on one board give one sweep.
        parent->sweepQueued_ = true;
        parents.emplace_back(parent);
      }
    }
    for (const Handle<Object>& h : parents) {
      Object* parent = h.get();
      // Sweeping an earlier parent may have freed this one, if it lay under a destroyed child.
      if (!parent) continue;
      // Cleared before the children's destruction steps run, so that a later round can list this
      // parent again.
      parent->sweepQueued_ = false;
      // Each child is freed right after its destruction steps, while its memory is still at hand.
      for (std::unique_ptr<Object>& owned : parent->DetachQueuedChildren()) {
        owned->DestroyNow();
        owned.reset();
      }
    }
    for (const Handle<Object>& h : roots) {
      Object* o = h.get();
      if (!o || o->parent()) continue;
      if (std::unique_ptr<Object> owned = o->scene()->DetachRoot(*o)) owned->DestroyNow();
    }
  }
}

void Engine::SwitchScene() {
  if (pendingScene_.empty()) return;
  const SceneEntry* entry = FindEntry(pendingScene_);
  // Cleared before teardown and building, so a LoadScene() made during either is kept for the next
  // switch.
  pendingScene_.clear();
  if (!entry) return;
  Walk walk(walking_);
  // The old scene is torn down before the new one is built, so the two never exist together. The
  // flush then handles objects that the teardown queued for destruction.
  active_.reset();
  FlushDestroys();
  BuildScene(*entry);
}

void Engine::BuildScene(const SceneEntry& entry) {
  active_ = std::make_unique<Scene>(*this, entry.name, entry.buildIndex);
  ++building_;
  entry.build(*active_);
  --building_;
  // Every creation step of the scene runs before any start step. A root may move to the surviving
  // scene while it wakes (a persistent service), so walk a snapshot.
  std::vector<Handle<Object>> roots;
  for (const auto& root : active_->roots()) roots.emplace_back(root.get());
  for (const Handle<Object>& root : roots) {
    // A root freed while an earlier one woke leaves an empty handle and is skipped.
    if (root) root->AwakeTree();
  }
}

// Tells how long the loop may wait before the next step. Queued work gives 0; a negative result
// means that no wake is planned. With a sequencer wake in 0.5 s and a component's request of 2 s
// the answer is 0.5; with no sequencer wake it is 2.
double Engine::IdleSeconds() const {
  if (keepAwakeLast_ || !events_.empty() || !pendingScene_.empty() || !startQueue_.empty() ||
      !destroyQueue_.empty()) {
    return 0;
  }
  double next = sequencer_.SecondsToNextWake(time_.timeScale);
  if (wakeWithinLast_ >= kNoWake) return next;
  // A negative request is raised to 0, as it would otherwise read as no wake at all.
  double asked = std::max(wakeWithinLast_, 0.0);
  return next < 0 ? asked : std::min(next, asked);
}

// --- input -------------------------------------------------------------------------------------

void Engine::PointerDown(Vec2 screen) {
  events_.push_back({PointerEvent::Down, screen});
}
void Engine::PointerMove(Vec2 screen) {
  events_.push_back({PointerEvent::Move, screen});
}
void Engine::PointerUp(Vec2 screen) {
  events_.push_back({PointerEvent::Up, screen});
}
void Engine::BackKey() {
  events_.push_back({PointerEvent::Back, {}});
}
void Engine::KeyDown(InputKey key) {
  events_.push_back({PointerEvent::KeyPress, {}, key});
}
// Both events are handled in the same step, so a component sees its press and its click in one
// frame.
void Engine::KeyTap(Vec2 screen) {
  events_.push_back({PointerEvent::Down, screen, InputKey::Enter, true});
  events_.push_back({PointerEvent::Up, screen, InputKey::Enter, true});
}

namespace {

constexpr std::pair<InputKey, std::string_view> kKeyNames[] = {
    {InputKey::Up, "up"},       {InputKey::Down, "down"},   {InputKey::Left, "left"},
    {InputKey::Right, "right"}, {InputKey::Tab, "tab"},     {InputKey::BackTab, "shift+tab"},
    {InputKey::Enter, "enter"}, {InputKey::Space, "space"},
};

}  // namespace

std::optional<InputKey> KeyNamed(std::string_view name) {
  for (const auto& [key, text] : kKeyNames) {
    if (text == name) return key;
  }
  return std::nullopt;
}

const char* KeyName(InputKey key) {
  for (const auto& [k, text] : kKeyNames) {
    // data() serves as a C string because the table's texts are whole string literals, which end
    // in a zero.
    if (k == key) return text.data();
  }
  return "?";
}

// Components on inactive objects, and disabled ones, are told too; those that have not yet awoken
// are not.
void Engine::ApplicationPause(bool paused) {
  ForEachComponent([paused](Component& c) {
    if (c.awoken_) c.OnApplicationPause(paused);
  });
}

// Clears what belongs to a single frame, while held, position and keyboard carry over. Events
// queued by a handler land in the emptied events_ and wait for the next step. A quick tap may set
// both pressedThisFrame and releasedThisFrame.
void Engine::DispatchInput() {
  input_.pressedThisFrame = false;
  input_.releasedThisFrame = false;
  input_.backPressed = false;
  input_.pressFromKeys = false;
  input_.keys.clear();
  std::vector<PointerEvent> events;
  events.swap(events_);
  for (const PointerEvent& e : events) {
    switch (e.kind) {
      case PointerEvent::Down:
        // A finger or a click ends keyboard play; a key's own tap does not.
        input_.keyboard = e.fromKeys;
        input_.pressFromKeys = e.fromKeys;
        HandleDown(e.position);
        break;
      case PointerEvent::Move:
        HandleMove(e.position);
        break;
      case PointerEvent::Up:
        HandleUp(e.position);
        break;
      case PointerEvent::Back:
        input_.backPressed = true;
        break;
      case PointerEvent::KeyPress:
        input_.keyboard = true;
        input_.keys.push_back(e.key);
        break;
      default:
        break;
    }
  }
}

namespace {

// The rectangle of an object on screen, in reference pixels.
Rect ScreenRect(const Object& o, const Camera& camera) {
  Affine m = o.WorldMatrix();
  if (o.space() == Space::World) m = camera.WorldToScreenMatrix() * m;
  // The origin is the rectangle's centre: origin (100, 50), size 40 x 20 and scale 2 give x 60, y
  // 30, width 80, height 40. The result is upright, whatever the object's rotation.
  Vec2 c = m.Origin();
  Vec2 s = m.Scale();
  float w = o.transform.size.x * s.x, h = o.transform.size.y * s.y;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

struct ScreenHit {
  Component* target = nullptr;
};

// Later hits overwrite earlier ones, so a child beats its parent and a later sibling beats an
// earlier one, matching the order in which DrawTree() paints them. An inactive object hides its
// whole subtree from the search.
void FindScreenTarget(Object& o, Vec2 p, const Camera& camera, const Rect* clip, ScreenHit& hit) {
  if (!o.activeSelf() || o.pendingDestroy()) return;
  Rect rect = ScreenRect(o, camera);
  bool inside = rect.Contains(p) && (!clip || clip->Contains(p));
  bool clips = false;
  for (const auto& c : o.components()) {
    if (c->enabled && c->IsPointerTarget() && inside) hit.target = c.get();
    clips = clips || c->ClipsChildren();
  }
  // Nested clips intersect, so a point must lie inside every clipping ancestor. childClip lives in
  // this call's frame, which outlasts the recursion that points to it.
  Rect childClip = clips ? (clip ? clip->Intersect(rect) : rect) : Rect{};
  const Rect* next = clips ? &childClip : clip;
  for (const auto& child : o.children()) FindScreenTarget(*child, p, camera, next, hit);
}

Object* FindCollider(Object& o, Vec2 world, Object* best) {
  if (!o.activeSelf() || o.pendingDestroy()) return best;
  for (const auto& c : o.components()) {
    if (c->enabled && c->IsCollider() && c->ContainsWorldPoint(world)) best = &o;
  }
  for (const auto& child : o.children()) best = FindCollider(*child, world, best);
  return best;
}

std::vector<Object*> CanvasesInOrder(const std::vector<Scene*>& scenes) {
  std::vector<Object*> canvases;
  for (Scene* s : scenes) {
    for (const auto& root : s->roots()) {
      if (root->space() == Space::Screen) canvases.push_back(root.get());
    }
  }
  auto order = [](Object* o) {
    Canvas* c = o->Get<Canvas>();
    return c ? c->sortOrder : 0;
  };
  // The sort is stable, so canvases with equal sortOrder keep their scene and root order. A root
  // without a Canvas counts as 0.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [&](Object* a, Object* b) { return order(a) < order(b); });
  return canvases;
}

}  // namespace

Rect Engine::ScreenRectOf(const Object& object) const {
  return ScreenRect(object, camera_);
}

// One hit is carried through the canvases from lowest to highest, so the topmost target remains;
// null when nothing is under the point.
Component* Engine::ScreenTargetAt(Vec2 screen) const {
  ScreenHit hit;
  for (Object* canvas : CanvasesInOrder(loadedScenes())) {
    FindScreenTarget(*canvas, screen, camera_, nullptr, hit);
  }
  return hit.target;
}

Object* Engine::PointQuery(Vec2 world) const {
  Object* best = nullptr;
  // The persistent scene is drawn first, so the active scene's colliders lie on top.
  std::vector<Scene*> scenes = loadedScenes();
  std::reverse(scenes.begin(), scenes.end());
  for (Scene* s : scenes) {
    for (const auto& root : s->roots()) {
      if (root->space() == Space::World) best = FindCollider(*root, world, best);
    }
  }
  return best;
}

namespace {

// Finds the nearest drag target, beginning with the target's own object, so the result may be the
// pressed component itself.
Component* DragTargetOf(Component* target) {
  for (Object* o = &target->object(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->enabled && c->IsDragTarget()) return c.get();
    }
  }
  return nullptr;
}

void SendEnter(Object& o) {
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component& c = *o.components()[i];
    if (c.enabled) c.OnPointerEnter();
  }
}

void SendDown(Object& o) {
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component& c = *o.components()[i];
    if (c.enabled) c.OnPointerDown();
  }
}

}  // namespace

void Engine::HandleDown(Vec2 p) {
  input_.held = true;
  input_.pressedThisFrame = true;
  input_.position = p;
  pressStart_ = lastPointer_ = p;
  dragVelocity_ = {};
  dragging_ = false;
  pressed_.Reset();
  dragTarget_.Reset();
  entered_.Reset();
  pressOnWorld_ = false;
  // A screen target takes the press alone: the return below keeps it from reaching the world under
  // it.
  if (Component* target = ScreenTargetAt(p)) {
    pressed_ = target;
    dragTarget_ = DragTargetOf(target);
    target->OnPress();
    return;
  }
  pressOnWorld_ = true;
  // A finger that lands on a tile has entered it, then pressed it. The tile's handlers run
  // between the engine's reads of it, so it stays whole until the end of the frame.
  Walk walk(walking_);
  if (Object* hit = PointQuery(camera_.ScreenToWorld(p))) {
    entered_ = hit;
    SendEnter(*hit);
    if (entered_) SendDown(*hit);
  }
}

void Engine::HandleMove(Vec2 p) {
  Vec2 delta = p - lastPointer_;
  float dt = std::max(time_.unscaledDeltaTime, 1.f / 240.f);
  // Averages half the old speed with half the new one. From rest, 10 pixels in 0.02 s add 10 * 25
  // = 250 pixels per second, half the true 500. The floor on dt avoids dividing by zero after an
  // empty step.
  dragVelocity_ = dragVelocity_ * 0.5f + delta * (0.5f / dt);
  lastPointer_ = p;
  input_.position = p;
  if (!input_.held) return;
  if (pressOnWorld_) {
    Walk walk(walking_);
    Object* hit = PointQuery(camera_.ScreenToWorld(p));
    if (hit != entered_.get()) {
      // An empty hit is stored too, so leaving a tile and coming back counts as entering it again.
      entered_ = hit;
      if (hit) SendEnter(*hit);
    }
    return;
  }
  Component* scroll = dragTarget_.get();
  if (!scroll) return;
  // Past the threshold the press turns into a drag: a move of (9, 9) is about 12.7 long and starts
  // it, one of exactly 12 does not. Clearing pressed_ rules out a click on release. The first
  // OnDrag() gets the whole distance since the press, so the list catches up with the finger;
  // later ones get only the latest step.
  if (!dragging_ && (p - pressStart_).Length() > kDragThreshold) {
    dragging_ = true;
    if (Component* pressed = pressed_.get(); pressed && pressed != scroll) pressed->OnCancelPress();
    pressed_.Reset();
    scroll->OnDrag(p - pressStart_);
  } else if (dragging_) {
    scroll->OnDrag(delta);
  }
}

// Ends a drag with its last speed, or else settles the press as a click or a cancel. A press on
// the world has neither, so only the shared state is reset.
void Engine::HandleUp(Vec2 p) {
  input_.held = false;
  input_.releasedThisFrame = true;
  input_.position = p;
  if (dragging_) {
    if (Component* scroll = dragTarget_.get()) scroll->OnDragEnd(dragVelocity_);
  } else if (Component* pressed = pressed_.get()) {
    // A click needs the same component to be topmost at the release point; sliding off it, or
    // something appearing above it, cancels.
    if (ScreenTargetAt(p) == pressed) {
      pressed->OnClick();
    } else {
      pressed->OnCancelPress();
    }
  }
  dragging_ = false;
  pressed_.Reset();
  dragTarget_.Reset();
  entered_.Reset();
  pressOnWorld_ = false;
}

// --- drawing -----------------------------------------------------------------------------------

void Engine::DrawTree(RenderBackend& out, Object& o, const Affine& parentMatrix, float alpha,
                      bool dimmed) {
  if (!o.activeSelf() || o.pendingDestroy()) return;
  Affine m = parentMatrix * o.LocalMatrix();
  // Alpha multiplies down the tree: a parent at 0.5 and a child at 0.5 draw the child at 0.25. An
  // object that is nearly invisible is skipped with all its children.
  float a = alpha * o.transform.alpha * o.anim.alpha;
  if (a <= 0.002f) return;
  bool clips = false;
  // A pass of its own, so that a dimming component affects every component of the object, even
  // those listed before it, as well as the children.
  for (const auto& c : o.components()) {
    if (c->enabled && c->Dims()) dimmed = true;
  }
  DrawContext ctx{out, m, a, dimmed};
  for (const auto& c : o.components()) {
    if (c->enabled && c->IsDrawable()) c->Draw(ctx);
    clips = clips || (c->enabled && c->ClipsChildren());
  }
  // Pushed after the object's own components have drawn, so it limits the children and not the
  // object itself.
  if (clips) out.PushClip(ScreenRect(o, camera_));
  for (size_t i = 0; i < o.children().size(); ++i) DrawTree(out, *o.children()[i], m, a, dimmed);
  if (clips) out.PopClip();
}

void Engine::Draw() {
  Walk walk(walking_);
  drawList_.BeginFrame(kLinen);
  std::vector<Scene*> scenes = loadedScenes();
  std::reverse(scenes.begin(), scenes.end());
  Affine world = camera_.WorldToScreenMatrix();
  for (Scene* s : scenes) {
    for (size_t i = 0; i < s->roots().size(); ++i) {
      Object& root = *s->roots()[i];
      if (root.space() == Space::World) DrawTree(drawList_, root, world, 1, false);
    }
  }
  // Canvases come after the world in both scenes, so they lie on top. They start from the identity
  // matrix because their coordinates are already screen ones.
  for (Object* canvas : CanvasesInOrder(scenes)) DrawTree(drawList_, *canvas, Affine{}, 1, false);
  drawList_.EndFrame();
}

bool Engine::SaveFrame(const std::string& pngFile) {
  // Draws first, so the saved picture shows the current state and not the last frame.
  Draw();
  return render_.SaveFrame(pngFile);
}

std::optional<std::vector<unsigned char>> Engine::CaptureTree(Object& root, const Affine& view,
                                                              int width, int height, Color clear,
                                                              bool alpha) {
  if (!render_.BeginOffscreen(width, height, clear)) return std::nullopt;
  Walk walk(walking_);
  // DrawTree() applies the root's own local matrix, so only its ancestors' placement is added
  // here. Their alpha and dimming are left out: the capture starts at full alpha, undimmed.
  Affine parent = root.parent() ? view * root.parent()->WorldMatrix() : view;
  // Straight to the image: the draw list is the screen's.
  DrawTree(render_, root, parent, 1, false);
  return render_.EndOffscreen(alpha);
}

void Engine::DumpScenes(std::ostream& out) const {
  for (Scene* s : loadedScenes()) {
    out << "# scene " << s->name() << "\n";
    for (const auto& root : s->roots()) root->DumpTree(out);
  }
}

}  // namespace engine
