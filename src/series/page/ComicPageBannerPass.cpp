/*
 * Chooses which pass the banner advertises from the title's access data, and hides the banner when
 * there is none. Init and the access manager's updates both store the data and run Refresh, which
 * picks the pass and writes the text. A tap opens the popup of the pass picked last.
 */
#include "src/series/page/ComicPageBannerPass.h"

#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/commerce/IPassManager.h"
#include "src/core/localization/ILocalizationManager.h"

namespace Orvane::Series {

// Any of the services may be missing; without the access manager no pass is ever picked and the
// banner stays hidden.
void ComicPageBannerPass::Inject(Platform::Container& container)
{
    _passManager = container.TryResolve<Commerce::IPassManager>();
    _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

void ComicPageBannerPass::Awake()
{
    if (_toonsAccessManager)
        _accessUpdated = _toonsAccessManager->OnToonAccessDataUpdated().Subscribe(
            [this](int toonId, std::shared_ptr<Protocol::ToonAccessData> access) {
                // The event reports other titles too, and their data must not replace this one's.
                if (toonId != _toonId)
                    return;
                _toonAccessData = std::move(access);
                Refresh();
            });
    if (_parts.button)
        _clicked = _parts.button->onClick.Subscribe([this] {
            // The pass is read at the moment of the tap, so one subscription serves whichever pass
            // Refresh picked last.
            if (_passType != Commerce::PassType::None && _passManager)
                _passManager->ShowPassPopup(_passType);
        });
}

void ComicPageBannerPass::OnDestroy()
{
    _accessUpdated.Reset();
    _clicked.Reset();
}

void ComicPageBannerPass::Init(int toonId, std::shared_ptr<Protocol::ToonAccessData> access)
{
    _toonId = toonId;
    _toonAccessData = std::move(access);
    Refresh();
}

void ComicPageBannerPass::Refresh()
{
    using Commerce::PassType;
    // Cleared first, so missing data leaves no pass from the title before.
    _passType = PassType::None;
    if (_toonAccessData && _toonsAccessManager) {
        // The daily pass wins: a title that offers both is advertised with the daily pass only.
        if (_toonsAccessManager->IsDailyPassAnyEpisodeAvailable(*_toonAccessData))
            _passType = PassType::DailyPass;
        else if (_toonsAccessManager->IsAdPassAnyEpisodeAvailable(*_toonAccessData))
            _passType = PassType::AdPass;
    }
    // Hiding the node does not end the subscription, so a later update can show the banner again.
    GetNode().SetActive(_passType != PassType::None);
    if (_passType == PassType::None || !_parts.descriptionText)
        return;
    // Both pointers are set here: a pass other than None is picked only after they were checked.
    const auto [episodes, price] = _toonsAccessManager->GetPassAccessCount(*_toonAccessData, _passType);
    std::string text;
    // The daily text takes the number of episodes alone. The ad text takes the price as num1 and
    // the episodes as num2, so a price of 2 for 5 episodes gives 2 and 5. Without the localization
    // service the bare key is shown.
    if (_passType == PassType::DailyPass)
        text = _localizationManager
                   ? _localizationManager->GetStringByKey("daily_pass_free_ep", "num", std::to_string(episodes))
                   : "daily_pass_free_ep";
    else
        text = _localizationManager
                   ? _localizationManager->GetStringByKey(
                         "ad_pass_free_ep", std::vector<Localization::LocPair>{{"num1", std::to_string(price)},
                                                                               {"num2", std::to_string(episodes)}})
                   : "ad_pass_free_ep";
    _parts.descriptionText->SetText(text);
}

} // namespace Orvane::Series
