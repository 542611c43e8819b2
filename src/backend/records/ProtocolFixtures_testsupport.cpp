/*
 * Supplies the record tests with sample texts from disk and with a count of the reader's
 * complaints.
 */
#include "src/backend/records/ProtocolFixtures_testsupport.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "src/core/logging/Vessik.h"

namespace Orvane::Protocol::Testing {

std::string ReadProtocolFixture(std::string_view name)
{
    const std::string path = std::string(QUILLORA_SOURCE_DIR) + "/tests/fixtures/protocol/" + std::string(name);
    // Binary mode keeps line endings as they are in the file on each platform.
    std::ifstream file(path, std::ios::binary);
    // The expectation marks the test as failed but does not stop it; the function then returns an
    // empty string.
    EXPECT_TRUE(file.good()) << "missing fixture " << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The callback writes through `this`, so the counter must stay where it was built while
// subscribed.
MismatchLogCounter::MismatchLogCounter()
    : _subscription(Vessik::SubscribeLogMessageReceived(
          [this](Platform::LogType, const std::string& message, const std::string& channel) {
              if (channel == "JsonReader") {
                  ++_count;
                  _last = message;
              }
          }))
{
}

} // namespace Orvane::Protocol::Testing
