// How often a full-screen advert may interrupt: never in the first moments of a session, and not
// again soon after the last one.
#pragma once

#include <optional>

// Whether an interstitial may show `sessionSeconds` into the session (real time since the game
// started), `sinceLast` seconds after the last one shown (none yet this session): not before
// `quietSeconds` into the session, and not within `gapSeconds` of the last one.
bool InterstitialMayShow(double sessionSeconds, std::optional<double> sinceLast, double gapSeconds,
                         double quietSeconds);
