// A radial menu: a button that fans its child buttons out along a quarter circle when tapped, and
// folds them back and hides them when tapped again. Each child glides with its own ButtonAnim.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class RadialMenuController : public engine::ComponentOf<RadialMenuController> {
 public:
  // The first living controller: every child button follows its open flag.
  static inline engine::Handle<RadialMenuController> instance;
  // In fan order, from due right to due up.
  std::vector<engine::Handle<engine::Button>> childButtons;
  // World positions, one per child button.
  std::vector<engine::Vec2> buttonGoalPos;
  bool open = false;
  // Radius of the fan in world units.
  int buttonDistance = 5;
  float speed = 2;

  void Awake() override;
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;

  void OpenMenu();
  engine::Sequence MoveButtons();

  // Where a screen or world object stands in world units (y up), and the way back.
  static engine::Vec2 WorldOf(const engine::Object& object);
  static void PlaceAt(engine::Object& object, engine::Vec2 world);
};

// On each child button: glides towards its goal and fades in while the menu is open, out when not.
class ButtonAnim : public engine::ComponentOf<ButtonAnim> {
 public:
  struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
  };
  bool isSetting = false;
  Colour c;
  float speed = 2;
  engine::Vec2 buttonGoalPos;

  void Start() override;
  void Update() override;
  // c = the colour of the button's image. The controller calls it too when it clears the image,
  // as this button may have started before its controller.
  void TakeImageColour();

 private:
  void Paint();
};
