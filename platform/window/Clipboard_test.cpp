/*
 * Checks the in-process fallback, line break included; it relies on SDL video not running in the
 * test process.
 */
#include "platform/window/Clipboard.h"

#include <gtest/gtest.h>

namespace Platform {

TEST(Clipboard, WithoutAWindowSystemTheTextStaysInTheProcess)
{
    Clipboard clipboard;
    EXPECT_EQ(clipboard.GetText(), "");
    clipboard.SetText("Read this\nhttps://example.test/x");
    EXPECT_EQ(clipboard.GetText(), "Read this\nhttps://example.test/x");
}

} // namespace Platform
