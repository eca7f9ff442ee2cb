/*
 * Drives a play-mode simulation through a parsed route script and records every input step it
 * takes. RouteRunner owns the simulation and a StepLog, and run hands each command to a handler.
 * Some handlers tick keys themselves (hold, walk, fire, drop); reach and pick ask findRoute for a
 * key sequence and replay it. Every tick goes through step, so the log matches what was played.
 * runRouteScript replays an optional resume log, runs the commands from fromLine on, prints
 * progress and writes the whole log even when a command fails.
 */
#include "app/tools/route_runner.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "app/tools/route_conditions.h"
#include "app/tools/route_script.h"
#include "app/tools/route_search.h"
#include "app/tools/step_file.h"
#include "base/asset_store.h"
#include "sim/player.h"
#include "sim/simulation.h"

namespace app {

namespace {

// Steps a command may take when nothing else bounds it.
constexpr int kStepBudget = 4000;

// findRoute also ticks this simulation while it searches, but it leaves it back at the state it
// started from, so only the replayed route reaches steps_.
class RouteRunner {
  public:
    RouteRunner(const GameData& data, const sim::ScriptBlocks& blocks)
        : sim_(data.world, gfx::collisionAttributes(data.tiles), data.palette, blocks) {
        sim_.startPlay();
        sim_.keepDrawing(false);  // only the steps are recorded, never shown
    }

    // One tick with the keys, recorded; whether the simulation still runs.
    bool step(sim::InputStep keys) {
        // The keys are logged even when this tick stops the simulation, so the written log
        // reproduces the stop.
        sim_.tick(keys);
        sim_.takeDrawCommands(commands_);
        steps_.push_back(keys);
        return running();
    }

    bool running() const { return sim_.stopReason().empty(); }
    const std::string& stopReason() const { return sim_.stopReason(); }
    const StepLog& steps() const { return steps_; }
    std::string describe() const { return describeState(sim_.state()); }

    // Runs one command; false (after printing why) when it failed.
    bool run(const RouteCommand& c) {
        switch (c.kind) {
            case RouteKind::hold:
                return hold(c);
            // Fire is pressed for one step and released with one empty step, the release only if
            // the press left it running; a stop is not a failure here, because the caller reports
            // it.
            case RouteKind::fire:
                if (step(sim::kInputFire)) step(0);
                return true;
            case RouteKind::walk:
                return walk(c);
            case RouteKind::reach:
                return reach(c);
            case RouteKind::pick:
                return pick(c);
            case RouteKind::drop:
                return drop(c);
            case RouteKind::expect:
                if (holds(c.conditions)) return true;
                std::printf("line %d: expect failed at step %zu: %s\n", c.line, steps_.size(),
                            describe().c_str());
                return false;
        }
        return false;
    }

  private:
    bool holds(const ConditionList& conditions) const {
        return evaluateConditions(conditions, sim_.state(), sim_.blocks());
    }

    // The count is checked first, so a count of 0 takes no step; the until conditions come next,
    // so conditions that already hold take none either. Only a command without a count is bounded
    // by kStepBudget, so 'wait until ...' that never holds fails after 4000 steps.
    bool hold(const RouteCommand& c) {
        for (int taken = 0;;) {
            if (c.number >= 0 && taken >= c.number) return true;
            if (!c.conditions.empty() && holds(c.conditions)) return true;
            if (!step(c.keys)) return true;  // reported as a stopped simulation
            ++taken;
            if (c.number < 0 && taken == kStepBudget) {
                std::printf("line %d: '%s' timed out after %d steps: %s\n", c.line, c.text.c_str(),
                            kStepBudget, describe().c_str());
                return false;
            }
        }
    }

    // The direction is chosen once, and the walk stops within one pixel: from x 10 to 50 it holds
    // right while x < 49. A room change ends the walk without failing, and it then idles until the
    // player stands. It fails only past kStepBudget steps over both loops, for example when
    // blocked.
    bool walk(const RouteCommand& c) {
        const int start = sim_.state().x;
        const int target = c.number;
        const sim::InputStep keys = start < target ? sim::kInputRight : sim::kInputLeft;
        int taken = 0;
        bool exceeded = false;
        while (start < target ? sim_.state().x < target - 1 : sim_.state().x > target + 1) {
            const std::uint8_t room = sim_.state().room;
            const bool more = step(keys);
            ++taken;
            if (!more) return true;
            if (taken > kStepBudget) {
                exceeded = true;
                break;
            }
            if (sim_.state().room != room) break;
        }
        while (!exceeded && sim_.state().pstate != sim::kStanding) {
            if (!step(0)) return true;
            if (++taken > kStepBudget) exceeded = true;
        }
        if (!exceeded) return true;
        std::printf("line %d: '%s' did not get there: %s\n", c.line, c.text.c_str(),
                    describe().c_str());
        return false;
    }

    // Searches for a route to the goal and plays it; false when there is none.
    bool travel(const RouteCommand& c, const ConditionList& goal) {
        const std::optional<std::vector<sim::InputStep>> route =
            findRoute(sim_, goal, c.via, kRouteNodeLimit);
        if (!route) {
            std::printf("line %d: '%s' found no way: %s\n", c.line, c.text.c_str(),
                        describe().c_str());
            return false;
        }
        for (sim::InputStep keys : *route) {
            if (!step(keys)) break;
        }
        return true;
    }

    // When the goal already holds, no step is taken. After the replay the goal is checked again,
    // because only the replayed ticks count.
    bool reach(const RouteCommand& c) {
        if (holds(c.conditions)) return true;
        if (!travel(c, c.conditions)) return false;
        if (holds(c.conditions) || !running()) return true;
        std::printf("line %d: '%s' replay missed: %s\n", c.line, c.text.c_str(),
                    describe().c_str());
        return false;
    }

    // The goal is condition text parsed here, with its ok flag unchecked; success needs the
    // object's room to read 254 after the fire press and release.
    bool pick(const RouteCommand& c) {
        const ConditionList goal =
            parseConditions("next=" + std::to_string(c.number) + " and stand").conditions;
        if (!holds(goal) && !travel(c, goal)) return false;
        if (running() && step(sim::kInputFire)) step(0);
        if (!running()) return true;
        const sim::GameState& s = sim_.state();
        if (c.number >= 0 && static_cast<std::size_t>(c.number) < s.objects.size() &&
            s.objects[static_cast<std::size_t>(c.number)].room == 254) {
            return true;
        }
        std::printf("line %d: '%s' did not pick it up: %s\n", c.line, c.text.c_str(),
                    describe().c_str());
        return false;
    }

    // Only the object held in inventory[2] can be dropped; success needs its room to equal the
    // player's room afterwards.
    bool drop(const RouteCommand& c) {
        // -1 marks an empty slot: it is no object, so it is never in slot 3.
        if (c.number < 0 || sim_.state().inventory[2] != c.number) {
            std::printf("line %d: object %d is not in slot 3: %s\n", c.line, c.number,
                        describe().c_str());
            return false;
        }
        if (step(sim::kInputFire)) step(0);
        if (!running()) return true;
        const sim::GameState& s = sim_.state();
        if (static_cast<std::size_t>(c.number) < s.objects.size() &&
            s.objects[static_cast<std::size_t>(c.number)].room == s.room) {
            return true;
        }
        std::printf("line %d: '%s' did not drop it: %s\n", c.line, c.text.c_str(),
                    describe().c_str());
        return false;
    }

    sim::Simulation sim_;
    StepLog steps_;
    std::vector<sim::DrawCommand> commands_;
};

}  // namespace

// Resumed steps go through runner.step, so they are also written to outPath. A stop during the
// resume is caught after the first command that is not expect. fromLine only skips commands.
int runRouteScript(const GameData& data, const sim::ScriptBlocks& blocks,
                   const std::filesystem::path& scriptPath, const std::filesystem::path& outPath,
                   const std::filesystem::path& resumePath, int fromLine) {
    const std::optional<std::vector<RouteCommand>> commands = readRouteScript(scriptPath);
    if (!commands) return 1;
    std::optional<StepLog> resumed;
    if (!resumePath.empty()) {
        resumed = readResumeFile(resumePath);
        if (!resumed) return 1;
    }

    RouteRunner runner(data, blocks);
    if (resumed) {
        for (sim::InputStep keys : *resumed) runner.step(keys);
        std::printf("resumed %zu steps: %s\n", resumed->size(), runner.describe().c_str());
    }

    bool complete = true;
    for (const RouteCommand& c : *commands) {
        if (c.line < fromLine) continue;
        const std::size_t before = runner.steps().size();
        if (!runner.run(c)) {
            complete = false;
            break;
        }
        if (c.kind == RouteKind::expect) continue;
        if (!runner.running()) {
            std::printf("line %d: the simulation stopped: %s\n", c.line,
                        runner.stopReason().c_str());
            complete = false;
            break;
        }
        std::printf("line %3d  steps %5zu-%5zu  %s\n", c.line, before, runner.steps().size(),
                    runner.describe().c_str());
    }

    // The log is written even after a failure; the exit code is 0 only when the route completed
    // and the write succeeded.
    if (!writeStepFile(outPath, runner.steps(), base::genericText(scriptPath))) {
        std::printf("FAILED: %zu steps, cannot write %s\n", runner.steps().size(),
                    base::genericText(outPath).c_str());
        std::fflush(stdout);
        return 1;
    }
    std::printf("%s: %zu steps -> %s\n", complete ? "route complete" : "FAILED",
                runner.steps().size(), base::genericText(outPath).c_str());
    std::fflush(stdout);
    return complete ? 0 : 1;
}

}  // namespace app
