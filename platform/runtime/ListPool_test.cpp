#include "platform/runtime/ListPool.h"
#include "platform/runtime/Weak.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Platform;

TEST(ListPool, HandsOutEmptyListsAndReusesTheirStorage)
{
    struct Tag {
        int v;
    };
    std::vector<Tag> list = ListPool<Tag>::Get();
    list.resize(100);
    const Tag* storage = list.data();
    ListPool<Tag>::Release(list);
    EXPECT_TRUE(list.empty());
    {
        ListPool<Tag>::Lease lease;
        EXPECT_TRUE(lease->empty());
        EXPECT_GE(lease->capacity(), 100u);
        lease->resize(100);
        EXPECT_EQ(lease->data(), storage);
    }
    EXPECT_EQ(ListPool<Tag>::FreeCount(), 1u);
}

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
    EXPECT_FALSE(IsAlive(handle));
    EXPECT_EQ(handle.Get(), nullptr);

    auto shared = std::make_shared<int>(1);
    Weak<int> fromShared = shared;
    EXPECT_TRUE(fromShared.IsAlive());
    shared.reset();
    EXPECT_FALSE(fromShared.IsAlive());
}
