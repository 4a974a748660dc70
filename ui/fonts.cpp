// SPDX-License-Identifier: MIT
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstdio>
#include <string_view>

#include "view/look.h"

namespace ui {

namespace {

QString chooseFamily()
{
    const QStringList installed = QFontDatabase::families();
    // The table's order is the preference: the first installed face wins, compared without regard
    // to case, and is returned in the table's spelling.
    for (const std::string_view name : view::kFontFaces) {
        QString face = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        if (installed.contains(face, Qt::CaseInsensitive)) return face;
    }
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (!japanese.isEmpty()) return japanese.front();
    // Without a Japanese face every caption is a row of boxes: say which package mends it.
    std::fputs(
        "ichiji: no installed font shows Japanese, so the captions show as boxes; "
        "install the package fonts-ipafont-gothic\n",
        stderr);
    return QFont().family();
}

}  // namespace

const QString& designFamily()
{
    // Set by the first call, which needs the QGuiApplication to exist for the font database. Later
    // calls reuse it, so the message about a missing face is printed at most once.
    static const QString family = chooseFamily();
    return family;
}

QFont fontFor(scene::Font font, double scale, double logicalDpi)
{
    QFont f(designFamily());
    // Pixels to points: 12 pixels are 9 pt at 96 dpi but 6 pt at 144 dpi.
    f.setPointSizeF(view::fontPixels(font.points, scale) * 72.0 / logicalDpi);
    f.setBold(font.bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

}  // namespace ui
