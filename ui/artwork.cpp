// SPDX-License-Identifier: MIT
#include "ui/artwork.h"

#include <QLatin1String>
#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library: naming the initialiser keeps them
// in the program. Must be called outside any namespace.
static void initResourcesOnce()
{
    // A local static is initialised on the first call only, so repeated calls cost nothing.
    static const bool done = [] {
        Q_INIT_RESOURCE(artwork);
        return true;
    }();
    (void)done;
}

namespace ui {

void initArtworkResources()
{
    initResourcesOnce();
}

QString artworkPath(scene::Picture picture)
{
    const view::PictureArt& art = view::artOf(picture);
    // Without this a picture with no name would get the path ":/artwork/.svg".
    if (art.name.empty()) return {};
    return QStringLiteral(":/artwork/") +
           QLatin1String(art.name.data(), static_cast<qsizetype>(art.name.size())) + QStringLiteral(".svg");
}

QSize naturalSize(scene::Picture picture)
{
    const view::PictureArt& art = view::artOf(picture);
    return {art.width, art.height};
}

QIcon programIcon()
{
    // An icon may be asked for before any Artwork exists.
    initArtworkResources();
    QSvgRenderer renderer(QStringLiteral(":/artwork/icon.svg"));
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, side, side));
        // The painter must let go of the pixmap before the icon copies it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

Artwork::Artwork()
{
    initArtworkResources();
}

// Defined here, where QSvgRenderer is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
Artwork::~Artwork() = default;

// Each picture has one cached rendering: asking for 50x50 and then 25x25 replaces the first, so
// going back to 50x50 renders again.
QPixmap Artwork::pixmap(scene::Picture picture, QSize deviceSize, qreal devicePixelRatio)
{
    if (picture == scene::Picture::None || deviceSize.isEmpty()) return {};
    Entry& e = entries_[static_cast<std::size_t>(picture)];
    // size() counts device pixels, so the same size at another ratio is a different pixmap.
    if (!e.pixmap.isNull() && e.pixmap.size() == deviceSize &&
        e.pixmap.devicePixelRatio() == devicePixelRatio) {
        return e.pixmap;
    }
    if (!e.renderer) e.renderer = std::make_unique<QSvgRenderer>(artworkPath(picture));
    QPixmap out(deviceSize);
    out.fill(Qt::white);  // the pictures are opaque on white
    {
        // The enclosing braces end the painter before the pixmap is copied.
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        e.renderer->render(&p, QRectF(0, 0, deviceSize.width(), deviceSize.height()));
    }
    // Set after drawing: at ratio 2 the painter would scale its coordinates, and the picture would
    // come out twice too large.
    out.setDevicePixelRatio(devicePixelRatio);
    e.pixmap = out;
    ++renders_;
    return out;
}

}  // namespace ui
