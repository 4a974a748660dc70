// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "ui/control_binding.h"
#include "ui/designed_palette.h"
#include "ui/focus_guard.h"
#include "ui/fonts.h"
#include "ui/key_table.h"
#include "ui/picture_area.h"
#include "ui/problem_form_view.h"
#include "ui/qt_color.h"
#include "ui/scaled_style.h"
#include "ui/scene_painter.h"
#include "ui/speed_box.h"
#include "view/look.h"
#include "view/object_geometry.h"

namespace ui {

MainWindow::MainWindow(lesson::Lesson& lesson, scene::Platform& platform, QWidget* parent)
    : QWidget(parent),
      lesson_(lesson),
      platform_(platform),
      problemForm_(lesson),
      formPaintOrder_{&lesson.scene.label1, &lesson.scene.image1, &lesson.scene.label3}
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowIcon(programIcon());
    // The designed light colours, whatever theme Qt has loaded: every role
    // is set, so the widgets made below inherit all of them and none of a
    // theme's palettes for their classes; the application's palette (menus)
    // is held to them too.
    setPalette(designedPalette());
    holdApplicationPalette(palette());
    setMinimumSize(view::kDesignWidth / 4, view::kDesignHeight / 4);
    buildWidgets();
    connectSignals();
    lesson_.scene.setObserver(this);
    fitLabelsToCaptions();
    const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
    const view::ClientSize first = view::firstClientSize(available.width(), available.height());
    firstSize_ = QSize(first.width, first.height);
    resize(firstSize_);
    viewport_ = view::Viewport::fit(first.width, first.height);
    applyScale();
    syncAll();
}

WindowResources::WindowResources() : style_(std::make_unique<ScaledStyle>()) {}
WindowResources::~WindowResources() = default;

MainWindow::~MainWindow()
{
    lesson_.scene.setObserver(nullptr);
}

void MainWindow::buildWidgets()
{
    scene::Scene& s = lesson_.scene;
    picture_ = new PictureArea(s, lesson_.ink, lesson_.vars, artwork_, this);
    picture_->setStyle(style_.get());  // its focus frame is the controls' one
    focusGuard_ = new FocusGuard(*this, *picture_);
    palette_ = new QButtonGroup(this);
    palette_->setExclusive(true);
    const BindingContext context{*this, *picture_, *style_, *palette_, *focusGuard_};
    addBinding(bindPictureArea(s.gamen, *picture_, *focusGuard_));
    for (scene::Object* o : s.allObjects()) {
        if (ControlBinding* binding = bindControl(*o, context)) addBinding(binding);
    }
    formView_ = new ProblemFormView(problemForm_, *this, *style_, *focusGuard_);
    stackLeftToRight();
    followTabOrder();
}

void MainWindow::stackLeftToRight()
{
    // Neighbouring palette entries share a design pixel (紫 reaches into
    // 消しゴム): the entry on the right lies above, so that no entry's
    // background covers the next one's circle.
    std::vector<ControlBinding*> inside;
    for (ControlBinding* b : bindings_) {
        if (b->object().container() == scene::Container::Gamen) inside.push_back(b);
    }
    std::stable_sort(inside.begin(), inside.end(), [](const ControlBinding* a, const ControlBinding* b) {
        return a->object().left() < b->object().left();
    });
    for (ControlBinding* b : inside) b->widget().raise();
}

void MainWindow::addBinding(ControlBinding* binding)
{
    bindings_.push_back(binding);
    bindingOf_[&binding->object()] = binding;
}

void MainWindow::followTabOrder()
{
    QWidget* previous = nullptr;
    for (const scene::Object* o : lesson_.scene.tabOrder()) {
        QWidget* w = widgetFor(*o);
        if (w == nullptr) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // The problem form's widgets come last.
    for (QWidget* part : formView_->tabChain()) {
        if (previous != nullptr) QWidget::setTabOrder(previous, part);
        previous = part;
    }
}

void MainWindow::fitLabelsToCaptions()
{
    // Measured at the design scale; the font scales with the window, and so
    // does the box.
    view::fitLabelsToCaptions(lesson_.scene, [this](const scene::Object& label) {
        const QFontMetricsF metrics(fontFor(label.font(), 1.0, logicalDpiY()), this);
        return view::TextSize{metrics.horizontalAdvance(QString::fromStdString(label.caption())),
                              metrics.height()};
    });
}

void MainWindow::connectSignals()
{
    for (ControlBinding* binding : bindings_) binding->connectUser();
    connectShortcuts();
}

void MainWindow::connectShortcuts()
{
    // The window's own rows of the key table, wherever the focus is (the
    // speed box passes the ink's keys on). Tab and Shift+Tab are Qt's own
    // focus chain, set from the layout's order; Up and Down are the speed box's.
    for (const view::KeyBinding& key : view::kKeyBindings) {
        const view::Command command = key.command;
        if (command != view::Command::Undo && command != view::Command::Redo &&
            command != view::Command::ToggleFullScreen && command != view::Command::LeaveFullScreen)
            continue;
        auto* shortcut = new QShortcut(QKeySequence(qtKeys(key)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, command]() noexcept { run(command); });
        if (command == view::Command::LeaveFullScreen) {
            shortcut->setEnabled(false);
            leaveFullScreen_.push_back(shortcut);
        }
    }
}

void MainWindow::run(view::Command command)
{
    switch (command) {
        case view::Command::Undo:
            lesson_.undoInk();
            break;
        case view::Command::Redo:
            lesson_.redoInk();
            break;
        case view::Command::ToggleFullScreen:
            toggleFullScreen();
            break;
        case view::Command::LeaveFullScreen:
            if (isFullScreen()) toggleFullScreen();
            break;
        default:
            break;
    }
}

ControlBinding* MainWindow::bindingFor(const scene::Object& object) const
{
    const auto it = bindingOf_.find(&object);
    return it == bindingOf_.end() ? nullptr : it->second;
}

QWidget* MainWindow::widgetFor(const scene::Object& object) const
{
    const ControlBinding* binding = bindingFor(object);
    return binding == nullptr ? nullptr : &binding->widget();
}

void MainWindow::applyScale()
{
    const double scale = viewport_.scale();
    const double dpi = logicalDpiY();
    style_->setScale(scale);
    // The picture area comes first: the controls inside it are placed in
    // the interior it has then.
    for (ControlBinding* binding : bindings_) {
        const bool inside = binding->object().container() == scene::Container::Gamen;
        binding->place(inside ? picture_->interiorMap() : viewport_, scale, dpi);
    }
    formView_->place(viewport_, scale, dpi);
    update();
}

void MainWindow::syncAll()
{
    setWindowTitle(QString::fromStdString(lesson_.scene.form1.caption()));
    for (ControlBinding* binding : bindings_) binding->sync();
    formView_->sync();
    update();
    picture_->update();
}

void MainWindow::objectChanged(const scene::Object& object, scene::Property what, const scene::Rect& before)
{
    if (&object == &lesson_.scene.form1) {
        setWindowTitle(QString::fromStdString(object.caption()));
        return;
    }
    // The form shows on the title screen only, whose picture leaves at スタート.
    if (&object == &lesson_.scene.image1 && what == scene::Property::Visible) formView_->sync();
    if (ControlBinding* binding = bindingFor(object)) {
        binding->sync();
        return;
    }
    if (!scene::isSceneObjectKind(object.kind())) return;
    // A hidden object that moves or changes shows nothing new.
    if (!object.visible() && what != scene::Property::Visible) return;
    if (&object == &lesson_.scene.shape3) {
        picture_->cursorMoved(before, object.paintBounds());
    } else if (object.container() == scene::Container::Gamen) {
        picture_->objectChanged(object, what, before);
    } else {
        update(repaintRect(before, viewport_).united(repaintRect(object.paintBounds(), viewport_)));
    }
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A window manager reports its frame some time after the window is
    // mapped, and then moves or exposes it.
    if (!frameFitted_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Expose:
            case QEvent::WindowActivate:
                fitFrameIntoScreen();
                break;
            default:
                break;
        }
    }
    return handled;
}

void MainWindow::fitFrameIntoScreen()
{
    const QWindow* handle = windowHandle();
    if (handle == nullptr || !isVisible() || screen() == nullptr) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        frameFitted_ = true;
        return;
    }
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) return;  // no frame yet, or none at all
    frameFitted_ = true;
    // A size given since (by the teacher, or a test) is kept; a pixel off
    // is the scale factor's rounding.
    if (std::abs(width() - firstSize_.width()) > 1 || std::abs(height() - firstSize_.height()) > 1) return;
    const QRect available = screen()->availableGeometry();
    if (available.contains(frameGeometry())) return;
    const view::ClientSize fitted = view::firstClientSize(available.width() - frame.left() - frame.right(),
                                                          available.height() - frame.top() - frame.bottom());
    resize(std::min(width(), fitted.width), std::min(height(), fitted.height));
    // The frame's top-left corner, moved only as far as the frame must go.
    const QSize outer(width() + frame.left() + frame.right(), height() + frame.top() + frame.bottom());
    const int x = std::clamp(frameGeometry().x(), available.left(), available.right() + 1 - outer.width());
    const int y = std::clamp(frameGeometry().y(), available.top(), available.bottom() + 1 - outer.height());
    move(std::max(x, available.left()), std::max(y, available.top()));
}

void MainWindow::paintEvent(QPaintEvent* event) noexcept
{
    QPainter p(this);
    const QRect dirty = event->rect();
    const scene::Object& form = lesson_.scene.form1;
    const QColor background = toQColor(form.hasBackColor() ? form.backColor() : view::kLook.window);
    const PaintContext context{viewport_, devicePixelRatioF(), static_cast<double>(logicalDpiY()), &artwork_};
    paintObjects(p, dirty, background, formPaintOrder_, context);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const view::Viewport fitted = view::Viewport::fit(width(), height());
    if (fitted == viewport_) return;
    viewport_ = fitted;
    applyScale();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (const QWindow* handle = windowHandle()) {
        connect(handle, &QWindow::screenChanged, this, &MainWindow::applyScale, Qt::UniqueConnection);
    }
    // No control holds the focus at first: Tab reaches them with a visible
    // focus frame.
    if (!focusGiven_) {
        focusGiven_ = true;
        focusGuard_->park();
    }
}

void MainWindow::toggleFullScreen()
{
    // Keeps the maximised state underneath, so that leaving returns to it.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A theme loaded or switched at run time brings its palettes back.
    if (event->type() == QEvent::ThemeChange) holdApplicationPalette(palette());
    if (event->type() == QEvent::WindowStateChange) {
        for (QShortcut* shortcut : leaveFullScreen_) shortcut->setEnabled(isFullScreen());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) noexcept
{
    event->accept();
    platform_.endProgram();
}

}  // namespace ui
