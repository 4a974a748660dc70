// SPDX-License-Identifier: MIT
// The whole program without its toolkit: the scene, the form variables, the
// ink and every handler wired to its event. The Qt layer shows a Lesson and
// feeds it events; tests drive one through a scripted platform.
#pragma once

#include "pen/ink_sheet.h"
#include "scene/form_variables.h"
#include "scene/platform.h"
#include "scene/problem.h"
#include "scene/scene.h"

namespace lesson {

class Lesson {
public:
    // Builds the designed window and wires every handler; start-up has not
    // run yet.
    explicit Lesson(scene::Platform& platform);
    Lesson(const Lesson&) = delete;
    Lesson& operator=(const Lesson&) = delete;

    // The window's Load event: start-up, once, before the window is shown.
    void load();

    // The problem the lesson acts out, the designed one unless set. Only on
    // the title screen, before the first Start: false, and no change, when
    // the lesson has started or checkProblem() refuses the problem.
    bool setProblem(const scene::Problem& problem);
    const scene::Problem& problem() const { return problem_; }

    // Undo and redo of ink (Ctrl+Z, Ctrl+Y / Ctrl+Shift+Z).
    void undoInk() { ink.undo(); }
    void redoInk() { ink.redo(); }

    scene::Scene scene;
    scene::FormVariables vars;
    pen::InkSheet ink;

private:
    // Click of Start: the first press lays the scene out for the problem.
    void command1Click();

    scene::Platform& platform_;
    scene::Problem problem_ = scene::kDesignedProblem;
    bool started_ = false;
};

}  // namespace lesson
