/*
 * Checks the joined list of language names and the error line logged when there is nothing to
 * list. Captured lines are compared as well as the returned text, so a stray or repeated log entry
 * fails the test too.
 */
#include "src/core/util/LocalizationUtility.h"

#include "src/core/logging/ErrorLines_testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane {
namespace {

using Testing::ErrorLines;

TEST(FormatLanguageList, NativeNamesJoinedByOneBlank)
{
    struct Case {
        std::vector<std::string> codes;
        std::string expected;
    };
    // The regional codes expect the region in brackets, written in the language's own spelling.
    for (const Case& c : std::vector<Case>{
             {{"en", "ru"}, "English Русский"},
             {{"pt-BR"}, "Português (Brasil)"},
             {{"de", "es-MX", "tr"}, "Deutsch Español (México) Türkçe"},
             // A code without a known culture shows as itself.
             {{"xx", "en"}, "xx English"},
         }) {
        SCOPED_TRACE(c.expected);
        ErrorLines errors;
        // Passes a reference, so this also covers the overload that forwards to the pointer
        // version.
        EXPECT_EQ(LocalizationUtility::FormatLanguageList(c.codes), c.expected);
        EXPECT_TRUE(errors.Lines().empty());
    }
}

TEST(FormatLanguageList, AnAbsentOrEmptyListLogsOnceAndGivesEmptyText)
{
    const std::vector<std::string> empty;
    // The cast gives both list entries the same pointer type, which the braced list needs to
    // deduce its element type.
    for (const std::vector<std::string>* list : {static_cast<const std::vector<std::string>*>(nullptr), &empty}) {
        ErrorLines errors;
        EXPECT_EQ(LocalizationUtility::FormatLanguageList(list), "");
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_EQ(errors.Lines()[0], "[LocalizationUtility] Strip locales is null or empty");
    }
}

} // namespace
} // namespace Orvane
