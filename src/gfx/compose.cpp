#include "gfx/compose.h"

#include <algorithm>

#include "gfx/blit.h"

namespace gfx {

namespace {

constexpr std::uint8_t kHeld = 0xFE;  // object room byte: held by the player
constexpr int kOutlineObject = 43;    // while held, the player is drawn as an outline
constexpr int kShadesObject = 0;      // while held, the player wears the shades
constexpr int kWalkerRoom = 29;       // the walker that leaves the room-29 lift
constexpr int kThrowRoom = 28;        // the thrown object
constexpr int kThrowFlag = 18;
constexpr int kThrowFrame = 15;  // misc frame of the thrown object
constexpr int kChandelierType = 3;
// The three ball rooms form one tall shaft; a ball's y runs over all three.
constexpr int kBallOffsets[3] = {280, 120, -40};

bool held(const sim::GameState& state, std::size_t object) {
    return state.objects.size() > object && state.objects[object].room == kHeld;
}

void setPalette(DacPalette& palette, const sim::GameState& state) {
    std::copy(state.palette_current.begin(), state.palette_current.end(), palette.begin());
}

}  // namespace

void composeFrame(const FrameRenderer& renderer, const sim::GameState& state, IndexedFrame& out) {
    const GraphicsSet& g = *renderer.graphics;
    out = renderer.shownPage();

    if (state.current_lift >= 0 &&
        static_cast<std::size_t>(state.current_lift) < state.lifts.size()) {
        const sim::LiftRecord& lift = state.lifts[static_cast<std::size_t>(state.current_lift)];
        if (lift.room == state.room && lift.type == kChandelierType) {
            drawSpriteFrame(out, g.chandel, 0, lift.x, lift.y, false);
            drawSpriteFrame(out, g.chandel, 1, std::int64_t{lift.x} + 32, lift.y, false);
        }
    }

    // The actors are stored grouped by room: the first one of another room ends the room's run.
    // A negative start is outside the list, like an index past its end.
    const std::size_t firstActor =
        state.first_actor < 0 ? state.actors.size() : static_cast<std::size_t>(state.first_actor);
    for (std::size_t i = firstActor; i < state.actors.size() && state.actors[i].room == state.room;
         ++i) {
        const sim::ActorRecord& a = state.actors[i];
        drawSpriteFrame(out, g.misc, a.frame, a.x, a.y, false);
    }

    const std::vector<int>& ballRooms = renderer.world->rules.ballRooms;
    for (std::size_t i = 0; i < 3 && i < ballRooms.size(); ++i) {
        if (ballRooms[i] != state.room) continue;
        for (const sim::ActorRecord& ball : state.pool2) {
            if (ball.state != 0) {
                drawSpriteFrame(out, g.misc, ball.frame, ball.x,
                                std::int64_t{ball.y} - kBallOffsets[i], false);
            }
        }
    }

    if ((state.carried.frame & 0x80) == 0) {
        // Frame 9 of the ride vehicle is drawn with picture 0, as the DOS game did.
        const int frame = state.carried.frame == 9 ? 0 : state.carried.frame;
        drawSpriteFrame(out, g.balloon, frame, state.carried.x, state.carried.y, false);
    }

    if (state.room == kWalkerRoom && (state.mover.frame & 0x80) == 0) {
        drawSpriteFrame(out, g.frank, state.mover.frame, state.mover.x, state.mover.y, false);
    }

    if (state.room == kThrowRoom && state.flags[kThrowFlag] != 0) {
        drawSpriteFrame(out, g.misc, kThrowFrame, state.throw_.x, state.throw_.y, false);
    }

    const bool outline = held(state, kOutlineObject);
    drawSpriteFrame(out, g.wobbert, state.pframe, state.x, state.y, outline);

    // In 64 bits: the state's numbers and the tables' may each be anything a 32-bit field holds.
    const std::int64_t glueon = std::int64_t{state.pframe} - g.tables.firstPlayerFrame;
    if (glueon >= 0 && static_cast<std::uint64_t>(glueon) < g.tables.glueonFrames.size()) {
        drawSpriteFrame(out, g.glueon, g.tables.glueonFrames[static_cast<std::size_t>(glueon)],
                        std::int64_t{state.x} + 32, state.y, outline);
    }

    if (held(state, kShadesObject) && state.pframe < g.tables.shadesEntries.size()) {
        const ShadesEntry& e = g.tables.shadesEntries[state.pframe];
        drawSpriteFrame(out, g.shades, e.frame, std::int64_t{state.x} + e.dx,
                        std::int64_t{state.y} + e.dy, false);
    }
}

FrameOutcome produceFrame(FrameRenderer& renderer, std::deque<sim::DrawCommand>& queue,
                          const sim::GameState& live, const FrameTarget& target) {
    while (!queue.empty()) {
        sim::DrawCommand command = std::move(queue.front());
        queue.pop_front();
        applyCommand(renderer, command);

        if (command.kind == sim::kDrawSnapshot && command.snapshot) {
            composeFrame(renderer, *command.snapshot, *target.frame);
            setPalette(*target.shownPalette, *command.snapshot);
            return FrameOutcome::kSnapshotShown;
        }
        if (command.kind == sim::kDrawBubble) {
            // The commands up to the page flip that shows the bubble belong to it.
            while (!queue.empty()) {
                sim::DrawCommand next = std::move(queue.front());
                queue.pop_front();
                applyCommand(renderer, next);
                if (next.kind == sim::kDrawFlip) break;
            }
            const sim::GameState& shown = command.snapshot ? *command.snapshot : live;
            composeFrame(renderer, shown, *target.frame);
            if (command.snapshot) setPalette(*target.shownPalette, *command.snapshot);
            drawBubble(renderer, *target.frame, command);
            BubbleMask mask = bubbleMask(renderer, command);
            *target.openBubble = OpenBubble{std::move(command), std::move(mask)};
            return FrameOutcome::kBubbleOpened;
        }
    }
    composeFrame(renderer, live, *target.frame);
    return FrameOutcome::kLiveFrame;
}

}  // namespace gfx
