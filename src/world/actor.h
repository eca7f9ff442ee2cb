#pragma once

#include <array>
#include <vector>

namespace world {

// A room character; the fields fill the simulation's 14-byte actor record.
struct Actor {
    int room = 0;
    int x = 0;
    int y = 0;
    int state = 0;
    int frame = 0;
    int anim = 0;  // the animation counter ("b6")
    int rangeA = 0;
    int rangeB = 0;
    int graphic = 0;  // offset of the actor's type in the actor-type table
    int dir = 0;
};

struct ActorType {
    int offset = 0;            // position in the actor-type table (0 to 65535)
    std::array<int, 4> box{};  // hit box: x offset, y offset, width, height
    int animDivisor = 1;
    int framesPerDir = 1;
    std::vector<int> framesLeft;
    std::vector<int> framesRight;
};

}  // namespace world
