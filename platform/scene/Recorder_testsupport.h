/*
 * Turns component callbacks into an ordered list of strings that tests can compare, and supplies a
 * scene driven by a hand-stepped loop. Recorders with different tags share one Journal, so the
 * order of entries across nodes is visible too.
 */
#pragma once

#include "platform/runtime/Loop.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

#include <string>
#include <vector>

namespace Platform::testing {

using Journal = std::vector<std::string>;

// Writes "<tag>.<callback>" into a shared journal for every life-cycle callback.
class Recorder : public Component {
public:
    // The journal is held by pointer and not owned; it must outlive the component, since OnDestroy
    // still writes to it.
    Recorder(Journal& journal, std::string tag, int order = 0) : _journal(&journal), _tag(std::move(tag)), _order(order)
    {
    }

    int ExecutionOrder() const override { return _order; }
    void Inject(Container&) override { Write("Inject"); }
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnTransformParentChanged() override { Write("ParentChanged"); }
    void OnTransformChildrenChanged() override { Write("ChildrenChanged"); }
    void OnRectTransformDimensionsChange() override { Write("DimensionsChanged"); }

    const std::string& Tag() const { return _tag; }

private:
    void Write(const char* what) { _journal->push_back(_tag + "." + what); }

    Journal* _journal;
    std::string _tag;
    int _order;
};

// A manual-clock loop with a scene on it, 10 ms per frame.
struct SceneFixture {
    // Must stay above scene: members are built in this order and destroyed in reverse, and the
    // scene is constructed from the loop.
    Loop loop{ClockMode::Manual};
    Scene scene{loop};
    SceneFixture() { loop.SetManualFrameStep(10.0); }
};

} // namespace Platform::testing
