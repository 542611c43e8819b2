#pragma once

#include "src/core/logging/ErrorLines_testsupport.h"

#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/DeviceClock.h"
#include "src/core/time/IPingRequestSender.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Testing {

// Pings that the test answers by hand.
class ManualPingSender : public IPingRequestSender {
public:
    struct Ping {
        Platform::TaskCompletionSource<int> answer;
        bool showPopupOnFailure = false;
        Platform::CancellationToken token;
    };

    Platform::Task<int> SendPingAsync(bool showPopupOnFailure, Platform::CancellationToken token) override
    {
        auto ping = std::make_shared<Ping>();
        ping->showPopupOnFailure = showPopupOnFailure;
        ping->token = token;
        // A cancelled call fails as a cancelled request would.
        subscriptions.push_back(token.Register([ping] { ping->answer.TrySetCanceled(); }));
        pings.push_back(ping);
        return ping->answer.GetTask();
    }

    Ping& Last() { return *pings.back(); }

    std::vector<std::shared_ptr<Ping>> pings;
    std::vector<Platform::CancellationRegistration> subscriptions;
};

// A device clock the test sets; its zone is UTC plus a fixed offset.
class ManualDeviceClock : public DeviceClock {
public:
    DateTime UtcNow() const override { return now; }
    DateTime ToLocal(DateTime utc) const override { return DateTime((utc + zoneOffset).Ticks(), DateTimeKind::Local); }

    DateTime now{DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc)};
    TimeSpan zoneOffset;
};

// A device in a temporary folder with a forced reachability.
struct TestDevice {
    TestDevice() : folders(temp.Path()), info(folders, Platform::DeviceInfoOptions{})
    {
        info.ForceInternetReachability(Platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    Platform::Testing::TempFolder temp;
    Platform::DeviceFolders folders;
    Platform::DeviceInfo info;
};

} // namespace Orvane::Testing
