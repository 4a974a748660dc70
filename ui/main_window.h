// SPDX-License-Identifier: MIT
// The program's window: the form on its dark green background with the
// controls as widgets, the form's own scene objects painted on it, and the
// picture area. It shows a lesson::Lesson and keeps every widget in step with
// the scene (it is the scene's observer), repainting only what changed; user
// input goes to the scene's objects. The whole window scales uniformly with
// its size: controls, fonts, borders, lines, pictures and ink.
#pragma once

#include <QWidget>
#include <memory>
#include <unordered_map>
#include <vector>

#include "lesson/lesson.h"
#include "lesson/problem_form.h"
#include "scene/platform.h"
#include "scene/scene.h"
#include "ui/artwork.h"
#include "view/keys.h"
#include "view/viewport.h"

class QButtonGroup;
class QShortcut;

namespace ui {

class ControlBinding;
class FocusGuard;
class PictureArea;
class ProblemFormView;
class ScaledStyle;

// What the controls draw with. As a base of the window it is made before the
// widgets and destroyed only after QWidget's destructor has deleted them.
struct WindowResources {
    WindowResources();
    ~WindowResources();
    WindowResources(const WindowResources&) = delete;
    WindowResources& operator=(const WindowResources&) = delete;

    Artwork artwork_;
    std::unique_ptr<ScaledStyle> style_;
};

class MainWindow final : private WindowResources, public QWidget, public scene::SceneObserver {
public:
    // Builds a widget for every control of the scene; the client area starts
    // at the design size, 1024 x 687, shrunk to fit the screen's available area.
    // Once a window manager has put its frame around the shown window, the
    // client shrinks again, if need be, so that it fits with its frame.
    MainWindow(lesson::Lesson& lesson, scene::Platform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Brings every widget and the caption in line with the scene.
    void syncAll();

    // Twips of the form to logical pixels of this window.
    const view::Viewport& viewport() const { return viewport_; }
    PictureArea& pictureArea() const { return *picture_; }
    // The title screen's problem form and its widgets.
    lesson::ProblemForm& problemForm() { return problemForm_; }
    ProblemFormView& problemFormView() const { return *formView_; }
    // The widget that shows a control (nullptr for scene objects).
    QWidget* widgetFor(const scene::Object& object) const;

    // F11 switches full screen on and off; Esc leaves it.
    void toggleFullScreen();

    void objectChanged(const scene::Object& object, scene::Property what, const scene::Rect& before) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) noexcept override;
    void resizeEvent(QResizeEvent* event) override;
    // Once the window exists on a screen: a move to another screen sizes the
    // controls' fonts again, as their point sizes were worked out for the old
    // screen's logical density.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Closing the window ends the program exactly as Quit does, in every
    // state (also while a deal is animating).
    void closeEvent(QCloseEvent* event) noexcept override;

private:
    void buildWidgets();
    void addBinding(ControlBinding* binding);
    void followTabOrder();
    void stackLeftToRight();
    void connectSignals();
    void connectShortcuts();
    // Does what a row of the key table bound to the window says.
    void run(view::Command command);
    void applyScale();
    ControlBinding* bindingFor(const scene::Object& object) const;
    // Sizes the auto-size labels to their captions in the font they are drawn in.
    void fitLabelsToCaptions();
    // The first time the frame's size is known, while the window still has
    // its first size: fits the frame into the screen's available area,
    // keeping the design's proportions.
    void fitFrameIntoScreen();

    lesson::Lesson& lesson_;
    scene::Platform& platform_;
    view::Viewport viewport_;
    PictureArea* picture_ = nullptr;
    lesson::ProblemForm problemForm_;
    ProblemFormView* formView_ = nullptr;
    FocusGuard* focusGuard_ = nullptr;
    QButtonGroup* palette_ = nullptr;
    std::vector<QShortcut*> leaveFullScreen_;  // enabled in full screen only
    // One per control, the picture area first (the controls inside it are
    // placed in its interior); each is owned by its widget.
    std::vector<ControlBinding*> bindings_;
    std::unordered_map<const scene::Object*, ControlBinding*> bindingOf_;
    // The form's own scene objects, bottom to top.
    std::vector<const scene::Object*> formPaintOrder_;
    bool focusGiven_ = false;
    bool frameFitted_ = false;
    QSize firstSize_;  // the size the window was built with
};

}  // namespace ui
