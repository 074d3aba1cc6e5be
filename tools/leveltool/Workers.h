#pragma once
// Runs copies of this program side by side, a few at a time: the game keeps its services and its
// live play controller in globals, so each stage is searched in a process of its own.

#include <string>
#include <vector>

namespace leveltool {

struct WorkerRun {
    std::vector<std::string> arguments; // after the program name
    int status = -1;                    // the exit status; -1 when it could not start or crashed
    std::string output;                 // what it wrote to standard output
};

// The running program's own file, for starting copies of it.
std::string SelfPath();

// Runs each command with at most `jobs` at once and fills in its status and output; standard
// error stays the caller's.
void RunWorkers(const std::string& program, std::vector<WorkerRun>& runs, int jobs);

} // namespace leveltool
