#pragma once

#include <cstdint>
#include <vector>

namespace world {

// The named rules of the world document. Every default is the shipped game's value, so a document
// without rules plays like the shipped one.
struct Rules {
    struct NewGame {
        int room = 2;
        int x = 106;
        int y = 144;
        int lives = 3;
    };
    struct FirePuzzle {
        int carried = -1;
        int placed = -1;
        int room = -1;
        int minX8 = 0;
        int minY = 0;
        int reveals = -1;
        std::uint8_t flag = 0;
    };
    struct DropAnywhere {
        std::vector<int> rooms;
        int y = 88;
    };

    NewGame newGame;
    int energyFull = 46;
    FirePuzzle firePuzzle;
    std::uint8_t object2CFlag = 21;     // "object_2C" "flag"
    std::uint8_t object1EFlag = 6;      // "object_1E" "flag"
    std::vector<int> pickupFromLift29;  // "pickup_from_lift29" "objects"
    std::vector<int> winObjects;        // "win" "objects"
    int batObject = 40;
    std::vector<int> ballRooms;
    std::vector<int> sharedThreadRooms;
    int liftSwitchEntity = 9;
    int rideTile = 908;
    std::vector<int> doorTuneRooms;
    DropAnywhere dropAnywhere;
    int followerObject = 45;
};

}  // namespace world
