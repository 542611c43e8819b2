/*
 * Checks the order, replacement, shutdown and result reporting of a background writer. Jobs note
 * their number in a journal or simply return a result, and the tests read both after Wait or after
 * the writer's destruction. Where timing matters, a pair of promises holds one job in mid-run
 * while newer ones are posted, so the outcome does not depend on scheduling.
 */
#include "platform/device/BackgroundWriter.h"

#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using Platform::BackgroundWriter;

namespace {

// Jobs add to the journal from the writer's thread, hence the mutex; the tests read runs without
// it once Wait or the destructor has finished those jobs.
struct Journal {
    std::mutex mutex;
    std::vector<int> runs;
    bool Add(int job)
    {
        std::lock_guard lock(mutex);
        runs.push_back(job);
        return true;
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
        return journal.Add(1);
    });
    // Job 1 must have left the waiting slot before 2 and 3 are posted, otherwise they could
    // replace it and 1 would be missing from the journal.
    started.get_future().wait();
    // Both wait behind the running job; only the newer one is worth writing.
    writer.Post([&] { return journal.Add(2); });
    writer.Post([&] { return journal.Add(3); });
    EXPECT_TRUE(writer.IsBusy());
    release.set_value();
    EXPECT_TRUE(writer.Wait());
    EXPECT_FALSE(writer.IsBusy());
    EXPECT_EQ(journal.runs, (std::vector<int>{1, 3}));

    writer.Post([&] { return journal.Add(4); });
    EXPECT_TRUE(writer.Wait());
    EXPECT_EQ(journal.runs.back(), 4);
}

// Jobs 1 and 2 may or may not run, depending on how fast the thread picks them up, so only the
// last entry is certain.
TEST(BackgroundWriter, DestroyingTheWriterRunsTheLastJobFirst)
{
    Journal journal;
    {
        BackgroundWriter writer;
        for (int job = 1; job <= 3; ++job)
            writer.Post([&journal, job] { return journal.Add(job); });
    }
    ASSERT_FALSE(journal.runs.empty());
    EXPECT_EQ(journal.runs.back(), 3);
}

TEST(BackgroundWriter, WaitWithNothingPostedReturnsAtOnce)
{
    BackgroundWriter writer;
    EXPECT_TRUE(writer.Wait());
    EXPECT_FALSE(writer.IsBusy());
}

// A failure stays reported until a later job has written everything again.
TEST(BackgroundWriter, WaitReportsTheOutcomeOfTheLastJobThatRan)
{
    BackgroundWriter writer;
    writer.Post([] { return false; });
    EXPECT_FALSE(writer.Wait());
    // Waiting does not use up the failure.
    EXPECT_FALSE(writer.Wait());
    writer.Post([] { return true; });
    EXPECT_TRUE(writer.Wait());

    // A failed job that a newer one replaced before it ran is not reported.
    std::promise<void> started, release;
    auto released = release.get_future().share();
    writer.Post([&] {
        started.set_value();
        released.wait();
        return true;
    });
    started.get_future().wait();
    writer.Post([] { return false; });
    writer.Post([] { return true; });
    release.set_value();
    EXPECT_TRUE(writer.Wait());
}
