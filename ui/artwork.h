// SPDX-License-Identifier: MIT
// The pictures, drawn from the SVG artwork embedded in the program. Each is
// rendered at the device size it is shown at (never a scaled-up bitmap), and
// the latest rendering of each picture is kept for the frames that follow.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>
#include <memory>

#include "scene/types.h"
#include "view/artwork_catalogue.h"

class QSvgRenderer;

namespace ui {

// Resource path of a picture's artwork (":/artwork/sweet3.svg"), empty for
// Picture::None.
QString artworkPath(scene::Picture picture);

// Size of a picture's artwork in design pixels, empty for Picture::None.
QSize naturalSize(scene::Picture picture);

// The program's icon, rendered at the usual icon sizes.
QIcon programIcon();

class Artwork {
public:
    Artwork();
    ~Artwork();
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // The picture rendered to `deviceSize` device pixels, tagged with
    // `devicePixelRatio`. A null pixmap for Picture::None or an empty size.
    QPixmap pixmap(scene::Picture picture, QSize deviceSize, qreal devicePixelRatio);

    // How many renderings have been made (a cached picture costs none).
    int renderCount() const { return renders_; }

private:
    struct Entry {
        std::unique_ptr<QSvgRenderer> renderer;
        QPixmap pixmap;
    };
    std::array<Entry, view::kPictureCount> entries_;
    int renders_ = 0;
};

// Makes the embedded artwork reachable (safe to call more than once).
void initArtworkResources();

}  // namespace ui
