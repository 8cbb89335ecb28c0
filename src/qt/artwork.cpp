#include "qt/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace railkit::qt {

namespace {

QPixmap Blank(int w, int h) {
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A short coaster hill as a path across a w x h box.
QPainterPath TrackPath(double w, double h) {
    QPainterPath path(QPointF(0.04 * w, 0.85 * h));
    path.cubicTo(QPointF(0.25 * w, 0.85 * h), QPointF(0.30 * w, 0.10 * h),
                 QPointF(0.45 * w, 0.15 * h));
    path.cubicTo(QPointF(0.60 * w, 0.20 * h), QPointF(0.60 * w, 0.80 * h),
                 QPointF(0.72 * w, 0.70 * h));
    path.cubicTo(QPointF(0.82 * w, 0.62 * h), QPointF(0.86 * w, 0.40 * h),
                 QPointF(0.96 * w, 0.45 * h));
    return path;
}

}  // namespace

QPixmap ToolbarPicture(int index) {
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (index == 0) {
        p.setPen(QColor(128, 96, 0));
        p.setBrush(QColor(255, 220, 96));
        p.drawRect(1, 4, 13, 10);
        p.drawRect(1, 2, 5, 2);
        p.setBrush(QColor(255, 240, 160));
        QPolygon front;
        front << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 14) << QPoint(1, 14);
        p.drawPolygon(front);
    } else {
        p.setPen(QColor(0, 0, 96));
        p.setBrush(QColor(48, 80, 176));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(4, 9, 7, 5);
        p.setPen(QColor(200, 0, 0));
        p.drawLine(12, 9, 15, 12);
        p.drawLine(15, 12, 12, 15);
    }
    return pixmap;
}

QPixmap LogoPicture() {
    QPixmap pixmap(290, 90);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 90);
    sky.setColorAt(0, QColor(90, 150, 230));
    sky.setColorAt(1, QColor(210, 232, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0.5, 0.5, 289, 89), 8, 8);
    p.setBrush(QColor(70, 150, 70));
    p.drawRect(QRectF(1, 76, 288, 13));

    const QPainterPath track = TrackPath(290, 78);
    // Supports: vertical posts from the rails to the ground.
    p.setPen(QPen(QColor(120, 120, 120), 1.5));
    for (int i = 1; i < 24; ++i) {
        const QPointF at = track.pointAtPercent(i / 24.0);
        p.drawLine(at, QPointF(at.x(), 77));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(track);
    p.setPen(QPen(QColor(255, 210, 60), 1.5));
    p.drawPath(track);
    // A small train near the crest.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 60));
    for (int i = 0; i < 3; ++i) {
        const QPointF at = track.pointAtPercent(0.22 + 0.025 * i);
        p.drawEllipse(at, 4, 4);
    }
    return pixmap;
}

QIcon WindowIcon() {
    QPixmap pixmap = Blank(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(TrackPath(32, 30));
    return QIcon(pixmap);
}

QPixmap TrackFileIcon(int index) {
    if (index < 0 || index >= kBuiltInIconCount) return {};
    static const QColor kColours[kBuiltInIconCount] = {
        QColor(200, 30, 30),  QColor(30, 110, 200), QColor(0, 150, 70), QColor(230, 140, 0),
        QColor(130, 40, 170), QColor(0, 150, 160),  QColor(90, 90, 90)};
    QPixmap pixmap = Blank(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet of paper with a folded corner, and the track drawn on it.
    QPolygonF sheet;
    sheet << QPointF(5, 1) << QPointF(21, 1) << QPointF(27, 7) << QPointF(27, 31) << QPointF(5, 31);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.drawLine(QPointF(21, 1), QPointF(21, 7));
    p.drawLine(QPointF(21, 7), QPointF(27, 7));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kColours[index], index == 1 ? 2 : 3, Qt::SolidLine, Qt::RoundCap));
    p.save();
    p.translate(5, 9);
    p.drawPath(TrackPath(22, 20));
    p.restore();
    if (index == 1) {  // the editor: a pencil over the track
        p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 27), QPointF(24, 14));
    }
    if (index >= 2) {  // the extras carry their number
        p.setPen(kColours[index].darker(130));
        QFont font("Arial");
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(5, 20, 21, 11), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(index - 1));
    }
    return pixmap;
}

}  // namespace railkit::qt
