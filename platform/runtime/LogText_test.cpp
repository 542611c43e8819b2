#include "platform/runtime/LogText.h"

#include "platform/runtime/EngineLog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Platform;

TEST(LogText, KeepsShortTextsAndCutsLongOnesWithTheirSize)
{
    EXPECT_EQ(CapLoggedText(""), "");
    const std::string limit(LoggedTextLimit, 'a');
    EXPECT_EQ(CapLoggedText(limit), limit);
    EXPECT_EQ(CapLoggedText(limit + "b"), limit + "... (1025 characters)");
    EXPECT_EQ(CapLoggedText(std::string(30000, 'x')), std::string(LoggedTextLimit, 'x') + "... (30000 characters)");

    // "é" is two bytes; the one that would be cut in half is left out entirely.
    const std::string accents = std::string(LoggedTextLimit - 1, 'a') + "\xC3\xA9" + "tail";
    EXPECT_EQ(CapLoggedText(accents), std::string(LoggedTextLimit - 1, 'a') + "... (1029 characters)");
}

TEST(LogText, AnExceptionEntryCarriesItsMessageCapped)
{
    std::vector<std::string> lines;
    auto logged = EngineLog::AddCallback(
        [&](const std::string& message, const std::string&, LogType) { lines.push_back(message); });
    const std::string body(30000, 'x');
    EngineLog::LogException(std::runtime_error(body));
    EngineLog::LogException(std::make_exception_ptr(std::runtime_error(body)));
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_LT(line.size(), LoggedTextLimit + 100);
        EXPECT_NE(line.find("... (30000 characters)"), std::string::npos) << line.substr(0, 80);
    }
}

TEST(LogText, AnExceptionIsNamedByItsMessageCappedOrElseByItsType)
{
    EXPECT_EQ(ExceptionText(std::runtime_error("HTTP 500")), "HTTP 500");
    EXPECT_EQ(ExceptionText(std::runtime_error("")), "std::runtime_error without a message");
    EXPECT_EQ(ExceptionText(std::out_of_range(std::string(30000, 'x'))), CapLoggedText(std::string(30000, 'x')));
}
