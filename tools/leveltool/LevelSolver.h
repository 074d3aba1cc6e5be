#pragma once
// Looks for a winning list of taps for one stage by playing it headless with the game's own code:
// every candidate is replayed from the start on a fresh game at the fixed frame time, so a list
// that wins here wins the same way in the tests and in the game.

#include "level/LevelMoves.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace leveltool {

struct SolveOptions {
    // Seconds of play after each move before the next one: what a falling plank needs to leave.
    float settleSeconds = 1.5f;
    // How long the last planks may take to leave once nothing holds them any more.
    float finishSeconds = 20;
    // The search stops at this many distinct states, or after this many seconds of real time.
    int maxStates = 4000;
    double maxSeconds = 600;
};

struct SolveResult {
    enum class Outcome {
        Won,        // `moves` wins the stage
        Unwinnable, // every state reachable with named pieces was tried: no win
        BoundHit,   // the search stopped at its bound before it found a win
        Broken,     // the stage cannot be played (see `error`)
    };
    Outcome outcome = Outcome::Broken;
    // The shortest winning list found, waits included.
    std::vector<LevelMove> moves;
    // Distinct states (bolt places, bars gone, turbines on) the search reached.
    int statesTried = 0;
    // First moves that change the stage, and how many of them a win was found after.
    int firstMoves = 0;
    int winningFirstMoves = 0;
    // The search stopped at a bound; some first moves may be unexplored.
    bool boundHit = false;
    // Seconds of play the winning list takes, up to the win.
    double playSeconds = 0;
    double realSeconds = 0;
    std::string error;
};

// Moves of a list that are taps of a bolt or a turbine: one per player decision.
int DecisionCount(const std::vector<LevelMove>& moves);

// Searches for a win of the plain document, played as a normal stage with the scene's start time.
SolveResult SolveStage(std::string_view document, const SolveOptions& options);

// Plays the list from a fresh start and says whether the stage is won within `finishSeconds`
// after its last move; when it is not, `why` says where it went wrong.
bool ReplayWins(std::string_view document, const std::vector<LevelMove>& moves, float finishSeconds,
                std::string& why, double* playSeconds = nullptr);

// Plays a moves file from a fresh start and names each step that is not legal when played (a
// piece of the wrong kind or none, a locked bolt, no bolt picked up, a blocked or taken hole, a
// tap that another piece takes) as "step N: ...", and a list that does not win; stops at the first
// illegal step, since the rest would play from a state nobody meant.
std::vector<std::string> CheckMoves(std::string_view document, const std::vector<LevelMove>& moves,
                                    float finishSeconds);

std::string_view OutcomeName(SolveResult::Outcome outcome);

} // namespace leveltool
