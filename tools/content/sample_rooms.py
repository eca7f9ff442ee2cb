"""Sample rooms, one per area, built from the tile catalogue: how the tiles read in play."""
import numpy as np

import tile_layout as TL

DECOR = {
    "castle": [("window_tl", 3, 2), ("window_tr", 4, 2), ("window_bl", 3, 3), ("window_br", 4, 3),
               ("banner_top", 8, 1), ("banner_bottom", 8, 2), ("torch", 6, 4), ("torch2", 11, 4),
               ("armour_top", 13, 5), ("armour_bottom", 13, 6), ("shelf_top", 15, 5), ("shelf_bottom", 15, 6),
               ("cobweb_l", 1, 1), ("shield", 10, 2), ("rug_l", 5, 7), ("rug_r", 6, 7), ("skull", 17, 3)],
    "forest": [("tree_top_l", 2, 4), ("tree_top_r", 3, 4), ("tree_mid_l", 2, 5), ("tree_mid_r", 3, 5),
               ("tree_trunk", 2, 6), ("tree_roots", 2, 7), ("moon", 15, 1), ("stars", 12, 1), ("night_sky", 13, 1),
               ("night_sky", 14, 1), ("bush_l", 6, 7), ("bush_r", 7, 7), ("mushroom", 9, 7), ("flowers", 10, 7),
               ("fence", 12, 7), ("fence", 13, 7), ("signpost", 17, 7), ("hive", 9, 3), ("vine", 5, 1),
               ("vine_end", 5, 2), ("leaves_edge", 6, 1), ("leaves_edge", 7, 1)],
    "caves": [("stalactite", 3, 1), ("stalactite2", 7, 1), ("stalactite", 14, 1), ("crystal", 4, 7),
              ("crystal2", 5, 7), ("stalagmite", 15, 7), ("mine_beam_l", 9, 4), ("mine_beam_r", 10, 4),
              ("mine_post", 9, 5), ("mine_post", 10, 5), ("lamp", 12, 2), ("bones", 11, 7), ("glow_moss", 17, 7),
              ("drip", 7, 2), ("hole", 2, 3), ("gem_vein", 17, 3)],
    "town": [("sky_stars", c, 1) for c in range(1, 19)] + [("sky", c, 2) for c in range(1, 19)] + [
             ("roof_l", 2, 2), ("roof_m", 3, 2), ("roof_m", 4, 2), ("roof_r", 5, 2), ("plaster", 2, 3),
             ("plaster", 3, 3), ("plaster", 4, 3), ("plaster", 5, 3), ("window_tl", 3, 4), ("window_tr", 4, 4),
             ("window_bl", 3, 5), ("window_br", 4, 5), ("plaster", 2, 4), ("plaster", 5, 4), ("plaster", 2, 5),
             ("plaster", 5, 5), ("awning_l", 8, 5), ("awning_m", 9, 5), ("awning_r", 10, 5),
             ("shop_sign", 11, 5), ("lamp_top", 14, 6), ("lamp_post", 14, 7), ("barrel", 7, 7), ("bench", 16, 7),
             ("chimney", 3, 1), ("flower_box", 4, 6), ("well_top", 12, 6), ("well_bottom", 12, 7)],
    "sky": [("sun", 16, 1), ("cloud_far_l", 2, 2), ("cloud_far_m", 3, 2), ("cloud_far_r", 4, 2),
            ("rainbow_l", 8, 1), ("rainbow_m", 9, 1), ("rainbow_r", 10, 1), ("bird_far", 12, 3),
            ("gate_pillar", 13, 6), ("gate_pillar", 13, 7), ("gate_arch", 14, 5), ("gate_pillar", 15, 6),
            ("gate_pillar", 15, 7), ("angel_statue_top", 3, 6), ("angel_statue_bottom", 3, 7), ("harp", 17, 7),
            ("kite", 6, 2), ("star_big", 18, 4)],
    "works": [("pipe_h", c, 2) for c in range(2, 8)] + [
              ("pipe_corner_tr", 8, 2), ("pipe_v", 8, 3), ("valve", 8, 4), ("gear", 12, 2), ("gear2", 13, 3),
              ("gauge", 4, 5), ("screen_on", 5, 5), ("lights", 6, 5), ("warning_back", 1, 6),
              ("sign_hazard", 16, 6), ("fan", 10, 6), ("chain", 14, 1), ("hook", 14, 2), ("barrel", 3, 7),
              ("switchbox", 17, 7), ("steam", 11, 4)],
}


def room(area):
    b = TL.area_base(area)
    names = TL.AREA_TILES[area]
    off = {n: i for i, n in enumerate(names)}
    common = {v[0]: k for k, v in TL.COMMON.items()}
    t = np.full((10, 20), b, dtype=np.int32)

    def put(c, r, name):
        t[r, c] = b + (common[name] if name in common else off[name])

    for c in range(20):
        put(c, 0, "ceiling")
    for r in range(1, 8):
        put(0, r, "wall_edge_r")
        put(19, r, "wall_edge_l")
    for c in range(20):
        put(c, 8, "floor_m")
        put(c, 9, "fill")
    put(5, 1, "back2") if area != "town" else None
    for name, c, r in DECOR[area]:
        put(c, r, name)
    # a sinking pit, stairs up to a ledge, a platform and a pillar
    put(8, 8, "floor_r")
    for c in (9, 10, 11):
        put(c, 8, "sink_m")
        put(c, 9, "sink_fill")
    put(9, 8, "sink_l")
    put(11, 8, "sink_r")
    put(12, 8, "floor_l")
    put(15, 7, "stair_r")
    put(16, 7, "stair_fill")
    put(16, 6, "stair_r")
    put(17, 6, "floor_m")
    put(18, 6, "floor_m")
    put(17, 7, "fill")
    put(18, 7, "fill")
    put(14, 7, "step_low")
    put(5, 3, "plat_l") if area != "town" else None
    put(6, 3, "plat_m") if area != "town" else None
    put(7, 3, "plat_r") if area != "town" else None
    put(17, 3, "plat_single")
    put(1, 5, "pillar_top")
    put(1, 6, "pillar")
    put(1, 7, "pillar_base")
    put(11, 3, "step_block")
    return t


def render(tiles_png, tiles):
    out = np.zeros((160, 320), dtype=np.uint8)
    for r in range(10):
        for c in range(20):
            n = int(tiles[r, c])
            sx, sy = (n % TL.COLUMNS) * 16, (n // TL.COLUMNS) * 16
            out[r * 16:r * 16 + 16, c * 16:c * 16 + 16] = tiles_png[sy:sy + 16, sx:sx + 16]
    return out
