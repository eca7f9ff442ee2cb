"""Objects, actors, lifts, entities, rules, screens and texts of the world of Klatterby.

Read by make_world.py. Graphics and sprite frames are named as in the tile catalogue; positions
are pixels (objects: x a multiple of 8, y the top of the 16 x 16 item; actors: the top-left of
their sprite box; entities: multiples of 8). A thing on the floor of tile row r has its top at
40 + 16 r minus its height (an object on the usual floor, row 8: y 152; a 24-pixel figure: 144).
"""

# --------------------------------------------------------------------------------------------
# Flags. The engine fixes 6 (object_1E), 11, 13, 14, 16, 17 (the goods lift and its walker), 18
# (the thrown object), 19 (the dog is home) and 21 (object_2C); the scripts use 30 and up.

CONSTANTS = {
    "F_OUCH": 6, "F_LIFT_ROSE": 13, "F_LIFT_CAME": 14, "F_FRANK_OUT": 16, "F_FRANK_GONE": 17,
    "F_THROW": 18, "F_DOG_HOME": 19, "F_DIARY": 21,
    "F_INTRO": 30, "F_TICKET_SOLD": 31, "F_PIE_BAKED": 32, "F_PEBBLE_FED": 33,
    "F_TICKET_GIVEN": 34, "F_BRAKE_OILED": 35, "F_MILL_STOPPED": 36, "F_TOWER_OPEN": 37,
    "F_FUSE_IN": 38, "F_WELL_ROPE": 39, "F_HEADS": 40, "F_PAD_POWER": 41, "F_TOLL_PAID": 42,
    "F_CHEST_OPEN": 43, "F_PENDULUM": 44, "F_CANDLE_GIVEN": 45, "F_COMPASS": 46,
    "F_SKY_HELLO": 47, "F_WISTERIA": 48, "F_NOT_GOLD": 49, "F_FIRE": 50, "F_ECHO": 51,
    "F_EGG_LAID": 52, "F_BAT_BACK": 53, "F_GLARE_KNOWN": 54, "F_UPSTAIRS": 55, "F_GUEST": 56,
    "F_HOPPER": 57, "F_DONE_SPRING": 58, "F_DONE_PENDULUM": 59, "F_DONE_CLAPPER": 60,
    "F_DONE_KEY": 61, "F_DONE_STAR": 62,
    "NO_FADE": 128,  # teleport room byte bit 7: move without a fade
    "HERE": 128,     # place: into the current room
    "KEEP": -1,      # teleport: keep x or y
    "SAME_TUNE": 255,
    "TUNE_TOWN": 7, "TUNE_CAVES": 3, "TUNE_SKY": 5, "TUNE_TOWER": 1, "TUNE_SEWER": 4,
}

# --------------------------------------------------------------------------------------------
# Objects, in object-number order. Numbers fixed by the engine: 0 (shades), 29/30 (object_1E),
# 40 (bat), 42 (objects_at_spot), 43 (outline), 44 (object_2C), 45 (follower), 66 (chandelier).
# Objects below 78 have their index as id; scenery carries ids from 80 up.


def obj(name, label, graphic, room, x, y, **kw):
    d = {"name": name, "label": label, "graphic": graphic, "room": room, "x": x, "y": y}
    d.update(kw)
    return d


def scenery(name, graphic, sid, room, x, y, **kw):
    d = {"name": name, "label": None, "graphic": graphic, "room": room, "x": x, "y": y,
         "id": sid, "scenery": True}
    d.update(kw)
    return d


OBJECTS = [
    obj("shades", "SUNGLASSES", "shades", 11, 64, 152),                  # 0
    obj("coin", "COPPER COIN", "coin_copper", 6, 232, 152),                     # 1
    obj("ticket", "LIFT TICKET", "ticket", None, 40, 152),               # 2 Greta, room 1
    obj("egg", "HENS EGG", "egg", None, 232, 88),                        # 3 the hen lays it on the shed roof (4) once the mill is quiet
    obj("pie", "MEAT PIE", "pie", None, 48, 152),                      # 4 Bruno, room 3
    obj("battery", "BATTERY", "battery", None, 232, 152),                # 5 Pebble throws it onto the far rim (28)
    obj("oil", "OIL CAN", "oil_can", 29, 264, 88),                       # 6 on the gantry beyond the goods lift
    obj("fuse", "FUSE", "fuse", 30, 256, 152),                           # 7
    obj("spring", "MAINSPRING", "mainspring", None, 176, 152, near_box="brake"),  # 8 Grindle, room 27: fire at the lever again takes it
    obj("pendulum", "PENDULUM", "pendulum", None, 232, 152),                # 9 Wisteria, room 66
    obj("clapper", "BELL CLAPPER", "clapper", 65, 168, 152),                # 10
    obj("windkey", "WINDING KEY", "cog_key", 45, 176, 152),              # 11
    obj("starwheel", "STAR WHEEL", "star_wheel", None, 128, 88),               # 12 the fire puzzle, 44
    obj("candle", "BIG CANDLE", "candle", None, 128, 88),                # 13 Dolf puts it on the altar of 44
    scenery("note_spring", "note", 80, 2, 24, 88, pinned=True),                     # 14 the win notes
    scenery("note_pendulum", "note", 81, 2, 40, 88, pinned=True),                   # 15
    scenery("note_clapper", "note", 82, 2, 56, 88, pinned=True),                    # 16
    scenery("note_key", "note", 83, 2, 72, 88, pinned=True),                        # 17
    scenery("note_star", "note", 84, 2, 88, 88, pinned=True),                       # 18
    obj("ring", "SILVER RING", "ring", 12, 40, 152),                     # 19
    obj("redgem", "RED GEM", "gem_red", 38, 96, 72),                     # 20
    obj("bluegem", "BLUE GEM", "gem_blue", 42, 248, 152),                # 21
    obj("map", "OLD MAP", "map", 33, 248, 152),                          # 22
    obj("scroll", "SCROLL", "scroll", 56, 176, 152),                     # 23
    obj("compass", "SHIPS COMPASS", "compass", None, 120, 152),          # 24 Captain Salt, 36
    obj("hourglass", "HOURGLASS", "hourglass", 73, 224, 88),             # 25
    obj("feather", "GOLDEN FEATHER", "feather", 47, 144, 104),           # 26
    obj("horn", "HUNTING HORN", "horn", 69, 248, 152),                    # 27
    obj("magnet", "MAGNET", "magnet", 63, 152, 152),                     # 28
    obj("tongs", "FIRE TONGS", "tongs", 9, 168, 152),                   # 29
    obj("ember", "GLOWING EMBER", "ember", 9, 216, 152),               # 30
    obj("apple", "RED APPLE", "apple", 22, 64, 152),                     # 31
    obj("mushroom", "SPOTTED MUSHROOM", "mushroom", 14, 24, 152),        # 32
    obj("flower", "BLUE FLOWER", "flower_blue", 21, 136, 152),                 # 33
    obj("redpotion", "RED POTION", "potion_red", 22, 120, 152),          # 34
    obj("bluepotion", "BLUE POTION", "potion_blue", 39, 64, 152),        # 35
    obj("goldcoin", "GOLD COIN", "coin", 24, 240, 152),                  # 36
    obj("silvercoin", "SILVER COIN", "coin_silver", 10, 64, 152),               # 37
    obj("pickaxe", "PICKAXE", "pickaxe", 37, 200, 152),                   # 38
    obj("shovel", "SHOVEL", "shovel", 19, 160, 152),                     # 39
    obj("bat", "CRICKET BAT", "bat", 4, 16, 152),                        # 40
    obj("hammer", "HAMMER", "hammer", 32, 280, 152),                     # 41
    obj("crown", "GOLD CROWN", "crown", 18, 208, 136),                   # 42
    obj("cloak", "GHOST CLOAK", "cloak", None, 40, 152),                 # 43 the hall chest, 55
    obj("diary", "DIARY", "diary", 57, 184, 152),                         # 44
    obj("bone", "BONE", "bone", 58, 232, 152),                           # 45
    obj("umbrella", "UMBRELLA", "umbrella", 51, 24, 152),                # 46
    obj("cheese", "BIG CHEESE", "cheese", 58, 152, 152),                 # 47
    obj("fish", "SILVER FISH", "fish", 35, 232, 152),                    # 48
    obj("trophy", "TROPHY", "trophy", 60, 232, 152),                     # 49
    obj("letter", "LOVE LETTER", "letter", 68, 200, 152),                # 50
    obj("luckystar", "LUCKY STAR", "star", 45, 48, 152),                 # 51
    obj("matches", "MATCHES", "matches", 12, 192, 152),                  # 52
    obj("bucket", "BUCKET", "bucket", 31, 56, 152),                      # 53
    scenery("fountain_bucket", "watering_can", 85, 6, 112, 152),         # 54
    scenery("pier_fish", "fish_basket", 86, 35, 80, 152),                       # 55
    scenery("bakery_bread", "bread", 87, 3, 32, 152),                    # 56
    scenery("witch_flower", "flower", 88, 22, 264, 152),                 # 57
    scenery("library_book", "books", 89, 57, 232, 152),                   # 58
    scenery("cellar_bucket", "sack", 90, 9, 264, 152),                 # 59
    scenery("stall_apples", "apple_basket", 91, 1, 224, 152),                   # 60
    scenery("stall_cheese", "cheese_wheel", 92, 1, 240, 152),                  # 61
    scenery("mouth_torch", "torch", 93, 37, 264, 104, pinned=True),  # on the wall                   # 62
    scenery("caps_mushroom", "toadstools", 94, 15, 200, 152),              # 63
    scenery("loft_bell", "bell", 95, 71, 96, 88, pinned=True),  # hangs on its chain                        # 64
    scenery("nest_egg", "nest", 96, 18, 112, 152),                        # 65
    obj("rope", "ROPE", "rope", 7, 24, 152),                             # 66
    scenery("hall_hourglass", "lantern", 97, 68, 40, 152),             # 67
    scenery("gallery_potion", "vase", 98, 56, 88, 152),           # 68
    scenery("boat_horn", "anchor", 99, 36, 56, 152),                       # 69
    # Characters drawn as scenery, where the misc sprite set has no frame left for a look of
    # their own; each stands where its talk box expects it (Pebble in his pit, Cirrus on her cloud).
    scenery("pebble", "pebble", 100, 28, 144, 168, pinned=True),            # 70 in the pit
    scenery("dolf_top", "dolf_top", 101, 43, 200, 136, pinned=True),       # 71
    scenery("dolf", "dolf", 102, 43, 200, 152),                            # 72
    scenery("cirrus", "cirrus", 103, 53, 24, 120),                         # 73
    scenery("volta_top", "volta_top", 104, 61, 200, 136, pinned=True),     # 74
    scenery("volta", "volta", 105, 61, 200, 152),                          # 75
    scenery("sprocket_top", "sprocket_top", 106, 69, 40, 136, pinned=True),  # 76
    scenery("sprocket", "sprocket", 107, 69, 40, 152),                     # 77
]

# --------------------------------------------------------------------------------------------
# Actor types and actors. Talkers are actors that stand still (range_a = range_b) with a box
# that can never touch the player; enemies patrol between range_a and range_b.

HARMLESS = (127, 127, 0, 0)

ACTOR_TYPES = [
    {"name": "rat", "box": (0, 0, 24, 16), "divisor": 8, "left": ["rat_left"], "right": ["rat_right"]},
    {"name": "bat", "box": (0, 0, 16, 16), "divisor": 6,
     "left": ["bat_a", "bat_b"], "right": ["bat_a", "bat_b"]},
    {"name": "spider", "box": (0, 0, 16, 16), "divisor": 10, "left": ["spider"], "right": ["spider"]},
    {"name": "bird", "box": (0, 0, 16, 16), "divisor": 6, "left": ["bird"], "right": ["bird"]},
    {"name": "spark", "box": (0, 0, 16, 16), "divisor": 4, "left": ["spark"], "right": ["spark"]},
    {"name": "dog", "box": (0, 0, 24, 16), "divisor": 8,
     "left": ["dog_left_a", "dog_left_b"], "right": ["dog_right_a", "dog_right_b"]},
] + [
    # Every talking character has a look of its own: one misc frame that never changes (a talker
    # turns on the spot at every step; with one frame both ways that does not show).
    {"name": look, "box": HARMLESS, "divisor": 1, "left": [frame], "right": [frame]}
    for look, frame in (("tock", "tock"), ("nettie", "nettie"), ("greta", "greta"), ("bruno", "bruno"),
                        ("mayor", "mayor"), ("brask", "brask"), ("pip", "pip"),
                        ("mossbeard", "mossbeard"), ("grindle", "grindle"), ("molly", "molly"),
                        ("salt", "salt"), ("grimsby", "grimsby"), ("cloud", "cloud_spirit"))
]


def talker(room, kind, x, y):
    return {"room": room, "type": kind, "x": x, "y": y, "state": 3}


def enemy(room, kind, x, y, a, b):
    return {"room": room, "type": kind, "x": x, "y": y, "state": 3, "range_a": a, "range_b": b,
            "dir": 1}


# Grouped by room, as the engine needs them.
ACTORS = [
    talker(1, "greta", 136, 144),           # Greta
    talker(2, "tock", 200, 144),            # Old Tock
    talker(3, "bruno", 120, 144),           # Bruno
    talker(4, "pip", 96, 144),              # Pip
    talker(7, "mayor", 96, 144),            # Mayor Plumbottom
    talker(8, "brask", 48, 144),            # Sergeant Brask
    enemy(9, "rat", 272, 152, 264, 288),
    enemy(10, "rat", 120, 152, 104, 150),
    enemy(10, "rat", 180, 152, 120, 180),
    enemy(14, "spider", 250, 120, 236, 280),
    talker(20, "mossbeard", 120, 144),      # Mossbeard
    enemy(21, "spider", 112, 96, 90, 140),
    talker(22, "nettie", 200, 144),         # Nettie
    talker(27, "grindle", 240, 144),        # Grindle
    talker(33, "molly", 160, 144),          # Foreman Molly
    enemy(34, "spark", 190, 112, 160, 220),
    talker(36, "salt", 200, 144),           # Captain Salt
    enemy(38, "bat", 100, 72, 40, 200),
    enemy(38, "bat", 240, 96, 200, 290),
    enemy(40, "bat", 180, 104, 150, 215),
    enemy(47, "bird", 100, 56, 20, 280),
    talker(48, "cloud", 48, 144),           # Nimbus
    talker(59, "grimsby", 272, 64),         # Grimsby, on the landing
    enemy(63, "spark", 80, 120, 16, 160),
    enemy(63, "spark", 220, 96, 180, 290),
    enemy(64, "spark", 160, 104, 120, 200),
    enemy(65, "spark", 60, 104, 16, 140),
    # the dog keeps to the left of the dumbwaiter (x 176) until a bone lies beyond it
    {"room": 67, "type": "dog", "x": 120, "y": 144, "state": 5, "range_a": 112, "range_b": 144,
     "dir": 1},                             # Biscuit, the follower
    enemy(69, "spark", 120, 72, 80, 200),
    enemy(72, "spider", 100, 104, 40, 150),
]

# Where each speaker's head is, for the bubbles of "talk" (pixels; mouth = the tail's column
# offset in characters from x / 8).
SPEAKERS = {
    "greta": {"x": 136, "y": 144}, "tock": {"x": 200, "y": 144}, "bruno": {"x": 120, "y": 144},
    "pip": {"x": 96, "y": 144}, "mayor": {"x": 96, "y": 144}, "brask": {"x": 48, "y": 144},
    "mossbeard": {"x": 120, "y": 144}, "nettie": {"x": 200, "y": 144},
    "grindle": {"x": 240, "y": 144}, "pebble": {"x": 144, "y": 160},
    "molly": {"x": 160, "y": 144}, "salt": {"x": 200, "y": 144}, "dolf": {"x": 200, "y": 144},
    "nimbus": {"x": 48, "y": 144}, "cirrus": {"x": 24, "y": 112}, "grimsby": {"x": 272, "y": 88},
    "volta": {"x": 200, "y": 144}, "sprocket": {"x": 40, "y": 144},
    "wisteria": {"x": 64, "y": 72}, "echo": {"x": 160, "y": 88}, "sign": {"x": 144, "y": 120},
    "statue0": {"x": 32, "y": 136}, "statue21": {"x": 64, "y": 136},
    "statue41": {"x": 80, "y": 136}, "statue57": {"x": 32, "y": 136},
    "statue72": {"x": 80, "y": 136},
}


def template_for(sp):
    """The conversation template of a Whispering Statue: the first bubble (one line) sits with
    its bottom two rows above the statue's head; the other three (three lines each) are drawn
    two columns left and two rows up, so all four tails meet at the same spot."""
    col = sp["x"] // 8 + 1
    x = max(2, col - 6)
    y = sp["y"] // 8 - 4
    return x, y, col - x


# --------------------------------------------------------------------------------------------
# Lifts: 0 the Town Hall chandelier (type 3), 1 the tower cage (type 0, the player's lift), 2 the
# goods lift of rooms 29/30 (the engine's room-29 lift), 3 the bound of "pickup_from_lift29": it
# lies in room 29 behind the goods lift, so it is never selected or drawn; its y is the height of
# the docked goods-lift deck. "raw10" is [width lo, width hi, top as a byte]; top is the player's
# y on the lift minus the lift's y: the cage's floor gives 42, the platforms' deck -20 (so the
# walker, drawn 20 pixels above the lift, stands on it), the chandelier's candles -14.

LIFTS = [
    {"room": 7, "x": 144, "y": 48, "type": 3, "b6": 0, "w_words": 4, "h": 32,
     "raw10": [64, 0, 242], "start_stop": 0},
    {"room": 70, "x": 128, "y": 102, "type": 0, "b6": 0, "w_words": 3, "h": 70,
     "raw10": [48, 0, 42], "start_stop": 0},
    {"room": 30, "x": 128, "y": 164, "type": 1, "b6": 0, "w_words": 5, "h": 28,
     "raw10": [80, 0, 236], "start_stop": 32},
    {"room": 29, "x": 0, "y": 104, "type": 1, "b6": 0, "w_words": 0, "h": 0,
     "raw10": [0, 0, 0], "start_stop": 0},
]

# Stop offset k addresses entry k / 2 + 1. The cage: entries 1 (room 70) and 2 (room 71); the
# goods lift: entries 16 (offset 30, docked in 29) and 17 (offset 32, at rest in 30).
LIFT_STOPS = [None, [102, 70], [102, 71]] + [None] * 13 + [[100, 29], [164, 30], None]

# --------------------------------------------------------------------------------------------
# Script entities. "index" pins the numbers the engine fixes: 9 (the lift switch), 26 (the
# context of the shared thread), 81 and 85 (the flash pads).

ENTITIES = [
    # Klatterby Town
    {"name": "tower_door", "room": 0, "x": 144, "y": 136, "step": "S_TOWER_DOOR", "gfx": "G_HOUSE_DOOR",
     "touch": "T_TOWER_DOOR"},
    {"name": "statue0", "room": 0, "x": 32, "y": 136, "touch": "T_STATUE0", "extent": (32, 48)},
    {"name": "greta", "room": 1, "x": 136, "y": 144, "touch": "T_GRETA"},
    {"name": "tock", "room": 2, "x": 200, "y": 144, "step": "S_TOCK", "touch": "T_TOCK"},
    {"name": "bench", "room": 2, "x": 232, "y": 152, "gfx": "G_BENCH"},
    {"name": "bruno", "room": 3, "x": 120, "y": 144, "touch": "T_BRUNO"},
    {"name": "pip", "room": 4, "x": 96, "y": 144, "touch": "T_PIP"},
    {"name": "hen", "room": 4, "x": 232, "y": 88, "step": "S_HEN"},
    {"name": "cellar_hatch", "room": 3, "x": 256, "y": 168, "gfx": "G_HATCH_CLOSED",
     "touch": "T_CELLAR_HATCH"},
    {"name": "gate_sign", "room": 5, "x": 232, "y": 120, "gfx": "G_SIGN_RIGHT", "touch": "T_GATE_SIGN"},
    {"name": "well", "room": 6, "x": 144, "y": 136, "touch": "T_WELL", "extent": (144, 160)},
    {"name": "mayor", "room": 7, "x": 96, "y": 144, "touch": "T_MAYOR"},
    {"name": "brask", "room": 8, "x": 48, "y": 144, "touch": "T_BRASK"},
    {"name": "oven", "room": 9, "x": 248, "y": 136, "step": "S_OVEN", "gfx": "G_OVEN_FIRE_A"},
    # the tower lift switch, fixed number 9 (rule "lift_switch")
    {"name": "lift_switch", "index": 9, "room": 70, "x": 48, "y": 136, "gfx": "G_SWITCH_OFF",
     "touch": "T_LIFT_SWITCH"},
    # Whisperwood and the Mire
    {"name": "wood_sign", "room": 13, "x": 128, "y": 136, "touch": "T_WOOD_SIGN", "extent": (128, 144)},
    {"name": "glade_mushroom", "room": 14, "x": 208, "y": 136, "touch": "T_GLADE_MUSHROOM"},
    {"name": "thorns", "room": 14, "x": 160, "y": 136, "touch": "T_THORNS"},
    {"name": "big_cap", "room": 15, "x": 40, "y": 120, "touch": "T_BIG_CAP"},
    {"name": "mire_sign", "room": 16, "x": 8, "y": 136, "gfx": "G_SIGN_DANGER"},
    {"name": "cave_door", "room": 19, "x": 32, "y": 136, "gfx": "G_WOOD_DOOR", "touch": "T_CAVE_DOOR"},
    {"name": "scales", "room": 20, "x": 32, "y": 88, "step": "S_SCALES", "gfx": "G_SCALES"},
    {"name": "toll_gate", "room": 20, "x": 0, "y": 72, "step": "S_TOLL_GATE", "gfx": "G_GATE_CLOSED",
     "touch": "T_TOLL_GATE"},
    {"name": "mossbeard", "room": 20, "x": 120, "y": 144, "touch": "T_MOSSBEARD"},
    {"name": "statue21", "room": 21, "x": 64, "y": 136, "touch": "T_STATUE21", "extent": (64, 80)},
    {"name": "nettie", "room": 22, "x": 200, "y": 144, "touch": "T_NETTIE"},
    # Marble Quarry
    {"name": "grindle", "room": 27, "x": 240, "y": 144, "touch": "T_GRINDLE"},
    {"name": "brake", "room": 27, "x": 200, "y": 136, "gfx": "G_LEVER_ON", "touch": "T_BRAKE"},
    # the context of the shared thread, fixed number 26: it never runs as an entity
    {"name": "mill_context", "index": 26, "room": 76, "x": 0, "y": 0},
    {"name": "pebble", "room": 28, "x": 144, "y": 160, "step": "S_PEBBLE", "touch": "T_PEBBLE"},
    # The Docks
    {"name": "bell29", "room": 29, "x": 224, "y": 136, "gfx": "G_BELL", "touch": "T_BELL29"},
    {"name": "platform29", "room": 29, "x": 152, "y": 80, "step": "S_GOODS_LIFT", "touch": "T_PLATFORM29", "extent": (128, 208), "natural": (99, 197)},
    {"name": "bell30", "room": 30, "x": 32, "y": 136, "gfx": "G_BELL", "touch": "T_BELL30"},
    {"name": "molly", "room": 33, "x": 160, "y": 144, "touch": "T_MOLLY"},
    {"name": "salt", "room": 36, "x": 200, "y": 144, "touch": "T_SALT"},
    # Crystal Caves
    {"name": "mouth_door", "room": 37, "x": 16, "y": 136, "gfx": "G_WOOD_DOOR", "touch": "T_MOUTH_DOOR"},
    {"name": "cave_sign", "room": 37, "x": 80, "y": 136, "gfx": "G_CAVE_SIGN", "touch": "T_CAVE_SIGN"},
    {"name": "echo", "room": 39, "x": 160, "y": 88, "touch": "T_ECHO", "extent": (160, 176)},
    {"name": "lake", "room": 40, "x": 48, "y": 168, "touch": "T_LAKE"},
    {"name": "statue41", "room": 41, "x": 80, "y": 136, "touch": "T_STATUE41", "extent": (80, 96)},
    {"name": "glare", "room": 42, "x": 40, "y": 136, "touch": "T_GLARE"},
    {"name": "dolf", "room": 43, "x": 200, "y": 144, "touch": "T_DOLF"},
    {"name": "altar_fire", "room": 44, "x": 112, "y": 88, "step": "S_ALTAR"},
    # The Sky Meadows
    {"name": "nimbus", "room": 48, "x": 48, "y": 144, "touch": "T_NIMBUS"},
    {"name": "pad51", "room": 51, "x": 224, "y": 120, "step": "S_PAD_RIGHT"},
    {"name": "cirrus", "room": 53, "x": 24, "y": 112, "touch": "T_CIRRUS"},
    {"name": "pad53", "room": 53, "x": 176, "y": 120, "step": "S_PAD_LEFT"},
    # Wisteria Manor
    {"name": "wisteria", "room": 56, "x": 64, "y": 72, "touch": "T_WISTERIA", "extent": (32, 48)},
    {"name": "statue57", "room": 57, "x": 32, "y": 136, "touch": "T_STATUE57", "extent": (32, 48)},
    {"name": "chest", "room": 55, "x": 16, "y": 152, "step": "S_CHEST", "gfx": "G_CHEST_CLOSED"},
    {"name": "grimsby", "room": 59, "x": 264, "y": 64, "touch": "T_GRIMSBY"},
    {"name": "landing", "room": 60, "x": 0, "y": 48, "step": "S_LANDING"},
    {"name": "basket", "room": 66, "x": 152, "y": 152, "step": "S_BASKET"},
    {"name": "dumbwaiter", "room": 67, "x": 176, "y": 72, "gfx": "G_HATCH_OPEN"},
    # Storm Tower
    {"name": "volta", "room": 61, "x": 200, "y": 144, "touch": "T_VOLTA"},
    {"name": "lightning", "room": 64, "x": 112, "y": 136, "step": "S_LIGHTNING", "touch": "T_LIGHTNING",
     "gfx": "G_COILS_OFF"},
    # The Clock Tower
    {"name": "tower_exit", "room": 68, "x": 8, "y": 136, "gfx": "G_HOUSE_DOOR_OPEN"},
    {"name": "sprocket", "room": 69, "x": 40, "y": 144, "touch": "T_SPROCKET"},
    {"name": "statue72", "room": 72, "x": 80, "y": 136, "touch": "T_STATUE72", "extent": (80, 96)},
    {"name": "vane", "room": 74, "x": 144, "y": 136, "touch": "T_VANE", "extent": (128, 176)},
    # Things that move for the look of the rooms
    {"name": "gears69", "room": 69, "x": 64, "y": 56, "step": "S_GEARS", "gfx": "G_GEAR_A"},
    {"name": "gears73", "room": 73, "x": 272, "y": 88, "step": "S_GEARS", "gfx": "G_GEAR_A"},
    {"name": "gears27", "room": 27, "x": 176, "y": 56, "step": "S_MILL_WHEEL", "gfx": "G_GEAR_A"},
    {"name": "lamp31", "room": 31, "x": 144, "y": 120, "step": "S_LAMP", "gfx": "G_LAMP_ON"},
    {"name": "lamp36", "room": 36, "x": 232, "y": 104, "step": "S_LAMP", "gfx": "G_LAMP_ON"},
    {"name": "generator63", "room": 63, "x": 144, "y": 136, "step": "S_GENERATOR", "gfx": "G_GENERATOR_ON"},
    {"name": "conveyor32", "room": 32, "x": 216, "y": 152, "step": "S_CONVEYOR", "gfx": "G_CONVEYOR_A"},
    {"name": "candles57", "room": 57, "x": 96, "y": 136, "step": "S_CANDLE", "gfx": "G_CANDLE_LIT"},
    {"name": "candles56", "room": 56, "x": 256, "y": 136, "step": "S_CANDLE", "gfx": "G_CANDLE_LIT"},
    {"name": "candles66", "room": 66, "x": 128, "y": 128, "step": "S_CANDLE", "gfx": "G_CANDLE_LIT"},
    {"name": "clock0", "room": 0, "x": 152, "y": 56, "gfx": "G_CLOCK"},
    {"name": "fire43", "room": 43, "x": 112, "y": 152, "step": "S_CAMPFIRE", "gfx": "G_FIRE_A"},
    # the flash pads, fixed numbers 81 and 85
    {"name": "pad61", "index": 81, "room": 61, "x": 136, "y": 136, "step": "S_PAD_IDLE",
     "gfx": "G_PORTAL_A", "touch": "T_PAD61"},
    {"name": "pad62", "index": 85, "room": 62, "x": 176, "y": 136, "step": "S_PAD_IDLE",
     "gfx": "G_PORTAL_A", "touch": "T_PAD62"},
]

# Script teleports and flashes that join rooms (for the check that every room can be reached).
TELEPORT_LINKS = [(3, 9), (0, 68), (70, 71), (71, 70), (29, 30), (6, 10), (19, 37), (37, 19), (74, 48), (51, 53), (53, 45), (61, 62),
                  (62, 61)]

# --------------------------------------------------------------------------------------------
# Rules (every key; the values differ from the defaults only where the story needs it)

RULES = {
    "new_game": {"room": 2, "x": 106, "y": 144, "lives": 3},
    "energy_full": 46,
    "fire_puzzle": {"carried": 30, "placed": 13, "room": 44, "min_x8": 12, "min_y": 88,
                    "reveals": 12, "flag": 50},
    "object_2C": {"flag": 21},
    "object_1E": {"flag": 6},
    "pickup_from_lift29": {"objects": [6]},
    "win": {"objects": [14, 15, 16, 17, 18]},
    "bat": {"object": 40},
    "ball_rooms": [25, 26, 27],
    "shared_thread_rooms": [25, 26, 27],
    "lift_switch": {"entity": 9},
    "ride": {"tile": 908},
    "door_tune_rooms": [0, 6, 13, 34, 35],
    "drop_anywhere": {"rooms": [20], "y": 88},
    "follower": {"object": 45,
                 "transfers": "67 by the dumbwaiter -> 50 at (224, 76); 50 out of the left door "
                              "-> 49 at x 288; 49 past the organ at x 92 -> 66 at (84, 160)"},
}

# --------------------------------------------------------------------------------------------
# Screens and texts

_HEAD_TOP = ["script.header_tl"] + ["script.header_t"] * 18 + ["script.header_tr"]
_HEAD_BOTTOM = ["script.header_bl"] + ["script.header_b"] * 18 + ["script.header_br"]
_HEAD_STARS = (["script.header_tl"] + ["script.header_t", "script.header_star"] * 9
               + ["script.header_tr"])

SCREENS = {
    "title": {"room": 75, "header": [_HEAD_TOP, _HEAD_BOTTOM],
              "note": "Klatterby at dusk, its clock stopped"},
    "end": {"room": 76, "header": [_HEAD_STARS, _HEAD_BOTTOM],
            "note": "Klatterby on the morning after; the game-over and ending texts are drawn over it"},
}

# The texts sit in the black box under the town (text rows 14 to 23; the box's edges take rows
# 14 and 23), on every other row so that no two lines touch, with the prompt on row 22 inside the
# box. On the ending and game-over screens the game draws the final score on row 19, so rows 18
# to 20 stay free there. The title's caption line is drawn by the film strip below the picture.
SCREEN_TEXTS = {
    "title": [
        ["style", "panel"],
        ["at", 6, 15], ["text", "THE GREAT CLOCK HAS STOPPED!"],
        ["at", 5, 17], ["text", "FIND ITS FIVE PARTS, WOBBERT,"],
        ["at", 6, 19], ["text", "AND BRING THEM TO OLD TOCK."],
        ["style", "shadow"],
        ["at", 10, 22], ["text", "PRESS FIRE TO START"],
    ],
    "ending": [
        ["style", "panel"],
        ["at", 3, 15], ["text", "THE CLOCK STRIKES, THE SUN RISES!"],
        ["at", 6, 17], ["text", "WELL DONE, WOBBERT! THE END."],
        ["style", "shadow"],
        ["at", 10, 22], ["text", "PRESS FIRE TO GO ON"],
    ],
    "game_over": [
        ["style", "panel"],
        ["at", 15, 15], ["text", "GAME OVER"],
        ["at", 10, 17], ["text", "TRY AGAIN, WOBBERT!"],
        ["style", "shadow"],
        ["at", 10, 22], ["text", "PRESS FIRE TO GO ON"],
    ],
}

BUBBLES = {
    "fire_puzzle": "THE EMBER LIGHTS THE BIG CANDLE!|THE FLAME MELTS THE CRYSTAL...",
    "object_2C_a": "THE DIARY OF LADY WISTERIA:|MY GHOST CLOAK LIES IN THE|CHEST IN THE ENTRANCE HALL.",
    "object_2C_b": "THE CHEST OPENS FOR ANYONE|WHO HAS READ THESE WORDS.",
}

# For walk_check.py: where scripts, lifts and rides put Wobbert (from room, to room, x, y).
WALK_LINKS = [
    (0, 68, 48, 144),     # the tower door
    (3, 9, 40, 80),       # the cellar trapdoor: onto the top of the cellar stairs
    (6, 10, 72, 40),      # down the well on the rope
    (7, 7, 160, 122, "lift"),     # onto the fallen chandelier
    (19, 37, 40, 144),    # the cave door
    (37, 19, 40, 144),    # and back
    (29, 29, 152, 80, "lift"),    # onto the docked goods lift
    (29, 30, 48, 144),    # up with the goods lift
    (30, 29, 40, 144),    # down with the goods lift
    (51, 53, 42, 112),    # the balloon ride to the east
    (53, 45, 238, 112),   # the balloon ride to the west
    (61, 62, 28, 40),     # the flash pads
    (62, 61, 36, 80),
    (70, 71, 180, 144),   # the cage lift
    (71, 70, 132, 144),
    (74, 48, 40, 144),    # the weathervane
]

# For walk_check.py: standing spots on the balloon pads (room, x, y, riding right).
BALLOON_PADS = [(51, 228, 112, True), (53, 172, 112, False)]

# For walk_check.py: where Wobbert stands when he drops the bone for the dog, per room.
FOLLOWER_DROPS = {67: (170, 144), 50: (8, 80), 49: (40, 80)}
