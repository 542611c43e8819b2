#include "platform/device/BackgroundWriter.h"

#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using Platform::BackgroundWriter;

namespace {

struct Journal {
    std::mutex mutex;
    std::vector<int> runs;
    void Add(int job)
    {
        std::lock_guard lock(mutex);
        runs.push_back(job);
    }
};

} // namespace

TEST(BackgroundWriter, JobsRunInOrderAndAWaitingJobGivesWayToANewerOne)
{
    Journal journal;
    std::promise<void> started, release;
    auto released = release.get_future().share();
    BackgroundWriter writer;
    writer.Post([&] {
        started.set_value();
        released.wait();
        journal.Add(1);
    });
    started.get_future().wait();
    // Both wait behind the running job; only the newer one is worth writing.
    writer.Post([&] { journal.Add(2); });
    writer.Post([&] { journal.Add(3); });
    EXPECT_TRUE(writer.IsBusy());
    release.set_value();
    writer.Wait();
    EXPECT_FALSE(writer.IsBusy());
    EXPECT_EQ(journal.runs, (std::vector<int>{1, 3}));

    writer.Post([&] { journal.Add(4); });
    writer.Wait();
    EXPECT_EQ(journal.runs.back(), 4);
}

TEST(BackgroundWriter, DestroyingTheWriterRunsTheLastJobFirst)
{
    Journal journal;
    {
        BackgroundWriter writer;
        for (int job = 1; job <= 3; ++job)
            writer.Post([&journal, job] { journal.Add(job); });
    }
    ASSERT_FALSE(journal.runs.empty());
    EXPECT_EQ(journal.runs.back(), 3);
}

TEST(BackgroundWriter, WaitWithNothingPostedReturnsAtOnce)
{
    BackgroundWriter writer;
    writer.Wait();
    EXPECT_FALSE(writer.IsBusy());
}
