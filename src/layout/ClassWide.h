// Every class-wide value of the game back to its first-use value, as at the start of a new run.
#pragma once

namespace layout {

// The profile (and its store pointer), the session, the self references and service instances,
// the selected power, the clock and the catalogue texts. Tests call it before each game they build.
void ResetClassWideValues();

}  // namespace layout
