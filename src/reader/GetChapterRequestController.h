/*
 * Declares the source that serves novel paragraphs through the common reader interface. An answer
 * becomes one ChapterEntry, which pairs the server's record with the paragraphs cut from it, and
 * the getters read from these entries by episode id and paragraph index. Collaborators come in as
 * references or callbacks, while the entries, the cancellation source and the subscriptions belong
 * to the object and are let go in Dispose.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/runtime/Cancellation.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/ChapterResource.h"
#include "src/reader/IReadPageRequestController.h"

namespace Orvane {
// Declarations are enough here, as these types appear only behind references and shared pointers;
// it keeps their headers out of this one.
struct NovelFormatConfig;
}
namespace Orvane::Localization {
class IEmojiTransform;
}
namespace Orvane::Protocol {
struct GetChapterResponseV2;
}

namespace Orvane::Reader {

class ReadPageNovelSettingsController;
class TextHeightCalculator;
class TextSettings;

// A novel episode's paragraphs with their measured heights, measured again whenever the
// font size or the line spacing changes.
class GetChapterRequestController final : public IReadPageRequestController {
public:
    static constexpr std::string_view LogChannel = "GetChapterRequestController";
    static constexpr char SplitMarker = '\n';

    struct ParagraphEntry {
        // The final text, with prefix and emoji changes applied; the height in Size was measured
        // from it.
        std::string Text;
        // x is 0, y the height; rewritten when the text settings change, so callers should not
        // hold on to an old copy.
        Platform::Vector2 Size;
        float TopMargin = 0.0f;
    };
    struct ChapterEntry {
        // Null when the answer carried no data; position and version then read as 0.
        std::shared_ptr<Protocol::ChapterResource> Resource;
        // Comes from a ListPool and is released to it when the entries are cleared.
        std::vector<ParagraphEntry> Paragraphs;
    };

    // The width text is measured at: the width of the screens layer.
    using ScreenWidthSource = std::function<float()>;
    // The "novel_format_config" record as remote configuration gives it; null for none.
    using FormatConfigSource = std::function<std::shared_ptr<NovelFormatConfig>()>;

    GetChapterRequestController(Protocol::IGameClient& client, TextHeightCalculator& textHeightCalculator,
                                ReadPageNovelSettingsController& novelSettingsController,
                                const TextSettings& paragraphViewSettings, ScreenWidthSource screenWidth,
                                FormatConfigSource novelFormatConfig,
                                const Localization::IEmojiTransform& emojiTransform);
    ~GetChapterRequestController() override;

    void Initialize(std::shared_ptr<Protocol::ToonResource> toonResource) override;
    bool IsReady() const override;
    void Reset() override;
    void Dispose() override;
    Platform::Task<> SendRequest(int episodeId) override;
    int GetItemsCount(int episodeId) const override;
    const std::string* GetItemContent(int episodeId, int index) const override;
    Platform::Vector2 GetItemSize(int episodeId, int index) const override;
    int GetCurrentPosition(int episodeId) const override;
    int GetContentVersion(int episodeId) const override;

    // Stores an answer without sending a request. It does nothing after Dispose and refuses an
    // episode that is already stored.
    void ParseResponse(int episodeId, const Protocol::GetChapterResponseV2& response);

private:
    const ChapterEntry* Find(int episodeId) const;
    void ClearEntries();
    void SetTextHeightCalculatorParams();
    Platform::Vector2 CalculateSize(std::string_view text, bool lastParagraph) const;
    void RecalculateHeight();

    // The references here are not owned, and what they refer to must live longer than this object.
    Protocol::IGameClient& _client;
    TextHeightCalculator& _textHeightCalculator;
    ReadPageNovelSettingsController& _novelSettingsController;
    const TextSettings& _paragraphViewSettings;
    ScreenWidthSource _screenWidth;
    FormatConfigSource _formatConfigSource;
    const Localization::IEmojiTransform& _emojiTransform;
    int _toonId = 0;
    // Ends answers still on their way when the source is disposed or destroyed.
    Platform::CancellationTokenSource _lifetime;
    // Null after Dispose, which the methods use as the sign that the source is finished; an empty
    // map means that nothing is loaded yet.
    std::unique_ptr<std::unordered_map<int, ChapterEntry>> _chapterEntries;
    std::shared_ptr<NovelFormatConfig> _novelFormatConfig;
    // The handlers behind both subscriptions capture this object, so they must be dropped before
    // it goes away.
    Platform::Subscription _fontSizeChanged;
    Platform::Subscription _lineSpacingChanged;
};

} // namespace Orvane::Reader
