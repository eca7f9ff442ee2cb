"""Names of the objects and sprite frames, for the catalogue the world is designed from."""

OBJECTS = [
    "shades", "key_gold", "key_iron", "key_red", "bat", "lantern", "candle", "matches",
    "rope", "bucket", "bucket_water", "apple", "bone", "cheese", "bread", "fish",
    "mushroom", "flower", "feather", "coin", "gem_red", "gem_blue", "crown", "scroll",
    "book", "letter", "potion_red", "potion_blue", "cloak", "wrench", "hammer", "oil_can",
    "mainspring", "battery", "fuse", "cog_key", "umbrella", "pump", "map", "compass",
    "bell", "horn", "ticket", "medal", "shovel", "pickaxe", "torch", "egg",
    "trophy", "hourglass", "magnet", "ring", "star",
    # one picture for every named object, and scenery that looks like none of them
    "coin_copper", "coin_silver", "star_wheel", "ember", "tongs", "pendulum", "clapper", "pie",
    "diary", "flower_blue", "note", "watering_can", "fish_basket", "sack", "apple_basket",
    "cheese_wheel", "toadstools", "nest", "vase", "anchor", "books",
    # characters drawn as scenery (the misc sprite set has no frame left for them)
    "dolf_top", "dolf", "sprocket_top", "sprocket", "volta_top", "volta", "pebble", "cirrus",
]

MISC = [
    ("rat_left", "rat running left"), ("tock", "Old Tock, the clockmaker"),
    ("rat_right", "rat running right"), ("nettie", "Nettie, the herb witch"),
    ("bat_a", "cave bat, wings up"), ("bat_b", "wings down"),
    ("spider", "spider on its thread"), ("greta", "Greta, the grocer"),
    ("bird", "sky bird seen head on, gliding (both ways)"), ("bruno", "Bruno, the baker"),
    ("mayor", "Mayor Plumbottom"), ("brask", "Sergeant Brask of the watch"),
    ("spark", "works spark drone"), ("pip", "Pip, the schoolboy"),
    ("mossbeard", "Mossbeard, the toll keeper"),
    ("apple", "the thrown object of room 28"),
    ("dog_left_a", "the dog (follower) walking left"), ("dog_left_b", ""), ("dog_right_a", "walking right"), ("dog_right_b", ""),
    ("ball_a", "bouncing ball of the shaft (spawn_ball starts at 20)"), ("ball_b", ""), ("ball_c", ""), ("ball_d", ""),
    ("grindle", "Grindle, the miller"), ("molly", "Foreman Molly"), ("salt", "Captain Salt"),
    ("grimsby", "Grimsby, the ghost butler"), ("cloud_spirit", "Nimbus, a cloud spirit"),
]

# Box of each misc frame: the sprite is drawn with its box's top-left at the actor's x, y.
MISC_BOX = {
    "rat": (24, 16), "bat": (16, 16), "spider": (16, 16), "bird": (16, 16), "spark": (16, 16),
    "apple": (8, 8), "dog": (24, 24), "ball": (16, 16), "cloud": (24, 24),
}


def misc_box(name):
    return MISC_BOX.get(name.split("_")[0], (24, 24))  # the characters stand in 24 x 24


def catalogue_markdown():
    L = ["## Objects sheet (16 x 16 items, 16 columns)", "",
         "Object 0 is the shades (carried: the shades overlay); give object 43 the cloak graphic",
         "(carried: the outline look).", "", "| graphic | name |", "|---|---|"]
    for i, n in enumerate(OBJECTS):
        L.append("| %d | %s |" % (i, n))
    L += ["", "## misc sprite frames (actors, balls, thrown object)", "",
          "Each frame is drawn with its box's top-left corner at the actor's x, y; the figure stands",
          "on the box's bottom edge.", "", "| frame | name | box w x h | use |", "|---|---|---|---|"]
    for i, (n, u) in enumerate(MISC):
        w, h = misc_box(n)
        L.append("| %d | %s | %d x %d | %s |" % (i, n, w, h, u))
    L += ["", "## Other sprite sets", "",
          "- frank: 2 frames, walking right (box 32 x 24), the walker of rooms 29/30.",
          "- balloon: 9 frames, the ride balloon: 0-3 inflating on the right, 4 full, 5-8 deflating on the left;",
          "  its box is 24 x 32 and rests on the floor at the player's feet when boarding.",
          "- chandel: 2 frames, left and right half of a 64 x 32 chandelier (lift type 3).",
          "- lifts: type 0 a cage 48 x 70 hung from the rope, its floor on rows 66-69 (stand-on top 42);",
          "  type 1 a wooden and type 2 a metal platform, 80 x 28, deck from row 4 (stand-on top -20);",
          "  a lift record with h 10 draws a platform's deck without its under-frame. Lift bodies are",
          "  copied opaque, so none is left empty: the cage is a closed car with a plank back wall, the",
          "  platforms a railing, a deck and a plated under-frame in the slate of the works' walls.",
          "- wobbert: frames follow the player states (walk left 0-7, right 8-15, jump left 16-18,",
          "  stop left 19-20, jump right 21-23, stop right 24-25, stand 26, jump up 27, idle 28-34,",
          "  dying 35-45 (38 also hurt), 46 waving, 47 surprised, ride 48-59, bat swing 60-65).",
          "", "## Panel and screens", "",
          "- The panel face is colour 10; the energy bar sits on colour 0 and lights in red, gold and green.",
          "- Full-screen headers (2 rows of 20 tiles): header_tl, header_t x 18, header_tr over",
          "  header_bl, header_b x 18, header_br (tiles 1048-1053); header_star 1054 as a sprinkle.",
          "  The logo (96 x 48) is drawn at x 112, y 4 over them.",
          "- Shadow-style texts (titles) are drawn in white: keep them over dark tiles.", "",
          "## Font", "",
          "Codes 32 to 90. Text may use A-Z, 0-9 (drawn as the letter O for zero), space and",
          "! ( ) , . : ; > ? @. The characters \" # $ % & ' * + - / < = are speech-bubble pieces and must",
          "not appear in texts (no apostrophes).", ""]
    return "\n".join(L)
