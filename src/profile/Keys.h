// Every key the game keeps in the preference store, as named constants, and the helpers that build
// the per-level keys. A key is written here once; everything else names the constant.
#pragma once

#include <string>

namespace keys {

// int: coin balance; absent reads 0, the first start of the main menu writes 1000.
inline const std::string kCoins = "Coins";
// int: 0 until the how-to-play pages were shown once, then 1.
inline const std::string kFirstDownload = "FirstDownload";
// int: 1 once light out's how-to-play page was shown at its first opening.
inline const std::string kLightOutRulesSeen = "LightOutRulesSeen";
// int: power stock, seeded from the power catalogue. DirectionPower is shared by DirectionFlip,
// PlusFlip and both line powers.
inline const std::string kDragNextPower = "DragNextPower";
inline const std::string kDragTargetPower = "DragTargetPower";
inline const std::string kDirectionPower = "DirectionPower";
inline const std::string kMagicalTilePower = "MagicalTilePower";
// text: language code ("en" written when absent) and the language's own name ("English").
inline const std::string kPlayerLanguage = "PlayerLanguage";
inline const std::string kNativeLanguage = "NativeLanguage";
// text: UTC time of the last pause, MM/dd/yyyy HH:mm:ss.
inline const std::string kPlayerTimeOnline = "PlayerTimeOnline";
// int: 1 = effects, music, return-invitation notifications on (each defaults to 1).
inline const std::string kIsSoundOn = "IsSoundOn";
inline const std::string kIsMusicOn = "IsMusicOn";
inline const std::string kIsNotificationOn = "IsNotificationOn";
// int: 1 once the player has solved a board (any game or mode); written with that solve's result.
inline const std::string kFirstWin = "FirstWin";
// int: 1 once the invitation card after the first win was answered, either way (the back key
// included): it never shows again.
inline const std::string kInvitationCardSeen = "InvitationCardSeen";
// int: present (1) once the daily clock was first stamped.
inline const std::string kFirstInstall = "FirstInstall";
// text: time of the last daily gift, round-trip ISO 8601 form.
inline const std::string kLastRewardTime = "LastRewardTime";
// text: the prize drawn for the gift now due, kept from the box's opening to the claim:
// "Coins 50 <the LastRewardTime text it was due from>".
inline const std::string kDrawnGift = "DrawnGift";
// int: 1 once the player has zoomed a Patterns goal picture (its "Tap to zoom" hint then goes).
inline const std::string kTargetZoomed = "TargetZoomed";
// int: whole hours of the daily clock's debug offset.
inline const std::string kDebugTime = "DebugTime";
// (The desktop's notification schedule keeps its own text key, "LocalNotifications", in the
// engine's service: the game never reads it.)
// Stem of the free mode's best times; ColorFlipBestTime adds the size.
inline const std::string kColorFlipBestTimeStem = "ColorFlipLevel_besttime";

// float: best time in seconds of the free mode at board size s (4..12):
// "ColorFlipLevel_besttime_s".
std::string ColorFlipBestTime(int size);
// int: 1 = picture level n unlocked (never written for n = 1): "FlipLevel" + n.
std::string FlipLevel(int n);
// float: best time in seconds of picture level n: "FlipLevel" + n + "_besttime".
std::string FlipLevelBestTime(int n);
// int: most stars (1..3) earned on picture level n: "FlipLevel" + n + "_stars".
std::string FlipLevelStars(int n);
// int: 1 = light-out level n unlocked (never written for n = 1): "InvertLevel" + n.
std::string InvertLevel(int n);
// float: best time in seconds of light-out level n: "InvertLevel" + n + "_besttime".
std::string InvertLevelBestTime(int n);
// float: best time in seconds of the board a code names (a shared board, a day's puzzle):
// "SharedBoard_" + code + "_besttime". One board has one code, so the key names the board.
std::string SharedBoardBestTime(const std::string& code);
// int: days in a row with a daily puzzle solved, up to the day in kDailyLastSolved.
inline const std::string kDailyStreak = "DailyStreak";
// text: the local date (YYYY-MM-DD) of the last day whose daily puzzle was solved and paid.
inline const std::string kDailyLastSolved = "DailyLastSolved";

}  // namespace keys
