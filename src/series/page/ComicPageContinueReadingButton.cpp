/*
 * Decides which episode a press on the continue button leads to. Init supplies the title, its
 * access data and the episode loader; a click then waits, if needed, until the loader has the
 * whole list, and goes on to OpenEpisode. That method picks the episode from the stored reading
 * progress, the current language and the access data, and opens the reader or the unlock popup.
 * Inject and Init both have to run first, since a missing dependency ends the click without
 * effect.
 */
#include "src/series/page/ComicPageContinueReadingButton.h"

#include <algorithm>
#include <cctype>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/IScreenManager.h"
#include "src/series/page/ComicPageDiContainer.h"
#include "src/series/page/ComicPageEpisodesListViewBase.h"

namespace Orvane::Series {

void ComicPageContinueReadingButton::Inject(Platform::Container& container)
{
    // Any of these may come back null, so the methods below check them when they are needed.
    _screenManager = container.TryResolve<IScreenManager>();
    _accountSpecificStorage = container.TryResolve<StorageSystem::AccountSpecificStorage>();
    _readingProgressService = container.TryResolve<Reader::ToonReadingProgressService>();
}

void ComicPageContinueReadingButton::OnDestroy()
{
    _lifetime.Cancel();
    _clicked.Reset();
    _everythingLoaded.Reset();
}

void ComicPageContinueReadingButton::Init(std::shared_ptr<Protocol::ToonResource> toonResource,
                                          std::shared_ptr<Protocol::ToonAccessData> access,
                                          std::shared_ptr<ComicPageBase::EpisodesLoader> multipageRequest,
                                          ComicPageDiContainer* pageDiContainer)
{
    // Init may run again on the same button. The old click handler is dropped first, so that one
    // press does not open twice.
    if (_isInitialized)
        _clicked.Reset();
    _toonResource = std::move(toonResource);
    _toonAccessData = std::move(access);
    // A click may still be waiting for the list. It survives a repeated Init with the same loader
    // and is dropped with a different one. The comparison must precede the move below.
    if (_multipageRequest != multipageRequest)
        _everythingLoaded.Reset();
    _multipageRequest = std::move(multipageRequest);
    _pageDiContainer = pageDiContainer;
    if (_parts.button)
        _clicked = _parts.button->onClick.Subscribe([this] { OnClick(); });
    _isInitialized = true;
}

void ComicPageContinueReadingButton::UpdateContinueReadingButton(const std::string& localizationKey)
{
    Localization::TextLocalizer* label = _parts.textLocalizer;
    // The same key returns early, so repeated updates do not make the label blink.
    if (!label || label->LocalizationKey() == localizationKey)
        return;
    Platform::Text* text = label->TextComponent();
    // Hidden before the key changes, so that the new wording fades in rather than jumping into
    // view.
    if (text)
        text->SetAlpha(0.0f);
    label->SetAutoLocalize(true);
    label->SetLocalizationKey(localizationKey);
    if (!text)
        return;
    // An earlier fade on this text may still be running; it is ended so that two tweens do not
    // drive the same alpha.
    Platform::Tweens::Kill(text);
    Platform::TweenBindings::FadeTo(*text, 1.0f, LabelFadeDuration);
}

bool ComicPageContinueReadingButton::Interactable() const
{
    return _parts.button && _parts.button->Interactable();
}

void ComicPageContinueReadingButton::SetInteractable(bool value)
{
    if (_parts.button)
        _parts.button->SetInteractable(value);
}

void ComicPageContinueReadingButton::OnClick()
{
    if (!_multipageRequest)
        return;
    if (_multipageRequest->IsEverythingLoaded()) {
        OpenEpisode();
        return;
    }
    // Subscribed before LoadEverything is called, so that a completion raised during that call is
    // not missed.
    _everythingLoaded = _multipageRequest->OnEverythingLoaded().Subscribe([this] {
        // Once: a later reload of the list opens nothing.
        _everythingLoaded.Reset();
        OpenEpisode();
    });
    _multipageRequest->LoadEverything();
}

std::string ComicPageContinueReadingButton::CurrentLanguage() const
{
    auto* localization = _pageDiContainer ? _pageDiContainer->LocalizationManager() : nullptr;
    // Without a localization manager the language is English.
    std::string code = localization ? localization->CurrentLanguageCode() : "en";
    // Lower case gives the locale lookup one spelling: "EN" becomes "en". The unsigned char
    // parameter matters because std::tolower is undefined for negative values other than EOF.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code;
}

bool ComicPageContinueReadingButton::HasReadingProgress() const
{
    if (!_readingProgressService || !_toonResource)
        return false;
    const auto* list = _readingProgressService->GetEpisodeProgressDataItems(_toonResource->id, nullptr);
    // A missing list and an empty one both mean no progress.
    return list && !list->empty();
}

void ComicPageContinueReadingButton::OpenEpisode()
{
    if (!_toonResource || !_multipageRequest || !_pageDiContainer || !_screenManager)
        return;
    auto* access = _pageDiContainer->ToonsAccessManager();
    auto* reader = _pageDiContainer->ReadPageScreenManager();
    if (!access || !reader)
        return;
    const std::string language = CurrentLanguage();
    const int total = _multipageRequest->Total();
    // Also filters out null elements, so code after a passed check may dereference the episode.
    auto inLanguage = [&](const std::shared_ptr<Protocol::EpisodeResource>& episode) {
        return episode && Protocol::EpisodeResourceExtensions::LocalesContains(episode.get(), language);
    };
    // The one place where access decides between reader and popup. The popup's task is not
    // awaited; the lifetime token lets OnDestroy cancel it.
    auto open = [&](const std::shared_ptr<Protocol::EpisodeResource>& episode) {
        if (access->HasEpisodeAccess(_toonAccessData.get(), episode->id))
            Protocol::EpisodeResourceExtensions::OpenScreenByContentType(*episode, *_screenManager, *reader, false);
        else
            EpisodeUnlockPopupOpener::OpenAsync(_screenManager, access, episode, _toonResource, _lifetime.Token())
                .Forget();
    };
    // Takes the lowest index that is both in the language and accessible: with six episodes of
    // which 4 and 5 are open, the loop stops at index 3.
    auto openFirstOpenEpisode = [&] {
        for (int i = 0; i < total; ++i) {
            auto episode = _multipageRequest->GetOrRequestElementAt(i);
            if (inLanguage(episode) && access->HasEpisodeAccess(_toonAccessData.get(), episode->id)) {
                open(episode);
                return;
            }
        }
        // Reached when no episode in the language is accessible. An element 0 in the language is
        // therefore locked, and open leads to its unlock popup.
        auto first = total > 0 ? _multipageRequest->GetOrRequestElementAt(0) : nullptr;
        if (inLanguage(first))
            open(first);
    };
    if (!HasReadingProgress()) {
        openFirstOpenEpisode();
        return;
    }
    // The account's stored episode comes first and the progress service is the fallback.
    // HasReadingProgress returned true, so the service pointer is not null here. If neither source
    // writes an id, it stays 0.
    int episodeId = 0;
    if (!_accountSpecificStorage || !StorageSystem::AccountSpecificStorageExtensions::TryGetCurrentReadEpisodeId(
                                        *_accountSpecificStorage, _toonResource->id, episodeId))
        _readingProgressService->TryGetEpisodeIdToRead(_toonResource->id, episodeId);
    // The episode is searched by id because the sources give an id, not an index. If it is locked,
    // its unlock popup opens instead of another episode.
    for (int i = 0; i < total; ++i) {
        auto episode = _multipageRequest->GetOrRequestElementAt(i);
        if (inLanguage(episode) && episode->id == episodeId) {
            open(episode);
            return;
        }
    }
    // An episode to read that exists only in another language: as if there were no progress.
    openFirstOpenEpisode();
}

} // namespace Orvane::Series
