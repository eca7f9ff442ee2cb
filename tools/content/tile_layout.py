"""Tile numbering of the content pack. The world's room maps refer to these numbers, so they
never move: new tiles go into reserved slots only.

Every area owns a block of 128 tiles with the same inner layout, so a room of any area is built
with the same offsets (floor_m is always block + 33, and so on).
"""

COLUMNS = 32
COUNT = 1392
COLLISION_TILES = 912

AREAS = ["castle", "forest", "caves", "town", "sky", "works"]
AREA_TITLES = {
    "castle": "Castle: grey stone halls, banners and torches",
    "forest": "Forest: earth, grass, trees and logs",
    "caves": "Caves: brown rock, crystals and mud",
    "town": "Town: red brick, timber houses and cobbles",
    "sky": "Sky: cloud banks on a blue sky, star-lit",
    "works": "Works: riveted metal, pipes and hazard stripes",
}


def area_base(area):
    return 16 + 128 * AREAS.index(area)


# Structure shared by every area: offset -> (name, attributes, purpose)
COMMON = {
    32: ("floor_l", "1111", "floor, left end (walkable top)"),
    33: ("floor_m", "1111", "floor, middle"),
    34: ("floor_r", "1111", "floor, right end"),
    35: ("floor_single", "1111", "one-tile floor block"),
    36: ("floor_m2", "1111", "floor, middle variant"),
    37: ("fill", "1111", "solid body under a floor"),
    38: ("fill2", "1111", "solid body variant"),
    39: ("ceiling", "1111", "solid body with a lower edge (ceilings, overhangs)"),
    40: ("plat_l", "1100", "thin platform, left end (solid top half)"),
    41: ("plat_m", "1100", "thin platform, middle"),
    42: ("plat_r", "1100", "thin platform, right end"),
    43: ("plat_single", "1100", "thin platform, one tile"),
    44: ("wall", "1111", "wall"),
    45: ("wall2", "1111", "wall variant"),
    46: ("wall_top", "1111", "wall with a walkable top edge"),
    47: ("wall_edge_l", "1111", "wall, left face (lit)"),
    48: ("wall_edge_r", "1111", "wall, right face (shaded)"),
    49: ("pillar_top", "1111", "pillar capital"),
    50: ("pillar", "1111", "pillar shaft"),
    51: ("pillar_base", "1111", "pillar base"),
    52: ("stair_r", "0222", "stair rising to the right (steps: walk through, climb)"),
    53: ("stair_l", "2022", "stair rising to the left"),
    54: ("stair_fill", "2222", "under a stair; also a full step block"),
    55: ("step_low", "0022", "low step, bottom half"),
    56: ("step_block", "2222", "step block (crate-like look)"),
    57: ("step_low2", "0022", "low step variant"),
    60: ("sink_l", "3333", "sinking ground, left end"),
    61: ("sink_m", "3333", "sinking ground, middle"),
    62: ("sink_r", "3333", "sinking ground, right end"),
    63: ("sink_fill", "3333", "sinking ground, body"),
}

# Backgrounds (offsets 0-7) and decorations (8-31), per area; all never collide.
AREA_TILES = {
    "castle": [
        "back", "back2", "window_tl", "window_tr", "window_bl", "window_br", "arrow_slit", "back_column",
        "banner_top", "banner_bottom", "torch", "torch2", "chain", "shield", "cobweb_l", "cobweb_r",
        "armour_top", "armour_bottom", "shelf_top", "shelf_bottom", "curtain_l", "curtain_r", "portrait_top",
        "portrait_bottom", "candelabra", "skull", "rug_l", "rug_r", "crack", "moss", "grate", "keyhole_plate",
    ],
    "forest": [
        "back", "back2", "leaves", "leaves_edge", "trunk_back", "night_sky", "stars", "moon",
        "tree_top_l", "tree_top_r", "tree_mid_l", "tree_mid_r", "tree_trunk", "tree_roots", "bush_l", "bush_r",
        "flowers", "mushroom", "mushrooms", "fern", "grass", "log_end", "stump", "fence",
        "vine", "vine_end", "hive", "signpost", "rock", "lantern_post", "pond_top", "pond",
    ],
    "caves": [
        "back", "back2", "back_dark", "stalactite_back", "rock_wall", "drip", "hole", "back_vein",
        "stalactite", "stalactite2", "stalagmite", "stalagmite2", "crystal", "crystal2", "glow_moss", "bones",
        "mine_beam_l", "mine_beam_r", "mine_post", "lamp", "cart_rail", "ore", "skull", "root",
        "web", "puddle", "mushroom", "pick", "sign_x", "gem_vein", "rubble", "lava_glow",
    ],
    "town": [
        "back", "back2", "sky", "sky_stars", "roof_l", "roof_m", "roof_r", "plaster",
        "window_tl", "window_tr", "window_bl", "window_br", "shop_sign", "lamp_top", "lamp_post", "flower_box",
        "chimney", "awning_l", "awning_m", "awning_r", "barrel", "crate_pile", "well_top", "well_bottom",
        "bench", "poster", "timber_x", "timber_v", "door_arch", "clock", "cart_wheel", "bush",
    ],
    "sky": [
        "back", "back2", "stars", "back_low", "cloud_far_l", "cloud_far_m", "cloud_far_r", "sun",
        "rainbow_l", "rainbow_m", "rainbow_r", "bird_far", "moon", "star_big", "gate_pillar", "gate_arch",
        "harp", "kite", "windsock", "ladder_rope", "feather", "angel_statue_top", "angel_statue_bottom", "lightning",
        "rain", "cloud_puff", "cloud_puff2", "sparkle", "balloon_far", "tower_top", "tower", "flag",
    ],
    "works": [
        "back", "back2", "panel_back", "vent", "pipes_back", "grille", "warning_back", "lights",
        "pipe_h", "pipe_v", "pipe_corner_tl", "pipe_corner_tr", "pipe_corner_bl", "pipe_corner_br", "valve", "gauge",
        "gear", "gear2", "cog_small", "chain", "hook", "lamp_cage", "screen_on", "screen_off",
        "cable", "cable_end", "barrel", "toolboard", "fan", "steam", "sign_hazard", "switchbox",
    ],
}

# Decorations drawn a second time over the morning sky of the sky area (offsets 64 and up of an
# area block), for the rooms that show the town under a day sky (the end view).
DAY_SKY = {
    "town": {64: "roof_l", 65: "roof_m", 66: "roof_r", 67: "chimney", 68: "lamp_top", 69: "bush"},
}

# Decorations drawn once more over another background (offsets 70 and up of an area block):
# a tree top against the night sky, a statue in front of the area's own wall. Each entry is
# offset -> (tile name, decoration, the tile it is drawn over: a full tile name, or an offset
# name of this area).
VARIANTS = {
    "forest": {
        70: ("tree_top_l_night", "forest.tree_top_l", "night_sky"),
        71: ("tree_top_r_night", "forest.tree_top_r", "night_sky"),
        72: ("tree_mid_l_night", "forest.tree_mid_l", "night_sky"),
        73: ("tree_mid_r_night", "forest.tree_mid_r", "night_sky"),
        74: ("tree_trunk_night", "forest.tree_trunk", "night_sky"),
        75: ("statue_top", "sky.angel_statue_top", "back"),
        76: ("statue_bottom", "sky.angel_statue_bottom", "back"),
        # the glade's thorns among the undergrowth, not in a box of their own
        77: ("thorns", "forest.thorn_bush", "back"),
    },
    "town": {
        70: ("statue_top", "sky.angel_statue_top", "back"),
        71: ("statue_bottom", "sky.angel_statue_bottom", "back"),
        # the windows of the houses, on their plaster
        72: ("window_tl_house", "town.window_tl", "plaster"),
        73: ("window_tr_house", "town.window_tr", "plaster"),
        74: ("window_bl_house", "town.window_bl", "plaster"),
        75: ("window_br_house", "town.window_br", "plaster"),
        # the Town Hall: a plastered hall with columns, banners and the mayors' portraits
        76: ("hall_banner_top", "castle.banner_top", "plaster"),
        77: ("hall_banner_bottom", "castle.banner_bottom", "plaster"),
        78: ("hall_column", "castle.back_column", "plaster"),
        79: ("hall_portrait_top", "castle.portrait_top", "plaster"),
        80: ("hall_portrait_bottom", "castle.portrait_bottom", "plaster"),
        81: ("hall_shield", "castle.shield", "plaster"),
        82: ("hall_barrel", "town.barrel", "plaster"),
        # Fountain Court's fountain (3 x 2)
        83: ("fountain_tl", "town.fountain_tl", "sky"),
        84: ("fountain_tm", "town.fountain_tm", "sky"),
        85: ("fountain_tr", "town.fountain_tr", "sky"),
        86: ("fountain_bl", "town.fountain_bl", "sky"),
        87: ("fountain_bm", "town.fountain_bm", "sky"),
        88: ("fountain_br", "town.fountain_br", "sky"),
        # the East and West Gates: battlements on the sky, the arch in the gate's wall
        89: ("battlement", "town.battlement", "sky"),
        90: ("gate_arch_l", "town.gate_arch_l", "wall"),
        91: ("gate_arch_m", "town.gate_arch_m", "wall"),
        92: ("gate_arch_m2", "town.gate_arch_m2", "wall"),
        93: ("gate_arch_r", "town.gate_arch_r", "wall"),
        94: ("gate_passage", "town.gate_passage", "wall"),
        # street furniture in front of the evening sky, for the open squares
        95: ("lamp_top_sky", "town.lamp_top", "sky"),
        96: ("lamp_post_sky", "town.lamp_post", "sky"),
        97: ("bush_sky", "town.bush", "sky"),
        98: ("bench_sky", "town.bench", "sky"),
        99: ("crate_pile_sky", "town.crate_pile", "sky"),
        100: ("barrel_sky", "town.barrel", "sky"),
        101: ("well_top_sky", "town.well_top", "sky"),
        102: ("well_bottom_sky", "town.well_bottom", "sky"),
        103: ("lamp_post_day", "town.lamp_post", "sky.back"),
        # the clock tower's faces set in its plaster
        114: ("clock_plaster", "town.clock", "plaster"),
        # the school's name board over its door
        115: ("school_sign_0", "town.school_sign_0", "plaster"),
        116: ("school_sign_1", "town.school_sign_1", "plaster"),
        117: ("school_sign_2", "town.school_sign_2", "plaster"),
        # the roofs of Chimney Row and the Rooftops against the starry night
        118: ("chimney_stars", "town.chimney", "sky_stars"),
        119: ("roof_l_stars", "town.roof_l", "sky_stars"),
        120: ("roof_r_stars", "town.roof_r", "sky_stars"),
    },
    "caves": {
        70: ("statue_top", "sky.angel_statue_top", "back"),
        71: ("statue_bottom", "sky.angel_statue_bottom", "back"),
        # Miners Rest's lamps hang on its pit props, not in the air between them
        72: ("lamp_on_post", "caves.lamp_on_post", "back"),
    },
    "castle": {
        70: ("statue_top", "sky.angel_statue_top", "back"),
        71: ("statue_bottom", "sky.angel_statue_bottom", "back"),
        # the manor's kitchen: a fireplace, pans on a rail, jars on shelves, a cauldron, a table
        72: ("hearth_tl", "castle.hearth_tl", "back"),
        73: ("hearth_tr", "castle.hearth_tr", "back"),
        74: ("hearth_bl", "castle.hearth_bl", "back"),
        75: ("hearth_br", "castle.hearth_br", "back"),
        76: ("pans", "castle.pans", "back"),
        77: ("jars", "castle.jars", "back"),
        78: ("cauldron", "script.cauldron", "back"),
        79: ("table", "script.table", "back"),
        # Clock Face's great dial and the Music Room's organ (3 x 3 each), the Conservatory's
        # plant shelf, potted palms and the dumbwaiter hatch
        **{80 + 3 * r + c: ("clock_face_%d%d" % (r, c), "castle.clock_face_%d%d" % (r, c), "back")
           for r in range(3) for c in range(3)},
        **{89 + 3 * r + c: ("organ_%d%d" % (r, c), "castle.organ_%d%d" % (r, c), "back")
           for r in range(3) for c in range(3)},
        98: ("plant_shelf", "castle.plant_shelf", "back"),
        99: ("palm_top", "castle.palm_top", "back"),
        100: ("palm_bottom", "castle.palm_bottom", "back"),
        101: ("hatch", "castle.hatch", "back"),
        # the manor's iron gate, open, in front of the night wood
        102: ("gate_tl_night", "script.gate_iron_open_tl", "forest.night_sky"),
        103: ("gate_tr_night", "script.gate_iron_open_tr", "forest.night_sky"),
        104: ("gate_bl_night", "script.gate_iron_open_bl", "forest.night_sky"),
        105: ("gate_br_night", "script.gate_iron_open_br", "forest.night_sky"),
        # the gallery's other two frames: a landscape and a gentleman
        106: ("landscape_top", "castle.landscape_top", "back"),
        107: ("landscape_bottom", "castle.landscape_bottom", "back"),
        108: ("gent_top", "castle.gent_top", "back"),
        109: ("gent_bottom", "castle.gent_bottom", "back"),
        # a candelabra hung from the ceiling by its chain (the plain one stands on a floor)
        110: ("hanging_candelabra", "castle.hanging_candelabra", "back"),
    },
    "works": {
        # the docks under the evening sky: the sea to the horizon; a boat laid up in the boathouse
        64: ("sea_far", "works.sea_far", "town.sky"),
        65: ("sea", "works.sea", "town.sky"),
        66: ("boat_0", "works.boat_0", "castle.back"),
        67: ("boat_1", "works.boat_1", "castle.back"),
        68: ("boat_2", "works.boat_2", "castle.back"),
        69: ("barrel_sea", "works.barrel_on_sea", "town.sky"),
    },
}

SHARED = {
    784: ("crate", "1111", "wooden crate"),
    785: ("barrel", "1111", "barrel"),
    786: ("stone_block", "1111", "grey stone block"),
    787: ("metal_block", "1111", "riveted metal block"),
    788: ("spikes", "0000", "spikes (harm them by script)"),
    789: ("water_top", "0000", "water surface"),
    790: ("water", "0000", "water"),
    791: ("lava_top", "0000", "lava surface"),
    792: ("lava", "0000", "lava"),
    793: ("grass_tuft", "0000", "grass tuft"),
    794: ("rope", "0000", "hanging rope"),
    795: ("chain_v", "0000", "hanging chain"),
    796: ("black", "0000", "black (colour 15) empty"),
    797: ("ice_block", "1111", "ice block"),
    798: ("ice_top", "1111", "icy floor"),
    799: ("bridge", "1100", "rope bridge plank"),
    800: ("pier_l", "1111", "pier deck over the sea, left end"),
    801: ("pier_m", "1111", "pier deck over the sea"),
    802: ("pier_r", "1111", "pier deck over the sea, right end"),
    803: ("pier_posts", "0000", "the pier's legs in the water"),
    908: ("balloon_pad", "1111", "balloon ride tile: stand here for the ride (natives ride_right/ride_left)"),
}

SCRIPT = {}


def _script(start, names, purpose):
    for i, n in enumerate(names):
        SCRIPT[start + i] = (n, purpose)


_quad = ["tl", "tr", "bl", "br"]
_script(912, ["door_wood_closed_" + q for q in _quad], "wooden door, closed (2 x 2)")
_script(916, ["door_wood_open_" + q for q in _quad], "wooden door, open (2 x 2)")
_script(920, ["gate_iron_closed_" + q for q in _quad], "iron gate, closed (2 x 2)")
_script(924, ["gate_iron_open_" + q for q in _quad], "iron gate, open (2 x 2)")
_script(928, ["door_house_closed_" + q for q in _quad], "house door, closed (2 x 2)")
_script(932, ["door_house_open_" + q for q in _quad], "house door, open (2 x 2)")
_script(936, ["hatch_closed_" + q for q in _quad], "metal hatch, closed (2 x 2)")
_script(940, ["hatch_open_" + q for q in _quad], "metal hatch, open (2 x 2)")
_script(944, ["portal_a_" + q for q in _quad], "teleport portal, frame A (2 x 2)")
_script(948, ["portal_b_" + q for q in _quad], "teleport portal, frame B (2 x 2)")
_script(952, ["lever_left", "lever_right", "button_up", "button_down", "switch_off", "switch_on",
              "lamp_off", "lamp_on"], "switches and lamps")
_script(960, ["sign_right", "sign_left", "sign_up", "sign_danger", "sign_shop", "sign_inn",
              "sign_blank", "sign_question"], "signs")
_script(968, ["generator_off_" + q for q in _quad], "generator, off (2 x 2)")
_script(972, ["generator_on_" + q for q in _quad], "generator, running (2 x 2)")
_script(976, ["conveyor_a", "conveyor_b", "pipe_h", "pipe_v", "gauge_low", "gauge_high", "gear_a",
              "gear_b"], "machine parts")
_script(984, ["chest_closed", "chest_open", "cauldron", "anvil", "table", "bed_l", "bed_r",
              "throne_top", "throne_bottom", "counter_l", "counter_m", "counter_r", "pedestal",
              "pedestal_gem", "fire_a", "fire_b", "bridge_plank", "block", "bars", "bell", "clock",
              "candle_lit", "candle_out", "hole"], "props of the characters and puzzles")
_script(1008, ["works.bell_top", "works.bell_pull"], "the goods lift's bell on its bracket and its pull rope (1 x 2)")
_script(1010, ["box_bl", "box_b", "box_br"],
        "the lower edge of a full screen's text box, closing the header band's sides (1 row)")
_script(1048, ["header_tl", "header_t", "header_tr", "header_bl", "header_b", "header_br",
               "header_star", "header_plain"], "full-screen header band (2 rows)")
_script(1152, ["castle.candle_lit", "castle.candle_out", "castle.candle_stand"],
        "a candle on its stand (1 x 2, the candle over the stand) on the manor's wall")
_script(1155, ["caves.fire_a", "caves.fire_b"], "a fire on the caves' background")
_script(1157, ["works.emitter", "works.emitter_warn", "works.emitter_lit", "works.bolt_up",
               "works.bolt_across", "works.bolt_down"],
        "Lightning Walk's coils (quiet, crackling, striking) and the bolt that arcs between them")
_script(1382, ["life_icon", "life_empty"], "panel: life icon, empty life slot")

# The switches, lamps and signs once more for each area, drawn over that area's background so a
# script can show them on a wall without a dark square around them.
SMALL_SCRIPT = [SCRIPT[n][0] for n in range(952, 968)]
for _i, _area in enumerate(AREAS):
    _script(1056 + 16 * _i, [_area + "." + nm for nm in SMALL_SCRIPT],
            "switches, lamps and signs on the %s background" % _area)


def _part_note(name):
    if name.startswith("cobweb"):
        return ", in the room's " + ("top-left" if name.endswith("_l") else "top-right") + " corner"
    for suffix, where in (("_tl", "top-left"), ("_tr", "top-right"), ("_bl", "bottom-left"), ("_br", "bottom-right")):
        if name.endswith(suffix):
            return ", %s of a 2 x 2 picture" % where
    for suffix, where in (("_l", "left"), ("_m", "middle (repeat)"), ("_r", "right")):
        if name.endswith(suffix):
            return ", %s part of a row" % where
    for suffix, where in (("_top", "upper"), ("_bottom", "lower")):
        if name.endswith(suffix):
            return ", %s half of a 1 x 2 picture" % where
    return ""


def catalogue_json():
    """Names to numbers, for tools that build rooms by name."""
    tiles = all_tiles()
    return {
        "format": "klatterby-tile-catalogue",
        "version": 1,
        "area_base": {a: area_base(a) for a in AREAS},
        "tiles": {v[0]: n for n, v in sorted(tiles.items())},
        "attributes": {v[0]: v[1] for n, v in sorted(tiles.items()) if v[1] is not None},
    }


# Structure tiles drawn once more over another background (offsets 104 and up of an area block),
# keeping their collision: a ledge or a roof out in the open sky, a ledge on the Town Hall's
# plaster. Each entry is offset -> (tile name, the structure tile's offset, the tile it is drawn
# over, as in VARIANTS), and where the tile shows a decoration instead of the structure's own
# picture, that decoration as a fourth item.
STRUCTURE_VARIANTS = {
    "town": {
        104: ("plat_l_sky", 40, "sky"),
        105: ("plat_m_sky", 41, "sky"),
        106: ("plat_r_sky", 42, "sky"),
        107: ("stair_r_sky", 52, "sky"),
        108: ("plat_l_sky_stars", 40, "sky_stars"),
        109: ("plat_m_sky_stars", 41, "sky_stars"),
        110: ("plat_r_sky_stars", 42, "sky_stars"),
        111: ("plat_l_plaster", 40, "plaster"),
        112: ("plat_m_plaster", 41, "plaster"),
        113: ("floor_r_plaster", 34, "plaster"),
        # the flat top of a roof, to walk along, with the chimneys standing on it
        121: ("roof_top_stars", 41, "sky_stars", "town.roof_m"),
    },
    # the Lamp Room's steps up to the dog's low dais, under the diagonal the engine walks the
    # dog along (steps of 4 pixels, each tile a low step to walk on), and the dais's low steps
    # with his cushion on them
    "castle": {
        111: ("ramp_lo", 55, "back"),
        112: ("rug_step_l", 55, "back"),
        113: ("ramp_hi", 55, "back"),
        114: ("rug_step_r", 55, "back"),
    },
    # Tall Caps' big cap: a springy red toadstool (a thin platform) on its pale stem (no collision)
    "forest": {
        104: ("cap_l", 40, "back"),
        105: ("cap_m", 41, "back"),
        106: ("cap_r", 42, "back"),
        107: ("cap_stem", None, "back"),
    },
}


def all_tiles():
    """tile number -> (name, attributes or None, area, purpose) for every named tile."""
    out = {}
    out[0] = ("empty", "0000", "general", "empty background (colour 0)")
    out[1] = ("solid_invisible", "1111", "general", "invisible solid (looks empty)")
    out[2] = ("step_invisible", "2222", "general", "invisible step")
    out[3] = ("plat_invisible", "1100", "general", "invisible thin platform")
    out[4] = ("solid_black", "1111", "general", "solid, black (colour 15)")
    for area in AREAS:
        b = area_base(area)
        for i, n in enumerate(AREA_TILES[area]):
            kind = "background" if i < 8 else "decoration"
            out[b + i] = (area + "." + n, "0000", area, kind + _part_note(n))
        for off, (n, a, p) in COMMON.items():
            out[b + off] = (area + "." + n, a, area, p)
        for off, n in DAY_SKY.get(area, {}).items():
            out[b + off] = (area + "." + n + "_day", "0000", area,
                            "decoration: " + n.replace("_", " ") + " over the morning sky")
        for off, (n, dec, base) in VARIANTS.get(area, {}).items():
            on = base if "." in base else area + "." + base
            out[b + off] = (area + "." + n, "0000", area,
                            "decoration: %s drawn over %s" % (dec, on))
        for off, (n, soff, base, *shown) in STRUCTURE_VARIANTS.get(area, {}).items():
            on = base if "." in base else area + "." + base
            sn, sa, sp = COMMON[soff] if soff is not None else (n, "0000", "decoration")
            look = " drawn as %s," % shown[0] if shown else ""
            out[b + off] = (area + "." + n, sa, area, "%s,%s drawn over %s" % (sp, look, on))
    for num, (n, a, p) in SHARED.items():
        out[num] = ("shared." + n, a, "shared", p)
    for num, (n, p) in SCRIPT.items():
        out[num] = ("script." + n, None, "script", p)
    return out


def attributes():
    tiles = all_tiles()
    return [tiles[n][1] if n in tiles else "0000" for n in range(COLLISION_TILES)]


def catalogue_markdown():
    tiles = all_tiles()
    L = []
    L.append("# Tile catalogue of the content pack")
    L.append("")
    L.append("Generated by `tools/content/make_art.py` from `tools/content/tile_layout.py`; do not edit by hand.")
    L.append("Tile numbers are stable: rooms refer to them. Attributes are four quadrants (top-left,")
    L.append("top-right, bottom-left, bottom-right): 0 empty, 1 solid, 2 step, 3 sinking. Tiles 912 and up")
    L.append("are script graphics and never collide. Unlisted numbers are reserved: they are drawn as")
    L.append("plain background (colour 0) and are empty.")
    L.append("")
    L.append("## Layout of every area block (128 tiles from its base)")
    L.append("")
    L.append("| offset | name | attributes | purpose |")
    L.append("|---|---|---|---|")
    L.append("| 0-7 | backgrounds (per area, below) | 0000 | |")
    L.append("| 8-31 | decorations (per area, below) | 0000 | |")
    for off, (n, a, p) in sorted(COMMON.items()):
        L.append("| %d | %s | %s | %s |" % (off, n, a, p))
    L.append("| 58-59, 64-127 | reserved (some areas keep variants of their decorations here) | 0000 | |")
    L.append("")
    L.append("## General")
    L.append("")
    L.append("| tile | name | attributes | purpose |")
    L.append("|---|---|---|---|")
    for n in range(5):
        t = tiles[n]
        L.append("| %d | %s | %s | %s |" % (n, t[0], t[1], t[3]))
    for area in AREAS:
        b = area_base(area)
        L.append("")
        L.append("## %s (base %d, tiles %d-%d)" % (AREA_TITLES[area], b, b, b + 127))
        L.append("")
        L.append("| tile | name | attributes | purpose |")
        L.append("|---|---|---|---|")
        for n in range(b, b + 128):
            if n in tiles:
                t = tiles[n]
                L.append("| %d | %s | %s | %s |" % (n, t[0], t[1], t[3]))
    L.append("")
    L.append("## Shared blocks and hazards (784-911)")
    L.append("")
    L.append("| tile | name | attributes | purpose |")
    L.append("|---|---|---|---|")
    for n in range(784, 912):
        if n in tiles:
            t = tiles[n]
            L.append("| %d | %s | %s | %s |" % (n, t[0], t[1], t[3]))
    L.append("")
    L.append("## Script graphics (912 and up, never collide)")
    L.append("")
    L.append("Two-by-two pictures are numbered top-left, top-right, bottom-left, bottom-right. They are")
    L.append("also fine as scenery in room maps (they never collide); tiles 952-967 have copies drawn over each")
    L.append("area's background from 1056 on, so a lever or sign on a wall shows no dark square around it.")
    L.append("")
    L.append("| tile | name | purpose |")
    L.append("|---|---|---|")
    for n in range(912, COUNT):
        if n in tiles:
            t = tiles[n]
            L.append("| %d | %s | %s |" % (n, t[0], t[3]))
    L.append("")
    return "\n".join(L)
