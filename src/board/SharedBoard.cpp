// Boards from codes in play.
#include "src/board/SharedBoard.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toast.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/localisation/rules/TextFill.h"
#include "src/profile/Session.h"
#include "src/services/Links.h"
#include "src/services/SceneNames.h"

using boardcode::BoardKind;

// Takes a board code from a caller or a drop file into play and back out as a link. OpenBoardCode
// decodes the code, then writes the bare code, the day and the mode into Session::current and
// loads the play scene; SessionBoard decodes the stored code again when a mode asks for its board.
// An empty sharedCode means a numbered level, and dailyDate counts only beside a code.
// DropBoardCode and TakeDroppedBoardCode pass a code between two running copies through one file,
// which BoardDrop looks for on resume. The remaining functions word captions and results and draw
// the small tile picture.
const std::string& ModeOfKind(BoardKind kind) {
  switch (kind) {
    case BoardKind::LightOut:
      return modes::kInvert;
    case BoardKind::Normal:
      return modes::kColorFlip;
    case BoardKind::Picture:
      break;
  }
  return modes::kPatternFlip;
}

std::optional<boardcode::SharedBoard> SessionBoard(const std::string& mode) {
  const std::string& code = Session::current.sharedCode;
  if (code.empty()) return std::nullopt;
  boardcode::DecodeResult read = boardcode::Decode(code);
  if (!read.board) {
    engine::Log::Warning(fmt::format("the shared board's code no longer reads ({}: {})",
                                     boardcode::ErrorName(read.error), read.detail));
    return std::nullopt;
  }
  // A readable board of another mode counts as none: a light-out code asked for as "PatternFlip"
  // gives nullopt, and the session keeps its code.
  if (ModeOfKind(read.board->kind) != mode) return std::nullopt;
  return read.board;
}

bool PlaysSharedBoard() {
  return !Session::current.sharedCode.empty();
}

bool PlaysDailyPuzzle() {
  return PlaysSharedBoard() && !Session::current.dailyDate.empty();
}

const std::string& SharedCaption() {
  return PlaysDailyPuzzle() ? ApplicationLanguage::Text_label_dailyPuzzle
                            : ApplicationLanguage::Text_label_sharedBoard;
}

// Both strings go together, so that no day is left behind to mark a later shared board as a daily
// puzzle.
void ForgetSharedBoard() {
  Session::current.sharedCode.clear();
  Session::current.dailyDate.clear();
}

bool ShareBoardCode(engine::Engine& engine, const std::string& code) {
  if (code.empty()) {
    engine::Log::Warning("share: this board has no code to share");
    return false;
  }
  const std::string link = Links::Load(engine.resources()).BoardLink(code);
  // A table whose invitation lost its "{0}" still hands over the link, after the invitation.
  const std::string& invitation = ApplicationLanguage::Text_label_shareText;
  const std::string text = invitation.find("{0}") == std::string::npos
                               ? invitation + " " + link
                               : textfill::FillIn(invitation, link);
  return engine.Share("Quiltra", text);
}

bool DropBoardCode(const std::string& dataDir, const std::string& code) {
  namespace fs = std::filesystem;
  // The code is written under the ".part" name and renamed only once it is complete, so a running
  // copy that looks in between finds either no new file or a whole one.
  const fs::path file = fs::path(dataDir) / kBoardDropFile;
  const fs::path part = fs::path(dataDir) / (std::string(kBoardDropFile) + ".part");
  std::error_code gone;
  fs::remove(part, gone);  // never written through whatever a stale name points at
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << boardcode::StripLink(code);
    // The flush brings a write error out here, before the rename could publish a cut-off code. The
    // block then closes the stream, since some systems refuse to rename an open file.
    if (!out.flush()) {
      engine::Log::Warning("the board could not be handed to the running game: " + part.string());
      std::error_code ec;
      fs::remove(part, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(part, file, ec);
  if (ec) {
    engine::Log::Warning("the board could not be handed to the running game: " + ec.message());
    fs::remove(part, ec);
    return false;
  }
  return true;
}

std::string TakeDroppedBoardCode(const std::string& dataDir) {
  namespace fs = std::filesystem;
  if (dataDir.empty()) return {};
  const fs::path file = fs::path(dataDir) / kBoardDropFile;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return {};
  // The buffer bounds the read whatever the file's size. The one extra byte keeps an overlong file
  // longer than any code, instead of cutting it to a length that might pass.
  std::string code(boardcode::LongestCode() + 1, '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(code.data(), std::streamsize(code.size()));
  // Only the bytes really read are kept; an empty or unreadable file gives an empty string, which
  // BoardDrop ignores.
  code.resize(size_t(in.gcount()));
  // Closed first, because Windows does not delete a file that is still open. The file goes before
  // its code is checked, so a bad code is refused once and not on every resume.
  in.close();
  fs::remove(file, ec);
  return code;
}

void BoardDrop::OnApplicationPause(bool paused) {
  if (paused) return;
  const std::string code = TakeDroppedBoardCode(Session::current.dataDir);
  if (!code.empty()) {
    engine::Log::Info("a board handed over by another copy of the game");
    OpenBoardCode(engine(), code);
  }
}

const std::string& CodeRefusalText(boardcode::CodeError error) {
  if (error == boardcode::CodeError::UnknownVersion)
    return ApplicationLanguage::Text_label_codeNewer;
  return ApplicationLanguage::Text_label_codeDamaged;
}

bool OpenBoardCode(engine::Engine& engine, const std::string& code, const std::string& dailyDate) {
  // The stripped form is also what the session stores, because SessionBoard decodes sharedCode
  // without stripping it again.
  const std::string bare(boardcode::StripLink(code));
  boardcode::DecodeResult read = boardcode::Decode(bare);
  if (!read.board) {
    // The code is the player's outside text: the log quotes only its length.
    engine::Log::Warning(fmt::format("board code of {} characters refused ({}: {})", bare.size(),
                                     boardcode::ErrorName(read.error), read.detail));
    engine::Toast::ShowIn(engine, CodeRefusalText(read.error));
    return false;
  }
  const std::string& mode = ModeOfKind(read.board->kind);
  engine::Log::Info(fmt::format("opening a shared {} board of {} x {}{}", mode, read.board->rows,
                                read.board->cols, dailyDate.empty() ? "" : ", the daily puzzle"));
  Session::current.sharedCode = bare;
  // Assigned even when empty, so opening a plain shared board after a daily puzzle clears the old
  // day.
  Session::current.dailyDate = dailyDate;
  Session::current.folderName = mode;
  // The session is filled in before the load, ready for the new scene to read. Picture and Normal
  // boards share one scene, and folderName tells them apart.
  engine.LoadScene(mode == modes::kInvert ? scenes::kInvert : scenes::kTavro);
  return true;
}

dailyreward::Day TodayOf(const engine::Engine& engine) {
  const engine::LocalDateTime now = engine.LocalNow();
  return dailyreward::LocalDay(now.utc, now.offset);
}

std::string SharedResultNote(bool daily, const DailySolve& solve) {
  using AL = ApplicationLanguage;
  if (!daily) return AL::Text_label_sharedNoReward;
  // Coins decide first: a positive amount names the payment, and only with none does dayPassed
  // choose between the passed and the already done text. The streak follows in all three cases.
  const int coins = solve.result.coins;
  const std::string paid = coins > 0
                               ? textfill::FillIn(AL::Text_label_dailyPaid, std::to_string(coins))
                           : solve.dayPassed ? AL::Text_label_dailyPassed
                                             : AL::Text_label_dailyDone;
  return paid + "  \u00b7  " +
         textfill::FillIn(AL::Text_label_dailyStreak, std::to_string(solve.streak));
}

void ShowMosaic(engine::Object& holder, const std::vector<std::vector<int>>& colours,
                const std::vector<engine::PictureRef>& pictures) {
  if (engine::Object* old = holder.Find("Mosaic")) old->Destroy();
  if (colours.empty() || colours.front().empty()) return;
  const int rows = int(colours.size()), cols = int(colours.front().size());
  // Square tiles inside a small linen-free margin, the grid centred in the holder.
  const engine::Vec2 box = holder.transform.size * 0.86f;
  // The smaller of the two fits keeps tiles square: a 200 by 200 holder leaves 172 by 172, so 4
  // rows of 5 columns get min(34.4, 43) = 34.4.
  const float pitch = std::min(box.x / float(cols), box.y / float(rows));
  engine::Object& mosaic = holder.CreateChild("Mosaic");
  for (int r = 0; r < rows; ++r) {
    // The first row sets the width; a shorter row ends early and a longer one is cut.
    for (int c = 0; c < cols && size_t(c) < colours[size_t(r)].size(); ++c) {
      const int v = colours[size_t(r)][size_t(c)];
      // A colour without a picture leaves a gap, and the other tiles keep their places.
      if (v < 0 || size_t(v) >= pictures.size()) continue;
      engine::Object& tile = mosaic.CreateChild("Tile");
      // Offsets count from the grid's middle: 5 columns run from -2 to 2 pitches, 4 rows from -1.5
      // to 1.5.
      tile.transform.position = {(float(c) - float(cols - 1) / 2) * pitch,
                                 (float(r) - float(rows - 1) / 2) * pitch};
      tile.transform.size = {pitch * 0.94f, pitch * 0.94f};
      tile.Add<engine::Image>().picture = pictures[size_t(v)];
    }
  }
}
