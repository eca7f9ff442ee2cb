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
    // "object_2C" "flag": set when the story object (id 44) is first picked up.
    std::uint8_t storyFlag = 21;
    // "object_1E" "flag": set when object 30 is picked up while object 29 is not held.
    std::uint8_t loneObjectFlag = 6;
    // "pickup_from_lift29" "objects": in reach only from the deck of the docked room-29 lift.
    std::vector<int> liftDeckObjects;
    std::vector<int> winObjects;  // "win" "objects"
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
