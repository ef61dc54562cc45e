// The shared level list screen.
#include "src/layout/LevelList.h"

#include "engine/ui/Layout.h"
#include "src/layout/Adverts.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/localisation/ApplicationLanguage.h"

namespace layout {

LevelListScreen BuildLevelListScreen(engine::Scene& scene, const std::string& canvasName,
                                     const std::string& mode, engine::Vec2 buttonSize, float gap,
                                     std::function<void()> home) {
  using AL = ApplicationLanguage;
  LevelListScreen screen;
  engine::Object& canvas = ui::Canvas(scene, canvasName, 1);
  screen.canvas = &canvas;
  ui::IconButton(canvas, "HomeButton", "Sprites/Icons/Home", {-288, -572}, 96, std::move(home));
  engine::Object& heading = ui::Text(canvas, "Heading", AL::Text_label_levels, {0, -460}, {560, 70},
                                     theme::kHeading, theme::kInk, true);
  screen.heading = heading.Get<engine::Label>();
  ui::LocalText(canvas, "Mode", mode, {0, -400}, {560, 44}, theme::kBody, theme::kInkSoft);
  // The list ends above the banner strip at the bottom of the screen.
  engine::Object& view =
      ui::Node(canvas, "Scroll View", {0, 140 - kBannerStrip / 2}, {640, 1000 - kBannerStrip});
  view.Add<engine::ScrollList>();
  engine::Object& content = ui::Node(view, "Content", {0, 0}, {buttonSize.x, 0});
  engine::GridLayout& grid = content.Add<engine::GridLayout>();
  grid.cellSize = buttonSize;
  grid.spacing = {0, gap};
  grid.paddingTop = 8;
  // The builder sets the constraint count to the number of levels: one column that scrolls.
  grid.constraint = engine::GridLayout::Constraint::FixedRowCount;
  grid.fitHeight = true;
  screen.list = &view.Add<ScrollRectSnap>();
  screen.list->content = &content;
  return screen;
}

}  // namespace layout
