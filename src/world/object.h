#pragma once

namespace world {

// An object the player can find, carry and use (or scenery drawn like one).
struct Object {
    int id = 0;
    int room = -1;  // -1 = in no room
    int x = 0;      // pixels
    int y = 0;
    int graphic = 0;  // item of the objects sheet
    int name = -1;    // index into the object names, -1 = no name
};

}  // namespace world
