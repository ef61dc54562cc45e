// Every reference the level editor's layout must fill is set: a handle the layout forgets reads
// as none and the control it belongs to silently does nothing.
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/EditorScene.h"

namespace editortest {
namespace {

using Wire = std::pair<std::string, bool>;

void ExpectAllSet(const std::vector<Wire>& wires) {
  for (const auto& [name, set] : wires) EXPECT_TRUE(set) << name << " is not set by the layout";
}

TEST_F(EditorScene, TheLayoutFillsTheControllerPanelBoardAndCapture) {
  const auto* controller = engine_->FindComponent<LevelEditorController>();
  const auto* panel = engine_->FindComponent<LevelEditorPanel>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(panel, nullptr);
  std::vector<Wire> wires = {
      {"controller.canvas", bool(controller->canvas)},
      {"controller.board", bool(controller->board)},
      {"controller.controls", bool(controller->controls)},
      {"controller.onModeChosen", bool(controller->onModeChosen)},
      {"panel.generator", bool(panel->generator)},
      {"panel.titleLabel", bool(panel->titleLabel)},
      {"panel.rowsLabel", bool(panel->rowsLabel)},
      {"panel.colsLabel", bool(panel->colsLabel)},
      {"panel.numberLabel", bool(panel->numberLabel)},
      {"panel.infoLabel", bool(panel->infoLabel)},
      {"panel.statusLabel", bool(panel->statusLabel)},
      {"panel.colourRow", bool(panel->colourRow)},
      {"panel.lightOutHint", bool(panel->lightOutHint)},
      {"panel.colourMark", bool(panel->colourMark)},
      {"generator.cellPrefab", bool(generator_->cellPrefab)},
      {"generator.gridPosition", bool(generator_->gridPosition)},
      {"generator.screenShotCam", bool(generator_->screenShotCam)},
      {"generator.backing", bool(generator_->backing)},
      {"generator.onChanged", bool(generator_->onChanged)},
      {"capture.subject", bool(capture_->subject)},
      {"capture.screnshotCam", bool(capture_->screnshotCam)},
      {"capture.onCaptured", bool(capture_->onCaptured)},
  };
  // One swatch per colour a pattern cell can take (1 .. 7).
  ASSERT_EQ(panel->swatches.size(), 7u);
  for (size_t k = 0; k < panel->swatches.size(); ++k)
    wires.emplace_back("panel.swatches[" + std::to_string(k) + "]", bool(panel->swatches[k]));
  ExpectAllSet(wires);
  // The references point where the controls expect them.
  EXPECT_EQ(controller->board.get(), &generator_->object());
  EXPECT_EQ(panel->generator.get(), generator_);
  EXPECT_EQ(capture_->subject.get(), &generator_->object());
  EXPECT_EQ(capture_->screnshotCam.get(), generator_->screenShotCam.get());
}

}  // namespace
}  // namespace editortest
