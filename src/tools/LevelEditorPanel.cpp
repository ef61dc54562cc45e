// The editor's controls and its live reading of the grid.
#include "src/tools/LevelEditorPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "src/board/SharedBoard.h"
#include "src/board/levelfile/LevelCode.h"
#include "src/services/Singleton.h"
#include "src/services/SoundManager.h"
#include "src/tools/LevelEditorController.h"
#include "src/tools/rules/EditorRules.h"

namespace {

// Turns button presses into calls on the LevelGenerator and copies the generator's state back into
// the labels. The mode comes from the static LevelEditorController::levelname, while the level
// number is the panel's own and reaches the generator through Aim. MarkDirty only sets a flag, so
// however many changes fall between two frames, the next Update does a single Refresh.
constexpr engine::Color kInk = engine::Color::Hex(0x2E2A26);
constexpr engine::Color kSuccess = engine::Color::Hex(0x3F8F5A);
constexpr engine::Color kRefused = engine::Color::Hex(0xB4441C);

void Click() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.get()) l->text = text;
}

std::string Seconds(float value) {
  return FormatStarLimit(value);
}

}  // namespace

void LevelEditorPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(generator);
  map.Remap(titleLabel);
  map.Remap(rowsLabel);
  map.Remap(colsLabel);
  map.Remap(numberLabel);
  map.Remap(infoLabel);
  map.Remap(statusLabel);
  map.Remap(colourRow);
  map.Remap(lightOutHint);
  map.Remap(colourMark);
  for (auto& s : swatches) map.Remap(s);
}

std::string LevelEditorPanel::Describe(const std::string& mode, const LevelData& level) {
  if (mode == tools::kPatternFolder) {
    return fmt::format("{} tiles  ·  stars at {} / {} / {} s", level.rows * level.cols,
                       Seconds(level.star1), Seconds(level.star2), Seconds(level.star3));
  }
  // A mode that is neither folder, such as the empty one before a choice, gets an empty line.
  if (mode != tools::kInvertFolder) return "";
  tools::LightOutVerdict verdict = tools::JudgeLightOut(level.values);
  // Tested before solvability so that an empty grid gets a hint instead of a verdict.
  if (verdict.tiles == 0) return "No tiles: tap a cell to make one";
  if (!verdict.solvable) return fmt::format("{} tiles  ·  not solvable", verdict.tiles);
  // One press with fewest set reads "Solvable in 1 press"; seven without it reads "Solvable in at
  // most 7 presses".
  return fmt::format("Solvable in {}{} press{}  ·  stars at {} / {} / {} s",
                     verdict.fewest ? "" : "at most ", verdict.presses,
                     verdict.presses == 1 ? "" : "es", Seconds(level.star1), Seconds(level.star2),
                     Seconds(level.star3));
}

void LevelEditorPanel::ModeChosen() {
  const std::string& mode = LevelEditorController::levelname;
  int count = engine().resources().CountFolder("TextFiles/" + mode);
  // With 12 levels in the folder the number becomes 13, so a write does not land on an existing
  // level if they are numbered from 1 without gaps.
  levelNo = count + 1;
  if (LevelGenerator* g = generator.get()) {
    // A colour outside the palette would paint cells with a value that has no swatch, so it falls
    // back to the first.
    if (g->clrNo < tools::kFirstColour || g->clrNo > tools::kLastColour) {
      g->clrNo = tools::kFirstColour;
    }
    g->status = fmt::format("{} {} levels so far", count, mode);
    g->statusIsError = false;
    Aim();
    g->GenerateGrid();
  }
  Refresh();
}

void LevelEditorPanel::Aim() {
  // The picture taken after a read is named from the generator's own folder and number.
  if (LevelGenerator* g = generator.get()) {
    g->folderName = LevelEditorController::levelname;
    g->fileNo = levelNo;
  }
}

void LevelEditorPanel::Resize(int rows, int cols) {
  Click();
  LevelGenerator* g = generator.get();
  if (!g) return;
  // The sizes are clamped, but the grid is laid out again even when a limit leaves them unchanged,
  // so painted values are lost on each press.
  g->rows = std::clamp(rows, tools::kEditorMinSize, tools::kEditorMaxSize);
  g->cols = std::clamp(cols, tools::kEditorMinSize, tools::kEditorMaxSize);
  g->GenerateGrid();
}

void LevelEditorPanel::ChangeRows(int delta) {
  if (LevelGenerator* g = generator.get()) Resize(g->rows + delta, g->cols);
}

void LevelEditorPanel::ChangeCols(int delta) {
  if (LevelGenerator* g = generator.get()) Resize(g->rows, g->cols + delta);
}

void LevelEditorPanel::ChangeNumber(int delta) {
  Click();
  // There is a floor of 1 but no ceiling: numbers past the last level are needed to write new
  // ones.
  levelNo = std::max(1, levelNo + delta);
  Aim();
  // Refreshed directly because Aim only sets fields and tells no listener.
  Refresh();
}

void LevelEditorPanel::SelectClr(int no) {
  Click();
  if (LevelGenerator* g = generator.get()) g->SelectClr(no);
}

void LevelEditorPanel::NewGrid() {
  Click();
  if (LevelGenerator* g = generator.get()) g->GenerateGrid();
}

void LevelEditorPanel::Write() {
  // No Aim is needed: the folder and number go straight to WriteTextFile, which takes no picture.
  Click();
  if (LevelGenerator* g = generator.get())
    g->WriteTextFile(LevelEditorController::levelname, levelNo);
}

void LevelEditorPanel::Read() {
  Click();
  // Must precede ArrayRead, which also asks for a picture and names it from the generator's
  // fields.
  Aim();
  if (LevelGenerator* g = generator.get()) g->ArrayRead(LevelEditorController::levelname, levelNo);
}

void LevelEditorPanel::Picture() {
  Click();
  Aim();
  if (LevelGenerator* g = generator.get()) {
    g->LockScreenshot(LevelEditorController::levelname, std::to_string(levelNo));
  }
}

void LevelEditorPanel::Share() {
  Click();
  LevelGenerator* g = generator.get();
  if (!g) return;
  const std::string& mode = LevelEditorController::levelname;
  const std::optional<boardcode::BoardKind> kind = KindOfFolder(mode);
  const LevelData level = g->CurrentLevel(mode);
  const std::string refusal = tools::WriteRefusal(mode, level);
  const LevelBoard board = kind && refusal.empty() ? BoardOfLevel(level, *kind) : LevelBoard{};
  if (!board.board) {
    const std::string why = !kind              ? "choose a mode first"
                            : !refusal.empty() ? refusal
                                               : board.error;
    SetText(statusLabel, "Not shared: " + why);
    return;
  }
  const bool shared = ShareBoardCode(engine(), boardcode::Encode(*board.board));
  SetText(statusLabel, shared ? "Shared as a link" : "Nothing took the link");
}

void LevelEditorPanel::Update() {
  if (!dirty_) return;
  // Cleared before the refresh, so a mark made while it runs is kept for the next frame.
  dirty_ = false;
  Refresh();
}

void LevelEditorPanel::Refresh() {
  const std::string& mode = LevelEditorController::levelname;
  // Whatever is not the pattern mode, an empty one included, is shown as light-out.
  bool pattern = mode == tools::kPatternFolder;
  SetText(titleLabel, pattern ? "Pattern level" : "Light-out level");
  SetText(numberLabel, fmt::format("Level {}", levelNo));
  if (engine::Object* row = colourRow.get()) row->SetActive(pattern);
  if (engine::Object* hint = lightOutHint.get()) hint->SetActive(!pattern);
  LevelGenerator* g = generator.get();
  if (!g) return;
  SetText(rowsLabel, fmt::format("{} row{}", g->rows, g->rows == 1 ? "" : "s"));
  SetText(colsLabel, fmt::format("{} col{}", g->cols, g->cols == 1 ? "" : "s"));
  // CurrentLevel reads the cells again and, for light-out, judges the whole grid, so each refresh
  // costs more than copying text.
  SetText(infoLabel, Describe(mode, g->CurrentLevel(mode)));
  SetText(statusLabel, g->status);
  if (engine::Label* status = statusLabel.get()) {
    status->style.color = g->statusIsError ? kRefused : (g->status.empty() ? kInk : kSuccess);
  }
  // A clrNo below kFirstColour wraps to a huge unsigned index, so the one comparison with
  // swatches.size() rejects numbers off either end, and the mark is then hidden.
  size_t picked = size_t(g->clrNo - tools::kFirstColour);
  engine::Object* mark = colourMark.get();
  engine::Object* swatch = picked < swatches.size() ? swatches[picked].get() : nullptr;
  if (mark) {
    mark->SetActive(swatch != nullptr);
    if (swatch) mark->transform.position = swatch->transform.position;
  }
}
