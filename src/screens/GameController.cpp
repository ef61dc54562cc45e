// The main menu's controller: start-up of the menu and the mode buttons.
#include "src/screens/GameController.h"

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/services/SceneNames.h"
#include "src/services/SoundManager.h"

namespace {

void Click() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void GameController::Awake() {
  gcInstance = this;
}

void GameController::OnDestroy() {
  if (gcInstance.get() == this) gcInstance.Reset();
}

void GameController::Start() {
  // Start-up of the main menu: its panels, texts, the first coins and the power stock.
  mainCanvas = engine().FindObject("MainCanvas");
  if (engine::Object* canvas = mainCanvas.get()) {
    mainPanel = canvas->Find("MainPanel");
    colorFlipPanel = canvas->Find("ColorFlipPanel");
  }
  if (colorFlipPanel) colorFlipPanel->SetActive(false);
  RefreshLanguage("Main");
  if (PlayerData::store && !PlayerData::store->HasKey(PlayerData::KeyCoins)) {
    PlayerData::SavePref(PlayerData::KeyCoins, PlayerData::coins);
  }
  SetCoins();
  SetPowerData();
  if (PlayerData::store && !PlayerData::store->HasKey(PlayerData::KeyFirstDownload)) {
    PlayerData::SavePref(PlayerData::KeyFirstDownload, 0);
  }
  // (The first run's how-to-play pages come with the settings screens.)
}

void GameController::SetCoins() {
  SetText(coinTxt, std::to_string(PlayerData::LoadPref(PlayerData::KeyCoins, 0)));
}

void GameController::SetPowerData() {
  struct Stock {
    TavroPower power;
    const std::string& key;
    int& field;
  };
  Stock stocks[] = {
      {TavroPower::DragNextFlip, PlayerData::KeyDragNextPower, PlayerData::DragNextPower},
      {TavroPower::DragTargetFlip, PlayerData::KeyDragTargetPower, PlayerData::DragTargetPower},
      {TavroPower::DirectionFlip, PlayerData::KeyDirectionPower, PlayerData::DirectionPower},
      {TavroPower::MagicalTile, PlayerData::KeyMagicalTilePower, PlayerData::MagicalTilePower},
  };
  for (Stock& s : stocks) {
    if (PlayerData::store && PlayerData::store->HasKey(s.key)) {
      s.field = PlayerData::LoadPref(s.key, 0);
    } else {
      s.field = _PowerData.GetPowerNo(s.power);
      PlayerData::SavePref(s.key, s.field);
    }
  }
}

void GameController::RefreshLanguage(const std::string& screenName) {
  if (screenName == "Main") {
    SetText(_LabelColorFlip, ApplicationLanguage::Text_label_colorflip);
    SetText(_LabelLightOut, ApplicationLanguage::Text_label_lightout);
  } else if (screenName == "OpenColorFlip") {
    SetText(_LabelNormal, ApplicationLanguage::Text_label_normal);
    SetText(_LabelPatterns, ApplicationLanguage::Text_label_patterns);
  }
}

void GameController::OpenColorFlip() {
  Click();
  if (engine::Object* panel = colorFlipPanel.get()) {
    panel->SetActive(true);
    if (engine::Object* card = panel->child(0)) {
      if (auto* anim = card->Get<engine::Animator>()) anim->SetTrigger("OpenColorFlip");
    }
  }
  RefreshLanguage("OpenColorFlip");
}

engine::Sequence GameController::CloseChooser(engine::Handle<engine::Object> panel) {
  if (engine::Object* p = panel.get()) {
    if (engine::Object* card = p->child(0)) {
      if (auto* anim = card->Get<engine::Animator>()) anim->SetTrigger("CloseColorFlip");
    }
  }
  co_await engine::Wait(kChooserCloseSeconds);
  if (engine::Object* p = panel.get()) p->SetActive(false);
}

void GameController::CloseColorFlip() {
  Click();
  object().Run(CloseChooser(colorFlipPanel));
}

void GameController::StartScene(const std::string& folder, const std::string& scene) {
  Click();
  Session::current.folderName = folder;
  engine().LoadScene(scene);
}

void GameController::ColorFlip() {
  StartScene(modes::kColorFlip, scenes::kTavro);
}
void GameController::PatternFlip() {
  StartScene(modes::kPatternFlip, scenes::kTavro);
}
void GameController::OpenInvert() {
  StartScene(modes::kInvert, scenes::kInvert);
}

void GameController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(mainCanvas);
  map.Remap(mainPanel);
  map.Remap(colorFlipPanel);
  map.Remap(coinTxt);
  map.Remap(_LabelColorFlip);
  map.Remap(_LabelLightOut);
  map.Remap(_LabelNormal);
  map.Remap(_LabelPatterns);
}
