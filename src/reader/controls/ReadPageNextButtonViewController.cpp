/*
 * Measures how long the reader has been idle with the next-episode button in view and then starts
 * the button's pulse once. Update does the timing and relies on IsButtonVisible, which in turn has
 * FindButtonCell locate the button among the list's rows. Inject supplies the row models and the
 * idle limit, and Start connects the list's data event. After a launch, Update does nothing until
 * that event clears the flag.
 */
#include "src/reader/controls/ReadPageNextButtonViewController.h"

#include "platform/di/Container.h"
#include "platform/input/Input.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/HintsConfig.h"
#include "src/core/util/RectTransformExtensions.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/navigation/ReadPageEpisodeRowButtonView.h"

namespace Orvane::Reader {

void ReadPageNextButtonViewController::Inject(Platform::Container& container)
{
    // The default of 5 seconds stays in force when either the balance controller or its hints
    // config is missing.
    float idleSeconds = DefaultIdleSeconds;
    if (auto* gameBalance = container.TryResolve<Config::GameBalanceController>())
        if (const auto hints = gameBalance->GetConfig<HintsConfig>("hints_config"))
            idleSeconds = hints->idleTimeForNextEpisodeButtonAnimationSeconds;
    Construct(container.Resolve<ReadPageViewModelProviderController>(), idleSeconds);
}

void ReadPageNextButtonViewController::Start()
{
    if (_scrollerDataUpdated)
        _dataUpdated = _scrollerDataUpdated->Subscribe([this] { OnScrollerDataUpdated(); });
}

void ReadPageNextButtonViewController::OnDestroy()
{
    _dataUpdated.Reset();
}

void ReadPageNextButtonViewController::Update()
{
    if (_animationLaunched)
        return;
    // Any input or a hidden button discards the time gathered so far: a key press after 4.9
    // seconds means waiting the full 5 again.
    if (Platform::Input::AnyKey() || Platform::Input::GetMouseButton(0) || !IsButtonVisible()) {
        _idleTime = 0.0f;
        return;
    }
    // Adds up frame times, so at 0.02 seconds per frame the default limit takes about 250 idle
    // frames.
    _idleTime += static_cast<float>(Platform::Loop::Current()->DeltaTime());
    if (_idleTime >= _idleSeconds) {
        // The view cannot be null here, because IsButtonVisible returned true in this same call
        // and that requires FindButtonCell to have succeeded.
        _nextEpisodeButtonView->LaunchBreathAnimation();
        _animationLaunched = true;
    }
}

bool ReadPageNextButtonViewController::IsButtonVisible()
{
    // FindButtonCell must come first, as it fills in the rectangle that the checks below
    // dereference.
    if (!FindButtonCell() || !_screenRect)
        return false;
    return _nextEpisodeButtonRectTransform->GetNode().ActiveInHierarchy() &&
           RectTransformExtensions::ContainsAnyPoint(*_nextEpisodeButtonRectTransform, *_screenRect);
}

bool ReadPageNextButtonViewController::FindButtonCell()
{
    if (_nextEpisodeButtonRectTransform)
        return true;
    if (!_scroller || !_viewModelProviderController)
        return false;
    const auto& rows = _viewModelProviderController->ViewModels();
    // Searches only the rows the scroller currently spans; a negative start index ends the loop at
    // once.
    for (int index = _scroller->StartDataIndex(); index >= 0 && index <= _scroller->EndDataIndex(); ++index) {
        // The scroller's range and the row models are separate sources, so the index is checked
        // before it is used on the models.
        if (static_cast<std::size_t>(index) >= rows.size())
            break;
        if (rows[static_cast<std::size_t>(index)].Type() != ReadPageViewModelType::NextEpisodeButton)
            continue;
        Platform::RecyclingScrollerCellView* cell = _scroller->GetCellViewAtDataIndex(index);
        if (!cell)
            return false;
        auto* view = cell->GetNode().GetComponentInChildren<ReadPageNextEpisodeButtonView>(true);
        if (!view)
            return false;
        // Both pointers are set together, and only after the cell and its view were found, so a
        // non-null rectangle implies a non-null view.
        _nextEpisodeButtonRectTransform = &cell->Transform();
        _nextEpisodeButtonView = view;
        return true;
    }
    return false;
}

void ReadPageNextButtonViewController::OnScrollerDataUpdated()
{
    _animationLaunched = false;
    // The view is still null if the button was never found, in which case there is no pulse to
    // stop.
    if (_nextEpisodeButtonView)
        _nextEpisodeButtonView->StopBreathAnimation();
}

} // namespace Orvane::Reader
