// The main menu's controller, and the values it carries for the play scenes: the chosen mode, the
// level numbers and whether a board is running.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "powers/PowerData.h"

class GameController : public engine::ComponentOf<GameController> {
 public:
  // The live controller of "Main". Once that scene is gone it is a copy of the values the
  // controller held, so the play scenes keep reading and writing them; null only before any
  // controller was created.
  static inline GameController* gcInstance = nullptr;
  engine::Handle<engine::Object> mainCanvas;      // found by name "MainCanvas" at start
  engine::Handle<engine::Object> mainPanel;       // its child "MainPanel"
  engine::Handle<engine::Object> colorFlipPanel;  // its child "ColorFlipPanel": Normal or Patterns
  // "ColorFlip", "PatternFlip" or "Invert".
  std::string folderName;
  int currentLevelNo = 0;
  int nextLevelNo = 0;
  // True while a board is running: set by the boards, cleared when a level list opens.
  static inline bool isGameStart = false;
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
  static std::unique_ptr<GameController>& LeftBehind();
  static engine::Sequence CloseChooser(engine::Handle<engine::Object> panel);
  void StartScene(const std::string& folder, const std::string& scene);
};
