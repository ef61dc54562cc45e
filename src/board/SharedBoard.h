// Boards from codes in play: which board the session plays in a mode, opening a code from the main
// menu, and the small picture of a shared board's targets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "src/board/LevelRecord.h"
#include "src/board/rules/BoardCode.h"
#include "src/dailyreward/rules/DailyStreak.h"

// The mode a board of that kind plays in ("PatternFlip", "Invert", "ColorFlip").
const std::string& ModeOfKind(boardcode::BoardKind kind);

// The board of the session's code when the session plays one and it belongs to `mode`; none for a
// numbered level. A code that no longer reads is logged and counts as none.
std::optional<boardcode::SharedBoard> SessionBoard(const std::string& mode);

// Whether the session plays a board from a code, and whether it is a day's puzzle.
bool PlaysSharedBoard();
bool PlaysDailyPuzzle();
// The caption of a board from a code: "Daily puzzle" or "Shared board", translated.
const std::string& SharedCaption();
// Back to numbered levels: a level list or the menu opens.
void ForgetSharedBoard();

// Opens the board a code holds (a bare code or a link to one): the session plays it and its play
// scene loads. `dailyDate` names the day when the board is that day's puzzle. A code that cannot
// be read changes nothing: a log line names the reason, one translated toast tells the player,
// and false is returned.
bool OpenBoardCode(engine::Engine& engine, const std::string& code,
                   const std::string& dailyDate = {});

// Hands the board's code to the system's share sheet as a link inside the player's invitation
// text (the desktop copies it and toasts); false when there is no code or nothing took it.
bool ShareBoardCode(engine::Engine& engine, const std::string& code);

// A board handed over by a second copy of the game started on the same data folder (the desktop
// opening a quiltra: link while the game runs): it leaves the code in this file of the folder and
// stops; the running copy opens it when the player comes back to it.
inline constexpr const char* kBoardDropFile = "board.link";
// Writes the code whole (under a temporary name, then renamed); false, logged, when it cannot.
bool DropBoardCode(const std::string& dataDir, const std::string& code);
// The code left in the folder, and the file goes; empty when there is none. What it holds is
// outside text: OpenBoardCode checks it.
std::string TakeDroppedBoardCode(const std::string& dataDir);

// On every scene: opens a board another copy left in the data folder (Session::current.dataDir)
// when the game comes back to the foreground.
class BoardDrop : public engine::ComponentOf<BoardDrop> {
 public:
  void OnApplicationPause(bool paused) override;
};

// The translated message for a code that cannot be read.
const std::string& CodeRefusalText(boardcode::CodeError error);

// The local calendar day of the engine's clock.
dailyreward::Day TodayOf(const engine::Engine& engine);

// What a result card says of a board from a code: a shared board pays nothing and unlocks
// nothing; a day's puzzle says what it paid (or that the day was paid already, or that the board's
// day had passed) and the streak.
std::string SharedResultNote(bool daily, const DailySolve& solve);

// Shows a table of colours (top row first) as small tiles filling `holder`'s rectangle, in a
// child "Mosaic" that replaces any earlier one; an empty table only takes the old one away.
void ShowMosaic(engine::Object& holder, const std::vector<std::vector<int>>& colours,
                const std::vector<engine::PictureRef>& pictures);
