// SPDX-License-Identifier: MIT
// Watches a scene and a scripted platform while sweets glide: one frame per
// timed wait (a wait starts with its own reading of the counter, so two
// readings come before its first pass), the sweet that moved last,
// and where each number-line marker stood once each sweet was done.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "scene/lesson_parts.h"
#include "scene/scene.h"
#include "support/fake_platform.h"

namespace dealtest {

struct Frame {
    int sweet;  // the Image3 element that moved last
    float left;
    float top;
    bool visible;
    std::int32_t ms;      // the wait's last deadline minus its start reading
    std::uint32_t start;  // the wait's start reading
};

class FrameRecorder : public scene::SceneObserver {
public:
    FrameRecorder(scene::Scene& scene, testsupport::FakePlatform& platform)
        : scene_(scene), platform_(platform)
    {
        scene_.setObserver(this);
        platform_.onPass = [this] { onPass(); };
    }
    ~FrameRecorder() override
    {
        scene_.setObserver(nullptr);
        platform_.onPass = nullptr;
    }
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    std::vector<Frame> frames;
    // Marker X after sweet i (the last sweet a glide hid), per number line.
    std::array<std::optional<float>, scene::kSweets> threeEachMarker{};
    std::array<std::optional<float>, scene::kSweets> fiveEachMarker{};
    // Every property change the scene reported.
    long changes = 0;
    // Passes of event processing that had no deadline (the Next wait).
    long untimedPasses = 0;
    // Run on every pass after recording; the test's events between frames.
    std::function<void()> onEachPass;

    int framesOf(int sweet) const
    {
        int count = 0;
        for (const Frame& f : frames) count += f.sweet == sweet ? 1 : 0;
        return count;
    }
    std::vector<Frame> framesFor(int sweet) const
    {
        std::vector<Frame> out;
        for (const Frame& f : frames) {
            if (f.sweet == sweet) out.push_back(f);
        }
        return out;
    }
    int lastMoved() const { return lastMoved_; }

    void objectChanged(const scene::Object& object, scene::Property what, const scene::Rect&) override
    {
        ++changes;
        if (object.name() == "Image3") {
            if (what == scene::Property::Geometry) lastMoved_ = object.index();
            if (what == scene::Property::Visible && !object.visible()) lastHidden_ = object.index();
        } else if (what == scene::Property::Geometry && lastHidden_ >= 0) {
            const auto at = static_cast<std::size_t>(lastHidden_);
            if (&object == &scene::numberLineMarker(scene_, scene::Deal::ThreeEach))
                threeEachMarker[at] = object.x1();
            if (&object == &scene::numberLineMarker(scene_, scene::Deal::FiveEach))
                fiveEachMarker[at] = object.x1();
        }
    }

private:
    void onPass()
    {
        const std::optional<std::uint32_t> wakeAt = platform_.wakeAts.back();
        const long readings = platform_.tickReads - readsAtLastPass_;
        readsAtLastPass_ = platform_.tickReads;
        if (!wakeAt) {
            ++untimedPasses;
        } else {
            if (readings >= 2 || frames.empty()) {
                // The first pass of a wait: the clock still shows its start reading.
                const scene::Object& sweet = scene_.image3(lastMoved_);
                frames.push_back({lastMoved_, sweet.left(), sweet.top(), sweet.visible(), 0, platform_.now});
            }
            Frame& frame = frames.back();
            frame.ms = static_cast<std::int32_t>(*wakeAt - frame.start);
        }
        if (onEachPass) onEachPass();
    }

    scene::Scene& scene_;
    testsupport::FakePlatform& platform_;
    long readsAtLastPass_ = 0;
    int lastMoved_ = 0;
    int lastHidden_ = -1;
};

}  // namespace dealtest
