// SPDX-License-Identifier: MIT
// Every handler meets its event here. The objects keep the names the window's
// layout gives them, so that the code matches the layout one to one:
//
//   Command1  スタート, later 配り直し (Start, then Re-deal)
//   Command2  終了 (Quit)
//   Command3  ３個ずつ, the three-each deal
//   Command4  ５個ずつ, the five-each deal
//   Command5  初期画面 (Initial screen)
//   Command6  次 (Next)
//   Command7  対応 (Correspondence: the arrows)
//   Check1    数直線 box of the three-each deal
//   Check2    数直線 box of the five-each deal
//   Combo1    速度, the speed box
//   gamen     the picture area
//   Shape1    the dishes
//   Shape2    the leftover markers
//   Shape3    the eraser ring
//   Image2    the children
//   Image3    the sweets
//   Label2    the ellipses
//   Line1     number-line ticks
//   Line2     number-line base lines and bars
//   Line3     the arrows
//   Option1   the pen palette
//
// Which elements make up each deal's parts: scene/lesson_parts.h.
#include "lesson/lesson.h"

#include "deal/deals.h"
#include "deal/pacing.h"
#include "flow/lesson_controls.h"
#include "flow/problem_start.h"
#include "flow/startup.h"
#include "pen/pen.h"

namespace lesson {

Lesson::Lesson(scene::Platform& platform) : platform_(platform)
{
    // Every event of every control meets its handler here, and nowhere else.
    scene::Scene& s = scene;
    s.command1.onClick = [this] { command1Click(); };
    s.command2.onClick = [this] { flow::command2Click(platform_); };
    s.command3.onClick = [this] { deal::command3Click(scene, vars, platform_); };
    s.command4.onClick = [this] { deal::command4Click(scene, vars, platform_); };
    s.command5.onClick = [&s] { flow::command5Click(s); };
    s.command6.onClick = [this] { deal::command6Click(scene, vars); };
    s.command7.onClick = [&s] { flow::command7Click(s); };
    s.check1.onClick = [&s] { flow::check1Click(s); };
    s.check2.onClick = [&s] { flow::check2Click(s); };
    for (scene::Object* option : s.option1.elements()) {
        const std::int16_t index = option->index();
        option->onClick = [this, index] { pen::option1Click(scene, vars, ink, index); };
    }
    s.gamen.onMouseDown = [this](const scene::MouseEvent& e) { pen::gamenMouseDown(scene, vars, ink, e); };
    s.gamen.onMouseMove = [this](const scene::MouseEvent& e) { pen::gamenMouseMove(scene, vars, ink, e); };
    s.gamen.onMouseUp = [this](const scene::MouseEvent& e) { pen::gamenMouseUp(scene, vars, ink, e); };
}

bool Lesson::setProblem(const scene::Problem& problem)
{
    if (started_ || scene::checkProblem(problem)) return false;
    problem_ = problem;
    return true;
}

void Lesson::command1Click()
{
    if (!started_) flow::layOutProblem(scene, problem_, platform_);
    started_ = true;
    flow::command1Click(scene);
}

void Lesson::load()
{
    flow::formLoad(scene, vars, platform_);
}

}  // namespace lesson
