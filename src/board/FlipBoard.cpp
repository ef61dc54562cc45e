// The colour-flip board: starting a game, building the grid and its arrow ring, the timed tile
// changes, the completion check, stars and coin rewards.
#include "src/board/FlipBoard.h"

#include <algorithm>

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Collider.h"
#include "src/ads/AdManager.h"
#include "src/board/LevelRecord.h"
#include "src/board/SharedBoard.h"
#include "src/board/TargetPattern.h"
#include "src/board/Timer.h"
#include "src/board/levelfile/LevelCode.h"
#include "src/board/levelfile/LevelFile.h"
#include "src/board/rules/BoardFit.h"
#include "src/board/rules/LevelResult.h"
#include "src/board/rules/LevelTexts.h"
#include "src/board/rules/Rewards.h"
#include "src/dailyreward/DailyPuzzleReward.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/services/RateManager.h"
#include "src/services/SoundManager.h"

using engine::Handle;
using engine::Object;

namespace {

// An edge arrow is four fifths of a tile's pitch, as far as the backing's border holds it.
constexpr float kArrowShare = 0.8f;
constexpr float kArrowLargest = 1.f;

void SetText(const Handle<engine::Label>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}

void Show(const Handle<Object>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

SoundManager* Sounds() {
  return Singleton<SoundManager>::Instance.get();
}

void ClickSound() {
  if (auto* s = Sounds()) s->ClickSound();
}

// A cell whose tile was taken down by a rebuild still exists until the end of the frame; a change
// that falls due for it then belongs to the old game.
bool Dying(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (o->pendingDestroy()) return true;
  }
  return false;
}

enum class Change { Next, Target, To };

engine::Sequence ChangeCell(Handle<FlipBoard> board, Handle<FlipCell> cell, Change change, int to) {
  if (auto* animator = cell ? cell->object().Get<engine::Animator>() : nullptr) {
    animator->SetTrigger("Flip");
  }
  co_await engine::Wait{0.1f};
  if (!board || !cell || Dying(cell->object())) co_return;
  int colour = change == Change::Next     ? NextColor(cell->currentcolor, int(board->colors.size()))
               : change == Change::Target ? cell->targetcolor
                                          : to;
  if (colour != cell->currentcolor) {
    cell->currentcolor = colour;
    board->ShowColor(*cell, colour);
  }
  // Also when nothing changed: every change ends in a check.
  board->GameOver();
}

// Star n's chime, one step higher for each star.
void StarSound(int n) {
  FlipBoard* board = FlipBoard::flipboardInstance.get();
  if (board && !board->InPlay()) return;
  if (auto* s = Sounds()) s->StarSound(n);
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------------------------

void FlipBoard::Awake() {
  if (flipboardInstance && flipboardInstance.get() != this) {
    object().Destroy();
    return;
  }
  flipboardInstance = this;
}

void FlipBoard::Start() {
  tavroPower = TavroPower::Default;
}

// ---- starting a game --------------------------------------------------------------------------

void FlipBoard::StartGame(const std::string& levelName, int levelNo) {
  if (auto* rate = RateManager::InstanceAwake(engine())) {
    rate->playCount += 1;
    rate->CheckRateCount();
  }
  ClickSound();
  AdManager::HideBannerAd();
  isGameOver = false;
  // A result still on its way from the last game must not land on this one.
  StopResultSequences();
  Show(screens.playingCanvas, true);
  Show(screens.playingSceenObjs, true);
  Show(screens.normalListCanvas, false);
  Show(screens.patternListCanvas, false);
  Show(screens.settingCanvas, true);
  stars = 0;
  star1 = star2 = star3 = 0;
  // The last game's result is stored; its strip and x2 offer end with it.
  result_ = {};
  ClaimCoin();
  CoinX2 = 0;
  playingMode_ = levelName;
  playingNumber_ = levelNo;
  // A board from a code plays in place of the numbered level or size.
  const std::optional<boardcode::SharedBoard> shared = SessionBoard(levelName);
  sharedCode_ = shared ? Session::current.sharedCode : std::string();
  startColours_.clear();
  daily_ = {};
  if (shared) {
    levelNo = shared->rows;
    if (!FitsColours(shared->cells) || !FitsColours(shared->start) ||
        shared->targetColour >= int(colors.size())) {
      engine::Log::Warning("board: the shared board's colours are past the colour table");
      ClearBoard();
      return;
    }
    if (!shared->start.empty()) {
      LevelData start;
      start.rows = shared->rows;
      start.cols = shared->cols;
      start.values = shared->start;
      startColours_ = FlipVertically(start);
    }
  }

  if (colors.size() < 2) {
    engine::Log::Error(
        fmt::format("board: the colour table has {} entries; a game needs two", colors.size()));
    ClearBoard();
    return;
  }
  if (levelName == modes::kColorFlip) {
    if (levelNo < kLevelMinSize || levelNo > kLevelMaxSize) {
      engine::Log::Warning(fmt::format("board: no ColorFlip board of size {}", levelNo));
      ClearBoard();
      return;
    }
    Show(targetcolor, true);
    Show(targetPattern, false);
    targetColor = shared ? shared->targetColour : engine().random().Range(1, int(colors.size()));
    if (auto* swatch = targetcolor ? targetcolor->Get<engine::Image>() : nullptr) {
      swatch->picture = colors[size_t(targetColor)];
    }
    cols = rows = levelNo;
    if (shared) SetText(levelText, SharedCaption());
  }
  if (levelName == modes::kPatternFlip) {
    if (!shared) Session::current.currentLevelNo = levelNo;
    Show(targetcolor, false);
    Show(targetPattern, true);
    SetText(levelText, shared ? SharedCaption() : ApplicationLanguage::LevelCaption(levelNo));
    // A shared board has no target picture of its own: its targets are shown as small tiles.
    if (auto* picture = targetPattern ? targetPattern->Get<engine::Image>() : nullptr) {
      picture->picture =
          shared
              ? engine::PictureRef{}
              : engine().resources().LoadPicture("Sprites/PatternFlip/" + std::to_string(levelNo));
    }
    if (Object* target = targetPattern.get())
      ShowMosaic(*target, shared ? shared->cells : std::vector<std::vector<int>>{}, colors);
    if (auto* zoom = targetPattern ? targetPattern->GetInChildren<TargetPattern>() : nullptr) {
      zoom->levelNo = levelNo;
      zoom->mosaic = shared ? shared->cells : std::vector<std::vector<int>>{};
      zoom->pictures = colors;
    }
    if (shared) {
      UseLevel(LevelOfBoard(*shared));
    } else {
      ReadFile(modes::kPatternFlip, levelNo);
    }
    if (!isFileLoaded) {
      // Nothing of the last game may stay tappable: its solved tiles would complete this level.
      ClearBoard();
      return;
    }
  }
  ShowLevelHints(levelName == modes::kPatternFlip);
  gridUnitArray.assign(size_t(rows), std::vector<Handle<Object>>(size_t(cols)));
  GenerateGrid(levelName);
  Session::current.isGameStart = true;
  if (Timer* timer = Timer::timerIns.get()) {
    timer->timerTxt = screens.timerTxt;
    auto* rate = RateManager::Instance.get();
    if (rate && rate->IsPromptShowing()) {
      // The prompt's buttons set the clock going, so the game's time counts from zero.
      timer->HoldAtZero();
    } else {
      timer->StartTimer();
    }
  }
  CoinsChanged();
  SetPowerDetails();
  PreparePendingPower();
  SetText(_LabelGoal, ApplicationLanguage::Text_label_goal);
}

bool FlipBoard::FitsColours(const std::vector<std::vector<int>>& table) const {
  for (const std::vector<int>& row : table) {
    for (int v : row) {
      if (v >= int(colors.size())) return false;
    }
  }
  return true;
}

void FlipBoard::UseLevel(const LevelData& level) {
  rows = level.rows;
  cols = level.cols;
  star1 = level.star1;
  star2 = level.star2;
  star3 = level.star3;
  levelPatternArr = FlipVertically(level);
  isFileLoaded = true;
}

void FlipBoard::ReadFile(const std::string& folder, int number) {
  isFileLoaded = false;
  std::string source = "TextFiles/" + folder + "/" + std::to_string(number);
  std::optional<std::string> text = engine().resources().LoadText(source);
  if (!text) {
    engine::Log::Warning("level " + source + " not found");
    return;
  }
  LevelReadResult read = LoadLevelText(*text, source);
  if (!read.ok) return;
  const LevelData& level = read.level;
  // A target past the colour table could never be shown nor reached; nor could 0, which the
  // colour cycle (1 to N - 1) never comes back to.
  for (size_t r = 0; r < level.values.size(); ++r) {
    for (size_t c = 0; c < level.values[r].size(); ++c) {
      const int value = level.values[r][c];
      if (value >= int(colors.size())) {
        engine::Log::Warning(fmt::format(
            "level {} rejected: value {} on value row {}, column {} is past the {} colours", source,
            value, r + 1, c + 1, colors.size()));
        return;
      }
      if (value < 1) {
        engine::Log::Warning(
            fmt::format("level {} rejected: value row {}, column {} targets colour 0, which no "
                        "tap reaches",
                        source, r + 1, c + 1));
        return;
      }
    }
  }
  UseLevel(level);
}

void FlipBoard::ShowLevelHints(bool patterns) {
  // A board without limits of its own (a shared one may have none) shows none.
  const bool limits = patterns && star1 > 0 && star2 > 0;
  Show(starLimits, limits);
  if (limits) {
    SetText(threeStarTxt, leveltexts::ClockText(star1));
    SetText(twoStarTxt, leveltexts::ClockText(star2));
  }
  Show(zoomHint, patterns && PlayerData::LoadPref(keys::kTargetZoomed, 0) == 0);
}

// ---- building ---------------------------------------------------------------------------------

void FlipBoard::ClearBoard() {
  object().DestroyChildrenNow();
  cellGrid.clear();
  flipCells.clear();
  verticalArrow.clear();
  horizontalArrow.clear();
}

void FlipBoard::SetGridsize() {
  int m = std::max(rows, cols);
  // Small boards take two units a tile; from five across a board uses the width it is given.
  float side = std::min(float(2 * m), kLargestSide);
  gridSize = {side, side};
}

Object* FlipBoard::GetCellScale() {
  if (!cellObject) return nullptr;
  engine::Vec2 p{1, 1};
  if (auto* image = cellObject->Get<engine::Image>()) p = image->DrawSize();
  if (p.x <= 0) p.x = 1;
  if (p.y <= 0) p.y = 1;
  // The tiles and their arrow ring fill the square of the longer side; a board taller than wide
  // is centred across it, a wider one fills it from the bottom.
  int across = std::max(rows, cols);
  const boardfit::Fit fit = boardfit::FitSquare(
      across, gridSize.x, {backingMargin, arrowGap, kArrowShare, kArrowLargest});
  cellSize = {fit.pitch, fit.pitch};
  arrowSize = fit.arrow;
  ringStep = fit.ringStep;
  cellObject->transform.scale = {cellSize.x / p.x, cellSize.y / p.y};
  gridOffset = {-0.5f * float(cols - 1) * fit.pitch, -0.5f * float(across - 1) * fit.pitch};
  if (powerCellPrefab) {
    if (auto* arrow = powerCellPrefab->Get<engine::Image>()) {
      engine::Vec2 a = arrow->NativeWorldSize();
      if (a.x <= 0) a.x = 1;
      if (a.y <= 0) a.y = 1;
      powerCellPrefab->transform.size = {0, 0};
      powerCellPrefab->transform.scale = {fit.arrow / a.x, fit.arrow / a.y};
      // A tap anywhere in the arrow's pitch of the ring reaches it.
      if (auto* collider = powerCellPrefab->Get<engine::BoxCollider>())
        collider->size = {fit.pitch / powerCellPrefab->transform.scale.x,
                          fit.pitch / powerCellPrefab->transform.scale.y};
    }
  }
  return cellObject.get();
}

engine::Vec2 FlipBoard::CellPosition(int c, int r) const {
  engine::Vec2 p = object().WorldPosition();
  return {(gridOffset.x + boardfit::RingAlong(c, cols, cellSize.x, ringStep) + p.x) * spacing,
          (gridOffset.y + boardfit::RingAlong(r, rows, cellSize.y, ringStep) + p.y) * spacing};
}

void FlipBoard::GenerateGrid(const std::string& levelName) {
  ClearBoard();
  SetGridsize();
  Object* tileTemplate = GetCellScale();
  builtColours_.assign(size_t(std::max(rows, 0)), std::vector<int>(size_t(std::max(cols, 0)), 0));
  const int colourCount = int(colors.size());
  // The old tiles stay among the children until the end of the frame.
  const size_t tiles = size_t(rows) * size_t(cols);
  object().ReserveChildren(size_t(object().childCount()) + tiles + 2 * size_t(rows + cols));
  cellGrid.reserve(tiles);
  for (int r = -1; r <= rows; ++r) {
    for (int c = -1; c <= cols; ++c) {
      std::string key = CubeIndex{c, r}.ToString();
      std::string name = "Cell" + key;
      bool ring = r == -1 || c == -1 || c == cols || r == rows;
      if (ring) {
        bool corner = (r == -1 || r == rows) && (c == -1 || c == cols);
        if (corner || !powerCellPrefab) continue;
        Object& arrow = Object::Instantiate(*powerCellPrefab, object());
        arrow.SetWorldPosition(CellPosition(c, r));
        arrow.transform.rotation = 0;
        arrow.name = name;
        if (auto* cell = arrow.Get<FlipCell>()) {
          cell->index = {c, r};
          cell->isArrowType = true;
        }
        // The first matching test wins; on a non-square board some ring cells match none.
        if (r == -1 && c > r) {
          arrow.transform.rotation = 90;
          verticalArrow[key] = &arrow;
        } else if (c == -1 && c < r) {
          arrow.transform.rotation = 0;
          horizontalArrow[key] = &arrow;
        } else if (c > r && c == cols) {
          arrow.transform.rotation = 180;
          horizontalArrow[key] = &arrow;
        } else if (c < r && r == rows) {
          arrow.transform.rotation = -90;
          verticalArrow[key] = &arrow;
        }
        // The line powers show the arrows.
        arrow.SetActive(false);
        continue;
      }
      int d = startColours_.empty() ? engine().random().Range(1, colourCount)
                                    : startColours_[size_t(r)][size_t(c)];
      if (!tileTemplate) continue;
      Object& tile = Object::Instantiate(*tileTemplate, object());
      tile.SetWorldPosition(CellPosition(c, r));
      tile.transform.rotation = 0;
      gridUnitArray[size_t(r)][size_t(c)] = &tile;
      tile.name = name;
      FlipCell* cell = tile.Get<FlipCell>();
      if (!cell) continue;
      cell->index = {c, r};
      cell->isArrowType = false;
      cellGrid[std::move(key)] = cell;
      cell->currentcolor = d;
      builtColours_[size_t(r)][size_t(c)] = d;
      ShowColor(*cell, d);
      if (levelName == modes::kColorFlip) cell->targetcolor = targetColor;
      if (levelName == modes::kPatternFlip)
        cell->targetcolor = levelPatternArr[size_t(r)][size_t(c)];
      flipCells.push_back(cell);
    }
  }
}

void FlipBoard::ShowColor(FlipCell& cell, int colorIndex) const {
  if (colorIndex < 0 || colorIndex >= int(colors.size())) return;
  if (auto* image = cell.object().Get<engine::Image>()) image->picture = colors[size_t(colorIndex)];
}

// ---- tile changes -----------------------------------------------------------------------------

engine::Sequence FlipBoard::ChangeCellColorToNext(FlipCell* cell) {
  return ChangeCell(Handle<FlipBoard>(this), Handle<FlipCell>(cell), Change::Next, 0);
}

engine::Sequence FlipBoard::ChangeCellColorToTarget(FlipCell* cell) {
  return ChangeCell(Handle<FlipBoard>(this), Handle<FlipCell>(cell), Change::Target, 0);
}

engine::Sequence FlipBoard::ChangeCellColorTo(FlipCell* cell, int colour) {
  return ChangeCell(Handle<FlipBoard>(this), Handle<FlipCell>(cell), Change::To, colour);
}

FlipCell* FlipBoard::CellAt(CubeIndex index) const {
  auto found = cellGrid.find(index.ToString());
  return found == cellGrid.end() ? nullptr : found->second.get();
}

std::vector<Handle<FlipCell>> FlipBoard::NeighboursCell(const FlipCell& center) const {
  auto isTile = [this, &center](const CubeIndex& index) {
    return index == center.index || CellAt(index);
  };
  std::vector<Handle<FlipCell>> list;
  for (const CubeIndex& index : powers::WalkAround(center.index, directions, isTile)) {
    list.emplace_back(index == center.index ? const_cast<FlipCell*>(&center) : CellAt(index));
  }
  return list;
}

// ---- completion -------------------------------------------------------------------------------

bool FlipBoard::ColorSolved() const {
  std::vector<rewards::TileColours> tiles;
  tiles.reserve(flipCells.size());
  for (const Handle<FlipCell>& cell : flipCells) {
    if (!cell) return false;
    tiles.push_back({cell->currentcolor, cell->targetcolor});
  }
  return rewards::ColorSolved(tiles);
}

bool FlipBoard::PatternSolved() const {
  std::vector<std::vector<int>> shown(size_t(std::max(rows, 0)),
                                      std::vector<int>(size_t(std::max(cols, 0)), 0));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (const FlipCell* cell = CellAt({c, r})) shown[size_t(r)][size_t(c)] = cell->currentcolor;
    }
  }
  return rewards::PatternSolved(shown, levelPatternArr);
}

int FlipBoard::CurrentLevelNo() const {
  return Session::current.currentLevelNo;
}

void FlipBoard::GameOver() {
  // A board is completed once, however many changes finish after the winning one.
  if (isGameOver) return;
  lastCellName.clear();
  Show(ClaimCoinScreen, false);
  claimCoin = 0;
  const bool freeMode = playingMode_ == modes::kColorFlip;
  if (freeMode ? !ColorSolved() : playingMode_ != modes::kPatternFlip || !PatternSolved()) return;
  Timer* timer = Timer::timerIns.get();
  if (timer) timer->StopTimer();
  // Everything the solve earns is decided and stored now; what follows only shows it.
  if (PlaysSharedBoard()) {
    if (PlaysDailyPuzzle()) {
      daily_ = StoreDailySolve(sharedCode_, Timer::t, star1, star2, Session::current.dailyDate,
                               TodayOf(engine()), DailyPuzzleCoins(engine().resources()));
      result_ = daily_.result;
    } else {
      result_ = StoreSharedSolve(sharedCode_, Timer::t, star1, star2);
    }
    stars = result_.stars;
    winAmount = 0;
    engine::Log::Info(
        fmt::format("shared board solved in {} s, {} coins", Timer::t, result_.coins));
    if (freeMode && timer) timer->StopCountDownTimer();
  } else if (freeMode) {
    result_ = StoreFreeModeSolve(playingNumber_, Timer::t);
    engine::Log::Info("gameover");
    if (timer) timer->StopCountDownTimer();
  } else {
    // The next level opens whatever the stars.
    const int current = CurrentLevelNo();
    const int next = current + 1;
    Session::current.nextLevelNo = next;
    result_ = StorePictureLevelSolve(current, Timer::t, star1, star2);
    stars = result_.stars;
    winAmount = rewards::CoinsForStars(stars);
    engine::Log::Info(
        fmt::format("{}-----{}", next, PlayerData::LoadPref(keys::FlipLevel(next), 0)));
    engine::Log::Info(fmt::format("Time:::{}Stars::::{}", Timer::t, stars));
  }
  CoinsChanged();
  // A day's reward is on the card; a board from a code has no strip nor x2 offer.
  if (freeMode && result_.coins > 0 && !PlaysSharedBoard()) OpenCoinScreen(result_.coins);
  ColorFlipGameOver(freeMode ? screens.colorFlipGameOver : screens.patternFlipGameOver);
}

bool FlipBoard::InPlay() const {
  const Object* canvas = screens.playingCanvas.get();
  return !canvas || canvas->activeSelf();
}

void FlipBoard::ColorFlipGameOver(Handle<Object> panel) {
  isGameOver = true;
  if (auto* s = Sounds()) s->GameOverSound();
  resultSequences_.push_back(object().Run(GameOverAnimation(panel)));
}

engine::Sequence FlipBoard::GameOverAnimation(Handle<Object> panel) {
  return ResultSteps(Handle<FlipBoard>(this), panel);
}

engine::Sequence FlipBoard::StarSystem() {
  return StarSteps(Handle<FlipBoard>(this));
}

std::string FlipBoard::TimeShown() const {
  Timer* timer = Timer::timerIns.get();
  if (auto* label = timer ? timer->timerTxt.get() : nullptr) return label->text;
  return leveltexts::ClockText(Timer::t);
}

void FlipBoard::CoinsChanged() const {
  if (onCoinsChanged) onCoinsChanged();
}

void FlipBoard::StopResultSequences() {
  for (int id : resultSequences_) object().Stop(id);
  resultSequences_.clear();
}

// Both result sequences run on the board's own object, so the board outlives every step: a
// destroyed board ends them before they resume.
engine::Sequence FlipBoard::ResultSteps(Handle<FlipBoard> board, Handle<Object> panel) {
  co_await engine::Wait{2};
  FlipBoard* b = board.get();
  // The card belongs to the board: a player who went back to a list meanwhile sees it no more.
  if (b->InPlay()) {
    AdManager::ShowInterstialAd();
    Show(b->screens.gameOverCanvas, true);
    Show(panel, true);
  }
  // The panel follows the mode of the game just solved.
  if (b->playingMode_ == modes::kColorFlip) {
    std::string key = b->PlaysSharedBoard() ? keys::SharedBoardBestTime(b->sharedCode_)
                                            : keys::ColorFlipBestTime(b->playingNumber_);
    SetText(b->colorTimeTxt, " " + b->TimeShown());
    SetText(b->colorBestTimeTxt, " " + leveltexts::ClockText(PlayerData::LoadPref(key, 0.f)));
    SetText(b->colorTimeLabel, ApplicationLanguage::Text_label_time);
    SetText(b->colorBestTimeLabel, ApplicationLanguage::Text_label_bestTime);
  } else {
    std::string key = b->PlaysSharedBoard() ? keys::SharedBoardBestTime(b->sharedCode_)
                                            : keys::FlipLevelBestTime(b->CurrentLevelNo());
    SetText(b->patternTimeTxt, " " + b->TimeShown());
    SetText(b->patternBestTimeTxt, " " + leveltexts::ClockText(PlayerData::LoadPref(key, 0.f)));
    SetText(b->patternTimeLabel, ApplicationLanguage::Text_label_time);
    SetText(b->patternBestTimeLabel, ApplicationLanguage::Text_label_bestTime);
    b->resultSequences_.push_back(b->object().Run(b->StarSystem()));
  }
}

// The stars of the stored result, one a second, then the coins it paid; display only.
engine::Sequence FlipBoard::StarSteps(Handle<FlipBoard> board) {
  FlipBoard* b = board.get();
  const Handle<Object> shown[] = {b->star_1, b->star_2, b->star_3};
  for (const Handle<Object>& star : shown) Show(star, false);
  const int count = std::clamp(b->result_.stars, 1, 3);
  for (int i = 0; i < count; ++i) {
    if (i > 0) co_await engine::Wait{1};
    Show(shown[i], true);
    StarSound(i + 1);
  }
  // Fewer than three stars hold the last one a second before the reward shows.
  if (count < 3) co_await engine::Wait{1};
  if (b->result_.coins > 0 && !b->PlaysSharedBoard()) b->OpenCoinScreen(b->result_.coins);
}

std::string FlipBoard::BoardCodeOfGame() const {
  if (PlaysSharedBoard()) return sharedCode_;
  // Board rows count from the bottom; a code, like a level file, from the top.
  auto topFirst = [](std::vector<std::vector<int>> table) {
    std::reverse(table.begin(), table.end());
    return table;
  };
  boardcode::SharedBoard board;
  board.rows = rows;
  board.cols = cols;
  if (playingMode_ == modes::kColorFlip) {
    board.kind = boardcode::BoardKind::Normal;
    board.targetColour = targetColor;
    board.start = topFirst(builtColours_);
  } else if (playingMode_ == modes::kPatternFlip && isFileLoaded) {
    board.kind = boardcode::BoardKind::Picture;
    board.cells = topFirst(levelPatternArr);
    board.star1 = star1;
    board.star2 = star2;
    board.star3 = star3;
  } else {
    return {};
  }
  return boardcode::Encode(board);
}

std::string FlipBoard::SharedResultNote() const {
  return ::SharedResultNote(PlaysDailyPuzzle(), daily_);
}

// ---- rewards ----------------------------------------------------------------------------------

void FlipBoard::OpenCoinScreen(int coins) {
  claimCoin = coins;
  // Stars counted after the player went back to a list open nothing over it.
  if (!InPlay()) return;
  Show(ClaimCoinScreen, true);
  if (SoundManager* sounds = Sounds()) sounds->CoinSound();
  if (auto* screen = ClaimCoinScreen.get()) {
    if (auto* animator = screen->GetInChildren<engine::Animator>())
      animator->SetTrigger("OpenClaim");
  }
  SetText(coinText, std::to_string(coins));
  if (auto* button = claimAd.get()) {
    button->RemoveAllListeners();
    Handle<FlipBoard> self(this);
    button->AddListener([self, coins] {
      if (self) self->ClaimX2Coin(coins);
    });
  }
  SetText(_LabelClaimX2, ApplicationLanguage::Text_label_Claim_x2);
  SetText(_LabelwithAd, ApplicationLanguage::Text_label_withADVideo);
}

void FlipBoard::ClaimX2Coin(int coins) {
  currentRewardID = RewardItem::Coins;
  CoinX2 = coins;
  AdManager::ShowRewardedAd(AdRewardSink());
}

void FlipBoard::ClaimCoin() {
  // The reward was stored with the result: leaving only closes its strip.
  claimCoin = 0;
  Show(ClaimCoinScreen, false);
}
