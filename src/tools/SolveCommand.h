// quiltra --solve FILE --states K [--goal G]: a press plan for one level file.
#pragma once

#include <ostream>
#include <string>

// Reads the level file and prints the plan that brings every tile to state goal with states states
// (tools::PlanText): returns 0 with a plan or "unreachable" on out, 2 with the reason on err when
// the file cannot be read, or the states or goal are not whole numbers the board can take. Output:
//   rows 2
//   cols 3
//   states 4 goal 1
//   1 0 3
//   . 2 0
//   total 6 fewest
int RunSolveCommand(const std::string& path, const std::string& states, const std::string& goal,
                    std::ostream& out, std::ostream& err);
