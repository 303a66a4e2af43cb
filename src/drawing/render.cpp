// Rendering of the entities onto a surface, and the drawing printed alone.
#include "cpictire.h"
#include "notice.h"
#include "platform/surface_shifted.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <numbers>

using namespace Qt::StringLiterals;

namespace drawing {

namespace {

constexpr double kBarb = 56;       // half-width of an arrow head, surface units
constexpr double kOvershoot = 186; // extension beyond a dimension line, surface units

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }
QPointF pt(DrawPoint p) { return {double(p.X), double(p.Y)}; }

// Polar angle about c with Y turned upwards, over the whole circle: [0, 2 pi).
double polarAngle(QPointF p, QPointF c)
{
    // Y is flipped, so a point straight above the centre on screen (smaller y) gives pi / 2, and
    // one to its right gives 0.
    double t = std::atan2(c.y() - p.y(), p.x() - c.x());
    if (t < 0)
        t += 2 * std::numbers::pi;
    return t;
}

// Affine map from a source box with corner (L1, T1) to a target with corner (L2, T2), scaled by kx
// and ky. Example: source 0..1200 onto target 0..600 gives kx = 0.5, so X 300 maps to 150.
struct Mapping
{
    double L1, T1, L2, T2, kx, ky;
    DrawPoint operator()(DrawPoint p) const
    {
        return {float((double(p.X) - L1) * kx + L2), float((double(p.Y) - T1) * ky + T2)};
    }
    QPointF operator()(QPointF p) const { return {(p.x() - L1) * kx + L2, (p.y() - T1) * ky + T2}; }
};

} // namespace

void CPictire::DrawRec(platform::Surface &Obj, DrawPoint P1, DrawPoint P2)
{
    const QPointF a = pt(P1), b = pt(P2);
    if (!finite(a) || !finite(b))
        return;
    // P1 and P2 are opposite corners; the four sides are drawn as separate lines.
    Obj.line(a, QPointF(b.x(), a.y()));
    Obj.line(QPointF(b.x(), a.y()), b);
    Obj.line(b, QPointF(a.x(), b.y()));
    Obj.line(QPointF(a.x(), b.y()), a);
}

void CPictire::DrawArrow(platform::Surface &Obj, DrawPoint P1, DrawPoint P2)
{
    const QPointF a = pt(P1), h = pt(P2);
    if (!finite(a) || !finite(h))
        return;
    // h8 lies an eighth of the way back from the head towards the tail, h12 a twelfth. The barbs
    // stand across the shaft at h8 and close back to h12, which gives a notched head. Example:
    // tail (0, 0), head (800, 0): h8 (700, 0), h12 about (733.3, 0), barbs at (700, ±56).
    const QPointF h8 = h - (h - a) / 8;
    const QPointF h12 = h - (h - a) / 12;
    const float dx = float(std::fabs(a.x() - h.x()));
    const float dy = float(std::fabs(a.y() - h.y()));
    QPointF bp, bm;
    // The barbs spread along the other axis: a mostly horizontal arrow gets barbs above and below.
    if (dy < dx) {
        bp = {h8.x(), h8.y() + kBarb};
        bm = {h8.x(), h8.y() - kBarb};
    } else {
        bp = {h8.x() + kBarb, h8.y()};
        bm = {h8.x() - kBarb, h8.y()};
    }
    Obj.line(a, h);
    Obj.line(h, bp);
    Obj.line(h, bm);
    Obj.line(bp, h12);
    Obj.line(bm, h12);
}

namespace {
// A dimension's line: the measured segment P1-P2 moved across its main direction (along one screen
// axis) until it passes through the offset point P3. `vertical` for a mostly vertical segment.
struct DimLine
{
    QPointF d1, d2;
    double off = 0;
    bool vertical = false;
};

// Example: p1 (0, 0), p2 (0, 1000), p3 (200, 500) is vertical. xm = 0, off = 200, and the line
// runs from (200, 0) to (200, 1000). Because the ends do not coincide, dy >= dx makes dy non-zero
// in the vertical branch and dx > 0 in the other, so neither division is by zero.
std::optional<DimLine> dimensionLine(QPointF p1, QPointF p2, QPointF p3)
{
    const float dx = float(std::fabs(p1.x() - p2.x()));
    const float dy = float(std::fabs(p1.y() - p2.y()));
    // Coinciding ends measure nothing: there is no line to offset.
    if (dx == 0 && dy == 0)
        return std::nullopt;
    DimLine l;
    l.vertical = dy >= dx;
    if (l.vertical) {
        const double xm = (p1.x() - p2.x()) * (p3.y() - p2.y()) / (p1.y() - p2.y()) + p2.x();
        l.off = p3.x() - xm;
        l.d1 = {p1.x() + l.off, p1.y()};
        l.d2 = {p2.x() + l.off, p2.y()};
    } else {
        const double ym = (p1.y() - p2.y()) * (p3.x() - p2.x()) / (p1.x() - p2.x()) + p2.y();
        l.off = p3.y() - ym;
        l.d1 = {p1.x(), p1.y() + l.off};
        l.d2 = {p2.x(), p2.y() + l.off};
    }
    return l;
}
} // namespace

void CPictire::DrawDim(platform::Surface &Obj, DrawPoint P1, DrawPoint P2, DrawPoint P3)
{
    const QPointF p1 = pt(P1), p2 = pt(P2), p3 = pt(P3);
    const std::optional<DimLine> l = dimensionLine(p1, p2, p3);
    if (!l)
        return;
    // The extension lines run on past the dimension line by kOvershoot, on the side away from the
    // measured segment, which off's sign shows.
    const double d = l->off < 0 ? -kOvershoot : kOvershoot;
    const QPointF d1 = l->d1, d2 = l->d2;
    const QPointF o1 = l->vertical ? QPointF(d1.x() + d, d1.y()) : QPointF(d1.x(), d1.y() + d);
    const QPointF o2 = l->vertical ? QPointF(d2.x() + d, d2.y()) : QPointF(d2.x(), d2.y() + d);
    // Every point is checked before any line is drawn, so a dimension is drawn whole or not at
    // all.
    if (!finite(p1) || !finite(p2) || !finite(d1) || !finite(d2) || !finite(o1) || !finite(o2))
        return;
    Obj.line(d1, o1);
    Obj.line(d2, o2);
    Obj.line(d1, p1);
    Obj.line(d2, p2);
    const DrawPoint e1{float(d1.x()), float(d1.y())}, e2{float(d2.x()), float(d2.y())};
    DrawArrow(Obj, e1, e2);
    DrawArrow(Obj, e2, e1);
}

// The centre is where the perpendicular bisectors of S-E and E-D meet; each bisector is a x + b y
// = c, solved by Cramer's rule. Example: S (1, 0), E (0, 1), D (-1, 0) give det = -2, centre (0,
// 0) and radius 1.
std::optional<ArcSpan> arcSpan(DrawPoint S, DrawPoint E, DrawPoint D)
{
    const QPointF s = pt(S), e = pt(E), dp = pt(D);
    const double a1 = s.x() - e.x(), b1 = s.y() - e.y();
    const double c1 = ((s.y() + e.y()) * b1 + (s.x() + e.x()) * a1) / 2;
    const double a2 = dp.x() - e.x(), b2 = dp.y() - e.y();
    const double c2 = ((e.y() + dp.y()) * b2 + (e.x() + dp.x()) * a2) / 2;
    const double det = a1 * b2 - a2 * b1;
    if (float(std::fabs(det)) == 0.0f) // collinear or coinciding points: no circle
        return std::nullopt;
    ArcSpan span;
    span.centre = QPointF((c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det);
    span.radius = std::hypot(s.x() - span.centre.x(), s.y() - span.centre.y());
    if (!finite(span.centre) || !std::isfinite(span.radius))
        return std::nullopt;
    // from and to come from S and D; E only fixes the circle. After the swap the span runs from
    // the smaller angle up to the larger, so it never crosses angle 0, the direction to the right
    // of the centre.
    span.from = polarAngle(s, span.centre);
    span.to = polarAngle(dp, span.centre);
    if (span.to < span.from)
        std::swap(span.from, span.to);
    return span;
}

bool ArcSpan::covers(DrawPoint p) const
{
    const double t = polarAngle(pt(p), centre);
    // A closed range, using the same Y-up angle as arcSpan.
    return t >= from && t <= to;
}

namespace {
// The 16 points of an arc's 15 chords, in the coordinates of its defining points.
std::optional<std::array<QPointF, 16>> arcPoints(DrawPoint S, DrawPoint E, DrawPoint D)
{
    const std::optional<ArcSpan> span = arcSpan(S, E, D);
    if (!span)
        return std::nullopt;
    // 15 equal angle steps give 16 points, both ends included.
    const double step = (span->to - span->from) / 15;
    std::array<QPointF, 16> points;
    for (int i = 0; i <= 15; ++i) {
        const double t = span->from + i * step;
        // Y is subtracted because the angles are measured with Y up.
        points[size_t(i)] = QPointF(span->radius * std::cos(t) + span->centre.x(),
                                    span->centre.y() - span->radius * std::sin(t));
    }
    return points;
}

void drawChords(platform::Surface &Obj, const std::array<QPointF, 16> &points)
{
    for (size_t i = 1; i < points.size(); ++i)
        Obj.line(points[i - 1], points[i]);
}
} // namespace

void CPictire::DrawArc(platform::Surface &Obj, DrawPoint S, DrawPoint E, DrawPoint D)
{
    if (const auto points = arcPoints(S, E, D))
        drawChords(Obj, *points);
}

void CPictire::Draw_String(platform::Surface &Obj, float Cx, float Cy, const QString &ch)
{
    // The text starts at Cx, half the height of one full-width character above Cy.
    Obj.setCurrentPos(QPointF(double(Cx), double(Cy) - Obj.textHeight(u"国"_s) / 2));
    Obj.print(ch);
}

void CPictire::Draw_Gird(qint16 Xnum, qint16 Ynum)
{
    // Does nothing without a surface or with a non-positive count.
    if (!Pic || Xnum <= 0 || Ynum <= 0)
        return;
    Pic->setPersistent(true);
    const float sx = float(Pic->width()) / float(Xnum);
    const float sy = float(Pic->height()) / float(Ynum);
    // Both ends are included, so Xnum columns give Xnum + 1 dots in each row.
    for (int i = 0; i <= Xnum; ++i)
        for (int j = 0; j <= Ynum; ++j)
            Pic->point(QPointF(double(float(i) * sx), double(float(j) * sy)));
}

namespace {
void render(const DrawingLists &l, platform::Surface &Obj, float L1, float T1, float R1, float B1, float L2, float T2,
            float R2, float B2, bool withTexts)
{
    const double w = double(R1) - double(L1), h = double(B1) - double(T1);
    // A source box of zero width or height cannot be scaled.
    if (w == 0 || h == 0)
        return;
    const Mapping m{double(L1), double(T1), double(L2), double(T2), (double(R2) - double(L2)) / w,
                    (double(B2) - double(T2)) / h};
    if (!std::isfinite(m.kx) || !std::isfinite(m.ky))
        return;
    // Lines are checked for finite ends here. The other kinds check inside their own draw
    // functions.
    for (int i = 0; i <= l.LineLast; ++i) {
        const QPointF a = pt(m(l.LineArr[size_t(i)].P1)), b = pt(m(l.LineArr[size_t(i)].P2));
        if (finite(a) && finite(b))
            Obj.line(a, b);
    }
    for (int i = 0; i <= l.RecLast; ++i)
        CPictire::DrawRec(Obj, m(l.RecArr[size_t(i)].P1), m(l.RecArr[size_t(i)].P2));
    for (int i = 0; i <= l.DirLast; ++i)
        CPictire::DrawArrow(Obj, m(l.DirArr[size_t(i)].P1), m(l.DirArr[size_t(i)].P2));
    for (int i = 0; i <= l.DimLast; ++i) {
        const ThreePoints &e = l.DimArr[size_t(i)];
        CPictire::DrawDim(Obj, m(e.P1), m(e.P2), m(e.P3));
    }
    // OutMCNoStr passes false and draws every kind but text.
    if (withTexts) {
        for (int i = 0; i <= l.StringLast; ++i) {
            const TextEntity &e = l.StringArr[size_t(i)];
            const DrawPoint p = m(e.P1);
            if (std::isfinite(p.X) && std::isfinite(p.Y))
                CPictire::Draw_String(Obj, p.X, p.Y, e.text);
        }
    }
    // An arc is worked out on the drawing's own circle and its points stretched into the box, so it
    // keeps its side in every box (the three points stretched first would make another circle).
    for (int i = 0; i <= l.ArcLast; ++i) {
        const ThreePoints &e = l.ArcArr[size_t(i)];
        std::optional<std::array<QPointF, 16>> points = arcPoints(e.P1, e.P2, e.P3);
        if (!points)
            continue;
        // A single non-finite point skips the whole arc.
        bool ok = true;
        for (QPointF &p : *points) {
            p = m(p);
            ok = ok && finite(p);
        }
        if (ok)
            drawChords(Obj, *points);
    }
}
} // namespace

void CPictire::PrintPic(platform::Surface &Obj, float L1, float T1, float R1, float B1, float L2, float T2,
                        float R2, float B2) const
{
    render(m_lists, Obj, L1, T1, R1, B1, L2, T2, R2, B2, true);
}

void CPictire::OutMCNoStr(platform::Surface &Obj, float L1, float T1, float R1, float B1, float L2, float T2,
                          float R2, float B2) const
{
    render(m_lists, Obj, L1, T1, R1, B1, L2, T2, R2, B2, false);
}

void renderDrawing(platform::Surface &Obj, const DrawingLists &drawing, float L2, float T2, float R2, float B2,
                   bool withTexts)
{
    // The source box is the whole drawing area from (0, 0).
    render(drawing, Obj, 0, 0, kAreaWidth, kAreaHeight, L2, T2, R2, B2, withTexts);
}

bool CPictire::PrintPicture(platform::Surface &printer)
{
    if (isEmpty()) {
        // An empty drawing prints nothing, and the user is told through notice.
        notice(u"图形为空!"_s, u"#Error"_s, NoticeIcon::Question);
        return false;
    }
    // Unscaled, the drawing area centred on the sheet: paper keeps a margin all round.
    platform::ShiftedSurface page(printer, platform::centringOffset(printer, QRectF(0, 0, kAreaWidth, kAreaHeight)));
    // Source and target are the same box, so the scale is 1.
    PrintPic(page, 0, 0, kAreaWidth, kAreaHeight, 0, 0, kAreaWidth, kAreaHeight);
    page.endDocument();
    return true;
}

// Finds the dimension whose line lies nearest the anchor within reach and returns its length along
// its main axis. Because of the <=, a tie goes to the later dimension. Example: P1 (0, 0), P2
// (1000, 0), P3 (500, -200); anchor (500, -180), reach 50. The line is y = -200 at distance 20, so
// the result is 1000.
std::optional<float> labelledLength(const DrawingLists &drawing, DrawPoint anchor, float reach)
{
    const QPointF a = pt(anchor);
    std::optional<float> length;
    double nearest = double(reach);
    for (int i = 0; i <= drawing.DimLast; ++i) {
        const ThreePoints &e = drawing.DimArr[size_t(i)];
        const std::optional<DimLine> l = dimensionLine(pt(e.P1), pt(e.P2), pt(e.P3));
        if (!l || !finite(l->d1) || !finite(l->d2))
            continue;
        // Distance from the anchor to the dimension line.
        const QPointF v = l->d2 - l->d1, w = a - l->d1;
        // The projection is clamped to [0, 1], so the distance is to the segment with its ends. v
        // is non-zero because dimensionLine rejected coinciding ends.
        const double t = std::clamp(QPointF::dotProduct(w, v) / QPointF::dotProduct(v, v), 0.0, 1.0);
        const QPointF foot = l->d1 + t * v;
        const double distance = std::hypot(a.x() - foot.x(), a.y() - foot.y());
        if (distance <= nearest) {
            nearest = distance;
            length = float(l->vertical ? std::fabs(e.P1.Y - e.P2.Y) : std::fabs(e.P1.X - e.P2.X));
        }
    }
    return length;
}

QList<QLineF> dimensionLines(const DrawingLists &drawing, const QRectF &box)
{
    // Mapped as render() maps them, through the single-precision box a surface is given.
    const float L2 = float(box.left()), T2 = float(box.top()), R2 = float(box.right()), B2 = float(box.bottom());
    // The same mapping render builds for the source 0, 0, kAreaWidth, kAreaHeight. Taking the box
    // through float first reproduces its rounding.
    const Mapping m{0, 0, double(L2), double(T2), (double(R2) - double(L2)) / double(kAreaWidth),
                    (double(B2) - double(T2)) / double(kAreaHeight)};
    QList<QLineF> lines;
    for (int i = 0; i <= drawing.DimLast; ++i) {
        const ThreePoints &e = drawing.DimArr[size_t(i)];
        const std::optional<DimLine> l = dimensionLine(pt(m(e.P1)), pt(m(e.P2)), pt(m(e.P3)));
        if (l && finite(l->d1) && finite(l->d2))
            lines << QLineF(l->d1, l->d2);
    }
    return lines;
}

namespace {
// What a line covers across its main direction (y for a mostly horizontal line, x for a mostly
// vertical one) over the extent of `r` along it; nothing when it passes beside `r`.
struct Across
{
    bool vertical;
    double lo, hi;
};

// Example: the line (0, 100)-(1000, 100) against r at (400, 90), size 50 by 20. The overlap runs
// from 400 to 450, u = v = 100, which lies within 90..110, giving Across{false, 100, 100}.
std::optional<Across> across(const QLineF &l, const QRectF &r)
{
    // A line at exactly 45 degrees counts as horizontal here.
    const bool vertical = std::fabs(l.dy()) > std::fabs(l.dx());
    const double a1 = vertical ? l.y1() : l.x1(), a2 = vertical ? l.y2() : l.x2();
    const double c1 = vertical ? l.x1() : l.y1(), c2 = vertical ? l.x2() : l.y2();
    const double from = std::max(std::min(a1, a2), vertical ? r.top() : r.left());
    const double to = std::min(std::max(a1, a2), vertical ? r.bottom() : r.right());
    // from < to also guarantees a1 != a2, so the divisions below are defined.
    if (!(from < to))
        return std::nullopt;
    const double u = c1 + (c2 - c1) * (from - a1) / (a2 - a1);
    const double v = c1 + (c2 - c1) * (to - a1) / (a2 - a1);
    const double lo = vertical ? r.left() : r.top(), hi = vertical ? r.right() : r.bottom();
    // A line that only touches an edge of r does not count.
    if (std::max(u, v) <= lo || std::min(u, v) >= hi)
        return std::nullopt;
    return Across{vertical, std::min(u, v), std::max(u, v)};
}
} // namespace

QPointF placeValue(QPointF at, QSizeF size, const QRectF &room, const QList<QLineF> &lines)
{
    // Clamped into room first. When the size exceeds room, the left and top edges win because max
    // is applied last.
    QPointF p(std::max(room.left(), std::min(at.x(), room.right() - size.width())),
              std::max(room.top(), std::min(at.y(), room.bottom() - size.height())));
    // A sliver of paper between the value and the line, in proportion to the text.
    const double gap = size.height() / 8;
    // Lines are taken in turn. A moved box is tested only against the lines after the move, not
    // against those already passed.
    for (const QLineF &l : lines) {
        const std::optional<Across> c = across(l, QRectF(p, size));
        if (!c)
            continue;
        // before puts the box's far edge a gap short of the line's near extent; after starts a gap
        // past its far extent.
        const QPointF before = c->vertical ? QPointF(c->lo - gap - size.width(), p.y())
                                           : QPointF(p.x(), c->lo - gap - size.height());
        const QPointF after = c->vertical ? QPointF(c->hi + gap, p.y()) : QPointF(p.x(), c->hi + gap);
        // Before is tried first. If neither fits inside room, p keeps its overlapping place.
        for (const QPointF q : {before, after}) {
            if (room.contains(QRectF(q, size))) {
                p = q;
                break;
            }
        }
    }
    return p;
}

} // namespace drawing
