/*
 * Builds, for one step, the port's values beside the values a recorded memory segment holds for
 * them, and turns a differing entry into one line of text. buildFieldTable first refuses states
 * that tableProblem rejects. It then lets forEachVariable walk the layout, calling Comparison with
 * scalar slots, pointers, record tables or larger parts; each call appends one FieldEntry. The
 * SegmentReader notes reads outside the segment, and these become the table's fault. The two
 * tile-cache pages are added last, found through pointers read from the segment.
 */
#include "app/tools/trace_fields.h"

#include <type_traits>

#include "app/tools/trace_layout.h"
#include "app/tools/trace_snapshot.h"

namespace app {

namespace {

// Entries with more values than describeDifference writes out whole list at most this many
// differing indices.
constexpr std::size_t kMaxListedIndices = 12;

// Reads count consecutive bytes starting at the address, one value per byte.
void appendRecorded(std::vector<long>& out, SegmentReader& r, std::size_t address,
                    std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.push_back(r.byte(address + i));
}

// A single value prints plain and any other count in brackets, e.g. {3, 4} as "[3 4]" and an empty
// list as "[]".
std::string listText(const std::vector<long>& values) {
    if (values.size() == 1) return std::to_string(values[0]);
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ' ';
        text += std::to_string(values[i]);
    }
    return text + "]";
}

// One entry of the table per variable of the layout: the port's values beside the recorded ones.
struct Comparison {
    const sim::GameState& s;
    const sim::ScriptBlocks& blocks;
    SegmentReader& r;
    // Every call adds to this vector; each FieldEntry reference taken from emplace_back is used
    // only before the next addition.
    std::vector<FieldEntry>& entries;

    // Called with one or more slots of one variable; every slot adds one value to each side of a
    // single entry.
    template <typename... T>
    void operator()(const char* name, Slot<T>... slots) {
        FieldEntry& entry = entries.emplace_back(FieldEntry{name, {}, {}});
        (add(entry, slots), ...);
    }

    template <typename T>
    void add(FieldEntry& entry, const Slot<T>& slot) {
        // Words are compared as the unsigned bits the segment holds.
        const long port = static_cast<std::make_unsigned_t<std::remove_const_t<T>>>(slot.field);
        const long original = sizeof(T) == 1 ? r.byte(slot.address) : r.word(slot.address);
        // Flag slots compare only zero against non-zero.
        entry.port.push_back(slot.flag ? port != 0 : port);
        entry.original.push_back(slot.flag ? original != 0 : original);
    }

    // Each pointer is turned into a comparable number on one side. The recorded batted word goes
    // through battedIndex, and the port's shared ip becomes an instruction address. The recorded
    // first-actor address becomes an index by subtracting the actor table's start and dividing by
    // the record size.
    void operator()(const char* name, Pointer pointer) {
        switch (pointer) {
            case Pointer::batted:
                entries.push_back({name, {s.batted}, {battedIndex(r.word(ds::kBatted))}});
                break;
            case Pointer::sharedIp:
                entries.push_back({name,
                                   {sim::instructionAddress(blocks, s.shared_ip)},
                                   {r.word(ds::kSharedIp)}});
                break;
            case Pointer::firstActor: {
                const long address = r.word(ds::kFirstActor);
                entries.push_back({name,
                                   {s.first_actor},
                                   {(address - static_cast<long>(ds::kActors)) /
                                    static_cast<long>(ds::kActorSize)}});
                break;
            }
            case Pointer::currentLift: {
                const std::int32_t index = liftIndex(r.word(ds::kCurrentLift), s.lifts.size());
                // Having no current lift shows as 255 on both sides, whether the port holds a
                // negative index or liftIndex finds none.
                entries.push_back(
                    {name, {s.current_lift < 0 ? 255 : s.current_lift}, {index < 0 ? 255 : index}});
                break;
            }
        }
    }

    // Each record's bytes are compared with recorded bytes that follow on from the table's
    // address, so record i starts where record i-1 ends.
    template <typename List>
    void operator()(const char* name, const Records<List>& table) {
        FieldEntry& entry = entries.emplace_back(FieldEntry{name, {}, {}});
        std::size_t address = table.address;
        for (const auto& record : table.records) {
            const auto bytes = record.toBytes();
            entry.port.insert(entry.port.end(), bytes.begin(), bytes.end());
            appendRecorded(entry.original, r, address, bytes.size());
            address += bytes.size();
        }
    }

    void operator()(const char* name, Part part) {
        FieldEntry& entry = entries.emplace_back(FieldEntry{name, {}, {}});
        switch (part) {
            case Part::flags:
                for (std::size_t i = 0; i < ds::kComparedFlags; ++i)
                    entry.port.push_back(s.flags[i]);
                appendRecorded(entry.original, r, ds::kFlags, ds::kComparedFlags);
                break;
            // Each inventory slot compares the address the port's entry maps to with the recorded
            // word, two bytes per slot.
            case Part::inventory:
                for (std::size_t slot = 0; slot < s.inventory.size(); ++slot) {
                    entry.port.push_back(inventoryAddress(s.inventory[slot]));
                    entry.original.push_back(r.word(ds::kInventory + 2 * slot));
                }
                break;
            // Each entity adds four values: its ip and graphic list as addresses, then wait and
            // var. The recorded values come from its record at kEntities plus kEntitySize times
            // its index.
            case Part::entities:
                for (std::size_t k = 0; k < s.entities.size(); ++k) {
                    const sim::EntityState& e = s.entities[k];
                    const std::size_t base = ds::kEntities + ds::kEntitySize * k;
                    entry.port.insert(entry.port.end(),
                                      {sim::instructionAddress(blocks, e.ip),
                                       sim::graphicListAddress(blocks, e.gfx), e.wait, e.var});
                    entry.original.insert(
                        entry.original.end(),
                        {r.word(base + ds::kEntityIp), r.word(base + ds::kEntityGfx),
                         r.byte(base + ds::kEntityWait), r.byte(base + ds::kEntityVar)});
                }
                break;
            // The target palette comes first, then the current one, on both sides.
            case Part::palettes:
                entry.port.assign(s.palette_target.begin(), s.palette_target.end());
                entry.port.insert(entry.port.end(), s.palette_current.begin(),
                                  s.palette_current.end());
                appendRecorded(entry.original, r, ds::kPaletteTarget, sim::kPaletteBytes);
                appendRecorded(entry.original, r, ds::kPaletteCurrent, sim::kPaletteBytes);
                break;
        }
    }
};

}  // namespace

FieldTable buildFieldTable(const sim::GameState& s, const Segment& segment,
                           const sim::ScriptBlocks& blocks) {
    FieldTable table;
    // A state that tableProblem rejects yields only the fault and no entries.
    table.fault = tableProblem(s);
    if (!table.fault.empty()) return table;
    SegmentReader r(segment);
    forEachVariable(s, Comparison{s, blocks, r, table.entries});
    // Reads outside the segment don't stop the walk; the reader keeps the fault, and the entries
    // made so far stay in the table.
    if (!r.fault().empty()) {
        table.fault = "a compared table at " + r.fault();
        return table;
    }

    // The back cache is the page that back_page's low bit selects, and the front cache is the
    // other page.
    const struct {
        const char* name;
        std::size_t pointer;
        int page;
    } caches[] = {
        {"tile cache, back page (cell index)", ds::kBackCacheAddress, s.back_page & 1},
        {"tile cache, front page (cell index)", ds::kFrontCacheAddress, (s.back_page & 1) ^ 1}};
    for (const auto& cache : caches) {
        FieldEntry entry{cache.name, {}, {}};
        // The segment holds a pointer to each cache. A pointer that cachePageFault rejects ends
        // the table with that fault and leaves the earlier entries in place.
        const std::size_t address = r.word(cache.pointer);
        table.fault = cachePageFault(address);
        if (!table.fault.empty()) return table;
        for (std::size_t row = 0; row < sim::kCacheRows; ++row) {
            for (std::size_t column = 0; column < sim::kCacheColumns; ++column) {
                entry.port.push_back(
                    s.tile_cache[static_cast<std::size_t>(cache.page)][row][column]);
                // Rows are kCacheRowBytes apart and cells two bytes wide, each read as a word.
                entry.original.push_back(r.word(address + row * ds::kCacheRowBytes + column * 2));
            }
        }
        table.entries.push_back(std::move(entry));
    }
    return table;
}

// Entries of up to 4 values are written whole; longer ones list only the differing indices. An
// index present on one side only prints "-" for the other, e.g. port [1 2 3 4 5] against [1 2 9 4
// 5 6] gives " [2] 3/9 [5] -/6".
std::string describeDifference(const FieldEntry& entry) {
    const std::size_t count = std::max(entry.port.size(), entry.original.size());
    if (count <= 4) {
        return entry.name + ": port " + listText(entry.port) + ", original " +
               listText(entry.original);
    }
    std::string text = entry.name + ": (index port/original)";
    std::size_t listed = 0;
    // Listing stops after 12 differing indices, with no sign that any were left out.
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
