// What a player tells apart only by looking: in the shipped world every named object and every
// talking character has a picture that nothing else in the world shows.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "support/test_support.h"
#include "world/world.h"

namespace {

const world::World& shippedWorld() {
    static const std::optional<world::World> loaded =
        world::loadWorld(testing_support::sourceDir() / "data" / "world" / "world.json");
    EXPECT_TRUE(loaded.has_value());
    static const world::World empty;
    return loaded ? *loaded : empty;
}

std::string objectLabel(const world::World& w, std::size_t i) {
    const int name = w.objects[i].name;
    if (name >= 0 && static_cast<std::size_t>(name) < w.objectNames.size())
        return w.objectNames[static_cast<std::size_t>(name)];
    return "object " + std::to_string(i);
}

// Scenery shares no picture with a thing to pick up either: a player takes the one for the other.
TEST(ShippedLooks, EveryNamedObjectHasAPictureNoOtherObjectShows) {
    const world::World& w = shippedWorld();
    std::map<int, std::vector<std::size_t>> byGraphic;
    for (std::size_t i = 0; i < w.objects.size(); ++i) byGraphic[w.objects[i].graphic].push_back(i);
    int named = 0;
    for (std::size_t i = 0; i < w.objects.size(); ++i) {
        if (w.objects[i].name < 0) continue;
        ++named;
        for (std::size_t other : byGraphic[w.objects[i].graphic]) {
            EXPECT_EQ(other, i) << objectLabel(w, i) << " looks like " << objectLabel(w, other);
        }
    }
    EXPECT_GT(named, 0);
}

// Talkers stand still and never touch Wobbert: their type's hit box has no width. The follower
// (state 5) and the enemies patrol with boxes of their own.
TEST(ShippedLooks, EveryTalkingCharacterShowsFramesNoOtherActorShows) {
    const world::World& w = shippedWorld();
    std::map<int, const world::ActorType*> types;
    for (const world::ActorType& t : w.actorTypes) types[t.offset] = &t;
    std::map<int, std::set<std::size_t>> shownBy;  // misc frame -> actors that show it
    std::vector<std::size_t> talkers;
    for (std::size_t i = 0; i < w.actors.size(); ++i) {
        const auto it = types.find(w.actors[i].graphic);
        ASSERT_NE(it, types.end()) << "actor " << i;
        for (int f : it->second->framesLeft) shownBy[f].insert(i);
        for (int f : it->second->framesRight) shownBy[f].insert(i);
        if (it->second->box[2] == 0 && w.actors[i].state != 5) talkers.push_back(i);
    }
    EXPECT_GE(talkers.size(), 10u);
    for (std::size_t i : talkers) {
        const world::ActorType& t = *types[w.actors[i].graphic];
        for (int f : t.framesLeft) {
            EXPECT_EQ(shownBy[f].size(), 1u)
                << "the talker in room " << w.actors[i].room << " shares frame " << f;
        }
    }
}

}  // namespace
