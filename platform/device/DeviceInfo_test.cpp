/*
 * Checks the device facts and settings against a real temporary folder, so the id file is truly
 * written and read back. Separate DeviceInfo objects on the same folders stand for successive runs
 * of the app. URL tests look at the record and at the app's handler, and use only addresses that
 * never start another program. Reachability is forced, which keeps the results independent of the
 * machine's network.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/device/DeviceFolders.h"
#include "platform/device/TempFolder_testsupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

using namespace Platform;
using Platform::Testing::TempFolder;

TEST(DeviceInfo, SystemLanguageFollowsTheLocaleName)
{
    // Covers the cut at "." and "@", the Chinese regions, codes that share a language, mixed case,
    // and names that must give Unknown.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::German},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"hr_HR", SystemLanguage::SerboCroatian},
        {"uk_UA", SystemLanguage::Ukrainian},
        {"HE_il", SystemLanguage::Hebrew},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(SystemLanguageFromLocale(locale), expected) << locale;
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::English), "English");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST(DeviceInfo, TheDeviceIdIsMadeOnceAndKept)
{
    TempFolder folder;
    DeviceFolders folders(folder.Path());
    std::string first;
    {
        // The inner scope ends this object, so the id compared further down has to come from the
        // file and not from its cache.
        DeviceInfo info(folders, {});
        first = info.DeviceUniqueIdentifier();
        EXPECT_EQ(info.DeviceUniqueIdentifier(), first);
    }
    // The pattern pins the version digit 4 and a variant digit of 8, 9, a or b.
    EXPECT_TRUE(
        std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << first;
    EXPECT_EQ(DeviceInfo(folders, {}).DeviceUniqueIdentifier(), first);

    // A damaged id file gives a fresh id instead of garbage.
    std::ofstream(folders.PersistentDataPath() / "device-id") << "not-an-id";
    const std::string replaced = DeviceInfo(folders, {}).DeviceUniqueIdentifier();
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced.size(), 36u);
    // The replacement must have been saved over the damaged file, otherwise this new object would
    // make yet another id.
    EXPECT_EQ(DeviceInfo(folders, {}).DeviceUniqueIdentifier(), replaced);
}

TEST(DeviceInfo, ReportsTheAppIdentityAndTheLanguageOfItsLocale)
{
    TempFolder folder;
    DeviceFolders folders(folder.Path());
    DeviceInfoOptions options;
    options.appVersion = "2.3.1";
    options.bundleId = "com.example.reader";
    // Setting the locale here keeps the result independent of the environment the tests run in.
    options.locale = "fr_FR.UTF-8";
    DeviceInfo info(folders, options);
    EXPECT_EQ(info.AppVersion(), "2.3.1");
    EXPECT_EQ(info.BundleId(), "com.example.reader");
    EXPECT_EQ(info.GetSystemLanguage(), SystemLanguage::French);
    // Both texts depend on the machine, but each has a fallback, so they can be checked for not
    // being empty.
    EXPECT_FALSE(info.DeviceModel().empty());
    EXPECT_FALSE(info.OperatingSystem().empty());
}

TEST(DeviceInfo, OpenUrlIsRecordedWithoutOpeningAnythingByDefault)
{
    TempFolder folder;
    DeviceFolders folders(folder.Path());
    DeviceInfo info(folders, {});
    info.OpenUrl("https://example.com/store");
    info.OpenUrl("mailto:support@example.com");
    EXPECT_EQ(info.OpenedUrls(), (std::vector<std::string>{"https://example.com/store", "mailto:support@example.com"}));
}

// openUrls is on to show that the handler comes before any outside program.
TEST(DeviceInfo, LinksOfTheAppsSchemeGoToItsHandlerEvenWhenLinksOpenOutside)
{
    TempFolder folder;
    DeviceFolders folders(folder.Path());
    DeviceInfoOptions options;
    options.openUrls = true;
    DeviceInfo info(folders, options);
    std::vector<std::string> handled;
    info.SetAppUrlHandler("quillora:", [&](const std::string& url) { handled.push_back(url); });
    info.OpenUrl("QUILLORA://open?deep_link_value=x");
    // Nothing follows the scheme, so the handler is not called; the URL then fails the check for
    // web and mail addresses and is dropped with a warning.
    info.OpenUrl("quillora:");
    EXPECT_EQ(handled, (std::vector<std::string>{"QUILLORA://open?deep_link_value=x"}));
    // Clearing the handler sends the app's links down the ordinary path, where their scheme is
    // refused, so the count stays at 1.
    info.SetAppUrlHandler({}, {});
    info.OpenUrl("quillora://open");
    EXPECT_EQ(handled.size(), 1u);
}

TEST(DeviceInfo, DeviceSettingsAndQuit)
{
    TempFolder folder;
    DeviceFolders folders(folder.Path());
    DeviceInfo info(folders, {});

    info.ForceInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(info.InternetReachability(), NetworkReachability::NotReachable);
    // The system lookup never reports this value, so seeing it proves the forced one is used.
    info.ForceInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(info.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    info.SetSleepTimeout(DeviceInfo::SleepTimeoutNeverSleep);
    EXPECT_EQ(info.SleepTimeout(), -1);

    int applied = 0;
    info.SetTargetFrameRateListener([&](int fps) { applied = fps; });
    info.SetTargetFrameRate(120);
    EXPECT_EQ(info.TargetFrameRate(), 120);
    EXPECT_EQ(applied, 120);

    int quits = 0;
    info.SetQuitListener([&] { ++quits; });
    EXPECT_FALSE(info.IsQuitRequested());
    info.Quit();
    // The second request must not reach the listener again.
    info.Quit();
    EXPECT_TRUE(info.IsQuitRequested());
    EXPECT_EQ(quits, 1);
}
