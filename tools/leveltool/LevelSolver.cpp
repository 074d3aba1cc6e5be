#include "LevelSolver.h"

#include "engine/physics/PhysicsUtils.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/GameManager.h"
#include "gameplay/Turbine.h"
#include "gameplay/TutorialController.h"
#include "scenes/game/GameFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace leveltool {

namespace {

using Clock = std::chrono::steady_clock;
// A bolt sits in a hole when their centres are this close (a screwed bolt takes the hole's centre).
constexpr float kSameSpot = 0.02f;
// States the search goes on for after its first win, beyond as many again as it took.
constexpr int kMoreStates = 50;
// The longest wait a moves file may ask for, in seconds of play.
constexpr float kLongestWait = 600;

scenes::GameFixtureOptions StageOptions(std::string_view document) {
    scenes::GameFixtureOptions options =
        scenes::GameFixtureOptions::OneStage(std::string(document));
    // The scene's own start time.
    options.values.reset();
    return options;
}

float Distance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// As the game's tap test: a bar over the hole without a hole of its own right there blocks it.
bool Blocked(const BoardHole& hole, bool* underBar = nullptr) {
    const engine::Vector3 at = hole.transform().position();
    bool over = false;
    for (Bar* bar : engine::PhysicsUtils::GetCircleCast<Bar>(
             {at.x, at.y}, BoardHole::OVERLAP_CHECK_SIZE, false)) {
        over = true;
        bool matched = false;
        for (const engine::Ref<engine::SceneObject>& marker : bar->holes)
            matched = matched ||
                      (marker && engine::Vector3::Distance(marker->transform().position(), at) <=
                                     BoardHole::OVERLAP_CHECK_DISTANCE);
        if (!matched) return true;
    }
    if (underBar) *underBar = over;
    return false;
}

bool OnBoard(const ILevelObject& piece) {
    return piece.gameObject().activeInHierarchy();
}

struct Pieces {
    std::vector<Bolt*> bolts;
    std::vector<BoardHole*> holes;
    std::vector<Turbine*> turbines;
    std::vector<Bar*> bars;
    std::vector<CollectableItem*> items;
};

Pieces PiecesOf(const GameManager& game) {
    Pieces pieces;
    for (const LevelObjectRef& ref : game.levelObjects) {
        ILevelObject* piece = ref.get();
        if (!piece || piece->xmlObjectId().empty()) continue;
        if (auto* bolt = dynamic_cast<Bolt*>(piece))
            pieces.bolts.push_back(bolt);
        else if (auto* hole = dynamic_cast<BoardHole*>(piece))
            pieces.holes.push_back(hole);
        else if (auto* turbine = dynamic_cast<Turbine*>(piece))
            pieces.turbines.push_back(turbine);
        else if (auto* bar = dynamic_cast<Bar*>(piece))
            pieces.bars.push_back(bar);
        else if (auto* item = dynamic_cast<CollectableItem*>(piece))
            pieces.items.push_back(item);
    }
    return pieces;
}

// The highest layer of the bars a bolt holds: bolts over the top planks come first.
int TopLayer(const Bolt& bolt, const Pieces& pieces) {
    int top = -1;
    for (Bar* bar : pieces.bars)
        for (const engine::Ref<LevelObject>& holder : bar->ConnectedObjects())
            if (holder.get() == &bolt) top = std::max(top, static_cast<int>(bar->barLayer));
    return top;
}

// What tells two moments of play apart for the search: where each bolt sits (to a hundredth),
// which bolts are locked, which bars are still on the board, which turbines run and which items
// are left. Swinging planks and the clock are left out on purpose.
std::string StateKey(const GameManager& game) {
    const Pieces pieces = PiecesOf(game);
    std::string key;
    // Unlocked bolts that hold no plank are alike: only the spots they take count.
    std::vector<std::pair<long, long>> loose;
    for (Bolt* bolt : pieces.bolts) {
        const engine::Vector3 at = bolt->transform().position();
        if (OnBoard(*bolt) && !bolt->Locked && TopLayer(*bolt, pieces) < 0) {
            loose.emplace_back(std::lround(at.x * 100), std::lround(at.y * 100));
            continue;
        }
        key += OnBoard(*bolt)
                   ? fmt::format("{}@{},{}{};", bolt->xmlObjectId(), std::lround(at.x * 100),
                                 std::lround(at.y * 100), bolt->Locked ? "L" : "")
                   : bolt->xmlObjectId() + "@-;";
    }
    std::sort(loose.begin(), loose.end());
    for (const auto& [x, y] : loose)
        key += fmt::format("~{},{}", x, y);
    key += '|';
    for (Bar* bar : pieces.bars)
        key += (bar->screwed && OnBoard(*bar)) ? "1" : "0";
    key += '|';
    for (Turbine* turbine : pieces.turbines)
        key += turbine->isActive ? "1" : "0";
    key += '|';
    for (CollectableItem* item : pieces.items)
        key += OnBoard(*item) ? "1" : "0";
    return key;
}

// Nothing holds a bar any more: the stage is won once they have left, or never.
bool NothingPinned(const GameManager& game) {
    for (const engine::Ref<Bar>& bar : game.bars)
        if (bar && bar->screwed && !bar->ConnectedObjects().empty()) return false;
    return true;
}

// One decision: a bolt into a hole, or a turbine switched.
struct Decision {
    std::string bolt, hole, turbine;
    bool operator==(const Decision&) const = default;
};

// Appends a move to a list, a wait to the wait before it.
void Append(std::vector<LevelMove>& moves, const LevelMove& move) {
    if (move.kind == LevelMove::Kind::Wait && !moves.empty() &&
        moves.back().kind == LevelMove::Kind::Wait)
        moves.back().seconds += move.seconds;
    else
        moves.push_back(move);
}

// Plays a tap, after waiting (in quarters of a second, at most 5 s) for a tutorial step that is
// still on its way to be shown: it would refuse the tap.
void Tap(scenes::GameFixture& game, const LevelMove& tap, std::vector<LevelMove>& played) {
    for (int quarters = 0; quarters < 20; ++quarters) {
        const TutorialController* tutorial = game.game().tutorialController.get();
        if (!tutorial || tutorial->Completed || !tutorial->hasNext) break;
        game.Play({scenes::Wait(0.25f)});
        Append(played, scenes::Wait(0.25f));
    }
    game.Play({tap});
    Append(played, tap);
}

// Plays one decision on the live game and lets it settle: in quarters of a second (exact in a
// float, so a merged wait replays the same frames), up to `settle`, stopping as soon as a quarter
// passes with no body moving.
std::vector<LevelMove> Apply(scenes::GameFixture& game, const Decision& d, float settle) {
    std::vector<LevelMove> played;
    if (!d.turbine.empty()) {
        Tap(game, scenes::ToggleTurbine(d.turbine), played);
    } else {
        Tap(game, scenes::PickBolt(d.bolt), played);
        Tap(game, scenes::TapHole(d.hole), played);
    }
    uint64_t pose = game.PoseHash();
    for (float waited = 0; waited + 0.125f < settle; waited += 0.25f) {
        game.Play({scenes::Wait(0.25f)});
        Append(played, scenes::Wait(0.25f));
        const uint64_t now = game.PoseHash();
        if (now == pose) break;
        pose = now;
    }
    return played;
}

// Every decision the stage allows now, most promising first: unlocked bolts that hold a plank
// into free, unblocked holes that have a cell (a moves file can only name those), then turbines.
// Free holes off every plank are alike (unless a tutorial is under way), so a bolt is tried in the
// first of them only; a hole
// under a plank's own hole is tried on its own. A bolt that holds nothing is only moved off the
// hole cell it starts on (a cage's bolt, one a tutorial wants), last: moving it again would only
// trade one free hole for another.
std::vector<Decision> Candidates(const GameManager& game, const std::vector<LevelMove>& path) {
    const Pieces pieces = PiecesOf(game);
    std::vector<BoardHole*> free;
    bool plainTaken = false;
    // A tutorial under way wants one hole: every one is tried.
    const TutorialController* tutorial = game.tutorialController.get();
    const bool guided = tutorial && !tutorial->Completed;
    for (BoardHole* hole : pieces.holes) {
        bool underBar = false;
        if (!OnBoard(*hole) || hole->Locked || hole->Reward || Blocked(*hole, &underBar)) continue;
        const engine::Vector3 at = hole->transform().position();
        bool taken = false;
        for (Bolt* bolt : pieces.bolts)
            taken =
                taken || (OnBoard(*bolt) && Distance(bolt->transform().position(), at) < kSameSpot);
        // Two hole cells on one spot are one hole.
        for (BoardHole* other : free)
            taken = taken || Distance(other->transform().position(), at) < kSameSpot;
        if (taken || (!underBar && plainTaken && !guided)) continue;
        plainTaken = plainTaken || !underBar;
        free.push_back(hole);
    }
    // Bolts whose plank has the fewest other holds come first (taking them lets a plank fall and
    // frees the holes under it), then bolts over the highest planks.
    struct Ranked {
        int others, layer;
        Bolt* bolt;
    };
    auto movedBefore = [&](const Bolt& bolt) {
        return std::any_of(path.begin(), path.end(), [&](const LevelMove& move) {
            return move.kind == LevelMove::Kind::PickBolt && move.id == bolt.xmlObjectId();
        });
    };
    auto onNamedHole = [&](const Bolt& bolt) {
        return std::any_of(pieces.holes.begin(), pieces.holes.end(), [&](BoardHole* hole) {
            return OnBoard(*hole) &&
                   Distance(hole->transform().position(), bolt.transform().position()) < kSameSpot;
        });
    };
    std::vector<Ranked> bolts;
    for (Bolt* bolt : pieces.bolts) {
        if (!OnBoard(*bolt) || bolt->Locked) continue;
        const int layer = TopLayer(*bolt, pieces);
        if (layer < 0) {
            if (onNamedHole(*bolt) && !movedBefore(*bolt))
                bolts.push_back({std::numeric_limits<int>::max(), layer, bolt});
            continue;
        }
        int others = std::numeric_limits<int>::max();
        for (Bar* bar : pieces.bars) {
            if (!bar->screwed || !OnBoard(*bar)) continue;
            const auto& holders = bar->ConnectedObjects();
            if (std::any_of(holders.begin(), holders.end(),
                            [&](const auto& holder) { return holder.get() == bolt; }))
                others = std::min(others, static_cast<int>(holders.size()) - 1);
        }
        bolts.push_back({others, layer, bolt});
    }
    std::stable_sort(bolts.begin(), bolts.end(), [](const Ranked& a, const Ranked& b) {
        return a.others != b.others ? a.others < b.others : a.layer > b.layer;
    });
    std::vector<Decision> out;
    for (const auto& [others, layer, bolt] : bolts)
        for (BoardHole* hole : free)
            out.push_back({bolt->xmlObjectId(), hole->xmlObjectId(), {}});
    for (Turbine* turbine : pieces.turbines)
        if (OnBoard(*turbine)) out.push_back({{}, {}, turbine->xmlObjectId()});
    return out;
}

// Bolt holds on the planks still on the board: fewer is nearer a win.
int Holds(const GameManager& game) {
    int holds = 0;
    for (const engine::Ref<Bar>& bar : game.bars)
        if (bar && bar->screwed && bar->gameObject().activeInHierarchy())
            holds += static_cast<int>(bar->ConnectedObjects().size());
    return holds;
}

// Bars that have left the board or are on their way: the search's measure of progress.
int BarsGone(const GameManager& game) {
    int gone = 0;
    for (const engine::Ref<Bar>& bar : game.bars)
        gone += !bar || !bar->screwed || !bar->gameObject().activeInHierarchy();
    return gone;
}

// The searcher: best first, by how often the way to a state left the most promising decision
// (fewest such turns first), then most bars gone, then fewest bolt holds left, then the order
// found. The first decision of each new state is played at once on the live game; any other
// replays its way from a fresh start. Each distinct state is kept once.
class Search {
public:
    Search(std::string_view document, const SolveOptions& options)
        : document_(document), options_(options), start_(Clock::now()) {}

    SolveResult Run() {
        SolveResult result;
        try {
            Explore(result);
        } catch (const std::exception& e) {
            result.outcome = SolveResult::Outcome::Broken;
            result.error = e.what();
        }
        result.statesTried = states_;
        result.realSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
        return result;
    }

private:
    // A state reached: the moves that reach it and the states on the way.
    struct Node {
        std::vector<LevelMove> path;
        int decisions = 0;
        int turns = 0;    // decisions on the way that were not the most promising one
        size_t first = 0; // which first move it follows
        // The states on the way here and the length of the path when each was reached.
        std::vector<std::pair<std::string, size_t>> trail;
    };
    // A decision still to be played from a state; ranked by that state.
    struct Step {
        size_t from = 0; // the node
        Decision decision;
        int turns = 0; // of the way to the state after this decision
        int gone = 0;
        int holds = 0;
        size_t order = 0;
    };
    struct Later {
        bool operator()(const Step& a, const Step& b) const {
            if (a.turns != b.turns) return a.turns > b.turns;
            if (a.gone != b.gone) return a.gone < b.gone;
            if (a.holds != b.holds) return a.holds > b.holds;
            return a.order > b.order;
        }
    };

    void Explore(SolveResult& result) {
        auto live = Fresh({});
        if (!live) {
            result.error = error_;
            return;
        }
        std::vector<Node> nodes{Node{}};
        const std::string rootKey = StateKey(live->game());
        seen_.insert(rootKey);
        ++states_;
        const std::vector<Decision> first = Candidates(live->game(), {});
        std::vector<std::optional<std::vector<LevelMove>>> wins(first.size());
        std::vector<bool> changes(first.size(), false);
        std::priority_queue<Step, std::vector<Step>, Later> frontier;
        size_t order = 0;
        for (size_t i = 0; i < first.size(); ++i)
            frontier.push({0, first[i], i > 0, 0, Holds(live->game()), order++});
        // The node the live game stands at, untouched since it got there; none after a move.
        std::optional<size_t> at = 0;
        size_t firstIndex = 0;
        while (!frontier.empty() && !OutOfBounds() && states_ < enough_) {
            const Step step = frontier.top();
            frontier.pop();
            const Node& from = nodes[step.from];
            // The first moves are numbered in the order they are played.
            const size_t branch = step.from == 0 ? firstIndex++ : from.first;
            if (wins[branch]) continue;
            if (!live || at != step.from) live = Fresh(from.path);
            if (!live) break;
            at.reset();
            const std::optional<std::vector<LevelMove>> played = TryApply(*live, step.decision);
            if (!played) {
                live.reset();
                continue;
            }
            Node node{from.path, from.decisions + 1, step.turns, branch, from.trail};
            node.path.insert(node.path.end(), played->begin(), played->end());
            if (Won(*live)) {
                ++states_;
                if (step.from == 0) changes[branch] = true;
                Win(node.trail, node.path, wins[branch]);
                live.reset();
                continue;
            }
            if (Over(*live)) {
                live.reset();
                continue;
            }
            const std::string key = StateKey(live->game());
            if (step.from == 0 && key != rootKey) changes[branch] = true;
            // A state a win was found from: this way wins too, if equal states play alike (the
            // final replay checks).
            if (auto known = winning_.find(key); known != winning_.end()) {
                node.path.insert(node.path.end(), known->second.begin(), known->second.end());
                Win(node.trail, node.path, wins[branch]);
                live.reset();
                continue;
            }
            if (!seen_.insert(key).second) {
                live.reset();
                continue;
            }
            ++states_;
            node.trail.emplace_back(key, node.path.size());
            if (NothingPinned(live->game())) {
                if (live->RunUntilWon(options_.finishSeconds))
                    Win(node.trail, node.path, wins[branch]);
                live.reset();
                continue;
            }
            const int gone = BarsGone(live->game());
            const int holds = Holds(live->game());
            const std::vector<Decision> next = Candidates(live->game(), node.path);
            nodes.push_back(std::move(node));
            at = nodes.size() - 1;
            for (size_t i = 0; i < next.size(); ++i)
                frontier.push({*at, next[i], nodes.back().turns + (i > 0), gone, holds, order++});
        }
        result.boundHit = OutOfBounds();
        for (size_t i = 0; i < first.size(); ++i) {
            result.firstMoves += changes[i];
            result.winningFirstMoves += wins[i].has_value();
        }
        std::vector<std::vector<LevelMove>> found;
        for (auto& win : wins)
            if (win) found.push_back(std::move(*win));
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return DecisionCount(a) < DecisionCount(b);
        });
        // What the search played is what a fresh game plays: the replay makes sure.
        for (const std::vector<LevelMove>& win : found) {
            std::string why;
            double seconds = 0;
            if (ReplayWins(document_, win, options_.finishSeconds, why, &seconds)) {
                result.moves = win;
                result.playSeconds = seconds;
                break;
            }
        }
        if (!result.moves.empty())
            result.outcome = SolveResult::Outcome::Won;
        else if (result.boundHit)
            result.outcome = SolveResult::Outcome::BoundHit;
        else
            result.outcome = SolveResult::Outcome::Unwinnable;
    }

    // Notes a win: every state on its way leads to a win with the rest of it.
    void Win(const std::vector<std::pair<std::string, size_t>>& trail,
             const std::vector<LevelMove>& win, std::optional<std::vector<LevelMove>>& best) {
        for (const auto& [key, length] : trail)
            winning_.try_emplace(key, win.begin() + static_cast<long>(length), win.end());
        Note(best, win);
        // After the first win the search goes on only as long again, to find shorter wins and
        // other first moves that win.
        if (enough_ == std::numeric_limits<int>::max()) enough_ = 2 * states_ + kMoreStates;
    }

    // Keeps the shorter of two wins after one first move.
    static void Note(std::optional<std::vector<LevelMove>>& best, std::vector<LevelMove> win) {
        if (!best || DecisionCount(win) < DecisionCount(*best)) best = std::move(win);
    }

    bool OutOfBounds() const {
        return states_ >= options_.maxStates ||
               std::chrono::duration<double>(Clock::now() - start_).count() >= options_.maxSeconds;
    }

    // A new game played up to the end of `path`, or none when the stage does not start.
    std::unique_ptr<scenes::GameFixture> Fresh(const std::vector<LevelMove>& path) {
        auto game = std::make_unique<scenes::GameFixture>(StageOptions(document_));
        if (!game->RunUntilPlaying() || game->game().LevelLoadFailed()) {
            error_ = "the stage does not start (run validate)";
            return nullptr;
        }
        game->Play(path);
        return game;
    }

    // The decision played on the live game, or none when the game refused it (the stage ended,
    // play did not resume).
    std::optional<std::vector<LevelMove>> TryApply(scenes::GameFixture& game, const Decision& d) {
        try {
            return Apply(game, d, options_.settleSeconds);
        } catch (const std::runtime_error&) {
            return std::nullopt;
        }
    }

    static bool Won(const scenes::GameFixture& game) {
        const GameManager& live = game.game();
        return live.isGameFinished && live.targetTime > 0;
    }

    // Lost: the time ran out or the stage ended otherwise.
    static bool Over(const scenes::GameFixture& game) {
        const GameManager& live = game.game();
        return live.isGameFinished || live.targetTime <= 0;
    }

    std::string document_;
    SolveOptions options_;
    Clock::time_point start_;
    std::unordered_set<std::string> seen_;
    std::unordered_map<std::string, std::vector<LevelMove>> winning_;
    int states_ = 0;
    int enough_ = std::numeric_limits<int>::max();
    std::string error_;
};

} // namespace

int DecisionCount(const std::vector<LevelMove>& moves) {
    return static_cast<int>(std::count_if(moves.begin(), moves.end(), [](const LevelMove& m) {
        return m.kind == LevelMove::Kind::PickBolt || m.kind == LevelMove::Kind::ToggleTurbine;
    }));
}

SolveResult SolveStage(std::string_view document, const SolveOptions& options) {
    return Search(document, options).Run();
}

bool ReplayWins(std::string_view document, const std::vector<LevelMove>& moves, float finishSeconds,
                std::string& why, double* playSeconds) {
    try {
        scenes::GameFixture game(StageOptions(document));
        if (!game.RunUntilPlaying() || game.game().LevelLoadFailed()) {
            why = "the stage does not start";
            return false;
        }
        const double begin = game.headless().clock().RealSeconds();
        game.Play(moves);
        if (!game.RunUntilWon(finishSeconds)) {
            why = fmt::format("the stage is not won {} s after the last move", finishSeconds);
            return false;
        }
        if (playSeconds) *playSeconds = game.headless().clock().RealSeconds() - begin;
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

namespace {

// Why one step of a moves file is not legal when played, or "" when it is.
std::string PlayStep(scenes::GameFixture& game, const LevelMove& move) {
    if (move.kind == LevelMove::Kind::Wait) {
        // Longer than any stage lasts: the list cannot mean it, and playing it would not end.
        if (!(move.seconds <= kLongestWait))
            return fmt::format("a wait of {} s is longer than a stage lasts", move.seconds);
        game.Play({move});
        return {};
    }
    ILevelObject* piece = game.Piece(move.id);
    if (!piece) return fmt::format("\"{}\" is no piece of this stage", move.id);
    GameManager& live = game.game();
    switch (move.kind) {
        case LevelMove::Kind::PickBolt: {
            auto* bolt = dynamic_cast<Bolt*>(piece);
            if (!bolt) return fmt::format("\"{}\" is not a bolt", move.id);
            if (!OnBoard(*bolt)) return fmt::format("bolt \"{}\" has gone", move.id);
            if (bolt->Locked) return fmt::format("bolt \"{}\" is locked", move.id);
            game.Play({move});
            if (live.SelectedBolt.get() != bolt)
                return fmt::format("the tap on bolt \"{}\" did not pick it up (another piece "
                                   "is under the tap, or a tutorial step wants another)",
                                   move.id);
            return {};
        }
        case LevelMove::Kind::TapHole: {
            auto* hole = dynamic_cast<BoardHole*>(piece);
            if (!hole) return fmt::format("\"{}\" is not a hole", move.id);
            Bolt* bolt = live.SelectedBolt.get();
            if (!bolt) return fmt::format("no bolt is picked up to go into hole \"{}\"", move.id);
            if (hole->Reward)
                return fmt::format("hole \"{}\" is a bonus hole, bought before use", move.id);
            if (hole->Locked) return fmt::format("hole \"{}\" is locked", move.id);
            if (Blocked(*hole)) return fmt::format("hole \"{}\" is under a plank", move.id);
            const engine::Vector3 at = hole->transform().position();
            game.Play({move});
            if (Distance(bolt->transform().position(), at) >= kSameSpot)
                return fmt::format("bolt \"{}\" did not go into hole \"{}\" (taken, or "
                                   "another piece is under the tap)",
                                   bolt->xmlObjectId(), move.id);
            return {};
        }
        case LevelMove::Kind::ToggleTurbine: {
            auto* turbine = dynamic_cast<Turbine*>(piece);
            if (!turbine) return fmt::format("\"{}\" is not a turbine", move.id);
            const bool was = turbine->isActive;
            game.Play({move});
            if (turbine->isActive == was)
                return fmt::format("the tap on turbine \"{}\" did not switch it", move.id);
            return {};
        }
        case LevelMove::Kind::Wait:
            break;
    }
    return {};
}

} // namespace

std::vector<std::string> CheckMoves(std::string_view document, const std::vector<LevelMove>& moves,
                                    float finishSeconds) {
    std::vector<std::string> problems;
    try {
        scenes::GameFixture game(StageOptions(document));
        if (!game.RunUntilPlaying() || game.game().LevelLoadFailed())
            return {"the stage does not start"};
        for (size_t i = 0; i < moves.size(); ++i) {
            if (game.game().isGameFinished) {
                problems.push_back(fmt::format("step {}: the stage has ended before it (won, or "
                                               "the time ran out)",
                                               i + 1));
                return problems;
            }
            std::string why;
            try {
                why = PlayStep(game, moves[i]);
            } catch (const std::exception& e) {
                why = e.what();
            }
            if (!why.empty()) {
                problems.push_back(fmt::format("step {}: {}", i + 1, why));
                return problems;
            }
        }
        if (!game.RunUntilWon(finishSeconds))
            problems.push_back(fmt::format("the list does not win the stage ({} s after its last "
                                           "step: {} bars still on the board)",
                                           finishSeconds, [&] {
                                               int left = 0;
                                               for (const auto& bar : game.game().bars)
                                                   left += bar && bar->screwed;
                                               return left;
                                           }()));
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
    return problems;
}

std::string_view OutcomeName(SolveResult::Outcome outcome) {
    switch (outcome) {
        case SolveResult::Outcome::Won:
            return "won";
        case SolveResult::Outcome::Unwinnable:
            return "cannot be won";
        case SolveResult::Outcome::BoundHit:
            return "bound hit";
        case SolveResult::Outcome::Broken:
            return "cannot be played";
    }
    return "?";
}

} // namespace leveltool
