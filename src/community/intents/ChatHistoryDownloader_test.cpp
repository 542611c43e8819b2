/*
 * Tests the file name rule by itself and then whole downloads against a loopback HTTP server. A
 * test sets the status, header and body to be served, calls Download and compares the one line
 * that the success or error subscription wrote. Download runs the loop until that line arrives, so
 * the coroutine, the request and the file write have finished when it returns. The files are then
 * read back from a temporary folder.
 */
#include "src/community/intents/ChatHistoryDownloader.h"

#include "platform/device/AtomicFile.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

TEST(ChatExportFileNameTest, OnlyTheLastComponentOfTheQuotedNameAndChatTxtForWhatNamesNoFile)
{
    // The name runs from the first quote to the last, so inner quotes stay part of it. Both
    // separators cut, and a name that ends up empty, "." or ".." gives the default.
    const struct {
        std::optional<std::string> header;
        const char* expected;
    } cases[] = {
        {std::nullopt, "chat.txt"},
        {"attachment", "chat.txt"},
        {"attachment; filename=\"\"", "chat.txt"},
        {"attachment; filename=\"history.txt\"", "history.txt"},
        {"attachment; filename=\"a \"quoted\" name.txt\"", "a \"quoted\" name.txt"},
        {"attachment; filename=\"../../x\"", "x"},
        {"attachment; filename=\"..\\\\..\\\\y.txt\"", "y.txt"},
        {"attachment; filename=\"/etc/\"", "chat.txt"},
        {"attachment; filename=\".\"", "chat.txt"},
        {"attachment; filename=\"..\"", "chat.txt"},
        {"attachment; filename=\"a/..\"", "chat.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatHistoryDownloader::FileNameFrom(c.header), c.expected) << c.header.value_or("(none)");
}

// The downloader against a loopback community whose answer each test sets.
class ChatHistoryDownloaderTest : public ::testing::Test {
protected:
    ChatHistoryDownloaderTest()
    {
        // The handler reads status, disposition and body when a request arrives, so a test has to
        // set them before it calls Download.
        server.Routes().Get("/api/ql/chat/exportChatToTxt",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                ++requests;
                                lastChatId = req.get_param_value("chatId");
                                lastToken = req.get_header_value("accessToken");
                                res.status = status;
                                if (!disposition.empty())
                                    res.set_header("Content-Disposition", disposition);
                                res.set_content(body, "text/plain");
                            });
        server.Start();
        std::filesystem::create_directories(cachePath);
        // Both events are written to one list as "id ok path" or "id error message", so a test
        // sees which of them fired as well as what it carried.
        successSubscription = downloader.OnSuccess().Subscribe(
            [this](const std::string& chatId, const std::string& path) { outcomes.push_back(chatId + " ok " + path); });
        errorSubscription =
            downloader.OnError().Subscribe([this](const std::string& chatId, const std::string& message) {
                outcomes.push_back(chatId + " error " + message);
            });
    }

    // Downloads and runs the loop until the outcome arrived.
    std::string Download(const std::string& chatId)
    {
        // The count from before the call tells a new outcome from those of earlier downloads in
        // the same test.
        const std::size_t before = outcomes.size();
        downloader.DownloadChat(chatId);
        EXPECT_TRUE(loop.RunUntil([&] { return outcomes.size() > before; }, 2000));
        // When nothing arrived in time the result is an empty string, so the caller's comparison
        // fails and back() is not called on an empty list.
        return outcomes.size() > before ? outcomes.back() : std::string();
    }
    std::string Cache(const std::string& name) const { return (cachePath / name).string(); }

    // Order matters from here down: the client needs the loop, the cache path needs the folder,
    // and the downloader takes a reference to the client. Members are destroyed in reverse, so the
    // subscriptions go before the downloader.
    Platform::Loop loop;
    Platform::HttpClient http{loop};
    Platform::Testing::LoopbackServer server;
    Platform::Testing::TempFolder root;
    // Two levels down, so a name climbing out would land inside the test's own folder.
    std::filesystem::path cachePath = root.Path() / "data" / "cache";
    // When set, getToken hands back a failed task with this text; when empty, it yields a fixed
    // token.
    std::optional<std::string> tokenFailure;
    // The functions capture this and are called during a download, not now. That matters for the
    // address, because the server starts only in the constructor's body, after this member is
    // built.
    ChatHistoryDownloader downloader{{[this] {
                                          if (tokenFailure)
                                              return Platform::Task<std::string>::FromException(
                                                  std::make_exception_ptr(std::runtime_error(*tokenFailure)));
                                          return Platform::Task<std::string>::FromResult("community-token");
                                      },
                                      [this] { return server.Url(""); }, http, [this] { return cachePath; }}};
    std::atomic<int> requests{0};
    std::string lastChatId;
    std::string lastToken;
    // The defaults describe a good answer without a file name, which is saved as "chat.txt".
    int status = 200;
    std::string disposition;
    std::string body = "hello\n";
    std::vector<std::string> outcomes;
    Platform::Subscription successSubscription;
    Platform::Subscription errorSubscription;
};

TEST_F(ChatHistoryDownloaderTest, TheTranscriptIsSavedInTheCacheUnderItsNameOrChatTxt)
{
    disposition = "attachment; filename=\"chat-7 history.txt\"";
    EXPECT_EQ(Download("chat 7&x"), "chat 7&x ok " + Cache("chat-7 history.txt"));
    // The id contains a blank and an "&". Getting it back whole shows that it was escaped in the
    // address and decoded again by the server.
    EXPECT_EQ(lastChatId, "chat 7&x") << "percent-encoded on the way";
    EXPECT_EQ(lastToken, "community-token");
    EXPECT_EQ(Platform::ReadWholeFile(Cache("chat-7 history.txt")), "hello\n");

    disposition.clear();
    body = "second\n";
    EXPECT_EQ(Download("c2"), "c2 ok " + Cache("chat.txt"));
    // Same name, new content: the second save replaces the file and neither appends to it nor
    // picks another name.
    body = "replaced\n";
    EXPECT_EQ(Download("c2"), "c2 ok " + Cache("chat.txt"));
    EXPECT_EQ(Platform::ReadWholeFile(Cache("chat.txt")), "replaced\n");
}

TEST_F(ChatHistoryDownloaderTest, ANameReachingOutOfTheCacheIsCutToItsLastComponent)
{
    disposition = "attachment; filename=\"../../x\"";
    EXPECT_EQ(Download("c1"), "c1 ok " + Cache("x"));
    disposition = "attachment; filename=\"..\"";
    EXPECT_EQ(Download("c1"), "c1 ok " + Cache("chat.txt"));
    // From data/cache, "../../x" would end in the root folder and a single step up in data, so
    // both places are checked.
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "data" / "x"));
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "x"));
}

// The downloads share one object on purpose. DownloadChat ignores calls while an id is still held,
// so a failure that left it set would make the next Download run out of time and return an empty
// string.
TEST_F(ChatHistoryDownloaderTest, FailuresReachTheErrorEventAndFreeTheGuard)
{
    status = 500;
    EXPECT_EQ(Download("c1"), "c1 error HTTP Error: 500");
    status = 200;
    body.clear();
    EXPECT_EQ(Download("c1"), "c1 error Empty file");
    tokenFailure = "no token";
    EXPECT_EQ(Download("c1"), "c1 error no token");
    tokenFailure.reset();
    body = "text";
    // The cache folder is a file: nothing can be written under it.
    std::filesystem::remove_all(cachePath);
    ASSERT_TRUE(Platform::WriteFileAtomically(cachePath, "not a folder"));
    const std::string outcome = Download("c1");
    // rfind with position 0 matches only at the start. The text after the prefix comes from the
    // failed write, so it is not compared.
    EXPECT_EQ(outcome.rfind("c1 error Save file error: ", 0), 0u) << outcome;
    std::filesystem::remove(cachePath);
    std::filesystem::create_directories(cachePath);
    EXPECT_EQ(Download("c1"), "c1 ok " + Cache("chat.txt")) << "the guard was freed every time";

    // Comes last, since no later download in this test could get an answer.
    server.Stop();
    EXPECT_EQ(Download("c1"), "c1 error No response");
}

} // namespace
} // namespace Orvane::Testing
