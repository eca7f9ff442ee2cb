#include "app/tools/trace_fields.h"

#include "app/tools/trace_snapshot.h"

namespace app {

namespace {

constexpr std::size_t kMaxListedIndices = 12;

long word(std::int16_t value) {
    return static_cast<std::uint16_t>(value);
}

template <typename Record>
void appendBytes(std::vector<long>& out, const Record& record) {
    for (std::uint8_t b : record.toBytes()) out.push_back(b);
}

void appendRecorded(std::vector<long>& out, SegmentReader& r, std::size_t address,
                    std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.push_back(r.byte(address + i));
}

std::string listText(const std::vector<long>& values) {
    if (values.size() == 1) return std::to_string(values[0]);
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ' ';
        text += std::to_string(values[i]);
    }
    return text + "]";
}

}  // namespace

FieldTable buildFieldTable(const sim::GameState& s, const Segment& segment,
                           const sim::ScriptBlocks& blocks) {
    FieldTable table;
    table.fault = tableProblem(s);
    if (!table.fault.empty()) return table;
    SegmentReader r(segment);
    auto add = [&](const char* name, std::vector<long> port, std::vector<long> original) {
        table.entries.push_back({name, std::move(port), std::move(original)});
    };
    add("room", {s.room}, {r.byte(ds::kRoom)});
    add("x", {word(s.x)}, {r.word(ds::kX)});
    add("y", {word(s.y)}, {r.word(ds::kY)});
    add("vy", {word(s.vy)}, {r.word(ds::kVy)});
    add("pstate", {s.pstate}, {r.byte(ds::kPstate)});
    add("pframe", {s.pframe}, {r.byte(ds::kPframe)});
    add("pcount", {s.pcount}, {r.byte(ds::kPcount)});
    add("on_ground", {s.on_ground}, {r.byte(ds::kOnGround)});
    add("idle_anim", {s.idle_anim}, {r.word(ds::kIdleAnim)});
    add("frame_counter", {s.frame_counter}, {r.byte(ds::kFrameCounter)});
    add("energy", {s.energy}, {r.byte(ds::kEnergy)});
    add("lives", {s.lives}, {r.byte(ds::kLives)});
    add("score", {s.score}, {r.byte(ds::kScore)});
    add("dying", {s.dying[0], s.dying[1]}, {r.byte(ds::kDying), r.byte(ds::kDying + 1)});
    add("checkpoint",
        {word(s.checkpoint.x), word(s.checkpoint.y), s.checkpoint.room, s.checkpoint.armed != 0},
        {r.word(ds::kCheckpoint), r.word(ds::kCheckpoint + 2), r.byte(ds::kCheckpoint + 4),
         r.byte(ds::kCheckpoint + 5) != 0});
    add("rng", {s.rng[0], s.rng[1], s.rng[2]},
        {r.byte(ds::kRng), r.byte(ds::kRng + 1), r.byte(ds::kRng + 2)});
    add("input", {s.input[0], s.input[1]}, {r.byte(ds::kInput), r.byte(ds::kInput + 1)});
    add("tune", {s.tune}, {r.byte(ds::kTune)});
    add("carried", {word(s.carried.x), word(s.carried.y), s.carried.frame},
        {r.word(ds::kCarried), r.word(ds::kCarried + 2), r.byte(ds::kCarried + 4)});
    add("throw", {word(s.throw_.x), word(s.throw_.y), word(s.throw_.vy)},
        {r.word(ds::kThrow), r.word(ds::kThrow + 2), r.word(ds::kThrow + 4)});
    add("message_open", {s.message_open != 0}, {r.byte(ds::kMessageOpen) != 0});
    add("mover", {s.mover.frame, s.mover.count, word(s.mover.x), word(s.mover.y)},
        {r.byte(ds::kMover), r.byte(ds::kMover + 1), r.word(ds::kMover + 2),
         r.word(ds::kMover + 4)});
    add("follower", {s.follower.x8, s.follower.y},
        {r.byte(ds::kFollower), r.byte(ds::kFollower + 1)});
    const long batted = r.word(ds::kBatted);
    add("batted", {s.batted},
        {batted >= static_cast<long>(ds::kPool2) && batted < static_cast<long>(ds::kPool2End) &&
                 (batted - static_cast<long>(ds::kPool2)) % 14 == 0
             ? (batted - static_cast<long>(ds::kPool2)) / 14
             : -1});
    add("chandelier_speed", {s.chandelier_speed}, {r.word(ds::kChandelierSpeed)});
    add("redraw counters (lift, score)", {s.redraw_lift, s.redraw_score},
        {r.byte(ds::kRedrawLift), r.byte(ds::kRedrawScore)});
    add("shared_ip", {sim::instructionAddress(blocks, s.shared_ip)}, {r.word(ds::kSharedIp)});
    add("first_actor", {s.first_actor},
        {(static_cast<long>(r.word(ds::kFirstActor)) - static_cast<long>(ds::kActors)) / 14});
    const std::size_t liftIndex =
        static_cast<std::uint16_t>(r.word(ds::kCurrentLift) - ds::kLifts) / 13;
    add("current_lift", {s.current_lift < 0 ? 255 : s.current_lift},
        {liftIndex < s.lifts.size() ? static_cast<long>(liftIndex) : 255});

    FieldEntry actors{"actors (14 bytes each)", {}, {}};
    for (std::size_t k = 0; k < s.actors.size(); ++k) {
        appendBytes(actors.port, s.actors[k]);
        appendRecorded(actors.original, r, ds::kActors + 14 * k, 14);
    }
    table.entries.push_back(std::move(actors));
    FieldEntry pool2{"pool2 (14 bytes each)", {}, {}};
    for (std::size_t k = 0; k < s.pool2.size(); ++k) {
        appendBytes(pool2.port, s.pool2[k]);
        appendRecorded(pool2.original, r, ds::kPool2 + 14 * k, 14);
    }
    table.entries.push_back(std::move(pool2));
    FieldEntry lifts{"lifts (13 bytes each)", {}, {}};
    for (std::size_t k = 0; k < s.lifts.size(); ++k) {
        appendBytes(lifts.port, s.lifts[k]);
        appendRecorded(lifts.original, r, ds::kLifts + 13 * k, 13);
    }
    table.entries.push_back(std::move(lifts));
    FieldEntry flags{"flags", {}, {}};
    for (std::size_t i = 0; i < ds::kComparedFlags; ++i) flags.port.push_back(s.flags[i]);
    appendRecorded(flags.original, r, ds::kFlags, ds::kComparedFlags);
    table.entries.push_back(std::move(flags));
    FieldEntry objects{"objects (6 bytes each)", {}, {}};
    for (std::size_t k = 0; k < s.objects.size(); ++k) {
        appendBytes(objects.port, s.objects[k]);
        appendRecorded(objects.original, r, ds::kObjects + 6 * k, 6);
    }
    table.entries.push_back(std::move(objects));
    FieldEntry inventory{"inventory", {}, {}};
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const std::int32_t index = s.inventory[slot];
        inventory.port.push_back(index < 0 ? ds::kEmptySlot
                                           : static_cast<long>(ds::kObjects) + 6L * index);
        inventory.original.push_back(r.word(ds::kInventory + 2 * slot));
    }
    table.entries.push_back(std::move(inventory));
    FieldEntry entities{"entities (ip gfx wait var)", {}, {}};
    for (std::size_t k = 0; k < s.entities.size(); ++k) {
        const sim::EntityState& e = s.entities[k];
        const std::size_t base = ds::kEntities + ds::kEntitySize * k;
        entities.port.insert(entities.port.end(),
                             {sim::instructionAddress(blocks, e.ip),
                              sim::graphicListAddress(blocks, e.gfx), e.wait, e.var});
        entities.original.insert(entities.original.end(),
                                 {r.word(base + ds::kEntityIp), r.word(base + ds::kEntityGfx),
                                  r.byte(base + ds::kEntityWait), r.byte(base + ds::kEntityVar)});
    }
    table.entries.push_back(std::move(entities));
    FieldEntry palette{"palette (target, current)", {}, {}};
    palette.port.assign(s.palette_target.begin(), s.palette_target.end());
    palette.port.insert(palette.port.end(), s.palette_current.begin(), s.palette_current.end());
    appendRecorded(palette.original, r, ds::kPaletteTarget, sim::kPaletteBytes);
    appendRecorded(palette.original, r, ds::kPaletteCurrent, sim::kPaletteBytes);
    table.entries.push_back(std::move(palette));
    if (!r.fault().empty()) {
        table.fault = "a compared table at " + r.fault();
        return table;
    }

    const struct {
        const char* name;
        std::size_t pointer;
        int page;
    } caches[] = {
        {"tile cache, back page (cell index)", ds::kBackCacheAddress, s.back_page & 1},
        {"tile cache, front page (cell index)", ds::kFrontCacheAddress, (s.back_page & 1) ^ 1}};
    for (const auto& cache : caches) {
        FieldEntry entry{cache.name, {}, {}};
        const std::size_t address = r.word(cache.pointer);
        table.fault = cachePageFault(address);
        if (!table.fault.empty()) return table;
        for (std::size_t row = 0; row < sim::kCacheRows; ++row) {
            for (std::size_t column = 0; column < sim::kCacheColumns; ++column) {
                entry.port.push_back(
                    s.tile_cache[static_cast<std::size_t>(cache.page)][row][column]);
                entry.original.push_back(r.word(address + row * ds::kCacheRowBytes + column * 2));
            }
        }
        table.entries.push_back(std::move(entry));
    }
    return table;
}

std::string describeDifference(const FieldEntry& entry) {
    const std::size_t count = std::max(entry.port.size(), entry.original.size());
    if (count <= 4) {
        return entry.name + ": port " + listText(entry.port) + ", original " +
               listText(entry.original);
    }
    std::string text = entry.name + ": (index port/original)";
    std::size_t listed = 0;
    for (std::size_t i = 0; i < count && listed < kMaxListedIndices; ++i) {
        const bool hasPort = i < entry.port.size();
        const bool hasOriginal = i < entry.original.size();
        if (hasPort && hasOriginal && entry.port[i] == entry.original[i]) continue;
        text += " [" + std::to_string(i) + "] " +
                (hasPort ? std::to_string(entry.port[i]) : std::string("-")) + "/" +
                (hasOriginal ? std::to_string(entry.original[i]) : std::string("-"));
        ++listed;
    }
    return text;
}

}  // namespace app
