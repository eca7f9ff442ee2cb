// The cost of one presented frame (composeFrame with a busy room, then presentPicture in the film
// strip, into a picture kept between frames as the game keeps it) and of a full redraw (room, objects, lift, panel, flip) on a synthetic graphics set of
// the shipped sizes.
#include <benchmark/benchmark.h>

#include <deque>
#include <optional>
#include <string>

#include "gfx/compose.h"
#include "gfx/film_strip.h"

namespace {

// Builds a w x h indexed picture from a multiplicative hash of the pixel index plus seed.
// Different seeds shift the pattern. The product w * h is formed in int before the cast.
gfx::IndexedPicture picture(int w, int h, int seed) {
    gfx::IndexedPicture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h))};
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        // Mostly colours, some transparent and some OR pixels, as in the shipped pictures.
        const std::size_t v = (i * 2654435761u + static_cast<std::size_t>(seed)) >> 7;
        p.pixels[i] =
            static_cast<std::uint8_t>(v % 5 == 0 ? 16 : (v % 11 == 0 ? 17 + v % 15 : v % 16));
    }
    return p;
}

gfx::SpriteSet sprites(int frames, int w, int h, int seed) {
    gfx::SpriteSet s;
    // Frames are laid out eight to a row, with as many rows as needed. For 66 frames, (66 + 7) / 8
    // = 9 rows, and frame 65 sits at column 1 of row 8.
    s.picture = picture(w * 8, h * ((frames + 7) / 8), seed);
    for (int i = 0; i < frames; ++i) {
        s.frames.push_back(gfx::SpriteFrame{(i % 8) * w, (i / 8) * h, w, h, 0, 0, 0, 0});
    }
    return s;
}

gfx::Sheet sheet(int itemW, int itemH, int columns, int count, int seed) {
    gfx::Sheet s;
    // Rows round up. For example, 53 objects over 16 columns need (53 + 15) / 16 = 4 rows, which
    // makes a 256 x 64 picture.
    s.picture = picture(itemW * columns, itemH * ((count + columns - 1) / columns), seed);
    s.itemW = itemW;
    s.itemH = itemH;
    s.columns = columns;
    s.count = count;
    return s;
}

const gfx::GraphicsSet& graphics() {
    // Built on the first call only and shared by every benchmark in the file, so the setup cost
    // stays out of the timings.
    static const gfx::GraphicsSet g = [] {
        gfx::GraphicsSet s;
        // A 512 x 704 picture cut into 16 x 16 tiles gives 32 x 44 = 1408 cells, of which count
        // uses the first 1392.
        s.tiles.picture = picture(512, 704, 1);
        // Masking to 0..15 leaves the tiles, and the panel below, with no pixel values of 16 or
        // above.
        for (auto& p : s.tiles.picture.pixels) p &= 15;
        s.tiles.columns = 32;
        s.tiles.count = 1392;
        // An identity palette: entry i holds i.
        for (std::size_t i = 0; i < s.palette.size(); ++i)
            s.palette[i] = static_cast<std::uint8_t>(i);
        s.panel = picture(320, 40, 2);
        for (auto& p : s.panel.pixels) p &= 15;
        s.objects = sheet(16, 16, 16, 53, 3);
        s.font = sheet(8, 8, 16, 59, 4);
        s.logo = sheet(96, 48, 1, 1, 5);
        s.lifts.picture = picture(210, 70, 6);
        s.lifts.types = {{0, 0, 48, 70}, {49, 0, 80, 28}, {130, 0, 80, 28}};
        s.wobbert = sprites(66, 32, 24, 7);
        s.misc = sprites(29, 24, 24, 8);
        s.frank = sprites(2, 32, 32, 9);
        s.shades = sprites(11, 16, 8, 10);
        s.glueon = sprites(17, 16, 16, 11);
        s.balloon = sprites(9, 32, 32, 12);
        s.chandel = sprites(2, 32, 24, 13);
        s.tables.glueonFrames.assign(20, 3);
        s.tables.shadesEntries.assign(35, gfx::ShadesEntry{4, 2, 1});
        s.tables.ropePlanes = {{{24, 36, 66, 129}, {0, 0, 0, 0}, {255, 0, 0, 255}, {1, 2, 4, 8}}};
        s.tables.energyColumns = {5, 5, 7, 7, 9, 9};
        s.tables.energyPartial = {128, 192, 224, 240, 248, 252, 254, 255};
        return s;
    }();
    return g;
}

const world::World& world() {
    // Eighty rooms with the same name. The tile number (n * 200 + i * 20 + j) % 1392 always stays
    // below the tile set's count. For example, room 5, row 2, column 3 gives 1043.
    static const world::World w = [] {
        world::World wd;
        for (int n = 0; n < 80; ++n) {
            world::Room room;
            room.name = "THE GREAT HALL";
            for (int i = 0; i < world::kRoomRows; ++i) {
                for (int j = 0; j < world::kRoomColumns; ++j) {
                    room.tiles[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                        static_cast<std::uint16_t>((n * 200 + i * 20 + j) % 1392);
                }
            }
            wd.rooms.push_back(room);
        }
        wd.rules.ballRooms = {27, 26, 25};
        return wd;
    }();
    return w;
}

// A room with a lift, three actors, the carried balloon, shades and glueon overlays.
sim::GameState busyState() {
    // Room 5 is where the three actors below also stand, and it is the room that fullRedraw draws.
    sim::GameState s;
    s.room = 5;
    s.x = 120;
    s.y = 120;
    s.pframe = 30;
    s.carried = {140, 100, 2};
    for (int i = 0; i < 3; ++i) {
        sim::ActorRecord a{};
        a.room = 5;
        a.x = static_cast<std::int16_t>(40 + 80 * i);
        a.y = 150;
        a.frame = static_cast<std::uint8_t>(i);
        s.actors.push_back(a);
    }
    sim::ObjectRecord held{0xFE, 0, 0, 1, 1, 0};
    s.objects.push_back(held);
    return s;
}

std::vector<sim::DrawCommand> fullRedraw() {
    // The commands go in the order room, objects, lift, panel, with the flip last, and they are
    // applied in that order.
    std::vector<sim::DrawCommand> commands;
    sim::DrawCommand room;
    room.kind = sim::kDrawRoom;
    room.p1 = 5;
    commands.push_back(room);
    sim::DrawCommand objects;
    objects.kind = sim::kDrawObjects;
    // Six items whose three fields step as i * 5, 4 + 6i and a fixed 120.
    for (int i = 0; i < 6; ++i) objects.items.push_back({i * 5, 4 + 6 * i, 120});
    commands.push_back(objects);
    sim::DrawCommand lift;
    lift.kind = sim::kDrawLift;
    lift.lift = sim::LiftRecord{200, 120, 0, 0, 0, 5, 3, 70, 48, 0};
    commands.push_back(lift);
    sim::DrawCommand panel;
    panel.kind = sim::kDrawPanel;
    panel.p1 = 5;
    panel.p2 = 3;
    panel.p3 = 40;
    panel.p4 = 124;
    panel.items = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    commands.push_back(panel);
    sim::DrawCommand flip;
    flip.kind = sim::kDrawFlip;
    commands.push_back(flip);
    return commands;
}

gfx::FilmStrip strip() {
    gfx::FilmStrip s;
    s.graphics = &graphics();
    s.world = &world();
    // The strip's frame is filled with one opaque colour of the strip's full size before any
    // present.
    s.frame = gfx::RgbaPicture{
        gfx::kStripWidth, gfx::kStripHeight,
        std::vector<std::uint32_t>(gfx::kStripWidth * gfx::kStripHeight, 0xFF202020u)};
    s.lifeIcon.fill(3);
    s.emptySlot.fill(-1);
    return s;
}

void BM_ComposeAndPresent(benchmark::State& st) {
    // The full redraw runs once before timing starts, so that the renderer's pages and shown cache
    // hold a drawn room. The loop then times only compose and present.
    gfx::FrameRenderer renderer(graphics(), world());
    for (const sim::DrawCommand& c : fullRedraw()) gfx::applyCommand(renderer, c);
    const sim::GameState state = busyState();
    const gfx::FilmStrip film = strip();
    gfx::IndexedFrame frame;
    gfx::FilmStripPanelState panel;
    panel.easedEnergy = 40;
    const gfx::DacPalette palette = graphics().palette;
    // The input holds pointers to frame, palette, panel and the renderer's cache, so all of them
    // must outlive the loop.
    gfx::PresentInput in;
    in.frame = &frame;
    in.shownPalette = &palette;
    in.panel = &renderer.shownCache();
    in.panelState = &panel;
    gfx::RgbaPicture picture;  // kept from frame to frame, as the game keeps it
    for (auto _ : st) {
        // composeFrame writes the frame that presentPicture then reads through in.frame, so the
        // two calls cannot swap.
        gfx::composeFrame(renderer, state, frame);
        gfx::presentPicture(in, &film, picture);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(BM_ComposeAndPresent)->Unit(benchmark::kMicrosecond);

void BM_ComposeOnly(benchmark::State& st) {
    gfx::FrameRenderer renderer(graphics(), world());
    for (const sim::DrawCommand& c : fullRedraw()) gfx::applyCommand(renderer, c);
    const sim::GameState state = busyState();
    gfx::IndexedFrame frame;
    for (auto _ : st) {
        gfx::composeFrame(renderer, state, frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_ComposeOnly)->Unit(benchmark::kMicrosecond);

void BM_FullRedraw(benchmark::State& st) {
    // Unlike the compose benchmarks, each iteration here replays the whole command list, and
    // nothing is composed or presented.
    gfx::FrameRenderer renderer(graphics(), world());
    const std::vector<sim::DrawCommand> commands = fullRedraw();
    for (auto _ : st) {
        for (const sim::DrawCommand& c : commands) gfx::applyCommand(renderer, c);
        benchmark::DoNotOptimize(renderer.pages[0].pixels.data());
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

// The frame of BM_ComposeAndPresent, the room's name range(0) characters long: the panel's
// command and every presented frame draw only what the frame shows of it, so a name of a megabyte
// costs what one of 40 characters costs.
void BM_ComposeAndPresentRoomName(benchmark::State& st) {
    // A copy, so the long name never touches the shared static world that the other benchmarks
    // use.
    world::World named = world();
    named.rooms[5].name = std::string(static_cast<std::size_t>(st.range(0)), 'N');
    gfx::FrameRenderer renderer(graphics(), named);
    const gfx::FilmStrip film = [&] {
        gfx::FilmStrip s = strip();
        // The strip is repointed at the copy so that the present reads the renamed room's name.
        s.world = &named;
        return s;
    }();
    const sim::GameState state = busyState();
    gfx::IndexedFrame frame;
    gfx::FilmStripPanelState panel;
    panel.easedEnergy = 40;
    const gfx::DacPalette palette = graphics().palette;
    gfx::PresentInput in;
    in.frame = &frame;
    in.shownPalette = &palette;
    in.panel = &renderer.shownCache();
    in.panelState = &panel;
    gfx::RgbaPicture picture;
    const std::vector<sim::DrawCommand> redraw = fullRedraw();
    for (auto _ : st) {
        // Each iteration reapplies the full redraw, including the panel command, so the name's
        // length reaches both the commands and the present.
        for (const sim::DrawCommand& c : redraw) gfx::applyCommand(renderer, c);
        gfx::composeFrame(renderer, state, frame);
        gfx::presentPicture(in, &film, picture);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
// Names of 40 and 1 << 20 = 1048576 characters.
BENCHMARK(BM_ComposeAndPresentRoomName)->Arg(40)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The same frame with the shipped pictures and film strip of the project's data folder.
void BM_ComposeAndPresentShipped(benchmark::State& st) {
    // Loaded once on the first run. Without graphics in the data folder, the benchmark is skipped.
    static const std::optional<gfx::GraphicsSet> shipped =
        gfx::loadGraphicsSet(KLATTERBY_SOURCE_DIR "/data");
    if (!shipped) {
        st.SkipWithError("no graphics in the data folder");
        return;
    }
    const std::optional<gfx::FilmStrip> film =
        gfx::loadFilmStrip(KLATTERBY_SOURCE_DIR "/data", *shipped, world());
    // The shipped graphics are paired with the synthetic world of this file.
    gfx::FrameRenderer renderer(*shipped, world());
    for (const sim::DrawCommand& c : fullRedraw()) gfx::applyCommand(renderer, c);
    const sim::GameState state = busyState();
    gfx::IndexedFrame frame;
    gfx::FilmStripPanelState panel;
    panel.easedEnergy = 40;
    gfx::PresentInput in;
    in.frame = &frame;
    in.shownPalette = &shipped->palette;
    in.panel = &renderer.shownCache();
    in.panelState = &panel;
    gfx::RgbaPicture picture;
    for (auto _ : st) {
        gfx::composeFrame(renderer, state, frame);
        // When the film strip does not load, the present gets no strip.
        gfx::presentPicture(in, film ? &*film : nullptr, picture);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(BM_ComposeAndPresentShipped)->Unit(benchmark::kMicrosecond);

}  // namespace
