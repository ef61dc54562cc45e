// The fan's set-up, toggle and hand-out sequence, and each child's glide and fade.
#include "src/screens/RadialMenuController.h"

#include <cmath>
#include <string>

#include "src/screens/rules/RadialFan.h"
#include "src/services/LogGame.h"

namespace {

// Seconds between two rounds. Multiplied by the number of rounds, it is the least time a closing
// fan stays active.
constexpr float kHandOutWait = 0.01f;
// Close enough to the goal and the target alpha that no further frame would show a change.
constexpr float kSettledWorld = 0.5f / 72;
// Half of one step of an 8-bit channel.
constexpr float kSettledAlpha = 0.5f / 255;

// The fan rules have their own point type, so positions are converted on the way in and back on
// the way out.
rules::FanPoint Point(engine::Vec2 v) {
  return {v.x, v.y};
}
engine::Vec2 Vec(rules::FanPoint p) {
  return {p.x, p.y};
}

// Children are activated first, because Start and each finished closing leave them inactive. Every
// round then copies the menu's current goals, so a toggle in the middle of a run takes effect from
// the next round on.
engine::Sequence HandOutGoals(engine::Handle<RadialMenuController> menu) {
  RadialMenuController& m = *menu;
  LogGame::Log("childButtons.Count :" + std::to_string(m.childButtons.size()));
  for (auto& button : m.childButtons) {
    if (button) button->object().SetActive(true);
  }
  int handOuts = rules::HandOuts(float(m.buttonDistance), m.speed);
  for (int loops = 0; loops < handOuts; ++loops) {
    co_await engine::Wait{kHandOutWait};
    for (size_t i = 0; i < m.childButtons.size(); ++i) {
      if (!m.childButtons[i]) continue;
      if (ButtonAnim* anim = m.childButtons[i]->object().Get<ButtonAnim>()) {
        // The two lists run in parallel: goal i belongs to child i, and an empty child slot still
        // keeps its place.
        anim->buttonGoalPos = m.buttonGoalPos[i];
      }
    }
    LogGame::Log("loops : " + std::to_string(loops));
  }
  // Read at the end and not at the start: if the menu was opened again during the rounds, the
  // buttons have to stay visible.
  if (!m.open) {
    for (auto& button : m.childButtons) {
      if (button) button->object().SetActive(false);
    }
  }
}

engine::Image* ImageOf(engine::Object& o) {
  return o.Get<engine::Image>();
}

// Values outside 0 to 1 are clamped before scaling, as they would not fit a byte; 0.5 becomes
// 127.5 and is rounded to 128.
engine::Color ToColor(const ButtonAnim::Colour& c) {
  auto channel = [](float v) {
    return uint8_t(std::lround(std::fmax(0.f, std::fmin(1.f, v)) * 255));
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

// Screen objects are converted through the camera, so goals, distances and speeds share world
// units whichever space a button lives in. PlaceAt is the way back.
engine::Vec2 RadialMenuController::WorldOf(const engine::Object& object) {
  engine::Vec2 p = object.WorldPosition();
  return object.space() == engine::Space::Screen ? object.engine().camera().ScreenToWorld(p) : p;
}

void RadialMenuController::PlaceAt(engine::Object& object, engine::Vec2 world) {
  object.SetWorldPosition(object.space() == engine::Space::Screen
                              ? object.engine().camera().WorldToScreen(world)
                              : world);
}

// The first menu to wake keeps the place; ButtonAnim reads its open state through this handle.
void RadialMenuController::Awake() {
  if (!instance) instance = this;
}

void RadialMenuController::Start() {
  buttonGoalPos.assign(childButtons.size(), WorldOf(object()));
  engine::Handle<RadialMenuController> self = this;
  if (auto* own = object().Get<engine::Button>()) {
    // The listener captures a handle, so a press after the menu is gone does nothing.
    own->AddListener([self] {
      if (self) self->OpenMenu();
    });
  }
  // Objects are placed by their centre already: the pivot is (0.5, 0.5).
  engine::Vec2 here = WorldOf(object());
  for (auto& button : childButtons) {
    if (!button) continue;
    engine::Object& child = button->object();
    PlaceAt(child, here);
    if (engine::Image* image = ImageOf(child)) image->color = {255, 255, 255, 0};
    // Must follow the colour change above: Paint writes the remembered colour back to the image,
    // and an older one would bring the old alpha with it.
    if (ButtonAnim* anim = child.Get<ButtonAnim>()) anim->TakeImageColour();
    child.SetActive(false);
  }
}

void RadialMenuController::RemapReferences(const engine::CloneMap& map) {
  for (auto& button : childButtons) map.Remap(button);
}

void RadialMenuController::OpenMenu() {
  // Flipped first, since the goals below are worked out for the new state.
  open = !open;
  std::vector<rules::FanPoint> goals = rules::FanGoals(
      Point(WorldOf(object())), int(childButtons.size()), float(buttonDistance), open);
  buttonGoalPos.resize(goals.size());
  for (size_t i = 0; i < goals.size(); ++i) buttonGoalPos[i] = Vec(goals[i]);
  object().Run(MoveButtons());
}

engine::Sequence RadialMenuController::MoveButtons() {
  return HandOutGoals(engine::Handle<RadialMenuController>(this));
}

void ButtonAnim::Start() {
  TakeImageColour();
}

// Brings the 0 to 255 channels to 0 to 1, the range in which Update moves the alpha.
void ButtonAnim::TakeImageColour() {
  if (engine::Image* image = ImageOf(object())) {
    c = {image->color.r / 255.f, image->color.g / 255.f, image->color.b / 255.f,
         image->color.a / 255.f};
  }
}

void ButtonAnim::Update() {
  // One step serves both fade and glide: a speed of 5 over a 0.02 second frame allows 0.1 of alpha
  // and 0.1 world units.
  float step = speed * engine().time().deltaTime;
  RadialMenuController* menu = RadialMenuController::instance.get();
  // With no menu alive the button fades out.
  float target = menu && menu->open ? 1.f : 0.f;
  c.a = rules::Approach(c.a, target, step);
  Paint();
  engine::Vec2 from = RadialMenuController::WorldOf(object());
  engine::Vec2 to = Vec(rules::Approach(Point(from), Point(buttonGoalPos), step));
  RadialMenuController::PlaceAt(object(), to);
  // Both the fade and the glide must have arrived; until then each frame asks the engine for
  // another.
  bool settled = std::fabs(c.a - target) < kSettledAlpha &&
                 std::hypot(buttonGoalPos.x - to.x, buttonGoalPos.y - to.y) < kSettledWorld;
  if (!settled) engine().KeepAwake();
}

// The button's own image takes the whole colour, but the children's images take only the alpha and
// so keep their tint.
void ButtonAnim::Paint() {
  engine::Color colour = ToColor(c);
  if (engine::Image* image = ImageOf(object())) image->color = colour;
  // The icon on the face fades with it.
  for (const auto& child : object().children()) {
    if (engine::Image* icon = child->Get<engine::Image>()) icon->color.a = colour.a;
  }
}
