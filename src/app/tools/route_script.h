#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/route_conditions.h"
#include "sim/simulation.h"

namespace app {

enum class RouteKind : int {
    hold = 0,
    fire = 1,
    expect = 2,
    walk = 3,
    reach = 4,
    pick = 5,
    drop = 6
};

// The largest step count a hold or wait may name: some 24 minutes of play, far beyond any
// route's single command, and small enough that a typing slip cannot run for hours.
constexpr std::int32_t kMaxRouteCount = 100000;

// One command line of a route script.
struct RouteCommand {
    int line = 0;      // 1-based; every line counts
    std::string text;  // the line without its comment, as written
    RouteKind kind = RouteKind::hold;
    sim::InputStep keys = 0;   // held by hold; 0 for wait
    std::int32_t number = -1;  // hold/wait: step count (-1 none); walk: x; pick, drop: object
    ConditionList conditions;  // hold/wait: until; reach, expect: the goal
    std::vector<int> via;      // reach, pick (drop reads them but has no use for them)
};

// Names joined by '+': up, down, left, right, fire or space, none. Nothing for an unknown name.
std::optional<sim::InputStep> parseKeys(const std::string& text);

// One line of a script (its comment already cut off) as a command: nothing when the line has no
// command, else the command or an error text.
struct RouteLineParse {
    bool hasCommand = false;
    RouteCommand command;
    std::string error;  // empty when the command is good
};
RouteLineParse parseRouteLine(const std::string& text, int line);

// Reads a whole script; logs "cannot read %s" (also for a folder) or the first error as
// "%s:%d: %s", a NUL byte on a line being one.
std::optional<std::vector<RouteCommand>> readRouteScript(const std::filesystem::path& path);

}  // namespace app
