// The main menu's controller: its panels, the first coins and power stock, and the buttons that
// choose a mode and load its play scene.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "src/powers/PowerData.h"

class GameController : public engine::ComponentOf<GameController> {
 public:
  // The live controller of "Main"; reads as gone once that scene is. What the play scenes need of
  // the menu's choice lives in Session::current.
  static inline engine::Handle<GameController> gcInstance;
  engine::Handle<engine::Object> mainCanvas;      // found by name "MainCanvas" at start
  engine::Handle<engine::Object> mainPanel;       // its child "MainPanel"
  engine::Handle<engine::Object> colorFlipPanel;  // its child "ColorFlipPanel": Normal or Patterns
  engine::Handle<engine::Label> coinTxt;
  engine::Handle<engine::Label> _LabelColorFlip;
  engine::Handle<engine::Label> _LabelLightOut;
  engine::Handle<engine::Label> _LabelNormal;
  engine::Handle<engine::Label> _LabelPatterns;
  // The power catalogue, for the starting stock of a new player.
  PowerData _PowerData;

  static constexpr float kChooserCloseSeconds = 0.25f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RefreshLanguage(const std::string& screenName);
  // Copies each stored power stock into the profile, or seeds it from the catalogue when not stored
  // yet.
  void SetPowerData();
  void SetCoins();
  void OpenColorFlip();
  void CloseColorFlip();
  void ColorFlip();
  void PatternFlip();
  void OpenInvert();
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  static engine::Sequence CloseChooser(engine::Handle<engine::Object> panel);
  void StartScene(const std::string& folder, const std::string& scene);
};
