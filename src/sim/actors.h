#pragma once

#include <cstdint>

namespace sim {

class Simulation;
struct ActorRecord;

// Byte of the actor-type table at an offset; 0 outside the table.
std::uint8_t actorTypeByte(const Simulation& sim, int offset);

// The actors of the current room from first_actor on, then the room-29 walker.
void updateRoomActors(Simulation& sim);
// One room character or ball, by its state (0 idle, 1 and 2 balls, 3 and 4 patrol, 5 follower).
void updateActor(Simulation& sim, ActorRecord& actor);
// The next animation frame of a character from its type's frames for its direction.
void animateActor(const Simulation& sim, ActorRecord& actor);
// The player touching a character's hit box loses energy on even steps.
void actorHitTest(Simulation& sim, const ActorRecord& actor);
// Walking to and fro between range_a and range_b (a follower also turns at walls).
void patrol(Simulation& sim, ActorRecord& actor);
// One pixel towards (tx, ty) on each axis; whether the actor was there already.
bool moveTowards(const Simulation& sim, ActorRecord& actor, int tx, int ty);
// The character that walks after the "follower" rule's object (state 5).
void updateFollower(Simulation& sim, ActorRecord& actor);
// The walker that leaves the room-29 lift (`mover`).
void updateWalker(Simulation& sim);

// One ball of the ball rooms (states 1 and 2).
void updateBall(Simulation& sim, ActorRecord& ball);
// All eight balls (the shared thread's turn).
void updateBalls(Simulation& sim);
// The player's bat against the balls of a ball room (after every lift redraw).
void batCheck(Simulation& sim);

}  // namespace sim
