/*
 * Checks the texts of a support e-mail without opening a mail program. The first two tests cover
 * the escaping and the mailto address, the last the diagnostic lines. They call static functions
 * with fixed values, so no device, account or configuration is needed.
 */
#include "src/engagement/support/EmailController.h"
#include "src/engagement/support/SupportEmailSender.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvane::Analytics {
namespace {

TEST(EmailControllerTest, BlanksAreSentAsPercentTwentyAndATextsOwnPlusStaysAPlus)
{
    EXPECT_EQ(EmailController::EscapeURL("Support request"), "Support%20request");
    // An escaped plus cannot be confused with a blank, which has its own code here.
    EXPECT_EQ(EmailController::EscapeURL("a+b c"), "a%2Bb%20c");
    EXPECT_EQ(EmailController::EscapeURL("x\ny&z=1?"), "x%0Ay%26z%3D1%3F");
    // Escaping goes by UTF-8 byte: six letters of two bytes each give twelve codes.
    EXPECT_EQ(EmailController::EscapeURL("Привет"), "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82");
    EXPECT_EQ(EmailController::EscapeURL("file-name_1.txt"), "file-name_1.txt");
}

TEST(EmailControllerTest, TheAddressJoinsTheRecipientsAndEscapesOnlySubjectAndBody)
{
    // The @ signs and the comma between recipients stay as they are.
    EXPECT_EQ(EmailController::MailtoAddress("Hi there", "Line 1\nLine 2", {"help@quillora.app", "b@x.org"}),
              "mailto:help@quillora.app,b@x.org?subject=Hi%20there&body=Line%201%0ALine%202");
    // Missing texts keep their parameters, with nothing after the equals sign.
    EXPECT_EQ(EmailController::MailtoAddress(std::nullopt, std::nullopt, {}), "mailto:?subject=&body=");
}

TEST(SupportEmailSenderTest, TheDiagnosticsComeInTheirOrderAndTheRegionOnlyOnceSeen)
{
    SupportEmailSender::Diagnostics d;
    d.operatingSystem = "Debian 12";
    d.applicationVersion = "1.2.3";
    d.buildNumber = "45";
    d.deviceModel = "Desktop";
    d.accountId = 17;
    d.ghostId = "ghost-9";
    d.systemLanguage = "English";
    d.appLanguage = "ru";
    const std::string withoutRegion = "OS: Debian 12\n"
                                      "Build version: 1.2.3 #45\n"
                                      "Device model: Desktop\n"
                                      "Backend ID: 17\n"
                                      "Client ID: ghost-9\n"
                                      "System Language: English\n"
                                      "App Language: ru\n"
                                      "Source: Support\n";
    EXPECT_EQ(SupportEmailSender::DiagnosticLines(d, SupportEmailSource::Support, {}), withoutRegion);

    d.region = "DE";
    // The region comes after the source and before the extra pairs, which follow in the order
    // given.
    EXPECT_EQ(SupportEmailSender::DiagnosticLines(d, SupportEmailSource::PaymentValidation,
                                                  {{"ErrorCode", "7"}, {"TransactionId", "t-1"}}),
              "OS: Debian 12\nBuild version: 1.2.3 #45\nDevice model: Desktop\nBackend ID: 17\nClient ID: ghost-9\n"
              "System Language: English\nApp Language: ru\nSource: PaymentValidation\nRegion: DE\n"
              "ErrorCode: 7\nTransactionId: t-1\n");
    EXPECT_STREQ(SupportEmailSender::SourceName(SupportEmailSource::Feedback), "Feedback");
}

} // namespace
} // namespace Orvane::Analytics
