// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "ui/fonts.h"
#include "ui/picture_area.h"
#include "ui/scaled_style.h"
#include "ui/scene_painter.h"

namespace ui {

namespace {

const QString kFullScreenHint = QStringLiteral("F11：全画面表示の切り替え　Esc：全画面表示を終わる");
const QString kSpeedHint = QStringLiteral("１コマの待ち時間（数値×10ミリ秒）\n") + kFullScreenHint;

QString qtext(const std::string& s)
{
    return QString::fromStdString(s);
}

QRect toQRect(const IntRect& r)
{
    return {r.left, r.top, r.width, r.height};
}

// Gives `widget` and every widget inside it the scaled style.
void applyStyle(QWidget* widget, QStyle* style)
{
    widget->setStyle(style);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->setStyle(style);
}

}  // namespace

MainWindow::MainWindow(lesson::Lesson& lesson, scene::Platform& platform, QWidget* parent)
    : QWidget(parent),
      lesson_(lesson),
      platform_(platform),
      formPaintOrder_{&lesson.scene.label1, &lesson.scene.image1, &lesson.scene.label3}
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowIcon(programIcon());
    setToolTip(kFullScreenHint);
    setMinimumSize(kDesignWidth / 4, kDesignHeight / 4);
    buildWidgets();
    connectSignals();
    lesson_.scene.setObserver(this);
    resize(kDesignWidth, kDesignHeight);
    viewport_ = Viewport::fit(kDesignWidth, kDesignHeight);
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
    picture_ = new PictureArea(lesson_, artwork_, this);
    widgets_[&s.gamen] = picture_;
    palette_ = new QButtonGroup(this);
    palette_->setExclusive(true);

    for (scene::Object* o : s.allObjects()) {
        QWidget* parent = o->container() == scene::Container::Gamen ? static_cast<QWidget*>(picture_) : this;
        QWidget* w = nullptr;
        switch (o->kind()) {
            case scene::Kind::CommandButton:
                w = new QPushButton(parent);
                break;
            case scene::Kind::CheckBox:
                w = new QCheckBox(parent);
                break;
            case scene::Kind::RadioButton: {
                auto* radio = new QRadioButton(parent);
                // A press on a palette entry is the entry's alone: what the
                // button ignores (a right press, a drag off it) must not reach
                // the picture area beneath.
                radio->setAttribute(Qt::WA_NoMousePropagation);
                palette_->addButton(radio);
                w = radio;
                break;
            }
            case scene::Kind::ComboBox: {
                auto* combo = new QComboBox(parent);
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);  // typing never adds entries
                combo->setCompleter(nullptr);                 // the text is exactly what was typed
                for (const std::string& entry : o->entries()) combo->addItem(qtext(entry));
                combo->setEditText(qtext(o->text()));
                combo->setToolTip(kSpeedHint);
                combo->view();  // create the drop-down list now, so that it gets the style
                speedBox_ = combo;
                w = combo;
                break;
            }
            default:
                break;
        }
        if (w == nullptr) continue;
        applyStyle(w, style_.get());
        QPalette pal = w->palette();
        if (o->hasBackColor()) {
            pal.setColor(QPalette::Window, toQColor(o->backColor()));
            w->setBackgroundRole(QPalette::Window);
            w->setAutoFillBackground(true);
        }
        if (o->hasForeColor()) pal.setColor(QPalette::WindowText, toQColor(o->foreColor()));
        w->setPalette(pal);
        widgets_[o] = w;
    }

    // Keyboard focus follows the layout's tab order.
    QWidget* previous = nullptr;
    for (const scene::Object* o : s.tabOrder()) {
        QWidget* w = widgetFor(*o);
        if (w == nullptr) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void MainWindow::connectSignals()
{
    for (scene::Object* o : lesson_.scene.allObjects()) {
        QWidget* widget = widgetFor(*o);
        if (widget == nullptr) continue;
        switch (o->kind()) {
            case scene::Kind::CommandButton:
                connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                        [o]() noexcept { o->userClick(); });
                break;
            case scene::Kind::CheckBox:
            case scene::Kind::RadioButton:
                // The model decides the value; the widget shows what it decided.
                connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                        [this, o]() noexcept {
                            o->userClick();
                            syncWidget(*o);
                        });
                break;
            case scene::Kind::ComboBox:
                connect(static_cast<QComboBox*>(widget), &QComboBox::editTextChanged, this,
                        [o](const QString& text) noexcept { o->setText(text.toStdString()); });
                break;
            default:
                break;
        }
    }

    // Undo and redo of ink; while the speed box's edit field has the focus,
    // its own editing keeps these keys.
    struct InkKey {
        QKeyCombination keys;
        bool redo;
    };
    const InkKey inkKeys[] = {
        {Qt::CTRL | Qt::Key_Z, false},
        {Qt::CTRL | Qt::Key_Y, true},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, true},
    };
    for (const InkKey& key : inkKeys) {
        auto* shortcut = new QShortcut(QKeySequence(key.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        const bool redo = key.redo;
        connect(shortcut, &QShortcut::activated, this, [this, redo]() noexcept {
            if (speedBox_ != nullptr && focusWidget() == speedBox_->lineEdit()) return;
            if (redo) {
                lesson_.redoInk();
            } else {
                lesson_.undoInk();
            }
        });
    }

    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fullScreen, &QShortcut::activated, this, [this]() noexcept { toggleFullScreen(); });
    leaveFullScreen_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leaveFullScreen_->setEnabled(false);
    connect(leaveFullScreen_, &QShortcut::activated, this, [this]() noexcept {
        if (isFullScreen()) toggleFullScreen();
    });
}

QWidget* MainWindow::widgetFor(const scene::Object& object) const
{
    const auto it = widgets_.find(&object);
    return it == widgets_.end() ? nullptr : it->second;
}

void MainWindow::applyScale()
{
    const double scale = viewport_.scale();
    const double dpi = logicalDpiY();
    style_->setScale(scale);
    const scene::Object& gamen = lesson_.scene.gamen;
    picture_->place(toQRect(viewport_.toWholePixels(gamen.box())), scale);
    const Viewport interior = picture_->interiorMap();
    for (const auto& [o, w] : widgets_) {
        if (w == picture_) continue;
        const Viewport& map = o->container() == scene::Container::Gamen ? interior : viewport_;
        w->setGeometry(toQRect(map.toWholePixels(o->box())));
        const QFont font = fontFor(o->font(), scale, dpi);
        w->setFont(font);
        if (auto* combo = qobject_cast<QComboBox*>(w)) combo->view()->setFont(font);
        w->update();
    }
    update();
}

void MainWindow::syncAll()
{
    setWindowTitle(qtext(lesson_.scene.form1.caption()));
    for (const auto& [o, w] : widgets_) syncWidget(*o);
    update();
    picture_->update();
}

void MainWindow::syncWidget(const scene::Object& o)
{
    QWidget* w = widgetFor(o);
    if (w == nullptr) return;
    w->setEnabled(o.enabled());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QSignalBlocker quiet(button);
        if (button->text() != qtext(o.caption())) button->setText(qtext(o.caption()));
        if (o.kind() == scene::Kind::CheckBox) button->setChecked(o.ticked());
        if (o.kind() == scene::Kind::RadioButton && o.selected()) button->setChecked(true);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker quiet(combo);
        if (combo->currentText() != qtext(o.text())) combo->setEditText(qtext(o.text()));
    }
    w->setVisible(o.visible());
}

void MainWindow::objectChanged(const scene::Object& object, scene::Property what, const scene::Rect& before)
{
    if (&object == &lesson_.scene.form1) {
        setWindowTitle(qtext(object.caption()));
        return;
    }
    if (widgetFor(object) != nullptr) {
        syncWidget(object);
        return;
    }
    if (!scene::isSceneObjectKind(object.kind())) return;
    // A hidden object that moves or changes shows nothing new.
    if (!object.visible() && what != scene::Property::Visible) return;
    if (object.container() == scene::Container::Gamen) {
        picture_->objectChanged(object, what, before);
    } else {
        update(repaintRect(before, viewport_).united(repaintRect(object.paintBounds(), viewport_)));
    }
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ScreenChangeInternal) applyScale();
    return handled;
}

void MainWindow::paintEvent(QPaintEvent* event) noexcept
{
    QPainter p(this);
    const QRect dirty = event->rect();
    const scene::Object& form = lesson_.scene.form1;
    p.fillRect(dirty, form.hasBackColor() ? toQColor(form.backColor()) : QColor(0, 128, 0));
    const PaintContext context{viewport_, devicePixelRatioF(), static_cast<double>(logicalDpiY()), &artwork_};
    for (const scene::Object* o : formPaintOrder_) {
        if (!o->visible()) continue;
        if (!repaintRect(o->paintBounds(), viewport_).intersects(dirty)) continue;
        paintObject(p, *o, context);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Viewport fitted = Viewport::fit(width(), height());
    if (fitted == viewport_) return;
    viewport_ = fitted;
    applyScale();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!focusGiven_) {
        focusGiven_ = true;
        focusFirstControl();
    }
}

void MainWindow::focusFirstControl()
{
    for (const scene::Object* o : lesson_.scene.tabOrder()) {
        QWidget* w = widgetFor(*o);
        if (w == nullptr || !lesson_.scene.isShown(*o) || !o->enabled()) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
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
    if (event->type() == QEvent::WindowStateChange && leaveFullScreen_ != nullptr) {
        leaveFullScreen_->setEnabled(isFullScreen());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) noexcept
{
    event->accept();
    platform_.endProgram();
}

}  // namespace ui
