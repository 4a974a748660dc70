// SPDX-License-Identifier: MIT
// A record of what the handlers under test did, in the order they did it:
// every change the scene reports, and the platform calls that matter here.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "flow/lesson_controls.h"
#include "flow/startup.h"
#include "scene/form_variables.h"
#include "scene/lesson_parts.h"
#include "scene/scene.h"
#include "support/fake_platform.h"

namespace flowtest {

inline const char* propertyName(scene::Property p)
{
    switch (p) {
        case scene::Property::Geometry:
            return "Geometry";
        case scene::Property::Visible:
            return "Visible";
        case scene::Property::Enabled:
            return "Enabled";
        case scene::Property::Caption:
            return "Caption";
        case scene::Property::Value:
            return "Value";
        case scene::Property::Text:
            return "Text";
        case scene::Property::Fill:
            return "Fill";
        case scene::Property::Picture:
            return "Picture";
    }
    return "?";
}

// One entry per change: "Shape1(3) Fill"; platform calls as "randomize".
class ChangeLog : public scene::SceneObserver {
public:
    void objectChanged(const scene::Object& object, scene::Property what, const scene::Rect&) override
    {
        entries.push_back(object.label() + " " + propertyName(what));
    }
    std::vector<std::string> entries;
};

// The fake platform, logging the calls whose place in a handler matters.
class LoggingPlatform : public testsupport::FakePlatform {
public:
    explicit LoggingPlatform(ChangeLog& log) : log_(log) {}
    void randomize() override
    {
        FakePlatform::randomize();
        log_.entries.emplace_back("randomize");
    }
    float nextRandom() override
    {
        log_.entries.emplace_back("random");
        return FakePlatform::nextRandom();
    }

private:
    ChangeLog& log_;
};

// Builds the expected log: "Shape1" with 0..14 and "Fill" gives fifteen
// entries in ascending order.
inline void addRun(std::vector<std::string>& out, const std::string& name, int first, int last,
                   const std::string& what)
{
    for (int i = first; i <= last; ++i) {
        std::string entry = name;
        entry.append("(").append(std::to_string(i)).append(") ").append(what);
        out.push_back(std::move(entry));
    }
}

// The same changes, each as often, in any order: a handler that processes no
// events between its steps shows none of them before it returns, so their
// order cannot be observed.
inline void expectSameChanges(std::vector<std::string> got, std::vector<std::string> want)
{
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

// "Line1(0) Visible" and so on for every object of a deal's number line.
inline void addNumberLine(std::vector<std::string>& out, scene::Scene& s, scene::Deal deal,
                          const std::string& what)
{
    for (const scene::Object* o : scene::numberLineObjects(s, deal)) out.push_back(o->label() + " " + what);
}

// The designed window with the handlers of this layer wired to their
// controls, as the program wires them, so that clicks and values set by
// code run the same handlers.
class FlowFixture : public ::testing::Test {
protected:
    FlowFixture()
    {
        s.command1.onClick = [this] { flow::command1Click(s); };
        s.command2.onClick = [this] { flow::command2Click(platform); };
        s.command5.onClick = [this] { flow::command5Click(s); };
        s.command7.onClick = [this] { flow::command7Click(s); };
        s.check1.onClick = [this] { flow::check1Click(s); };
        s.check2.onClick = [this] { flow::check2Click(s); };
    }

    // Start-up on a pile drawn from a fixed spread of numbers in [0, 1).
    void load()
    {
        for (int k = 0; k < 114; ++k) platform.randoms.push_back(static_cast<float>((k * 37 % 114) / 114.0));
        flow::formLoad(s, vars, platform);
    }

    void startRecording()
    {
        log.entries.clear();
        s.setObserver(&log);
    }

    scene::Scene s;
    scene::FormVariables vars;
    ChangeLog log;
    LoggingPlatform platform{log};
};

}  // namespace flowtest
