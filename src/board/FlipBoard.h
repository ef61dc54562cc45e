// The colour-flip board: builds the grid of tiles and its arrow ring for each game, runs the timed
// tile changes, checks completion and pays the rewards.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/board/FlipCell.h"
#include "src/board/LevelRecord.h"
#include "src/board/rules/BoardCode.h"
#include "src/board/rules/LevelResult.h"
#include "src/powers/PowerData.h"
#include "src/powers/rules/CubeIndex.h"
#include "src/powers/rules/LineWalk.h"
#include "src/profile/rules/TavroPower.h"
#include "src/services/SoundManager.h"

struct LevelData;
struct RewardSink;

// Tiles picked by a power, in the order their changes start; each index occurs once.
using CellSelection = std::vector<std::pair<CubeIndex, engine::Handle<FlipCell>>>;

class FlipBoard : public engine::ComponentOf<FlipBoard> {
 public:
  template <class T>
  using Handle = engine::Handle<T>;
  using Object = engine::Object;

  static inline Handle<FlipBoard> flipboardInstance;
  // The scene's screens that the board shows and hides around a game, and the label the level
  // clock writes; the layout points them at the colour-flip controller's.
  struct Screens {
    Handle<Object> playingCanvas;
    Handle<Object> playingSceenObjs;
    Handle<Object> normalListCanvas;
    Handle<Object> patternListCanvas;
    Handle<Object> settingCanvas;
    Handle<Object> gameOverCanvas;
    Handle<Object> colorFlipGameOver;
    Handle<Object> patternFlipGameOver;
    Handle<engine::Label> timerTxt;
  };
  Screens screens;
  // The board changed the balance (a reward, a purchase): the scene shows the new one.
  std::function<void()> onCoinsChanged;
  // The power catalogue, a copy the layout loads: the board never points into another scene.
  PowerData _PowerData;
  Handle<engine::Label> _LabelGoal;
  Handle<engine::Label> _LabelClaimX2;
  Handle<engine::Label> _LabelwithAd;
  // The tile: one object with its flip animator (trigger "Flip"), picture, FlipCell and collider;
  // a big board builds thousands of them.
  std::shared_ptr<Object> cellObject;
  Handle<Object> gridPosition;
  std::shared_ptr<Object> dirCellPrefab;
  // An edge arrow, with its FlipCell on itself.
  std::shared_ptr<Object> powerCellPrefab;
  // The frame over a tile face while the plus power waits for its tile: put on a face the first
  // time the frames are shown, so that a board built and left without the power carries none.
  std::shared_ptr<Object> outlinePrefab;
  // The colour table; tiles take entries 1 .. size - 1.
  std::vector<engine::PictureRef> colors;
  int targetColor = 0;
  Handle<Object> targetcolor;
  Handle<Object> targetPattern;
  Handle<Object> zoomBtn;
  Handle<engine::Label> levelText;
  // A Patterns level's star limits by the clock (the times for three and for two stars), and the
  // goal picture's hint, shown until the player first zooms the picture.
  Handle<Object> starLimits;
  Handle<engine::Label> threeStarTxt;
  Handle<engine::Label> twoStarTxt;
  Handle<Object> zoomHint;
  int cols = 6;
  int rows = 6;
  float star1 = 0;
  float star2 = 0;
  float star3 = 0;
  float scale = 0.8f;
  int stars = 0;
  // [row][column]
  std::vector<std::vector<Handle<Object>>> gridUnitArray;
  float spacing = 1;
  // Target colours of a picture level, [row][column], row 0 at the bottom.
  std::vector<std::vector<int>> levelPatternArr;
  bool isFileLoaded = false;
  bool isGameOver = false;
  engine::Vec2 gridSize{8, 8};
  engine::Vec2 gridOffset{1, 1};
  engine::Vec2 cellSize{0, 0};
  // The ring of edge arrows: the backing's margin around the tiles, on which the arrows sit a gap
  // in from its edges, and the arrow's side and distance from its edge tile, fitted by
  // GetCellScale.
  float backingMargin = 0.42f;
  float arrowGap = 0.03f;
  // The largest square a board takes (world units): the screen's width but a small margin.
  static constexpr float kLargestSide = 9.55f;
  float arrowSize = 0;
  float ringStep = 0;
  Handle<engine::Label> colorTimeTxt;
  Handle<engine::Label> colorBestTimeTxt;
  Handle<engine::Label> colorTimeLabel;
  Handle<engine::Label> colorBestTimeLabel;
  Handle<engine::Label> patternTimeTxt;
  Handle<engine::Label> patternBestTimeTxt;
  Handle<engine::Label> patternTimeLabel;
  Handle<engine::Label> patternBestTimeLabel;
  std::vector<Handle<engine::Button>> powerBtns;
  static inline TavroPower tavroPower = TavroPower::Default;
  Handle<Object> selectedPower;
  Handle<engine::Image> powerSprite;
  Handle<engine::Label> powerTimeTxt;
  std::vector<engine::PictureRef> powerImg;
  std::vector<Handle<Object>> PowerBuyPanels;
  Handle<Object> star_1;
  Handle<Object> star_2;
  Handle<Object> star_3;
  int winAmount = 0;
  RewardItem currentRewardID = RewardItem::Coins;
  Handle<Object> clockHand;
  Handle<Object> ClaimCoinScreen;
  Handle<engine::Label> coinText;
  Handle<engine::Button> claimAd;
  // The amount the x2 video pays once more; 0 once paid.
  int CoinX2 = 0;
  // The amount the reward strip shows (already stored); 0 when it is closed.
  int claimCoin = 0;
  Handle<engine::Animator> colorWitch;
  Handle<engine::Animator> patternWitch;
  // The eight neighbours, orthogonal first.
  std::array<CubeIndex, 8> directions{
      {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}};
  std::array<CubeIndex, 2> hozDirection{{{1, 0}, {-1, 0}}};
  std::array<CubeIndex, 2> verDirection{{{0, 1}, {0, -1}}};
  // Every tile by the text of its index; arrows are not in it. Its entries live in the pool beside
  // the tiles.
  std::unordered_map<std::string, Handle<FlipCell>, std::hash<std::string>,
                     std::equal_to<std::string>,
                     engine::PoolAllocator<std::pair<const std::string, Handle<FlipCell>>>>
      cellGrid;
  std::map<std::string, Handle<Object>> horizontalArrow;
  std::map<std::string, Handle<Object>> verticalArrow;
  Handle<Object> subPowerOptions;
  // Every tile in creation order: row 0 first, left to right.
  std::vector<Handle<FlipCell>> flipCells;
  std::string lastCellName;

  void Awake() override;
  void Start() override;

  // "ColorFlip": number is the board size; "PatternFlip": the level number.
  void StartGame(const std::string& levelName, int levelNo);
  void GenerateGrid(const std::string& levelName);
  void ClearBoard();
  void SetGridsize();
  Object* GetCellScale();
  void ReadFile(const std::string& folder, int number);

  // Timed tile changes; the caller runs them on the object that owns them.
  engine::Sequence ChangeCellColorToNext(FlipCell* cell);
  engine::Sequence ChangeCellColorToTarget(FlipCell* cell);
  // The same change to a given colour, as a power's list of changes gives it.
  engine::Sequence ChangeCellColorTo(FlipCell* cell, int colour);
  // The cell and its existing neighbours in the order of directions (tiles only).
  std::vector<Handle<FlipCell>> NeighboursCell(const FlipCell& center) const;
  // The tile at an index (never an arrow), or none.
  FlipCell* CellAt(CubeIndex index) const;

  // Completion and rewards.
  void GameOver();
  void ColorFlipGameOver(Handle<Object> panel);
  // The board's screen is the one shown: false once the player went back to a level list, where
  // nothing of a solved board may pop up or sound any more.
  bool InPlay() const;
  engine::Sequence GameOverAnimation(Handle<Object> panel);
  // Shows the stars of the stored result one a second, then the reward strip.
  engine::Sequence StarSystem();
  // Shows the reward strip with coins already stored.
  void OpenCoinScreen(int coins);
  // Leaving a board: closes the reward strip (its coins were stored at the solve).
  void ClaimCoin();
  void ClaimX2Coin(int coins);

  // Powers: selection, stock and buying (FlipBoardShop.cpp). `power` is a TavroPower value.
  void SelectPower(int power);
  void TogglePowerButton(bool slot0, bool slot1, bool slot2, bool slot3);
  void SetPowerDetails();
  // The star limits and the zoom hint of a Patterns level; neither on a Normal board.
  void ShowLevelHints(bool patterns);
  void PowerBuy(TavroPower power);
  void PowerAd(RewardItem item);
  void CollectAdReward();
  // Where a rewarded video this board asked for pays out.
  RewardSink AdRewardSink();
  // The buy panel of a slot selling `power`: opened, or closed again when it is open.
  void TogglePowerPanel(int slot, TavroPower power);
  // The close buttons of the buy panels and of the choice panel; they work also over a solved
  // board, where the power buttons no longer answer.
  void ClosePowerPanel(int slot);
  void CloseLinePowerOptions();
  // A plus or line power replaced before it was used leaves no outlines, arrows or dead tiles.
  void UndoPendingPreparation();
  // A plus or line power still pending when a level starts prepares the new board the same way.
  void PreparePendingPower();
  // The indicator over the board for a power that acts on the next touches: a brush with its
  // countdown, or a magic tile waiting for its tile with a tap hand instead of seconds.
  void ShowPowerIndicator(TavroPower power);

  // Line and plus powers, the magic tile and the edge arrows (FlipBoardPowers.cpp).
  void LinePowerOptionsSet();
  void HorizontalLineActivate();
  void VerticalLineActivate();
  void SetCellGridInteraction(bool isOn);
  void SetCellOutline(bool isShown);
  CellSelection SelectHorizontalLine(const FlipCell& center) const;
  CellSelection SelectVerticalLine(const FlipCell& center) const;
  CellSelection SelectPlusCell(const FlipCell& center) const;
  void ApplyHorizontalPower(FlipCell& arrow);
  void ApplyVerticalPower(FlipCell& arrow);
  void ApplyPlusPower(FlipCell& tile);
  void ResetBoardAfterPower();
  void SelectedMagicTile(FlipCell& tile);
  // "Horizontal", "Vertical" or "Both"; any other text changes nothing.
  void ToggleArrow(const std::string& dir, bool isActive);

  // World position of cell (c, r) of the current build, the ring included.
  engine::Vec2 CellPosition(int c, int r) const;
  // The cell's picture becomes colour colorIndex of the table (nothing for an index outside it).
  void ShowColor(FlipCell& cell, int colorIndex) const;
  // What the last solve stored (all none from the start of a game until it is solved).
  const rewards::LevelResult& LastResult() const { return result_; }
  // The game is a board from a code (a shared board or a day's puzzle), not a numbered level.
  bool PlaysSharedBoard() const { return !sharedCode_.empty(); }
  // What the result card says of a board from a code: no reward, or the day's reward and streak.
  std::string SharedResultNote() const;
  // The code of the board in play as it started: its own code for a board from one, a picture
  // level's targets and limits, or a Normal board's start and goal colour. Empty before a game.
  std::string BoardCodeOfGame() const;

 private:
  static engine::Sequence ResultSteps(Handle<FlipBoard> board, Handle<Object> panel);
  static engine::Sequence StarSteps(Handle<FlipBoard> board);
  bool PatternSolved() const;
  bool ColorSolved() const;
  std::string TimeShown() const;
  int CurrentLevelNo() const;
  void StopResultSequences();
  void CoinsChanged() const;
  // Starts every change of a power's list, owned by the board.
  void ApplyChanges(const powers::Changes& changes);

  // The mode and number of the game being played, as StartGame was given them.
  std::string playingMode_;
  int playingNumber_ = 0;
  std::vector<int> resultSequences_;
  // The result of the last solve, as stored; the result and reward screens show it.
  rewards::LevelResult result_;
  // The code of the board being played when it came from one, else empty; its start colours
  // (board rows, row 0 at the bottom), empty for a random start; the streak a daily solve stored.
  std::string sharedCode_;
  std::vector<std::vector<int>> startColours_;
  // The colours the tiles were built with (board rows), for the code of a Normal board.
  std::vector<std::vector<int>> builtColours_;
  DailySolve daily_;  // what the last daily solve stored
  // Takes a level read from its file or a shared picture board's: its size, its star limits and
  // its targets, bottom row first as the tiles are built.
  void UseLevel(const LevelData& level);
  bool FitsColours(const std::vector<std::vector<int>>& table) const;
};
