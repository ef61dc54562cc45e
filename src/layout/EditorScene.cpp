// The level editor's scene "LevelEditor": the mode screen, the board of paintable cells on its
// quilted backing, the controls and the picture camera.
#include <memory>
#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/Collider.h"
#include "src/board/BackKeyTargets.h"
#include "src/layout/Localised.h"
#include "src/layout/Scenes.h"
#include "src/layout/Services.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/tools/LevelEditorCell.h"
#include "src/tools/LevelEditorController.h"
#include "src/tools/LevelEditorPanel.h"
#include "src/tools/LevelGenerator.h"
#include "src/tools/ScreenshotCapture.h"
#include "src/tools/rules/EditorRules.h"

using engine::Handle;
using engine::Object;
using engine::Vec2;

namespace layout {
namespace {

// World sizes times this give canvas pixels: the 8.4 by 7.4 board box comes to about 605 by 533.
// World y grows upwards and canvas y downwards, which is why the board's centre is positive and
// the top bar's place negative.
constexpr float kPixelsPerUnit = 72;
// World units: the grid's centre in the upper half of the screen, and the box it fills.
constexpr Vec2 kBoardCentre{0, 3.3f};
// Centred 3.3 units up, the box reaches from 7 down to -0.4, or canvas y -504 to about 29. That
// clears the top bar's buttons, which end at -524, and the info card, which starts at 52; a taller
// box has to keep within the two.
constexpr Vec2 kBoardBox{8.4f, 7.4f};
constexpr float kBoardMaxScale = 1.5f;
constexpr float kTopBar = -572;
constexpr float kSwatch = 92;
constexpr float kSwatchStep = 94;

engine::Label* L(Object& o) {
  return ui::LabelOf(o);
}

// Makes the cell outside any scene. The caller shares ownership of it, and the generator holds it
// as its prefab.
std::shared_ptr<Object> CellTemplate(engine::Resources& res) {
  std::shared_ptr<Object> cell = Object::MakeTemplate("Cell");
  // The picture fills the pitch, so painted cells meet as the tiles of the target picture do.
  cell->transform.size = {1.1f, 1.1f};
  cell->Add<engine::Image>(res.LoadPicture(tools::CellPicture(1)));
  // The collider is 0.05 smaller than the picture on each side, so at a pitch of 1.1 neighbouring
  // cells' tap areas do not touch.
  cell->Add<engine::BoxCollider>().size = {1, 1};
  cell->Add<LevelEditorCell>();
  return cell;
}

// A large button of the mode screen: a face, an illustration on the left and the caption.
Object& ModeButton(Object& parent, const std::string& name, const std::string& face,
                   const std::string& icon, const std::string& caption, float y,
                   std::function<void()> onClick) {
  // The icon ends at -186 + 52 = -134 and the caption's box starts at 50 - 170 = -120, so a wider
  // caption box would run under the icon.
  Object& button = ui::Sliced(parent, name, face, {0, y}, {540, 150});
  button.Add<engine::Button>().AddListener(std::move(onClick));
  ui::Picture(button, "Icon", icon, {-186, 0}, {104, 104});
  ui::Text(button, "Label", caption, {50, 0}, {340, 90}, theme::kHeading, theme::kWhite, true);
  return button;
}

void BuildModeScreen(engine::Scene& scene, LevelEditorController& controller) {
  // The listeners outlive this function, so they copy a handle and test it before each call; a tap
  // after the controller is gone then does nothing.
  Handle<LevelEditorController> c = &controller;
  Object& canvas = ui::Canvas(scene, "ModeCanvas", 1);
  Object& card = ui::Sliced(canvas, "Card", "Sprites/UI/Card", {0, 0}, {620, 720});
  card.Add<engine::Animator>().Define("OpenModes", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  // The name must match the clip defined just above.
  card.Add<PlayOnShow>("OpenModes");
  ui::Text(card, "Title", "Level editor", {0, -260}, {540, 96}, theme::kTitle, theme::kInk, true);
  ui::Text(card, "Subtitle",
           "Paint a grid, write it as a level, read a level back, take its picture.", {0, -160},
           {520, 90}, theme::kBody, theme::kInkSoft);
  ModeButton(card, "PatternButton", "Sprites/UI/Button", "Sprites/PatternFlip/5", "Pattern level",
             0, [c] {
               if (c) c->ColorFlipPatterns();
             });
  ModeButton(card, "InvertButton", "Sprites/UI/ButtonGreen", "Sprites/LightOut/On",
             "Light-out level", 190, [c] {
               if (c) c->InvertPatterns();
             });
  controller.canvas = &canvas;
}

// Passed around only while the scene is built: the references are borrowed, and listeners must
// copy `handle` instead of keeping this struct.
struct Controls {
  Object& canvas;
  LevelEditorPanel& panel;
  Handle<LevelEditorPanel> handle;
};

Object& StepButton(Object& parent, const std::string& name, const std::string& sign, Vec2 pos,
                   std::function<void()> onClick) {
  return ui::TextButton(parent, name, "Sprites/UI/ButtonLight", sign, pos, {96, 96},
                        std::move(onClick), theme::kInk);
}

// "−  value  +" centred on x.
engine::Label* Stepper(Object& parent, const std::string& name, float x, float y,
                       std::function<void(int)> step) {
  // Both buttons take their own copy of `step` and report only a direction, -1 or 1; the value
  // itself is kept elsewhere. The buttons' inner edges are 72 from the centre, just outside the
  // value's 140 wide box.
  StepButton(parent, name + "Down", "\u2212", {x - 120, y}, [step] { step(-1); });
  StepButton(parent, name + "Up", "+", {x + 120, y}, [step] { step(1); });
  return L(
      ui::Text(parent, name + "Value", "", {x, y}, {140, 64}, theme::kButton, theme::kInk, true));
}

// The swatches and the light-out hint stand at the same height, so only one of them can be shown
// at a time; the panel is given both.
void BuildColourRow(Controls& s, engine::Resources& res) {
  Handle<LevelEditorPanel> p = s.handle;
  Object& row = ui::Node(s.canvas, "Colours", {0, 196}, {660, 100});
  for (int v = tools::kFirstColour; v <= tools::kLastColour; ++v) {
    // Subtracting 3 centres a row of seven: the first stands at -282, the fourth at 0, the last at
    // 282. Another number of colours needs another offset, and the 660 wide row has room for no
    // more than seven.
    float x = kSwatchStep * (float(v - tools::kFirstColour) - 3);
    Object& swatch = ui::Node(row, "Colour" + std::to_string(v), {x, 0}, {kSwatch, kSwatch});
    swatch.Add<engine::Image>(res.LoadPicture("Sprites/Tiles/" + std::to_string(v)));
    swatch.Add<engine::Button>().AddListener([p, v] {
      if (p) p->SelectClr(v);
    });
    // Pushed in colour order, so index i holds colour kFirstColour + i.
    s.panel.swatches.push_back(&swatch);
  }
  // Six pixels wider than a swatch on each side. It starts on the middle swatch, whatever colour
  // is selected.
  Object& mark = ui::Picture(row, "Picked", "Sprites/Tiles/Outline", {0, 0}, {104, 104});
  s.panel.colourMark = &mark;
  s.panel.colourRow = &row;
  Object& hint = ui::Text(s.canvas, "LightOutHint", "Tap a cell to switch it between tile and hole",
                          {0, 196}, {640, 80}, theme::kBody, theme::kInkSoft);
  s.panel.lightOutHint = &hint;
}

// The rows below the board are stacked with small gaps: info 52 to 140, colours 146 to 246,
// steppers 252 to 348 and 360 to 456, buttons 468 to 564, status from 572. Making one taller means
// moving those under it.
void BuildControls(engine::Scene& scene, Controls& s, LevelEditorController& controller) {
  Handle<LevelEditorPanel> p = s.handle;
  Handle<LevelEditorController> c = &controller;
  Object& canvas = s.canvas;
  ui::IconButton(canvas, "ModesButton", "Sprites/Icons/Back", {-288, kTopBar}, 96, [c] {
    if (c) c->ChooseMode();
  });
  s.panel.titleLabel = L(ui::Text(canvas, "EditorTitle", "", {0, kTopBar}, {440, 72},
                                  theme::kHeading, theme::kInk, true));
  Object& info = ui::Sliced(canvas, "InfoCard", "Sprites/UI/Card", {0, 96}, {656, 88}, 32, 0.6f);
  s.panel.infoLabel =
      L(ui::Text(info, "Info", "", {0, 0}, {620, 64}, theme::kBody, theme::kInk, true));
  BuildColourRow(s, scene.engine().resources());
  // A stepper is 336 wide with its buttons, so the pair at -168 and 168 meets exactly at the
  // middle.
  s.panel.rowsLabel = Stepper(canvas, "Rows", -168, 300, [p](int d) {
    if (p) p->ChangeRows(d);
  });
  s.panel.colsLabel = Stepper(canvas, "Cols", 168, 300, [p](int d) {
    if (p) p->ChangeCols(d);
  });
  s.panel.numberLabel = Stepper(canvas, "Number", -168, 408, [p](int d) {
    if (p) p->ChangeNumber(d);
  });
  ui::TextButton(
      canvas, "NewGridButton", "Sprites/UI/ButtonLight", "New grid", {168, 408}, {272, 96},
      [p] {
        if (p) p->NewGrid();
      },
      theme::kInk);
  // Four buttons 150 wide, 164 apart, leave gaps of 14 between them.
  ui::TextButton(canvas, "WriteButton", "Sprites/UI/Button", "Write", {-246, 516}, {150, 96}, [p] {
    if (p) p->Write();
  });
  ui::TextButton(
      canvas, "ReadButton", "Sprites/UI/ButtonLight", "Read", {-82, 516}, {150, 96},
      [p] {
        if (p) p->Read();
      },
      theme::kInk);
  ui::TextButton(canvas, "PictureButton", "Sprites/UI/ButtonGreen", "Picture", {82, 516}, {150, 96},
                 [p] {
                   if (p) p->Picture();
                 });
  ui::TextButton(
      canvas, "ShareButton", "Sprites/UI/ButtonLight", "Share", {246, 516}, {150, 96},
      [p] {
        if (p) p->Share();
      },
      theme::kInk);
  s.panel.statusLabel =
      L(ui::Text(canvas, "Status", "", {0, 600}, {656, 56}, theme::kBody, theme::kInk));
}

LevelGenerator& BuildBoard(engine::Scene& scene) {
  engine::Resources& res = scene.engine().resources();
  Object& backing = scene.CreateRoot("BoardBacking");
  engine::Image& quilt = backing.Add<engine::Image>(res.LoadPicture("Sprites/UI/Board"));
  quilt.slice = 48;
  // The backing is sized in world units, so the border's scale is divided down to match: 48 * 0.42
  // is about 20 pixels, or 0.28 units.
  quilt.sliceScale = 0.42f / kPixelsPerUnit;
  backing.SetActive(false);
  Object& anchor = scene.CreateRoot("GridPosition");
  anchor.transform.position = kBoardCentre;
  Object& camera = scene.CreateRoot("ScreenshotCamera");
  // The same centre as the grid's anchor, so the two must move together to keep the grid in the
  // middle of the picture.
  camera.transform.position = kBoardCentre;
  Object& board = scene.CreateRoot("Board");
  LevelGenerator& generator = board.Add<LevelGenerator>();
  generator.cellPrefab = CellTemplate(res);
  generator.gridPosition = &anchor;
  generator.screenShotCam = &camera;
  generator.backing = &backing;
  generator.fitSize = kBoardBox;
  generator.maxFitScale = kBoardMaxScale;
  board.SetActive(false);
  return generator;
}

}  // namespace

// The board comes first because the capture, the controller and the panel all point at its
// generator. The callbacks are joined last, once both ends exist.
void BuildLevelEditor(engine::Scene& scene) {
  // The catalogue for the share button: its invitation and toast speak the player's language.
  BuildServices(scene, /*withCatalogue=*/true, /*withAdverts=*/false);
  ui::LinenBackground(scene);
  LevelGenerator& generator = BuildBoard(scene);
  Object& root = scene.CreateRoot("LevelEditorController");
  LevelEditorController& controller = root.Add<LevelEditorController>();
  ScreenshotCapture& capture = root.Add<ScreenshotCapture>();
  capture.subject = &generator.object();
  capture.screnshotCam = generator.screenShotCam;
  controller.board = &generator.object();

  BuildModeScreen(scene, controller);
  Object& canvas = ui::Canvas(scene, "EditorCanvas", 1);
  LevelEditorPanel& panel = canvas.Add<LevelEditorPanel>();
  panel.generator = &generator;
  Controls controls{canvas, panel, &panel};
  BuildControls(scene, controls, controller);
  // Hidden until a mode is chosen, so the scene opens on the mode screen.
  canvas.SetActive(false);
  controller.controls = &canvas;

  // The back key closes the editing panels back to the choice of mode, as the mode button does.
  Handle<LevelEditorController> c = &controller;
  root.Add<BackKeyTargets>().panels.push_back(BackKeyTargets::ShownAs(&canvas, [c] {
    if (c) c->ChooseMode();
  }));

  Handle<LevelEditorPanel> p = &panel;
  // The controller and the generator are given callbacks, so neither has to hold the panel.
  controller.onModeChosen = [p] {
    if (p) p->ModeChosen();
  };
  generator.onChanged = [p] {
    if (p) p->MarkDirty();
  };
  Handle<LevelGenerator> g = &generator;
  // Searching backwards from position 0 can match only at the start, so this asks whether the path
  // begins with the output folder. With the folder "out/", "out/a.png" is shown as "a.png"; a path
  // elsewhere is shown whole.
  capture.onCaptured = [g](const std::string& path, bool written) {
    if (!g) return;
    // The picture's name under the output folder is enough to find it.
    std::string shown = path.rfind(g->filePath, 0) == 0 ? path.substr(g->filePath.size()) : path;
    // The second argument is true when the picture was not written, which marks the status as a
    // failure.
    g->SetStatus(written ? "Picture " + shown : "No picture: " + shown + " not written", !written);
  };
}

}  // namespace layout
