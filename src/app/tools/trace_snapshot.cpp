/*
 * Converts between a snapshot of the DOS data segment and sim::GameState. importSnapshot starts
 * from a copy of a template state and fills plain variables, tables, flags and palettes through
 * forEachVariable with the Import visitor. It then turns the address-valued variables (inventory,
 * entity script pointers, shared thread, first actor, cache pages) into indices, refusing any
 * address that maps to nothing. exportSnapshot runs the Export visitor over a zeroed segment, then
 * writes the entities and both tile cache pages at kCacheBase. tableProblem is checked before
 * either direction. parsePoke and applyPoke read run.json's FRAME:ADDRESS=BYTES texts and map each
 * poked byte onto the field mirroring it, changing the state only when every byte maps.
 */
#include "app/tools/trace_snapshot.h"

#include <cctype>
#include <cstdio>

#include "app/tools/trace_layout.h"

namespace app {

bool SegmentReader::inside(std::size_t address, std::size_t width) {
    // The test `address <= size` comes first so that `size - address` cannot wrap. For example, a
    // word at 38879 in a 38880-byte segment needs width 2 but only 1 byte remains, so it is
    // refused.
    if (address <= bytes_.size() && width <= bytes_.size() - address) return true;
    // Only the first fault's text is kept; later reads past the end return 0 without replacing it.
    if (fault_.empty()) {
        char text[96];
        std::snprintf(text, sizeof text, "ds:%04zX lies beyond the %zu-byte data segment", address,
                      bytes_.size());
        fault_ = text;
    }
    return false;
}

namespace {

// Where the exporter keeps the two pages of cells; the recorded game names its own addresses in
// the two pointer words, and the import follows whatever they say.
constexpr std::size_t kCacheBase = 31000;

// The text is cut to 160 bytes. Both arguments are size_t to match the patterns' %zu, and patterns
// with a single %zu ignore b.
std::string format(const char* pattern, std::size_t a, std::size_t b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

std::string cachePageFault(std::size_t address) {
    // A page is 20 rows of 80 bytes, 1600 in all. A page at 37281 ends at 38881, one byte past the
    // segment, so it is refused. A word address is at most 65535, so the sum cannot overflow.
    if (address + ds::kCachePageBytes <= kSegmentSize) return {};
    return format("the tile cache page at ds:%04zX runs past the %zu-byte data segment", address,
                  kSegmentSize);
}

// Each table of the state must end no later than the variable that follows it in the segment, or
// the segment's end. For example, actors run from 23375 to pool2 at 23501: 126 bytes, which at the
// 14 bytes per record the layout states leaves room for 9.
std::string tableProblem(const sim::GameState& shape) {
    const struct {
        const char* what;
        std::size_t start, count, size, end;
    } tables[] = {
        {"objects", ds::kObjects, shape.objects.size(), ds::kObjectSize, ds::kSharedIp},
        {"script entities", ds::kEntities, shape.entities.size(), ds::kEntitySize, kSegmentSize},
        {"actors", ds::kActors, shape.actors.size(), ds::kActorSize, ds::kPool2},
        {"lifts", ds::kLifts, shape.lifts.size(), ds::kLiftSize, ds::kIdleAnim}};
    for (const auto& t : tables) {
        if (t.start + t.count * t.size > t.end) {
            return std::string("the world's ") + t.what +
                   format(" (%zu) do not fit in the DOS game's table of %zu", t.count,
                          (t.end - t.start) / t.size);
        }
    }
    return {};
}

namespace {

// Writes are unchecked. Callers use fixed layout addresses and tables already passed by
// tableProblem. Words go low byte first, the same order SegmentReader reads.
class SegmentWriter {
  public:
    explicit SegmentWriter(Segment& bytes) : bytes_(bytes) {}
    void byte(std::size_t address, std::uint8_t value) { bytes_[address] = value; }
    void word(std::size_t address, std::uint16_t value) {
        bytes_[address] = static_cast<std::uint8_t>(value & 0xFF);
        bytes_[address + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    template <std::size_t N>
    void copy(std::size_t address, const std::array<std::uint8_t, N>& values) {
        for (std::size_t i = 0; i < N; ++i) bytes_[address + i] = values[i];
    }

  private:
    Segment& bytes_;
};

// A script position from its DOS address: 0 is none, any other address must be one the blocks
// know.
std::optional<std::int32_t> instructionOrNone(const sim::ScriptBlocks& blocks,
                                              std::uint16_t address) {
    // 0 means no position and maps to -1. Any other address goes to the script blocks, and an
    // empty result there becomes an import error.
    if (address == 0) return -1;
    return sim::instructionAt(blocks, address);
}
std::optional<std::int32_t> graphicListOrNone(const sim::ScriptBlocks& blocks,
                                              std::uint16_t address) {
    if (address == 0) return -1;
    return sim::graphicListAt(blocks, address);
}

// Cell (row, column) is the word at address + row * 80 + column * 2; for example, row 2, column 3
// lies 166 bytes in. importSnapshot checks the page against the segment before calling this.
void readCache(SegmentReader& r, std::size_t address, sim::TileCachePage& page) {
    for (std::size_t row = 0; row < sim::kCacheRows; ++row) {
        for (std::size_t column = 0; column < sim::kCacheColumns; ++column) {
            page[row][column] = r.word(address + row * ds::kCacheRowBytes + column * 2);
        }
    }
}

// Reads the variables that cannot fail; the pointers, the inventory and the entities are checked
// after it, in importSnapshot.
struct Import {
    const Segment& segment;
    SegmentReader& r;
    sim::GameState& s;

    template <typename... T>
    void operator()(const char*, Slot<T>... slots) {
        ((slots.field =
              slotValue(slots, sizeof(T) == 1 ? r.byte(slots.address) : r.word(slots.address))),
         ...);
    }
    // sharedIp and firstActor are not read here; importSnapshot resolves and checks them after the
    // visit. A batted word outside pool2, or not on a record start, becomes -1 rather than an
    // error.
    void operator()(const char*, Pointer pointer) {
        if (pointer == Pointer::batted) s.batted = battedIndex(r.word(ds::kBatted));
        if (pointer == Pointer::currentLift) {
            // lifts is visited after this pointer, but its size comes from the template state, so
            // the order does not matter.
            s.current_lift = liftIndex(r.word(ds::kCurrentLift), s.lifts.size());
        }
    }
    template <typename List>
    void operator()(const char*, const Records<List>& table) {
        using Record = std::remove_reference_t<decltype(table.records[0])>;
        // Records are built from segment.data() directly, without SegmentReader. This stays inside
        // the segment only because the size and tableProblem checks run first.
        for (std::size_t k = 0; k < table.records.size(); ++k) {
            const std::size_t address = table.address + Record::kSize * k;
            table.records[k] = Record::fromBytes(std::span<const std::uint8_t, Record::kSize>(
                segment.data() + address, Record::kSize));
        }
    }
    // inventory and entities are not handled here. Both palettes have the target's length.
    void operator()(const char*, Part part) {
        if (part == Part::flags) {
            for (std::size_t i = 0; i < s.flags.size(); ++i) s.flags[i] = r.byte(ds::kFlags + i);
        }
        if (part == Part::palettes) {
            for (std::size_t i = 0; i < s.palette_target.size(); ++i) {
                s.palette_target[i] = r.byte(ds::kPaletteTarget + i);
                s.palette_current[i] = r.byte(ds::kPaletteCurrent + i);
            }
        }
    }
};

// Writes every variable but the entities and the tile cache.
struct Export {
    SegmentWriter& w;
    const sim::GameState& s;
    const sim::ScriptBlocks& blocks;

    template <typename... T>
    void operator()(const char*, Slot<T>... slots) {
        (write(slots), ...);
    }
    template <typename T>
    void write(const Slot<T>& slot) {
        if constexpr (sizeof(T) == 1) {
            w.byte(slot.address, slot.field);
        } else {
            w.word(slot.address, static_cast<std::uint16_t>(slot.field));
        }
    }
    void operator()(const char*, Pointer pointer) {
        switch (pointer) {
            case Pointer::batted:
                // -1 (none) is written as 0, which imports back as -1 because 0 lies below kPool2.
                // Record 2 becomes kPool2 + 2 * kActorSize.
                w.word(ds::kBatted, s.batted >= 0 ? static_cast<std::uint16_t>(
                                                        ds::kPool2 + ds::kActorSize * s.batted)
                                                  : 0);
                break;
            case Pointer::sharedIp:
                w.word(ds::kSharedIp, sim::instructionAddress(blocks, s.shared_ip));
                break;
            case Pointer::firstActor:
                w.word(ds::kFirstActor,
                       static_cast<std::uint16_t>(ds::kActors + ds::kActorSize * s.first_actor));
                break;
            case Pointer::currentLift:
                w.word(ds::kCurrentLift,
                       s.current_lift >= 0
                           ? static_cast<std::uint16_t>(ds::kLifts + ds::kLiftSize * s.current_lift)
                           : 0);
                break;
        }
    }
    template <typename List>
    void operator()(const char*, const Records<List>& table) {
        // Records are laid end to end from the table's address, each one advancing by its own byte
        // length.
        std::size_t address = table.address;
        for (const auto& record : table.records) {
            w.copy(address, record.toBytes());
            address += record.toBytes().size();
        }
    }
    void operator()(const char*, Part part) {
        switch (part) {
            case Part::flags:
                w.copy(ds::kFlags, s.flags);
                break;
            case Part::palettes:
                w.copy(ds::kPaletteTarget, s.palette_target);
                w.copy(ds::kPaletteCurrent, s.palette_current);
                break;
            case Part::inventory:
                for (std::size_t slot = 0; slot < s.inventory.size(); ++slot) {
                    // An empty slot (-1) becomes kEmptySlot; any other index becomes the start
                    // address of its object record.
                    w.word(ds::kInventory + 2 * slot, inventoryAddress(s.inventory[slot]));
                }
                break;
            case Part::entities:
                break;  // with the blocks' rooms and places, in exportSnapshot
        }
    }
};

}  // namespace

// The result is either the new state or the first problem's text. Table sizes come from `shape`,
// since the segment does not hold them.
ImportResult importSnapshot(const Segment& segment, const sim::ScriptBlocks& blocks,
                            const sim::GameState& shape) {
    if (segment.size() != kSegmentSize) {
        return format("the snapshot holds %zu bytes, not %zu", segment.size(), kSegmentSize);
    }
    if (std::string problem = tableProblem(shape); !problem.empty()) return problem;
    sim::GameState s = shape;
    SegmentReader r(segment);

    forEachVariable(s, Import{segment, r, s});

    // Each of the three words must be kEmptySlot or the start of one of the state's object
    // records: kObjects + 3 * kObjectSize gives index 3.
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const std::uint16_t address = r.word(ds::kInventory + 2 * slot);
        if (address == ds::kEmptySlot) {
            s.inventory[slot] = -1;
            continue;
        }
        const std::size_t index = (address - ds::kObjects) / ds::kObjectSize;
        // `index` is computed before the tests, but an address below kObjects is refused by the
        // first test, so its wrapped value is never used.
        if (address < ds::kObjects || (address - ds::kObjects) % ds::kObjectSize != 0 ||
            index >= s.objects.size()) {
            return std::string("inventory slot is not an object record");
        }
        s.inventory[slot] = static_cast<std::int32_t>(index);
    }
    // Every entity's instruction, graphic list and loop start must resolve. Its room byte must
    // equal the world's room for it, so a state with more entities than the blocks describe is
    // refused.
    for (std::size_t k = 0; k < s.entities.size(); ++k) {
        const std::size_t base = ds::kEntities + ds::kEntitySize * k;
        sim::EntityState& e = s.entities[k];
        const auto ip = instructionOrNone(blocks, r.word(base + ds::kEntityIp));
        const auto gfx = graphicListOrNone(blocks, r.word(base + ds::kEntityGfx));
        const auto loopStart = instructionOrNone(blocks, r.word(base + ds::kEntityLoopStart));
        if (!ip || !gfx || !loopStart) {
            return "entity " + std::to_string(k) +
                   ": a script pointer is not an instruction or graphic list";
        }
        if (k >= blocks.entities.size() ||
            r.byte(base + ds::kEntityRoom) != blocks.entities[k].room) {
            return "entity " + std::to_string(k) + " is not in the room the world says";
        }
        e.ip = *ip;
        e.gfx = *gfx;
        e.wait = r.byte(base + ds::kEntityWait);
        e.loop_count = r.byte(base + ds::kEntityLoopCount);
        e.loop_start = *loopStart;
        e.var = r.byte(base + ds::kEntityVar);
    }
    const auto shared = instructionOrNone(blocks, r.word(ds::kSharedIp));
    if (!shared) return std::string("the shared thread's pointer is not an instruction");
    s.shared_ip = *shared;

    // The actors of the room are found from this record on, so it must be one of them (or the end
    // of the table, for a room without actors).
    const std::uint16_t firstActor = r.word(ds::kFirstActor);
    if (firstActor < ds::kActors || (firstActor - ds::kActors) % ds::kActorSize != 0 ||
        (firstActor - ds::kActors) / ds::kActorSize > s.actors.size()) {
        return std::string("the first actor pointer is not an actor record");
    }
    s.first_actor = static_cast<std::int32_t>((firstActor - ds::kActors) / ds::kActorSize);

    // The two pages of cells, wherever the game kept them; the lower address is page 0.
    const std::uint16_t backAddress = r.word(ds::kBackCacheAddress);
    const std::uint16_t frontAddress = r.word(ds::kFrontCacheAddress);
    for (const std::size_t page : {backAddress, frontAddress}) {
        if (std::string fault = cachePageFault(page); !fault.empty()) return fault;
    }
    // When both addresses are equal, back_page is 0 and both pages are read from the same cells.
    s.back_page = backAddress > frontAddress ? 1 : 0;
    readCache(r, backAddress, s.tile_cache[s.back_page]);
    readCache(r, frontAddress, s.tile_cache[s.back_page ^ 1]);

    // What the DOS game keeps only for the length of a step.
    s.entity_room = s.room;
    s.step_room = s.room;
    s.respawn_pending = 0;
    s.room_entry_pending = 0;
    s.end_state = 0;
    return s;
}

std::optional<Segment> exportSnapshot(const sim::GameState& s, const sim::ScriptBlocks& blocks) {
    // A state whose tables do not fit gives nothing and no error text.
    if (!tableProblem(s).empty()) return std::nullopt;
    // The segment starts zeroed, so every byte no variable maps stays 0.
    Segment segment(kSegmentSize, 0);
    SegmentWriter w(segment);
    forEachVariable(s, Export{w, s, blocks});
    for (std::size_t k = 0; k < s.entities.size(); ++k) {
        const std::size_t base = ds::kEntities + ds::kEntitySize * k;
        const sim::EntityState& e = s.entities[k];
        // Room and position bytes come from the world's blocks and are written only for entities
        // the blocks describe. The entity's own state is written in every case.
        if (k < blocks.entities.size()) {
            w.byte(base + ds::kEntityRoom, blocks.entities[k].room);
            w.byte(base + 1, blocks.entities[k].x8);
            w.byte(base + 2, blocks.entities[k].y8);
        }
        w.word(base + ds::kEntityIp, sim::instructionAddress(blocks, e.ip));
        w.word(base + ds::kEntityGfx, sim::graphicListAddress(blocks, e.gfx));
        w.byte(base + ds::kEntityWait, e.wait);
        w.byte(base + ds::kEntityLoopCount, e.loop_count);
        w.word(base + ds::kEntityLoopStart, sim::instructionAddress(blocks, e.loop_start));
        w.byte(base + ds::kEntityVar, e.var);
    }
    // Page 0 sits at kCacheBase and page 1 directly above it, so a later import, which treats the
    // higher address as page 1, recovers the same back_page.
    for (std::size_t page = 0; page < 2; ++page) {
        const std::size_t base = kCacheBase + page * ds::kCachePageBytes;
        for (std::size_t row = 0; row < sim::kCacheRows; ++row) {
            for (std::size_t column = 0; column < sim::kCacheColumns; ++column) {
                w.word(base + row * ds::kCacheRowBytes + column * 2,
                       s.tile_cache[page][row][column]);
            }
        }
    }
    const std::size_t back = s.back_page & 1;
    w.word(ds::kBackCacheAddress,
           static_cast<std::uint16_t>(kCacheBase + back * ds::kCachePageBytes));
    w.word(ds::kFrontCacheAddress,
           static_cast<std::uint16_t>(kCacheBase + (back ^ 1) * ds::kCachePageBytes));
    return segment;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool allDigits(const std::string& text) {
    // An empty text is refused, so "" is never a frame number.
    if (text.empty()) return false;
    for (char c : text) {
        // The cast to unsigned char keeps bytes above 127 valid input to std::isdigit.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

// "120:5A00=0102" gives frame 120, address 0x5A00 and bytes 01 02. A ':' after the '=' is refused.
// At most nine frame digits keep std::stol within a 32-bit long, and at most four address digits
// keep the address at or below 0xFFFF.
std::variant<std::monostate, Poke, std::string> parsePoke(const std::string& text) {
    const std::size_t colon = text.find(':');
    const std::size_t equals = text.find('=');
    if (colon == std::string::npos || equals == std::string::npos) return std::monostate{};
    const std::string bad = "poke \"" + text + "\" is not FRAME:ADDRESS=BYTES in hexadecimal";
    const std::string frame = text.substr(0, colon);
    if (equals < colon || !allDigits(frame) || frame.size() > 9) return bad;
    Poke poke;
    poke.text = text;
    poke.frame = std::stol(frame);
    const std::string address = text.substr(colon + 1, equals - colon - 1);
    if (address.empty() || address.size() > 4) return bad;
    for (char c : address) {
        if (hexDigit(c) < 0) return bad;
        poke.address = poke.address * 16 + static_cast<std::size_t>(hexDigit(c));
    }
    const std::string bytes = text.substr(equals + 1);
    // The byte count must be even, and the bytes must not run past the 64K segment: 4 bytes from
    // FFFE are refused.
    if (bytes.empty() || bytes.size() % 2 != 0 || poke.address + bytes.size() / 2 > 0x10000) {
        return bad;
    }
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const int high = hexDigit(bytes[i]);
        const int low = hexDigit(bytes[i + 1]);
        if (high < 0 || low < 0) return bad;
        poke.bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return poke;
}

namespace {

// An even address replaces the low byte and an odd one the high byte. This matches checkpoint x at
// 1488 and y at 1490: a poke of 0x12 at 1489 sets x's high byte.
void setLow(std::int16_t& word, std::size_t address, std::uint8_t value) {
    auto bits = static_cast<std::uint16_t>(word);
    bits = address % 2 == 0 ? static_cast<std::uint16_t>((bits & 0xFF00) | value)
                            : static_cast<std::uint16_t>((bits & 0x00FF) | (value << 8));
    word = static_cast<std::int16_t>(bits);
}

// With `high` set, the upper byte is replaced and the lower one kept.
void setByteOf(std::uint16_t& word, bool high, std::uint8_t value) {
    word = high ? static_cast<std::uint16_t>((word & 0x00FF) | (value << 8))
                : static_cast<std::uint16_t>((word & 0xFF00) | value);
}

}  // namespace

// Works on a copy, so a refused byte or a bad inventory address leaves `state` unchanged, and
// returns nothing on success. The inventory is first turned back into DOS address words so that a
// poke may change one byte of an address.
std::optional<std::string> applyPoke(const Poke& poke, sim::GameState& state) {
    sim::GameState s = state;
    std::array<std::uint16_t, 3> inventory{};
    for (std::size_t slot = 0; slot < 3; ++slot) {
        inventory[slot] = inventoryAddress(s.inventory[slot]);
    }
    const std::size_t objectsEnd = ds::kObjects + ds::kObjectSize * s.objects.size();
    for (std::size_t i = 0; i < poke.bytes.size(); ++i) {
        const std::size_t a = poke.address + i;
        const std::uint8_t value = poke.bytes[i];
        // An object byte is written into the record's byte view, and the record is then rebuilt
        // from it.
        if (a >= ds::kObjects && a < objectsEnd) {
            sim::ObjectRecord& object = s.objects[(a - ds::kObjects) / ds::kObjectSize];
            sim::ObjectRecord::Bytes bytes = object.toBytes();
            bytes[(a - ds::kObjects) % ds::kObjectSize] = value;
            object = sim::ObjectRecord::fromBytes(bytes);
        } else if (a >= ds::kCheckpoint && a < ds::kCheckpoint + 2) {
            setLow(s.checkpoint.x, a, value);
        } else if (a >= ds::kCheckpoint + 2 && a < ds::kCheckpoint + 4) {
            setLow(s.checkpoint.y, a, value);
        } else if (a == ds::kCheckpoint + 4) {
            s.checkpoint.room = value;
        } else if (a >= ds::kInventory && a < ds::kInventory + 6) {
            setByteOf(inventory[(a - ds::kInventory) / 2], (a - ds::kInventory) % 2 == 1, value);
        } else if (a == ds::kEnergy) {
            s.energy = value;
        } else if (a == ds::kLives) {
            s.lives = value;
        } else if (a >= ds::kFlags && a < ds::kFlags + s.flags.size()) {
            s.flags[a - ds::kFlags] = value;
        } else if (a >= ds::kEntities && (a - ds::kEntities) % ds::kEntitySize == ds::kEntityVar &&
                   (a - ds::kEntities) / ds::kEntitySize < s.entities.size()) {
            s.entities[(a - ds::kEntities) / ds::kEntitySize].var = value;
        } else {
            // Any byte that maps to no state field refuses the whole poke, naming the address.
            return format("poke at ds:%04zX", a);
        }
    }
    // The slots are resolved only after every byte is applied, so a poke may rewrite both bytes of
    // one address before it is checked.
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const std::uint16_t address = inventory[slot];
        if (address == ds::kEmptySlot) {
            s.inventory[slot] = -1;
        } else if (address >= ds::kObjects && address < objectsEnd &&
                   (address - ds::kObjects) % ds::kObjectSize == 0) {
            s.inventory[slot] =
                static_cast<std::int32_t>((address - ds::kObjects) / ds::kObjectSize);
        } else {
            return std::string("inventory poke is not an object record");
        }
    }
    state = s;
    return std::nullopt;
}

}  // namespace app
