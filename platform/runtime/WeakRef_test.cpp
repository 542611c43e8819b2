/*
 * Checks that a weak handle follows its target's lifetime, both for an object deriving from
 * Trackable and for one owned by a shared_ptr.
 */
#include "platform/runtime/WeakRef.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Platform;

TEST(Weak, ReportsWhetherTheObjectStillLives)
{
    struct Screen : Trackable {
        int value = 7;
    };
    Weak<Screen> handle;
    {
        Screen screen;
        handle = &screen;
        ASSERT_TRUE(handle.IsAlive());
        EXPECT_EQ(handle->value, 7);
        Screen copy = screen; // a copy has a life of its own
        Weak<Screen> copyHandle = &copy;
        EXPECT_NE(copyHandle.Get(), handle.Get());
    }
    // The handle is declared outside the inner scope, so this reads its expiry without touching
    // the destroyed screen.
    EXPECT_FALSE(IsAlive(handle));
    EXPECT_EQ(handle.Get(), nullptr);

    auto shared = std::make_shared<int>(1);
    Weak<int> fromShared = shared;
    EXPECT_TRUE(fromShared.IsAlive());
    shared.reset();
    EXPECT_FALSE(fromShared.IsAlive());
}
