// The main menu's panels. Each is a full-screen scrim that takes stray taps, and its first child is
// the card, which carries the animator.
#include "src/layout/MenuScreens.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Layout.h"
#include "src/ads/AdManager.h"
#include "src/ads/StoreManager.h"
#include "src/layout/HowToPlay.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/localisation/UILanguageManager.h"
#include "src/services/SoundManager.h"

using engine::Handle;
using engine::Object;
using engine::Vec2;
using AL = ApplicationLanguage;

namespace layout {
namespace {

// The whole roll takes this long whatever the distance. The text travels 1160 px, so it moves at
// 58 px a second; longer credits with a taller roll would move faster unless this grows too.
constexpr float kCreditRollSeconds = 20;

// Drawing and taps of the children stop at the object's rectangle (the credits' window).
class ClipChildren : public engine::ComponentOf<ClipChildren> {
 public:
  bool ClipsChildren() const override { return true; }
};

// What MakePanel hands back: references to two objects already standing under the canvas, so
// returning it by value copies neither. The builders keep the root in a controller field, for
// showing and hiding, and hang their content on the card.
struct Panel {
  Object& root;
  Object& card;
};

// A hidden panel: the scrim, and the card with its open and close clips.
Panel MakePanel(Object& canvas, const std::string& name, Vec2 cardPos, Vec2 cardSize,
                const std::string& openTrigger, const std::string& closeTrigger,
                float closeSeconds) {
  Object& root = ui::Node(canvas, name, {0, 0}, {720, 1280});
  root.Add<engine::Fill>(theme::kScrim, true);
  Object& card = ui::Sliced(root, "Card", "Sprites/UI/Card", cardPos, cardSize);
  engine::Animator& anim = card.Add<engine::Animator>();
  // The clips move the card and not the root, so the scrim stays put while the card rises or
  // sinks.
  anim.Define(openTrigger, engine::clips::RiseIn(0.25f, theme::kPanelRise));
  // An empty close trigger means the panel has no closing clip, and closeSeconds is then unused.
  // The exit dialog is built this way.
  if (!closeTrigger.empty())
    anim.Define(closeTrigger, engine::clips::SinkOut(closeSeconds, theme::kPanelRise));
  // Hidden before it has content: the builders go on filling the card while the panel is inactive.
  root.SetActive(false);
  return {root, card};
}

// The heading starts empty. The builders store the returned label in a field of the controller or
// the language screen, through which its text can be set.
engine::Label* Heading(Object& card, float y, float width = 440) {
  return ui::LabelOf(
      ui::Text(card, "Heading", "", {0, y}, {width, 64}, theme::kHeading, theme::kInk, true));
}

// A wide light button: an icon on the left and its caption.
Object& RowButton(Object& card, const std::string& name, const std::string& icon, Vec2 pos,
                  Vec2 size, std::function<void()> onClick, engine::Label** caption,
                  const std::string& text = "") {
  // Parts are placed from the centre of the face. For a 276 px wide row the icon is centred at -92
  // and ends at -66, and the caption runs from -58 to 122, with the face ending at 138.
  Object& row = ui::Sliced(card, name, "Sprites/UI/ButtonLight", pos, size, 32, 0.6f);
  row.Add<engine::Button>().AddListener(std::move(onClick));
  ui::Picture(row, "Icon", icon, {-size.x / 2 + 46, 0}, {52, 52});
  // The caption takes the face from 8 px past the icon to 16 px short of the right edge.
  Object& label = ui::Text(row, "Label", text, {32, 0}, {size.x - 96, size.y - 20}, theme::kButton,
                           theme::kInk, true);
  // A caller that has no use for the label passes null; such rows get their caption through
  // ui::Localise instead.
  if (caption) *caption = ui::LabelOf(label);
  return row;
}

// Binds a controller method to a button. The handle is looked up at each tap, so a tap after the
// controller has gone does nothing. It fits methods without arguments; OpenMoreGame needs a key
// and so has its own lambda.
std::function<void()> Call(Handle<GameController> c, void (GameController::*op)()) {
  return [c, op] {
    if (GameController* gc = c.get()) (gc->*op)();
  };
}

// Fills the settings card from top to bottom. The 96 px high rows step by 104, which leaves 8 px
// between them. Half-width rows are 276 px wide at -142 and 142, so a pair spans -280 to 280 like
// one 560 px row.
void BuildSettings(Object& canvas, GameController& gc) {
  Handle<GameController> c = &gc;
  Panel p = MakePanel(canvas, "SettingScreen", {0, -30}, {640, 1000}, "OpenSettingScreen",
                      "CloseSettingScreen", GameController::kSettingCloseSeconds);
  gc.settingScreen = &p.root;
  Object& card = p.card;
  gc._LabelSetting = Heading(card, -430);
  ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {244, -430}, 88,
                 Call(c, &GameController::OnClick_CloseSettingScreen));
  // One variable serves three rows in turn: each RowButton call overwrites it, so it must be
  // copied to its controller field before the next call.
  engine::Label* label = nullptr;
  RowButton(card, "HowToPlayButton", "Sprites/Icons/Help", {0, -320}, {560, 96},
            Call(c, &GameController::OnClick_HowToPlay), &label);
  gc._LabelHowToPlay = label;
  RowButton(card, "CreditsButton", "Sprites/Icons/Info", {0, -216}, {560, 96},
            Call(c, &GameController::OnClick_Credits), &label);
  gc._LabelButtonCredits = label;
  Object& language = RowButton(card, "LanguageButton", "Sprites/Icons/Check", {0, -112}, {560, 96},
                               Call(c, &GameController::OpenLanguage), &label);
  gc._LabelLanguagename = label;
  // The row's icon becomes the language's flag, and its image goes to the controller. At 66 px
  // wide and centred at -234 it ends at -201, and the caption begins at -200, so a wider flag
  // would run into the text.
  Object& flag = *language.Find("Icon");
  flag.transform.size = {66, 44};
  gc._flag = flag.Get<engine::Image>();

  // Built by hand, because RowButton puts its picture on the left under the name "Icon", while
  // this row has a left-aligned caption and a toggle on the right. The caption ends at 130 and the
  // toggle begins at 146.
  Object& notify = ui::Sliced(card, "NotificationButton", "Sprites/UI/ButtonLight", {0, -8},
                              {560, 96}, 32, 0.6f);
  notify.Add<engine::Button>().AddListener(Call(c, &GameController::InteractNotification));
  ui::LocalText(notify, "Label", AL::Text_label_notifications, {-60, 0}, {380, 76}, theme::kButton,
                theme::kInk, true, engine::HAlign::Left);
  gc.image_notification_button =
      ui::Picture(notify, "Toggle", "Sprites/UI/ToggleOn", {200, 0}, {108, 60})
          .Get<engine::Image>();
  // The controller gets both faces of the toggle beside the image that shows one of them. The row
  // is built with the on face, whatever the player's setting.
  gc._SpriteActiveButton = canvas.engine().resources().LoadPicture("Sprites/UI/ToggleOn");
  gc._SpriteDeActiveButton = canvas.engine().resources().LoadPicture("Sprites/UI/ToggleOff");

  // Sound and music: the two switches of the shared sound service.
  AudioManager& audio = card.Add<AudioManager>();
  // The taps hold a handle and test it, as Call does; Call itself takes GameController methods and
  // cannot bind these.
  Handle<AudioManager> a = &audio;
  engine::Resources& res = canvas.engine().resources();
  Object& sound = RowButton(
      card, "SoundButton", "Sprites/Icons/SoundOn", {-142, 96}, {276, 96},
      [a] {
        if (a) a->TurnSoundOnOff();
      },
      nullptr);
  ui::Localise(sound, AL::Text_label_sound);
  Object& music = RowButton(
      card, "MusicButton", "Sprites/Icons/MusicOn", {142, 96}, {276, 96},
      [a] {
        if (a) a->TurnMusicOnOff();
      },
      nullptr);
  ui::Localise(music, AL::Text_label_music);
  // RowButton names its picture "Icon", and these lookups, like the flag's above, are used without
  // a null check. Renaming that child means changing them too.
  audio.soundBtn = sound.Find("Icon")->Get<engine::Image>();
  audio.musicBtn = music.Find("Icon")->Get<engine::Image>();
  audio.soundOn = res.LoadPicture("Sprites/Icons/SoundOn");
  audio.soundOff = res.LoadPicture("Sprites/Icons/SoundOff");
  audio.musicOn = res.LoadPicture("Sprites/Icons/MusicOn");
  audio.musicOff = res.LoadPicture("Sprites/Icons/MusicOff");

  Object& rate = RowButton(card, "RateButton", "Sprites/Icons/Star", {-142, 200}, {276, 96},
                           Call(c, &GameController::RateUs), nullptr);
  ui::Localise(rate, AL::Text_label_rateUs);
  Object& share = RowButton(card, "ShareButton", "Sprites/Icons/Share", {142, 200}, {276, 96},
                            Call(c, &GameController::Share), nullptr);
  ui::Localise(share, AL::Text_label_share);

  ui::LocalText(card, "FollowUs", AL::Text_label_followUs, {-110, 310}, {300, 60}, theme::kBody,
                theme::kInkSoft, true, engine::HAlign::Left);
  ui::IconButton(card, "FacebookButton", "Sprites/Icons/Facebook", {120, 310}, 96,
                 Call(c, &GameController::OnClick_Facebook));
  ui::IconButton(card, "TwitterButton", "Sprites/Icons/Bird", {232, 310}, 96,
                 Call(c, &GameController::OnClick_Twitter));

  Object& privacy = RowButton(card, "PrivacyButton", "Sprites/Icons/Shield", {0, 424}, {560, 88},
                              Call(c, &GameController::OnClick_PrivacyPolicy), nullptr);
  ui::Localise(privacy, AL::Text_label_privacyPolicy);
}

// Builds the frame around the rule pages: heading, close button, page counter and the button that
// leads on. BuildRulePages fills the node between them.
void BuildRules(Object& canvas, GameController& gc) {
  Handle<GameController> c = &gc;
  Panel p = MakePanel(canvas, "RuleScreen", {0, -45}, {660, 1150}, "OpenRule", "ExitRule",
                      GameController::kRuleCloseSeconds);
  gc.ruleScreen = &p.root;
  Object& card = p.card;
  gc._LabelHowToPlayHeading = Heading(card, -525);
  // Kept by the controller because its visibility carries meaning: the back key closes the rules
  // while this button is active and starts play when it is hidden.
  gc.ruleScreenClose = &ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {250, -525}, 88,
                                       Call(c, &GameController::OnClick_CloseHowToPlay));
  Object& pages = ui::Node(card, "Pages", {0, -45}, {640, 900});
  BuildRulePages(pages, gc);
  gc.ruleLevelNo = ui::LabelOf(
      ui::Text(card, "PageCounter", "", {0, 420}, {200, 48}, theme::kBody, theme::kInkSoft, true));
  // Next and play have the same place and size, so they are alternatives: with both active, play,
  // made later, lies over next. The controller holds both buttons to switch between them.
  Object& next = ui::TextButton(card, "NextButton", "Sprites/UI/Button", "", {0, 492}, {320, 96},
                                Call(c, &GameController::NextRule));
  gc.nextBtn = &next;
  gc._LabelNext = ui::LabelOf(next);
  Object& play = ui::TextButton(card, "PlayButton", "Sprites/UI/ButtonGreen", "", {0, 492},
                                {320, 96}, Call(c, &GameController::PlayGame));
  gc.playBtn = &play;
  gc._LabelPlayBtn = ui::LabelOf(play);
}

void BuildCredits(Object& canvas, GameController& gc) {
  Handle<GameController> c = &gc;
  Panel p = MakePanel(canvas, "CreditScreen", {0, 0}, {620, 1060}, "OpenCredit", "CloseCredit",
                      GameController::kCreditCloseSeconds);
  gc.creditScreen = &p.root;
  Object& card = p.card;
  gc._LabelCredits = Heading(card, -460);
  Object& window = ui::Node(card, "Window", {0, 10}, {560, 800});
  // The text is much larger than its window while it rolls: at the start it reaches down to 760 in
  // the window's own coordinates, whose lower edge is 400. Unclipped, it would be drawn over the
  // card and beyond.
  window.Add<ClipChildren>();
  // About the credits' own height, so that the text fills its box; the roll starts with the first
  // line in the lower part of the window and ends once the last line has left at the top.
  const float rollHeight = 640;
  Object& roll = ui::LocalText(window, "Roll", AL::Text_label_credits_text, {0, 0},
                               {540, rollHeight}, theme::kBody, theme::kInk);
  // A separate animator on the text: the card's own plays the panel's open and close clips.
  engine::Animator& anim = roll.Add<engine::Animator>();
  // Offsets are for the text's centre, with y growing downwards. The start is 120 + 320 = 440,
  // which puts the first line at 120 in a window running from -400 to 400.
  engine::Clip clip = engine::clips::SlideIn(kCreditRollSeconds, {0, 120 + rollHeight / 2});
  // Replaces the slide's own end point. The centre stops at -400 - 320 = -720, so the text's lower
  // edge is at -400, the top of the window.
  clip.keys.back().offset = {0, -400 - rollHeight / 2};
  // Keeps the speed even; easing would make the lines hard to follow at one pace.
  clip.smooth = false;
  anim.Define("Roll", clip);
  gc.creditAnimation = &anim;
  ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {0, 460}, 96,
                 Call(c, &GameController::OnClick_CloseCredits));
}

void BuildExit(Object& canvas, GameController& gc) {
  Handle<GameController> c = &gc;
  // No close trigger, so nothing sinks out: the back key hides this root at once.
  Panel p = MakePanel(canvas, "ExitGameScreen", {0, 0}, {580, 480}, "OpenExit", "", 0);
  gc.exitGameScreen = &p.root;
  Object& card = p.card;
  gc._LabelQuit = Heading(card, -160, 500);
  gc._LabelQuitText =
      ui::LabelOf(ui::Text(card, "Text", "", {0, -50}, {500, 120}, theme::kBody, theme::kInkSoft));
  Object& no =
      ui::TextButton(card, "NoButton", "Sprites/UI/ButtonLight", "", {-130, 130}, {230, 96},
                     Call(c, &GameController::CloseExitGameScreen), theme::kInk);
  gc._LabelNo = ui::LabelOf(no);
  Object& yes = ui::TextButton(card, "YesButton", "Sprites/UI/Button", "", {130, 130}, {230, 96},
                               Call(c, &GameController::QuitGame));
  gc._LabelYes = ui::LabelOf(yes);
}

// Builds one row for each entry of the links, so BuildMenuScreens must load them first. With no
// entries the card has just its heading and close button.
void BuildMoreGames(Object& canvas, GameController& gc) {
  Handle<GameController> c = &gc;
  Panel p = MakePanel(canvas, "MoreGameScreen", {0, 0}, {640, 1000}, "OpenMoreGames",
                      "CloseMoreGames", GameController::kMoreGamesCloseSeconds);
  gc.moreGameScreen = &p.root;
  Object& card = p.card;
  ui::LocalText(card, "Heading", AL::Text_label_moreGames, {0, -420}, {500, 64}, theme::kHeading,
                theme::kInk, true);
  // Emptied first so that label i belongs to game i.
  gc._LabelPlay.clear();
  const std::vector<MoreGameEntry>& games = gc.links.moreGames;
  for (size_t i = 0; i < games.size(); ++i) {
    // Rows are 120 px high with 20 px between them. Five fit: the fifth is centred at -290 + 560 =
    // 270 and ends at 330, and the close button begins at 372. A sixth, at 410, would lie under
    // that button.
    const float y = -290 + 140 * float(i);
    Object& row = ui::Sliced(card, "Game_" + games[i].key, "Sprites/UI/LevelButton", {0, y},
                             {560, 120}, 32, 0.5f);
    // Four pictures in rotation: the fifth game takes number 0 again.
    ui::Picture(row, "Art", "Sprites/UI/PatchSquare" + std::to_string(i % 4), {-214, 0}, {96, 96});
    ui::Text(row, "Name", games[i].name, {-20, 0}, {260, 90}, theme::kBody, theme::kInk, true,
             engine::HAlign::Left);
    // Copied into the tap's closure, which then does not depend on the list staying as it is.
    const std::string key = games[i].key;
    Object& play =
        ui::TextButton(row, "PlayButton", "Sprites/UI/Button", "", {190, 0}, {150, 80}, [c, key] {
          if (GameController* g = c.get()) g->OpenMoreGame(key);
        });
    gc._LabelPlay.push_back(ui::LabelOf(play));
  }
  ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {0, 420}, 96,
                 Call(c, &GameController::CloseMoreGames));
}

// Builds the pattern for one language's button. The flag and name are left blank, and
// LanguageDetails points at the parts that differ by language, so they can be filled without
// searching by name.
std::shared_ptr<Object> LanguageButtonTemplate(engine::Resources& res) {
  std::shared_ptr<Object> button = Object::MakeTemplate("LanguageButton", engine::Space::Screen);
  // The same size as the grid's cell in BuildLanguageScreen; change the two together.
  button->transform.size = {500, 104};
  // The frame: a rounded patchwork strip drawn at this size (one per background, in turn).
  engine::Image& bg = button->Add<engine::Image>();
  button->Add<engine::Button>();
  LanguageDetails& details = button->Add<LanguageDetails>();
  details._buttonBg = &bg;
  Object& plate = button->CreateChild("Plate");
  plate.transform.size = {360, 80};
  engine::Image& face = plate.Add<engine::Image>(res.LoadPicture("Sprites/UI/ButtonLight"));
  face.slice = 32;
  face.sliceScale = 0.6f;
  Object& flag = plate.CreateChild("Flag");
  flag.transform.position = {-128, 0};
  flag.transform.size = {72, 48};
  details._flage = &flag.Add<engine::Image>();
  Object& name = plate.CreateChild("Name");
  name.transform.position = {36, 0};
  name.transform.size = {230, 64};
  engine::TextStyle style;
  style.size = theme::kButton;
  style.bold = true;
  style.color = theme::kInk;
  details._languageName = &name.Add<engine::Label>("", style);
  // A child of the button and not of the plate, and made after it, so it lies on top. It spans 176
  // to 240, overlapping the plate's right edge at 180 and staying within the strip, which ends at
  // 250.
  Object& check = button->CreateChild("Check");
  check.transform.position = {208, 0};
  check.transform.size = {64, 64};
  check.Add<engine::Image>(res.LoadPicture("Sprites/Icons/CheckBadge"));
  details._checkMark = &check;
  return button;
}

// Unlike the other panels, this one has its animator on the root and is hidden through the hub
// beneath it. The root, which carries UILanguageManager, stays active; the back key finds the
// screen through that manager and tests the hub to see whether it is open.
void BuildLanguageScreen(Object& canvas, GameController& gc) {
  Object& root = ui::Node(canvas, "LanguageScreen", {0, 0}, {720, 1280});
  engine::Animator& anim = root.Add<engine::Animator>();
  anim.Define("OpenLanguageScreen", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  anim.Define("CloseLanguageScreen", engine::clips::SinkOut(0.3f, theme::kPanelRise));
  UILanguageManager& screen = root.Add<UILanguageManager>();
  engine::Resources& res = canvas.engine().resources();
  // Needs the icons that BuildMenuScreens loads before it calls any builder.
  screen._LanguageIcon = gc._LanguageIcon;
  Object& hub = ui::Node(root, "Hub", {0, 0}, {720, 1280});
  // Here the scrim moves with the card, since the clips play on the root. It reaches 20 px past
  // the screen at the sides and 40 px at top and bottom.
  ui::Node(hub, "Scrim", {0, 0}, {760, 1360}).Add<engine::Fill>(theme::kScrim, true);
  Object& card = ui::Sliced(hub, "Card", "Sprites/UI/Card", {0, 0}, {620, 1060});
  screen._TransformHub = &hub;
  screen._LabelLanguage = Heading(card, -450);
  screen._LabelSelectLanguage = ui::LabelOf(
      ui::Text(card, "Prompt", "", {0, -380}, {540, 56}, theme::kBody, theme::kInkSoft));
  Object& group = ui::Node(card, "Group", {0, 20}, {500, 700});
  engine::GridLayout& grid = group.Add<engine::GridLayout>();
  grid.constraint = engine::GridLayout::Constraint::FixedRowCount;
  // Six rows of 104 px with five gaps of 14 take 694 of the group's 700 px.
  grid.cellSize = {500, 104};
  grid.spacing = {16, 14};
  grid.paddingTop = 0;
  screen._GroupButtonLanguage = &group;
  screen._TransformButtonLanguage = LanguageButtonTemplate(res);
  for (int k = 0; k < 4; ++k)
    screen.levelBgs.push_back(res.LoadPicture("Sprites/UI/LanguageStrip" + std::to_string(k)));
  Handle<GameController> c = &gc;
  // There are two ways back. This one runs the same handler as the menu's settings button; the one
  // below refreshes the main menu's texts and opens no panel.
  screen.onClosed = Call(c, &GameController::OnClick_Setting);
  screen.onClosedOverMenu = [c] {
    if (c) c->RefreshLanguage("Main");
  };
  ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {0, 440}, 96,
                 Call(c, &GameController::CloseLanguage));
  // Only the hub is hidden; deactivating the root would stop the manager with it.
  hub.SetActive(false);
}

}  // namespace

void BuildMenuScreens(Object& canvas, GameController& gc) {
  // Both loads come before the builders: the language screen takes its icons from the controller,
  // and the more-games card makes its rows from the links.
  gc._LanguageIcon = LanguageIcon::Load(canvas.engine().resources());
  gc.links = Links::Load(canvas.engine().resources());
  BuildSettings(canvas, gc);
  BuildRules(canvas, gc);
  BuildCredits(canvas, gc);
  BuildMoreGames(canvas, gc);
  BuildLanguageScreen(canvas, gc);
  // Made last so that it lies over the other panels built here, as later children are drawn above
  // earlier ones.
  BuildExit(canvas, gc);
  // The adverts' part in the menu: no banner over the other games. (Closing settings shows no
  // interstitial: the player is on the way back to play.)
  gc.onMoreGamesShown = [](bool shown) {
    if (shown) {
      AdManager::HideBannerAd();
    } else {
      // Without this the banner would stay hidden after a visit to the other games.
      AdManager::ShowBannerAd();
    }
  };
}

}  // namespace layout
