// The "Main" scene: the title, the coin balance, the two games and the colour-flip mode chooser.
#include <string>

#include "engine/ui/Animator.h"
#include "src/board/BackKeyTargets.h"
#include "src/daily/DailyPuzzle.h"
#include "src/layout/Adverts.h"
#include "src/layout/DailyRewardScreen.h"
#include "src/layout/InvitationScreen.h"
#include "src/layout/Localised.h"
#include "src/layout/MenuScreens.h"
#include "src/layout/QuickActions.h"
#include "src/layout/Scenes.h"
#include "src/layout/Services.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/localisation/UILanguageManager.h"
#include "src/profile/PlayerData.h"
#include "src/screens/GameController.h"
#include "src/services/SceneNames.h"

using engine::Handle;
using engine::Object;
using AL = ApplicationLanguage;

namespace layout {
namespace {

// A large menu button: a face, an illustration on the left and the caption.
Object& MenuButton(Object& parent, const std::string& name, const std::string& face,
                   const std::string& icon, const std::string& caption, float y,
                   std::function<void()> onClick, engine::Color ink) {
  // The icon covers -248 to -144 and the caption's box -130 to 230, which leaves 14 pixels between
  // them inside a button reaching 280 each way. A wider icon needs the caption moved too.
  Object& button = ui::Sliced(parent, name, face, {0, y}, {560, 150});
  button.Add<engine::Button>().AddListener(std::move(onClick));
  ui::Picture(button, "Icon", icon, {-196, 0}, {104, 104});
  // Callers look this child up by the name "Label" and use the result without a null check, so the
  // name must stay the same.
  ui::Text(button, "Label", caption, {50, 0}, {360, 90}, theme::kHeading, ink, true);
  return button;
}

// The day's puzzle between the title and the games: its name and streak, then a button for each
// of the day's two boards with its best time.
void BuildDailyPuzzle(Object& main) {
  Object& card = ui::Sliced(main, "DailyPuzzle", "Sprites/UI/Card", {0, -135}, {560, 124});
  DailyPuzzle& daily = card.Add<DailyPuzzle>();
  ui::LocalText(card, "Heading", AL::Text_label_dailyPuzzle, {-118, -22}, {280, 48}, theme::kButton,
                theme::kInk, true, engine::HAlign::Left);
  daily.streakTxt = ui::LabelOf(ui::Text(card, "Streak", "", {-118, 26}, {280, 40}, theme::kBody,
                                         theme::kAccentText, true, engine::HAlign::Left));
  Handle<DailyPuzzle> d = &daily;
  auto board = [&card](const std::string& name, const std::string& face, const std::string& icon,
                       float x, std::function<void()> open) -> engine::Label* {
    Object& button = ui::Sliced(card, name, face, {x, 0}, {112, 108});
    button.Add<engine::Button>().AddListener(std::move(open));
    ui::Picture(button, "Icon", icon, {0, -16}, {52, 52});
    return ui::LabelOf(
        ui::Text(button, "BestTime", "", {0, 30}, {100, 32}, theme::kSmall, theme::kInk, true));
  };
  daily.pictureTimeTxt =
      board("DailyPictureButton", "Sprites/UI/ButtonLight", "Sprites/Tiles/5", 98, [d] {
        if (d) d->OpenPicture();
      });
  daily.lightOutTimeTxt =
      board("DailyLightOutButton", "Sprites/UI/ButtonLight", "Sprites/LightOut/On", 220, [d] {
        if (d) d->OpenLightOut();
      });
  card.Add<OnLanguageChange>([d] {
    if (d) d->Refresh();
  });
}

void BuildChooser(Object& canvas, GameController& gc) {
  Handle<GameController> c = &gc;
  Object& panel = ui::Node(canvas, "ColorFlipPanel", {0, 0}, {720, 1280});
  Object& scrim = ui::Scrim(panel, "Scrim");
  (void)scrim;
  Object& card = ui::Sliced(panel, "Card", "Sprites/UI/Card", {0, 120}, {620, 640});
  engine::Animator& anim = card.Add<engine::Animator>();
  anim.Define("OpenColorFlip", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  anim.Define("CloseColorFlip", engine::clips::SinkOut(0.2f, theme::kPanelRise));
  ui::LocalText(card, "Heading", AL::Text_label_colorflip, {0, -240}, {540, 70}, theme::kHeading,
                theme::kInk, true);
  Object& normal = MenuButton(
      card, "NormalButton", "Sprites/UI/Button", "Sprites/Tiles/3", AL::Text_label_normal, -80,
      [c] {
        if (c) c->ColorFlip();
      },
      theme::kWhite);
  gc._LabelNormal = ui::LabelOf(*normal.Find("Label"));
  Object& patterns = MenuButton(
      card, "PatternsButton", "Sprites/UI/ButtonGreen", "Sprites/PatternFlip/5",
      AL::Text_label_patterns, 100,
      [c] {
        if (c) c->PatternFlip();
      },
      theme::kWhite);
  gc._LabelPatterns = ui::LabelOf(*patterns.Find("Label"));
  ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {0, 250}, 96, [c] {
    if (c) c->CloseColorFlip();
  });
}

// Language opens the language screen over the menu; share is the settings panel's share.
QuickActionCalls QuickMenuCalls(Handle<GameController> c) {
  // The closures hold the handle by value, so they outlast this call and do nothing once the
  // controller is gone.
  QuickActionCalls calls;
  calls.language = [c] {
    if (c) c->OpenLanguageOverMenu();
  };
  calls.share = [c] {
    if (c) c->Share();
  };
  return calls;
}

bool Shown(const Handle<Object>& o) {
  return o && o->activeInHierarchy();
}

// A panel of the menu as the back key sees it, read when the key goes down: some are found only
// when the menu starts.
BackKeyTargets::Panel MenuPanel(Handle<GameController> c, Handle<Object> GameController::*panel,
                                void (GameController::*close)()) {
  return {[c, panel] { return c && Shown((*c).*panel); },
          [c, close] {
            if (c) ((*c).*close)();
          }};
}

// The back key opens the exit dialog and closes it again, but waits while the daily gift is up:
// the dialog would open unseen beneath it.
BackKeyTargets& BuildBackKey(GameController& gc, Object& giftCanvas, Object& fanButton) {
  Handle<GameController> c = &gc;
  Handle<Object> gift = &giftCanvas;
  BackKeyTargets& keys = gc.object().Add<BackKeyTargets>();
  keys.mustAnswer = [gift] { return gift && gift->activeSelf(); };
  keys.exitDialogShowing = [c] {
    engine::Object* exit = c ? c->exitGameScreen.get() : nullptr;
    return exit && exit->activeSelf();
  };
  keys.openExitDialog = [c] {
    if (!c) return;
    // A page is left through the browser's own back, with no dialog of ours in the way.
    if (const auto& leave = c->engine().system().leave) {
      leave();
    } else {
      c->OpenExitGameScreen();
    }
  };
  keys.closeExitDialog = [c] {
    if (engine::Object* exit = c ? c->exitGameScreen.get() : nullptr) exit->SetActive(false);
  };
  // Over the menu, topmost first; each closes as its own close button does.
  auto language = [] {
    UILanguageManager* screen = UILanguageManager::Instance.get();
    return screen ? screen->_TransformHub : Handle<Object>{};
  };
  keys.panels.push_back({[language] {
                           Handle<Object> hub = language();
                           return hub && hub->activeInHierarchy();
                         },
                         [c] {
                           if (c) c->CloseLanguage();
                         }});
  keys.panels.push_back(
      MenuPanel(c, &GameController::creditScreen, &GameController::OnClick_CloseCredits));
  // The first start's pages hide their close button: there the key plays, as their last page does.
  keys.panels.push_back({[c] { return c && Shown(c->ruleScreen); },
                         [c] {
                           if (!c) return;
                           Object* close = c->ruleScreenClose.get();
                           if (close && close->activeSelf()) {
                             c->OnClick_CloseHowToPlay();
                           } else {
                             c->PlayGame();
                           }
                         }});
  keys.panels.push_back(
      MenuPanel(c, &GameController::settingScreen, &GameController::OnClick_CloseSettingScreen));
  keys.panels.push_back(
      MenuPanel(c, &GameController::moreGameScreen, &GameController::CloseMoreGames));
  keys.panels.push_back(
      MenuPanel(c, &GameController::colorFlipPanel, &GameController::CloseColorFlip));
  keys.panels.push_back(QuickActionsPanel(fanButton));
  return keys;
}

}  // namespace

void BuildMain(engine::Scene& scene) {
  BuildServices(scene, /*withCatalogue=*/true);
  BuildStore(scene);
  ui::LinenBackground(scene);
  Object& canvas = ui::Canvas(scene, "MainCanvas", 0);
  GameController& gc = scene.CreateRoot("GameController").Add<GameController>();
  gc._PowerData = PowerData::Load(scene.engine().resources());
  Handle<GameController> c = &gc;

  ui::CoinPillParts coins = ui::CoinPill(canvas, {-228, -572});
  gc.coinTxt = &coins.text;
  coins.pill.Add<engine::Button>().AddListener([c] {
    if (c) c->OpenCoinStore();
  });
  ui::IconButton(canvas, "SettingsButton", "Sprites/Icons/Settings", {288, -572}, 96, [c] {
    if (c) c->OnClick_Setting();
  });

  Object& main = ui::Node(canvas, "MainPanel", {0, 0}, {720, 1280});
  ui::Picture(main, "Logo", "Sprites/UI/Logo", {0, -420}, {512, 160});
  ui::LocalText(main, "Title", AL::Text_label_title, {0, -285}, {640, 110}, theme::kTitle,
                theme::kInk, true);
  BuildDailyPuzzle(main);
  Object& colorFlip = MenuButton(
      main, "ColorFlipButton", "Sprites/UI/Button", "Sprites/Tiles/6", AL::Text_label_colorflip, 20,
      [c] {
        if (c) c->OpenColorFlip();
      },
      theme::kWhite);
  gc._LabelColorFlip = ui::LabelOf(*colorFlip.Find("Label"));
  Object& lightOut = MenuButton(
      main, "LightOutButton", "Sprites/UI/ButtonLight", "Sprites/LightOut/On",
      AL::Text_label_lightout, 200,
      [c] {
        if (c) c->OpenInvert();
      },
      theme::kInk);
  gc._LabelLightOut = ui::LabelOf(*lightOut.Find("Label"));
  Object& more = ui::TextButton(
      main, "MoreGamesButton", "Sprites/UI/ButtonLight", "", {0, 370}, {400, 96},
      [c] {
        if (c) c->OpenMoreGames();
      },
      theme::kInk);
  ui::Picture(more, "Icon", "Sprites/Icons/Games", {-150, 0}, {48, 48});
  more.Find("Label")->transform.position = {30, -2};
  more.Find("Label")->transform.size = {280, 80};
  gc._LabelMoreGames = ui::LabelOf(more);
  // Last in the panel: the open fan and its scrim lie over every menu button.
  Object& fan = BuildQuickActions(main, QuickMenuCalls(c));
  BuildChooser(canvas, gc);
  Object& gift = BuildDailyReward(scene, gc.coinTxt);
  BuildMenuScreens(canvas, gc);
  BuildInvitationCard(scene, BuildBackKey(gc, gift, fan));
}

// Ties each scene's name and index to the function that builds it. The builders are passed, not
// called, so nothing is created here.
void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(scenes::kMain, scenes::kMainIndex, BuildMain);
  engine.RegisterScene(scenes::kTavro, scenes::kTavroIndex, BuildTavro);
  engine.RegisterScene(scenes::kInvert, scenes::kInvertIndex, BuildInvert);
  engine.RegisterScene(scenes::kLevelEditor, scenes::kLevelEditorIndex, BuildLevelEditor);
}

std::vector<std::string> FirstScreenContent() {
  // The language list and the table every missing text falls back to.
  return {"Localisation/languages.json", "Localisation/en.json"};
}

}  // namespace layout
