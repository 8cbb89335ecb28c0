// The program's own pictures as Qt shows them: the core's drawings (preview/artwork.h) as
// pixmaps at the window's pixel density.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "preview/artwork.h"

namespace railkit::qt {

using preview::kBuiltInIconCount;

// Returns picture number index shown at width x height layout pixels, drawn for the device pixel
// ratio ratio (the pixmap carries that ratio). The parts the picture leaves empty are
// transparent, so that it shows over whatever is painted behind it.
QPixmap ArtPixmap(preview::Picture picture, int index, int width, int height, qreal ratio);

// The window icon.
QIcon WindowIcon();

}  // namespace railkit::qt
