/*
 * Tests AppPreferences over a real preference store kept in a temporary file. Many tests go around
 * the wrapper and read or write the store directly, to see the exact stored text or to plant
 * values the wrapper would not write. Because an instance caches what it has read, tests that must
 * parse stored text again use a new instance or a fresh key.
 */
#include "src/core/storage/AppPreferences.h"

#include <gtest/gtest.h>

#include <locale>

#include "platform/device/TempFolder_testsupport.h"
#include "src/core/json/DateTimeFormats.h"

namespace Orvane::StorageSystem {
namespace {

class AppPreferencesTest : public testing::Test {
protected:
    Platform::Testing::TempFolder temp;
    Platform::PreferenceStore store{temp / "prefs.json"};
    AppPreferences preferences{store};
};

TEST_F(AppPreferencesTest, SecondStoredTypeIsRefusedWithTheMessage)
{
    store.SetString("lang", "en");
    // This read is what ties the key to text; the value was put straight into the store, which the
    // wrapper had not seen.
    EXPECT_EQ(preferences.GetString("lang"), "en");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(preferences.SetInt("lang", 5));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Possible PreferenceStore value override by key: 'lang' with value: '5'"),
              std::string::npos);
    EXPECT_EQ(store.GetString("lang"), "en");

    preferences.SetFloat("volume", 0.5f);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(preferences.SetString("volume", "loud"));
    // A bool is written as an int, so it clashes with the cached float just as text does.
    EXPECT_FALSE(preferences.SetBool("volume", true));
    testing::internal::GetCapturedStderr();
    EXPECT_FLOAT_EQ(preferences.GetFloat("volume"), 0.5f);
}

TEST_F(AppPreferencesTest, KeyMissingFromTheStoreIsNotCachedSoAnotherTypeMayWriteIt)
{
    // Returning the default leaves no trace in the string cache, or the SetInt below would be
    // refused.
    EXPECT_EQ(preferences.GetString("count", "none"), "none");
    EXPECT_TRUE(preferences.SetInt("count", 3));
    EXPECT_EQ(preferences.GetInt("count"), 3);
}

TEST_F(AppPreferencesTest, EveryWriteIsSavedWithoutAnExplicitSave)
{
    preferences.SetInt("a", 1);
    preferences.SetDouble("d", 2.25);
    // The setters only request a save, so the test waits for the file before a second store opens
    // it.
    EXPECT_TRUE(store.WaitForWrites());
    Platform::PreferenceStore reopened(temp / "prefs.json");
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_EQ(reopened.GetString("d"), "2.25");
}

TEST_F(AppPreferencesTest, AKeyIsReadFromTheStoreAtMostOnce)
{
    store.SetInt("launches", 4);
    EXPECT_EQ(preferences.GetInt("launches"), 4);
    store.SetInt("launches", 9); // behind the wrapper's back
    EXPECT_EQ(preferences.GetInt("launches"), 4);
}

TEST_F(AppPreferencesTest, BoolIsOneOrZero)
{
    // Any number but 1 is false, and the default of true does not apply because the key exists.
    store.SetInt("two", 2);
    EXPECT_FALSE(preferences.GetBool("two", true));
    // The missing key starts from the default false, so the first toggle stores 1 and the second
    // 0.
    EXPECT_TRUE(preferences.ToggleBool("missing"));
    EXPECT_EQ(store.GetInt("missing"), 1);
    EXPECT_FALSE(preferences.ToggleBool("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_TRUE(preferences.GetBool("absent", true));
}

TEST_F(AppPreferencesTest, DateIsUtcTicksPlusTwoToThe62AndReadsBackInLocalTime)
{
    const DateTime utc(2024, 5, 6, 7, 8, 9, 10, DateTimeKind::Utc);
    preferences.SetDate("utc", utc);
    // The sum matches only if bit 62 was free in the tick count.
    EXPECT_EQ(store.GetString("utc"), std::to_string(utc.Ticks() + (std::int64_t{1} << 62)));

    const DateTime local = Json::DateTimeFormats::ToLocal(utc);
    preferences.SetDate("local", local);
    // Both keys describe the same moment, so their texts must be equal.
    EXPECT_EQ(store.GetString("local"), store.GetString("utc"));
    const DateTime back = preferences.GetDate("local");
    EXPECT_EQ(back, local);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);

    const DateTime fallback(2000, 1, 1);
    // In turn: no text, no digits, a trailing letter, and a number whose ticks lie beyond the last
    // date.
    for (const char* text : {"", "soon", "12x", "9223372036854775807"}) {
        // Each text gets its own key, as a cached read would otherwise hide the next text.
        store.SetString(std::string("bad") + text, text);
        EXPECT_EQ(preferences.GetDate(std::string("bad") + text, fallback), fallback) << text;
    }
    EXPECT_EQ(preferences.GetDate("never"), DateTime::MinValue());
}

TEST_F(AppPreferencesTest, TimeSpanUsesTheConstantForm)
{
    // The expected text doubles as the key. In the second case 600 milliseconds appear as seven
    // decimals.
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {TimeSpan(0, 1, 2, 3), "01:02:03"},
        {TimeSpan(2, 3, 4, 5, 600), "2.03:04:05.6000000"},
        {-TimeSpan(0, 0, 0, 30), "-00:00:30"},
        {TimeSpan::Zero(), "00:00:00"},
    };
    for (const auto& c : cases) {
        preferences.SetTimeSpan(c.text, c.span);
        EXPECT_EQ(store.GetString(c.text), c.text);
        // The temporary instance has an empty cache, so the span is really parsed from the store.
        EXPECT_EQ(AppPreferences(store).GetTimeSpan(c.text), c.span) << c.text;
    }
    store.SetString("broken", "1:99");
    EXPECT_EQ(preferences.GetTimeSpan("broken", TimeSpan(0, 0, 7)), TimeSpan(0, 0, 7));
}

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups digits in threes: output that followed this locale would show 1234567 as "1.234.567".
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(AppPreferencesTest, DoubleTextHasADecimalPointWhateverTheLocale)
{
    // The locale owns the facet and deletes it, so the new needs no matching delete.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    preferences.SetDouble("rate", 1.5);
    preferences.SetDouble("big", 1234567.125);
    // Restored before the checks, so that later tests do not run with the comma.
    std::locale::global(previous);
    EXPECT_EQ(store.GetString("rate"), "1.5");
    EXPECT_EQ(store.GetString("big"), "1234567.125");
    AppPreferences fresh(store);
    EXPECT_DOUBLE_EQ(fresh.GetDouble("rate"), 1.5);
    EXPECT_DOUBLE_EQ(fresh.GetDouble("missing"), 0.0);
    store.SetString("words", "one and a half");
    EXPECT_DOUBLE_EQ(fresh.GetDouble("words"), 0.0);
    // Trimming and dropping the comma leave "1000.5".
    store.SetString("grouped", " 1,000.5 ");
    EXPECT_DOUBLE_EQ(fresh.GetDouble("grouped"), 1000.5);
}

TEST_F(AppPreferencesTest, DeleteKeyForgetsTheCachedValue)
{
    preferences.SetInt("k", 1);
    EXPECT_TRUE(preferences.HasKey("k"));
    preferences.DeleteKey("k");
    // HasKey asks the maps and the store, so false shows that both have forgotten the key.
    EXPECT_FALSE(preferences.HasKey("k"));
    EXPECT_TRUE(preferences.SetString("k", "now text"));
    preferences.DeleteAll();
    EXPECT_FALSE(preferences.HasKey("k"));
}

} // namespace
} // namespace Orvane::StorageSystem
