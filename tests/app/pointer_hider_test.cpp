/*
 * Checks that the pointer shows for two seconds after its latest move, and stays hidden before any
 * move and after forget.
 */
#include "app/play/pointer_hider.h"

#include <gtest/gtest.h>

namespace {

TEST(PointerHider, ShowsForTwoSecondsAfterEachMoveAndHidesOnFullscreen) {
    app::PointerHider pointer;
    EXPECT_FALSE(pointer.visible(0.0));
    pointer.moved(10.0);
    EXPECT_TRUE(pointer.visible(10.0));
    EXPECT_TRUE(pointer.visible(11.9));
    EXPECT_FALSE(pointer.visible(12.0));
    // A later move restarts the window, so it now lasts until 13.5 and 13.0 still shows.
    pointer.moved(11.5);
    EXPECT_TRUE(pointer.visible(13.0));
    pointer.forget();
    EXPECT_FALSE(pointer.visible(13.0));
}

}  // namespace
