#include "platform/runtime/ListPool.h"

#include <gtest/gtest.h>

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
