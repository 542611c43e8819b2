#pragma once

namespace Orvane::UI {

// Scroll values close to the phone's own lists, stored in each OvScrollRect of a template.
// This platform reads the Android values; the iOS ones are kept for the template's sake.
struct ScrollNativeSettings {
    bool _useNativeLikeSettings = true;
    float _nativeAndroidDecelerationRate = 0.18f;
    float _nativeIosDecelerationRate = 0.1f;
    float _nativeAndroidElasticity = 0.13f;
    float _nativeIosElasticity = 0.08f;
    float _nativeAndroidScrollSensitivity = 0.6375f;
    float _nativeIosScrollSensitivity = 0.4f;
    float _flickAndroidThreshold = 6265.0f;
    float _flickIosThreshold = 5600.0f;
    float _flickAndroidBoostMultiplier = 1.28625f;
    float _flickIosBoostMultiplier = 1.02f;

    bool UseNativeLikeSettings() const { return _useNativeLikeSettings; }
    float NativeDecelerationRate() const { return _nativeAndroidDecelerationRate; }
    float NativeElasticity() const { return _nativeAndroidElasticity; }
    float NativeScrollSensitivity() const { return _nativeAndroidScrollSensitivity; }
    float FlickThreshold() const { return _flickAndroidThreshold; }
    float FlickBoostMultiplier() const { return _flickAndroidBoostMultiplier; }
};

} // namespace Orvane::UI
