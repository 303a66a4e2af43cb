/*
 * Draws figures on a widget in surface units and converts them to pixels, either by a
 * twips-per-inch scale or by a fixed logical extent. Persistent figures are painted at once into a
 * pixmap, sized in device pixels, through one painter that stays open. Temporary figures are
 * stored as overlay items in pixel coordinates and are repainted on every paint event until
 * refresh or clear. paintEvent, snapshot, clear and any pixmap rebuild close that painter before
 * they touch the pixmap. Mouse events and resizes go out as signals, with positions converted back
 * to surface units.
 */
#include "surface_widget.h"

#include <QFontMetricsF>
#include <cmath>
#include <QMouseEvent>
#include <QPaintEvent>

namespace platform {

namespace {
constexpr double kTwipsPerInch = 1440.0;
}

WidgetSurface::WidgetSurface(QWidget *parent) : QWidget(parent)
{
    // The pixmap covers the whole widget, so Qt need not clear the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, mouseMoveEvent, and with it mouseMoved, would arrive only while a button
    // is held.
    setMouseTracking(true);
    m_font = QWidget::font();
}

WidgetSurface::~WidgetSurface() { endPixmapPainter(); }

void WidgetSurface::setLogicalExtent(double w, double h)
{
    // Both sides must be positive to take effect; otherwise both become 0 and the scale falls back
    // to twips.
    m_logicalW = w > 0 && h > 0 ? w : 0;
    m_logicalH = w > 0 && h > 0 ? h : 0;
}

double WidgetSurface::scaleX() const
{
    // Example: an extent 1000 wide on a 500-pixel widget gives 0.5 pixels per unit, so width()
    // stays 1000 at any widget size.
    if (hasLogicalExtent())
        return double(QWidget::width()) / m_logicalW;
    // Example: at 96 dpi this is 96 / 1440, about 0.0667 pixels per twip.
    return double(logicalDpiX()) / kTwipsPerInch;
}

double WidgetSurface::scaleY() const
{
    if (hasLogicalExtent())
        return double(QWidget::height()) / m_logicalH;
    return double(logicalDpiY()) / kTwipsPerInch;
}

double WidgetSurface::width() const
{
    // Example: 480 pixels at 96 dpi divided by 96 / 1440 gives 7200 twips.
    return hasLogicalExtent() ? m_logicalW : double(QWidget::width()) / scaleX();
}

double WidgetSurface::height() const
{
    return hasLogicalExtent() ? m_logicalH : double(QWidget::height()) / scaleY();
}

QPointF WidgetSurface::toPixels(QPointF p) const { return {p.x() * scaleX(), p.y() * scaleY()}; }

QPointF WidgetSurface::fromPixels(QPointF px) const
{
    const double sx = scaleX(), sy = scaleY();
    // A zero scale, as with a zero-sized widget that has an extent, maps to 0 instead of dividing
    // by zero.
    return {sx > 0 ? px.x() / sx : 0.0, sy > 0 ? px.y() / sy : 0.0};
}

// The pixmap holds the screen's pixels, not the widget's logical ones: at a device pixel ratio of 2
// it is twice as wide and high, so that lines and texts are drawn sharp rather than stretched.
void WidgetSurface::ensurePixmap()
{
    const qreal ratio = pixelRatio();
    // The size is at least 1×1, so a zero-sized widget still gets a usable pixmap. At ratio 2, a
    // 320×240 widget gives 640×480.
    const QSize s = (QSizeF(size().expandedTo(QSize(1, 1))) * ratio).toSize();
    // When size and ratio are unchanged, the pixmap and its figures are kept.
    if (m_pixmap.size() == s && m_pixmap.devicePixelRatio() == ratio)
        return;
    // The open painter draws on the old pixmap, which is about to be replaced.
    endPixmapPainter();
    QPixmap next(s);
    next.setDevicePixelRatio(ratio);
    next.fill(m_background);
    // Old figures are copied to the top-left of the new pixmap. Area gained by growing shows the
    // background, and area lost by shrinking is cut off.
    if (!m_pixmap.isNull()) {
        QPainter p(&next);
        p.drawPixmap(0, 0, m_pixmap);
    }
    m_pixmap = next;
}

qreal WidgetSurface::pixelRatio() const { return devicePixelRatioF(); }

// One painter stays open on the pixmap across many figures; it is ended before the pixmap is shown.
QPainter &WidgetSurface::pixmapPainter()
{
    ensurePixmap();
    if (!m_painter) {
        // The painter is created lazily from currentPen and m_font. The setters below update it
        // only while it exists.
        m_painter = std::make_unique<QPainter>(&m_pixmap);
        m_painter->setPen(currentPen());
        m_painter->setFont(m_font);
    }
    return *m_painter;
}

void WidgetSurface::endPixmapPainter() { m_painter.reset(); }

// Widths in whole screen pixels, as many per line as the ratio gives to one logical pixel: every
// line of one width comes out equally thick, also at a ratio of 1.5.
QPen WidgetSurface::currentPen() const
{
    QPen pen(m_color);
    pen.setCosmetic(true);
    // Example: width 1 at ratio 1.5 rounds 1.5 up to 2 device pixels. A width below 1 counts as 1.
    // A cosmetic pen keeps this width whatever the transform.
    pen.setWidthF(std::max(1.0, std::round(std::max(1.0, m_lineWidth) * pixelRatio())));
    pen.setStyle(m_style == LineStyle::Dash ? Qt::DashLine : Qt::SolidLine);
    return pen;
}

void WidgetSurface::setLineStyle(LineStyle style)
{
    Surface::setLineStyle(style);
    if (m_painter)
        m_painter->setPen(currentPen());
}

void WidgetSurface::setColor(const QColor &color)
{
    Surface::setColor(color);
    if (m_painter)
        m_painter->setPen(currentPen());
}

void WidgetSurface::setLineWidth(double pixels)
{
    Surface::setLineWidth(pixels);
    if (m_painter)
        m_painter->setPen(currentPen());
}

void WidgetSurface::setFont(const QFont &font)
{
    Surface::setFont(font);
    if (m_painter)
        m_painter->setFont(font);
}

void WidgetSurface::setBackground(const QColor &color)
{
    m_background = color;
    // clear() refills the whole pixmap with the new colour, so every figure drawn so far is lost.
    clear();
}

void WidgetSurface::line(QPointF a, QPointF b)
{
    const QPointF pa = toPixels(a), pb = toPixels(b);
    // An overlay item keeps a copy of the pen and font current now, so later setter calls do not
    // restyle it.
    if (persistent()) {
        pixmapPainter().drawLine(pa, pb);
        update();
    } else {
        m_overlay.append({OverlayItem::Line, pa, pb, {}, currentPen(), m_font});
        update();
    }
}

void WidgetSurface::box(QPointF a, QPointF b)
{
    const QPointF pa = toPixels(a), pb = toPixels(b);
    if (persistent()) {
        QPainter &p = pixmapPainter();
        // The box is an outline only, whatever brush the painter had.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(pa, pb).normalized());
        update();
    } else {
        m_overlay.append({OverlayItem::Box, pa, pb, {}, currentPen(), m_font});
        update();
    }
}

void WidgetSurface::point(QPointF p)
{
    const QPointF pp = toPixels(p);
    if (persistent()) {
        pixmapPainter().drawPoint(pp);
        update();
    } else {
        m_overlay.append({OverlayItem::Point, pp, pp, {}, currentPen(), m_font});
        update();
    }
}

void WidgetSurface::print(const QString &text)
{
    const QPointF pp = toPixels(currentPos());
    if (persistent()) {
        QPainter &p = pixmapPainter();
        // currentPos is the top of the text, but drawText takes a baseline, so the font's ascent
        // is added. Metrics are taken on the pixmap to match its device.
        p.drawText(pp + QPointF(0, QFontMetricsF(m_font, &m_pixmap).ascent()), text);
        update();
    } else {
        m_overlay.append({OverlayItem::Text, pp, pp, text, currentPen(), m_font});
        update();
    }
}

double WidgetSurface::textHeight(const QString &) const
{
    const double sy = scaleY();
    // The measurement is in widget pixels and is divided by the scale to give surface units. The
    // text argument is ignored: every text has the font's line height.
    return sy > 0 ? QFontMetricsF(m_font, this).height() / sy : 0.0;
}

double WidgetSurface::textWidth(const QString &text) const
{
    const double sx = scaleX();
    return sx > 0 ? QFontMetricsF(m_font, this).horizontalAdvance(text) / sx : 0.0;
}

void WidgetSurface::clear()
{
    // A pixmap cannot be filled while a painter is open on it.
    endPixmapPainter();
    ensurePixmap();
    m_pixmap.fill(m_background);
    m_overlay.clear();
    update();
}

void WidgetSurface::refresh()
{
    // Only the overlay is dropped; pixmap figures and the cross-hair stay.
    m_overlay.clear();
    update();
}

void WidgetSurface::setCrossHair(QPointF p, double half, bool visible)
{
    m_cross = p;
    m_crossHalf = half;
    m_crossVisible = visible;
    update();
}

void WidgetSurface::paintItem(QPainter &p, const OverlayItem &item) const
{
    p.setPen(item.pen);
    p.setBrush(Qt::NoBrush);
    switch (item.kind) {
    case OverlayItem::Line: p.drawLine(item.a, item.b); break;
    case OverlayItem::Box: p.drawRect(QRectF(item.a, item.b).normalized()); break;
    case OverlayItem::Point: p.drawPoint(item.a); break;
    case OverlayItem::Text:
        p.setFont(item.font);
        p.drawText(item.a + QPointF(0, QFontMetricsF(item.font, this).ascent()), item.text);
        break;
    }
}

void WidgetSurface::paintOverlay(QPainter &p) const
{
    for (const OverlayItem &item : std::as_const(m_overlay))
        paintItem(p, item);
    if (m_crossVisible) {
        QPen pen(m_color);
        pen.setCosmetic(true);
        // The cross-hair uses the current colour but always one logical pixel of width, whatever
        // setLineWidth set.
        pen.setWidthF(std::max(1.0, std::round(pixelRatio())));
        p.setPen(pen);
        const QPointF c = toPixels(m_cross);
        // half is converted on each axis separately, so with unequal X and Y scales the two arms
        // differ in pixel length.
        const QPointF h = toPixels(QPointF(m_crossHalf, m_crossHalf));
        p.drawLine(QPointF(c.x() - h.x(), c.y()), QPointF(c.x() + h.x(), c.y()));
        p.drawLine(QPointF(c.x(), c.y() - h.y()), QPointF(c.x(), c.y() + h.y()));
    }
}

QImage WidgetSurface::snapshot()
{
    // The overlay is painted onto a converted copy, so the pixmap itself gains no temporary
    // figures.
    endPixmapPainter();
    ensurePixmap();
    QImage img = m_pixmap.toImage();
    QPainter p(&img);
    paintOverlay(p);
    return img;
}

void WidgetSurface::paintEvent(QPaintEvent *event)
{
    endPixmapPainter();
    ensurePixmap();
    QPainter p(this);
    const QRect r = event->rect();
    const qreal ratio = m_pixmap.devicePixelRatio();
    // The event rect is in logical pixels; scaling it by the ratio selects the matching device
    // pixels. Example: at ratio 2, a rect at (10, 10) of 20×20 reads (20, 20) of 40×40.
    p.drawPixmap(QRectF(r), m_pixmap, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    paintOverlay(p);
}

bool WidgetSurface::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    // Moved to a screen of another pixel ratio: the owner draws again into a pixmap of the new size.
    if (event->type() == QEvent::ScreenChangeInternal && m_pixmap.devicePixelRatio() != pixelRatio()) {
        ensurePixmap();
        emit resized();
    }
    return done;
}

void WidgetSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ensurePixmap();
    // This is emitted after ensurePixmap, so the owner redraws into a pixmap that already has the
    // new size.
    emit resized();
}

void WidgetSurface::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->modifiers(), fromPixels(event->position()));
}

void WidgetSurface::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event->button(), event->modifiers(), fromPixels(event->position()));
}

void WidgetSurface::mouseMoveEvent(QMouseEvent *event)
{
    // Press and release report the single button concerned; a move reports every button held.
    emit mouseMoved(event->buttons(), event->modifiers(), fromPixels(event->position()));
}

} // namespace platform
