/*
 * Checks the command-line parser through a small helper that returns the outcome, the parsed
 * options and the message together. One test covers accepted values at the edges of their ranges,
 * the other a table of refused arguments.
 */
#include "devserver/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillora::DevServer;

namespace {

struct Parsed {
    bool ok;
    CommandLine line;
    std::string error;
};

Parsed Parse(std::vector<const char*> args)
{
    // Parsing starts at index 1, so a program name must fill index 0 or the first real argument
    // would be skipped.
    args.insert(args.begin(), "quillora-devserver");
    Parsed parsed;
    parsed.ok = ParseCommandLine(static_cast<int>(args.size()), args.data(), parsed.line, parsed.error);
    return parsed;
}

} // namespace

TEST(DevServerCommandLine, ReadsPortDatabaseSeedAndHelp)
{
    // 65535 and 4294967295 are the largest accepted values; the refusal table holds the numbers
    // just above them.
    Parsed p = Parse({"--port", "65535", "--community-port", "8081", "--db", ":memory:", "--seed", "4294967295"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.line.options.port, 65535);
    EXPECT_EQ(p.line.options.communityPort, 8081);
    EXPECT_EQ(p.line.options.db, ":memory:");
    EXPECT_EQ(p.line.options.seed, 4294967295u);
    EXPECT_FALSE(p.line.help);

    // Zero is the lower edge and must be accepted, not treated as missing.
    Parsed zero = Parse({"--port", "0", "--seed", "0"});
    ASSERT_TRUE(zero.ok) << zero.error;
    EXPECT_EQ(zero.line.options.port, 0);
    EXPECT_EQ(zero.line.options.seed, 0u);

    EXPECT_TRUE(Parse({"--help"}).line.help);
    EXPECT_TRUE(Parse({"-h"}).ok);
    EXPECT_NE(Usage().find("--port"), std::string::npos);
}

TEST(DevServerCommandLine, RefusesNumbersThatAreNotWholeOrOutOfRange)
{
    struct Case {
        std::vector<const char*> args;
        // Text that the error must contain. The quoted forms also prove that the offending value
        // is echoed unchanged, such as the leading space in ' 80'.
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {{"--port", "70000"}, "'70000'"},
        {{"--port", "65536"}, "'65536'"},
        {{"--port", "0x"}, "'0x'"},
        {{"--port", "-1"}, "'-1'"},
        {{"--community-port", "65536"}, "--community-port"},
        {{"--community-port"}, "--community-port needs a value"},
        {{"--port", ""}, "--port"},
        {{"--port", " 80"}, "' 80'"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed", "4294967296"}, "'4294967296'"},
        {{"--seed", "7seven"}, "'7seven'"},
        {{"--port"}, "--port needs a value"},
        {{"--db", ""}, "--db"},
        {{"--verbose"}, "unknown option '--verbose'"},
        {{"8080"}, "unknown option '8080'"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        // Expectations rather than assertions let the remaining cases run after one fails.
        EXPECT_FALSE(p.ok) << c.mentions;
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
    }
}
