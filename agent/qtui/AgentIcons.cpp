/*
 * Paints small pictures in code. AgentIcon makes a transparent square pixmap, picks a drawing
 * function by the icon number and lets it paint; coordinates are mostly fractions of the side
 * length, so one drawing serves any size. The lit and dark forms of a store indicator differ in
 * colour only.
 */
#include "AgentIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace trevlo {

namespace {

void DrawApplication(QPainter& p, qreal s) {
  QLinearGradient fill(0, 0, 0, s);
  fill.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
  fill.setColorAt(1, QColor(0x1c, 0x45, 0x8a));
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1, 1, s - 2, s - 2), s / 6, s / 6);
  // A screen with a tick: a computer that has been counted.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(s * 0.2, s * 0.22, s * 0.6, s * 0.4));
  p.drawRect(QRectF(s * 0.4, s * 0.66, s * 0.2, s * 0.08));
  p.drawRect(QRectF(s * 0.28, s * 0.74, s * 0.44, s * 0.06));
  QPen tick(QColor(0x2e, 0x9e, 0x44), s / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(tick);
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  path.moveTo(s * 0.32, s * 0.42);
  path.lineTo(s * 0.45, s * 0.53);
  path.lineTo(s * 0.68, s * 0.3);
  p.drawPath(path);
}

// The body is drawn first and the lighter lid last, so that the lid covers the body's open upper
// edge.
void DrawDatabase(QPainter& p, qreal s, QColor body) {
  const QRectF top(s * 0.15, s * 0.08, s * 0.7, s * 0.22);
  p.setPen(QPen(body.darker(160), 1));
  p.setBrush(body);
  QPainterPath cylinder;
  cylinder.moveTo(top.left(), top.center().y());
  cylinder.lineTo(top.left(), s * 0.81);
  // Angles run counter-clockwise from three o'clock: from 180, a sweep of 180 goes left, bottom,
  // right. The box's middle, 0.7 + 0.22 / 2 = 0.81, is where the left side ended, so the outline
  // has no step.
  cylinder.arcTo(QRectF(top.left(), s * 0.7, top.width(), top.height()), 180, 180);
  cylinder.lineTo(top.right(), top.center().y());
  cylinder.closeSubpath();
  p.drawPath(cylinder);
  p.setBrush(body.lighter(130));
  p.drawEllipse(top);
}

void DrawSheet(QPainter& p, qreal s, QColor ink) {
  p.setPen(QPen(ink.darker(160), 1));
  p.setBrush(Qt::white);
  QPainterPath sheet;
  sheet.moveTo(s * 0.18, s * 0.06);
  sheet.lineTo(s * 0.62, s * 0.06);
  sheet.lineTo(s * 0.82, s * 0.26);
  sheet.lineTo(s * 0.82, s * 0.94);
  sheet.lineTo(s * 0.18, s * 0.94);
  sheet.closeSubpath();
  p.drawPath(sheet);
  p.setPen(QPen(ink, s / 16));
  for (int row = 0; row < 4; ++row) {
    // The four lines lie at 0.40, 0.53, 0.66 and 0.79 of the height, below the folded corner that
    // ends at 0.26.
    const qreal y = s * (0.4 + row * 0.13);
    p.drawLine(QPointF(s * 0.28, y), QPointF(s * 0.72, y));
  }
}

}  // namespace

QPixmap AgentIcon(int id, int size) {
  QPixmap pixmap(size, size);
  // A new pixmap has undefined content, so it is cleared before painting.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  switch (id) {
    case kIconApplication: DrawApplication(p, s); break;
    case kIconDatabaseOn: DrawDatabase(p, s, QColor(0x2f, 0x80, 0xd0)); break;
    case kIconDatabaseOff: DrawDatabase(p, s, QColor(0xb8, 0xb8, 0xb8)); break;
    case kIconCsvOn: DrawSheet(p, s, QColor(0x2e, 0x9e, 0x44)); break;
    case kIconCsvOff: DrawSheet(p, s, QColor(0xb8, 0xb8, 0xb8)); break;
    // An unknown number gives a fully transparent picture, not an error.
    default: break;
  }
  return pixmap;
}

}  // namespace trevlo
