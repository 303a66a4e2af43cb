// DXF import: the LINE, LWPOLYLINE, POLYLINE and DIMENSION entities of the ENTITIES section, drawn
// as CAD shows them, coordinates as they stand. Whatever is left out (kinds the drawing cannot
// hold, entities CAD does not show, entities past a list's capacity) is counted and told, so that
// an incomplete drawing is known as such.
#include "cpictire.h"
#include "notice.h"
#include "textcodec.h"

#include "platform/numtext.h"
#include "platform/surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>
#include <utility>

using namespace Qt::StringLiterals;

namespace drawing {

namespace {

constexpr int kDefaultDecimals = 4; // of a measurement, where the header names none
constexpr int kLayersNamed = 10;    // hidden layers named in the notice; the rest are counted

// One group: its code and the index of its value line.
struct Group
{
    int code = 0;
    qsizetype line = 0;
};

// An entity, a table entry or a section's start: from one 0 group up to the next.
struct Record
{
    QStringView type; // into the file's lines
    QList<Group> groups;
};

// A group code: a whole number, blanks around it allowed (writers pad codes to three places).
std::optional<int> groupCode(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int code = 0;
    qsizetype i = text.front() == u'-' ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        code = code * 10 + (text[i].unicode() - u'0');
    }
    return text.front() == u'-' ? -code : code;
}

// Calls take(section, record) for every record up to "0 EOF" (what follows it is not read) and
// stops early when take returns false. An error text for a group code that is not a number.
template<typename Take>
std::optional<QString> forEachRecord(const QStringList &lines, Take take)
{
    QStringView section;
    Record record;
    bool open = false;
    auto hand = [&] {
        if (!open)
            return true;
        if (record.type == u"SECTION") {
            section = {};
            for (const Group &g : std::as_const(record.groups))
                if (g.code == 2) {
                    section = QStringView(lines.at(g.line)).trimmed();
                    break;
                }
        } else if (record.type == u"ENDSEC") {
            section = {};
        }
        return take(section, record);
    };
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const std::optional<int> parsed = groupCode(lines.at(i));
        if (!parsed)
            return u"第 %1 行不是组码：%2"_s.arg(i + 1).arg(lines.at(i));
        const int code = *parsed;
        if (code != 0) {
            if (open)
                record.groups.append({code, i + 1});
            continue;
        }
        if (!hand())
            return std::nullopt;
        record.type = QStringView(lines.at(i + 1)).trimmed();
        record.groups.clear();
        open = true;
        if (record.type == u"EOF")
            return std::nullopt;
    }
    hand();
    return std::nullopt;
}

// Parts of the entity before them (a polyline's vertices, a block reference's attributes).
bool isSubEntity(QStringView type)
{
    return type == u"VERTEX" || type == u"SEQEND" || type == u"ATTRIB";
}

QString joinCounts(const std::map<QString, int> &counts)
{
    QStringList items;
    for (const auto &[name, count] : counts)
        items << u"%1 %2"_s.arg(name).arg(count);
    return items.join(u"，"_s);
}

// A measurement as CAD writes it: the given decimal places, trailing zeros after the point dropped.
QString measurementText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == u"-0" ? u"0"_s : text;
}

struct Vertex
{
    double x = 0;
    double y = 0;
    double bulge = 0;
};

// Flags written as a number; what no flags can be counts as none.
int flagBits(double value) { return std::fabs(value) < 2147483648.0 ? int(value) : 0; }

DrawPoint drawPoint(double x, double y) { return {float(x), float(y)}; }
bool samePoint(const Vertex &a, const Vertex &b) { return drawPoint(a.x, a.y) == drawPoint(b.x, b.y); }

// The arc entities for a polyline's arched segment from a to b: bulge is the tangent of a quarter
// of its angle, counter-clockwise when positive. An arc entity draws between the polar angles of its
// ends, never through angle 0, so the segment is cut where it passes that angle; an end that its
// rounding to single precision puts across that angle is moved back onto its piece by a hair. A
// sliver beside a cut, too short to be placed in single precision where it lies, is left to the
// piece on the other side of the cut, which ends there. Nothing when the segment cannot be drawn as
// arcs along its circle.
std::optional<QList<ThreePoints>> arcPieces(const Vertex &a, const Vertex &b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    const double sweep = 4 * std::atan(a.bulge);
    const double radius = chord / (2 * std::sin(std::fabs(sweep) / 2));
    // The centre lies on the chord's perpendicular bisector, k chord lengths left of its middle.
    const double k = (1 - a.bulge * a.bulge) / (4 * a.bulge);
    const double cx = (a.x + b.x) / 2 - k * dy, cy = (a.y + b.y) / 2 + k * dx;
    if (!std::isfinite(radius) || !std::isfinite(cx) || !std::isfinite(cy) || radius <= 0)
        return std::nullopt;
    const double start = std::atan2(a.y - cy, a.x - cx);
    const double end = start + sweep;
    QList<double> cuts{start};
    constexpr double turn = 2 * std::numbers::pi;
    if (sweep > 0)
        for (double t = std::floor(start / turn + 1) * turn; t < end; t += turn)
            cuts << t;
    else
        for (double t = std::ceil(start / turn - 1) * turn; t > end; t -= turn)
            cuts << t;
    cuts << end;
    auto at = [&](double t) { return drawPoint(cx + radius * std::cos(t), cy + radius * std::sin(t)); };
    // Placed: the arc entity drawn from its points runs along the segment's circle over the piece.
    auto place = [&](double t0, double t1) -> std::optional<ThreePoints> {
        const double length = std::fabs(t1 - t0);
        for (double hair = 0; hair < std::min(0.2, length / 4); hair = hair == 0 ? 1e-7 : hair * 10) {
            const double h = t1 > t0 ? hair : -hair;
            const ThreePoints piece{at(t0 + h), at((t0 + t1) / 2), at(t1 - h)};
            const std::optional<ArcSpan> span = arcSpan(piece.P1, piece.P2, piece.P3);
            if (span && span->covers(piece.P2) && std::fabs(span->radius - radius) <= std::max(0.5, radius / 100))
                return piece;
        }
        return std::nullopt;
    };
    QList<ThreePoints> pieces;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        const double t0 = cuts.at(i), t1 = cuts.at(i + 1);
        const double length = std::fabs(t1 - t0);
        if (length < 1e-9)
            continue;
        if (const std::optional<ThreePoints> piece = place(t0, t1)) {
            pieces << *piece;
            continue;
        }
        // A sliver (under one drawing unit along the arc and a hundredth of the segment) is left out.
        if (cuts.size() > 2 && length * radius < 1 && length < std::fabs(sweep) / 100)
            continue;
        return std::nullopt;
    }
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces;
}

// A polyline's own plane: its extrusion direction (groups 210, 220, 230) and its elevation.
struct Plane
{
    double nx = 0;
    double ny = 0;
    double nz = 1;
    double elevation = 0;
};

// Turns a polyline's vertices, given in its own plane, into world X and Y by the arbitrary-axis rule
// of the DXF reference, seen from above as the drawing is. False when the plane is tilted against
// the drawing's and the polyline has arched segments: seen from above they are ellipses, which no
// arc entity draws.
bool toWorld(QList<Vertex> &vertices, const Plane &plane)
{
    const double length = std::sqrt(plane.nx * plane.nx + plane.ny * plane.ny + plane.nz * plane.nz);
    // An extrusion that gives no direction is taken as the default.
    if (!std::isfinite(length) || length < 1e-12)
        return true;
    const double nx = plane.nx / length, ny = plane.ny / length, nz = plane.nz / length;
    if (nx == 0 && ny == 0 && nz == 1)
        return true;
    const bool level = std::fabs(nx) < 1e-9 && std::fabs(ny) < 1e-9;
    if (!level && std::any_of(vertices.cbegin(), vertices.cend(), [](const Vertex &v) { return v.bulge != 0; }))
        return false;
    // The plane's X axis: world Y (near the poles) or world Z crossed with the normal; its Y axis:
    // the normal crossed with its X axis.
    double ax = 0, ay = 0, az = 0;
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
        ax = nz;
        az = -nx;
    } else {
        ax = -ny;
        ay = nx;
    }
    const double al = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= al;
    ay /= al;
    az /= al;
    const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
    for (Vertex &v : vertices) {
        const double x = v.x, y = v.y;
        v.x = x * ax + y * bx + plane.elevation * nx;
        v.y = x * ay + y * by + plane.elevation * ny;
        // Seen from below, a turn to the left is one to the right.
        if (nz < 0)
            v.bulge = -v.bulge;
    }
    return true;
}

// Whether a figure drawn by the engine reaches outside the drawing area, which neither the box nor
// paper shows: a surface that only notes the points it is given.
class AreaCheck : public platform::Surface
{
public:
    bool outside = false;
    double width() const override { return kAreaWidth; }
    double height() const override { return kAreaHeight; }
    void line(QPointF a, QPointF b) override
    {
        note(a);
        note(b);
    }
    void box(QPointF a, QPointF b) override { line(a, b); }
    void point(QPointF p) override { note(p); }
    void print(const QString &) override {}
    double textHeight(const QString &) const override { return 0; }
    double textWidth(const QString &) const override { return 0; }
    void clear() override {}
    void refresh() override {}
    void note(QPointF p)
    {
        if (!(p.x() >= 0 && p.x() <= double(kAreaWidth) && p.y() >= 0 && p.y() <= double(kAreaHeight)))
            outside = true;
    }
};

// The entities, by kind, drawn wholly or partly outside the drawing area (a text by its anchor).
std::array<int, 6> outsideArea(const DrawingLists &l)
{
    std::array<int, 6> counts{};
    auto count = [&](Kind kind, const auto &draw) {
        AreaCheck check;
        draw(check);
        if (check.outside)
            ++counts[size_t(kind)];
    };
    auto pt = [](DrawPoint p) { return QPointF(double(p.X), double(p.Y)); };
    for (int i = 0; i <= l.LineLast; ++i)
        count(Kind::Line, [&](AreaCheck &c) { c.line(pt(l.LineArr[size_t(i)].P1), pt(l.LineArr[size_t(i)].P2)); });
    for (int i = 0; i <= l.RecLast; ++i)
        count(Kind::Rec, [&](AreaCheck &c) { CPictire::DrawRec(c, l.RecArr[size_t(i)].P1, l.RecArr[size_t(i)].P2); });
    for (int i = 0; i <= l.DirLast; ++i)
        count(Kind::Dir, [&](AreaCheck &c) { CPictire::DrawArrow(c, l.DirArr[size_t(i)].P1, l.DirArr[size_t(i)].P2); });
    for (int i = 0; i <= l.DimLast; ++i) {
        const ThreePoints &d = l.DimArr[size_t(i)];
        count(Kind::Dim, [&](AreaCheck &c) { CPictire::DrawDim(c, d.P1, d.P2, d.P3); });
    }
    for (int i = 0; i <= l.StringLast; ++i)
        count(Kind::String, [&](AreaCheck &c) { c.note(pt(l.StringArr[size_t(i)].P1)); });
    for (int i = 0; i <= l.ArcLast; ++i) {
        const ThreePoints &a = l.ArcArr[size_t(i)];
        count(Kind::Arc, [&](AreaCheck &c) { CPictire::DrawArc(c, a.P1, a.P2, a.P3); });
    }
    return counts;
}

class Import
{
public:
    Import(const QStringList &lines, CPictire &into)
        : m_lines(lines), m_into(into), m_append(into)
    {
    }
    // False with the error text when the file is not a DXF file it can read.
    bool run(QString *error);
    void tell() const;

private:
    bool readSetup(QStringView section, const Record &r);
    bool readEntity(QStringView section, const Record &r);
    // The value of an entity's group as a number; false (and the error) when it is not one.
    bool number(const Group &g, double *out);
    bool numbers(const Record &r, std::map<int, double> *out, std::initializer_list<int> codes);
    QString raw(const Group &g) const { return m_lines.at(g.line); }
    QStringView trimmed(const Group &g) const { return QStringView(m_lines.at(g.line)).trimmed(); }
    // True for an entity CAD does not show (on a layer switched off or frozen, or in paper space),
    // counted as such.
    bool hidden(const Record &r);

    void addLine(const Record &r);
    void addDimension(const Record &r);
    void addPolyline(const QString &type, QList<Vertex> vertices, bool closed, const Plane &plane);
    void finishPolyline();

    const QStringList &m_lines;
    CPictire &m_into;
    CountedAppend m_append; // what is past the capacity is counted by the drawing's kind
    QString m_error;

    // From the header, the layer table and the block definitions.
    int m_decimals = kDefaultDecimals;
    QStringList m_hiddenLayers; // switched off or frozen
    struct Block
    {
        int entities = 0;
        QStringList texts;   // TEXT and MTEXT entities as CAD shows them
        QStringList inserts; // the blocks its INSERT entities draw in it
    };
    std::map<QString, Block> m_blocks;
    QString m_block; // the block being defined

    // The old-style polyline being read, up to its SEQEND.
    struct Polyline
    {
        bool open = false;
        bool shown = true; // false: left out, its vertices passed over
        int flags = 0;
        Plane plane;
        QList<Vertex> vertices;
    } m_polyline;

    // What was left out.
    std::map<QString, int> m_leftOut;  // kinds not imported, and entities that gave nothing
    std::map<QString, int> m_onHidden; // on layers switched off or frozen
    QStringList m_hiddenNamed;         // those layers, in order of first use
    std::map<QString, int> m_paper;    // in paper space
    int m_chords = 0;                  // arched segments drawn as their chords
    int m_measuredNested = 0;          // dimensions whose text lies too deep in their blocks
    std::array<int, 6> m_outside{};    // drawn outside the drawing area, by the drawing's kind
};

bool Import::run(QString *error)
{
    std::optional<QString> bad = forEachRecord(m_lines, [this](QStringView s, const Record &r) { return readSetup(s, r); });
    if (!bad)
        bad = forEachRecord(m_lines, [this](QStringView s, const Record &r) { return readEntity(s, r); });
    if (!bad && !m_error.isEmpty())
        bad = m_error;
    if (bad) {
        if (error)
            *error = *bad;
        return false;
    }
    finishPolyline();
    m_outside = outsideArea(m_into.lists());
    return true;
}

bool Import::readSetup(QStringView section, const Record &r)
{
    if (section == u"HEADER" && r.type == u"SECTION") {
        for (qsizetype i = 0; i + 1 < r.groups.size(); ++i) {
            const Group &g = r.groups.at(i);
            if (g.code == 9 && trimmed(g) == u"$DIMDEC") {
                bool ok = false;
                const int decimals = trimmed(r.groups.at(i + 1)).toInt(&ok);
                if (ok && decimals >= 0 && decimals <= 8)
                    m_decimals = decimals;
            }
        }
    } else if (section == u"TABLES" && r.type == u"LAYER") {
        QString name;
        int colour = 0, flags = 0;
        for (const Group &g : r.groups) {
            if (g.code == 2)
                name = trimmed(g).toString();
            else if (g.code == 62)
                colour = trimmed(g).toInt();
            else if (g.code == 70)
                flags = trimmed(g).toInt();
        }
        if (colour < 0 || (flags & 1))
            m_hiddenLayers << name;
    } else if (section == u"BLOCKS") {
        if (r.type == u"BLOCK") {
            m_block.clear();
            for (const Group &g : r.groups)
                if (g.code == 2) {
                    m_block = trimmed(g).toString();
                    break;
                }
        } else if (r.type == u"ENDBLK") {
            m_block.clear();
        } else if (!m_block.isEmpty()) {
            Block &block = m_blocks[m_block];
            ++block.entities;
            if (r.type == u"INSERT") {
                for (const Group &g : r.groups)
                    if (g.code == 2) {
                        block.inserts << trimmed(g).toString();
                        break;
                    }
                return true;
            }
            const bool mtext = r.type == u"MTEXT";
            if (!mtext && r.type != u"TEXT")
                return true;
            // An MTEXT's text comes in pieces: the 3 groups, then the 1 group.
            QString text;
            for (const Group &g : r.groups)
                if (g.code == 1 || (g.code == 3 && mtext))
                    text += raw(g);
            const QString shown = dxfShownText(text, mtext);
            if (!shown.isEmpty())
                block.texts << shown;
        }
    }
    return true;
}

bool Import::number(const Group &g, double *out)
{
    const QStringView v = trimmed(g);
    if (platform::isNumeric(v)) {
        const double d = platform::val(v);
        if (std::isfinite(float(d))) {
            *out = d;
            return true;
        }
    }
    m_error = u"第 %1 行不是数字：%2"_s.arg(g.line + 1).arg(raw(g));
    return false;
}

// The first value of each code asked for; codes the record lacks are left out.
bool Import::numbers(const Record &r, std::map<int, double> *out, std::initializer_list<int> codes)
{
    for (const Group &g : r.groups) {
        if (out->contains(g.code) || std::find(codes.begin(), codes.end(), g.code) == codes.end())
            continue;
        if (!number(g, &(*out)[g.code]))
            return false;
    }
    return true;
}

bool Import::hidden(const Record &r)
{
    QStringView layer = u"0";
    for (const Group &g : r.groups) {
        if (g.code == 8)
            layer = trimmed(g);
        else if (g.code == 67 && trimmed(g).toInt() == 1) {
            ++m_paper[r.type.toString()];
            return true;
        }
    }
    // Layer names are the same in any case.
    const auto found = std::find_if(m_hiddenLayers.cbegin(), m_hiddenLayers.cend(), [layer](const QString &name) {
        return layer.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == m_hiddenLayers.cend())
        return false;
    ++m_onHidden[r.type.toString()];
    if (!m_hiddenNamed.contains(*found))
        m_hiddenNamed << *found;
    return true;
}

bool Import::readEntity(QStringView section, const Record &r)
{
    if (r.type == u"VERTEX" && m_polyline.open) {
        if (!m_polyline.shown)
            return true;
        std::map<int, double> v;
        if (!numbers(r, &v, {10, 20, 42, 70}))
            return false;
        // A spline's frame points are not drawn: CAD shows the curve fitted through them.
        if (flagBits(v[70]) & 16)
            return true;
        m_polyline.vertices << Vertex{v[10], v[20], v[42]};
        return true;
    }
    finishPolyline();
    if (section != u"ENTITIES" || r.type == u"SECTION" || r.type == u"ENDSEC" || isSubEntity(r.type))
        return true;
    if (r.type == u"POLYLINE") {
        m_polyline.open = true;
        m_polyline.shown = !hidden(r);
        std::map<int, double> v;
        if (!numbers(r, &v, {30, 70, 210, 220, 230}))
            return false;
        m_polyline.flags = flagBits(v[70]);
        // A 3D polyline's vertices are world points; a 2D one's lie in its plane, at its elevation.
        if (!(m_polyline.flags & 8))
            m_polyline.plane = {v[210], v[220], v.contains(230) ? v[230] : 1, v[30]};
        return true;
    }
    if (hidden(r))
        return true;
    if (r.type == u"LINE") {
        addLine(r);
    } else if (r.type == u"DIMENSION") {
        addDimension(r);
    } else if (r.type == u"LWPOLYLINE") {
        QList<Vertex> vertices;
        bool hasY = false;
        int flags = 0;
        std::map<int, double> v;
        if (!numbers(r, &v, {38, 210, 220, 230}))
            return false;
        const Plane plane{v[210], v[220], v.contains(230) ? v[230] : 1, v[38]};
        for (const Group &g : r.groups) {
            double d = 0;
            if (g.code != 10 && g.code != 20 && g.code != 42 && g.code != 70)
                continue;
            if (!number(g, &d))
                return false;
            if (g.code == 10) {
                vertices << Vertex{d, 0, 0};
                hasY = false;
            } else if (g.code == 20 && !vertices.isEmpty() && !hasY) {
                vertices.last().y = d;
                hasY = true;
            } else if (g.code == 42 && !vertices.isEmpty()) {
                vertices.last().bulge = d;
            } else if (g.code == 70) {
                flags = flagBits(d);
            }
        }
        // A last vertex without its Y is a file cut short.
        if (!vertices.isEmpty() && !hasY)
            vertices.removeLast();
        addPolyline(r.type.toString(), vertices, flags & 1, plane);
    } else {
        ++m_leftOut[r.type.toString()];
    }
    return m_error.isEmpty();
}

void Import::addLine(const Record &r)
{
    std::map<int, double> v;
    if (!numbers(r, &v, {10, 20, 11, 21}))
        return;
    // A line without its end point is a file cut short.
    if (!v.contains(21)) {
        ++m_leftOut[r.type.toString()];
        return;
    }
    m_append(Kind::Line, {drawPoint(v[10], v[20]), drawPoint(v[11], v[21]), {}});
}

void Import::addDimension(const Record &r)
{
    std::map<int, double> v;
    if (!numbers(r, &v, {10, 20, 11, 21, 13, 23, 14, 24, 42, 50, 70}))
        return;
    // Only lengths: a linear (rotated, horizontal, vertical) or an aligned dimension.
    static const std::array<QString, 7> others{QString(), QString(), u"角度标注"_s, u"直径标注"_s, u"半径标注"_s,
                                               u"三点角度标注"_s, u"坐标标注"_s};
    const int type = flagBits(v[70]) & 7;
    if (type >= 2) {
        ++m_leftOut[type < 7 ? others[size_t(type)] : r.type.toString()];
        return;
    }
    if (!v.contains(24)) { // cut short
        ++m_leftOut[r.type.toString()];
        return;
    }
    QString text;
    const Group *textGroup = nullptr;
    QString blockName;
    for (const Group &g : r.groups) {
        if (g.code == 1 && !textGroup)
            textGroup = &g;
        else if (g.code == 2 && blockName.isEmpty())
            blockName = trimmed(g).toString();
    }
    const auto measurement = [&] {
        double measured = v[42];
        if (!(measured > 0)) {
            const double dx = v[14] - v[13], dy = v[24] - v[23];
            const double angle = v[50] * std::numbers::pi / 180;
            measured = type == 1 ? std::hypot(dx, dy) : std::fabs(dx * std::cos(angle) + dy * std::sin(angle));
        }
        return measurementText(measured, m_decimals);
    };
    const auto block = m_blocks.find(blockName);
    if (!blockName.isEmpty() && block != m_blocks.end() && block->second.entities > 0) {
        // CAD draws the dimension into its block: the text there is the text it shows, or that of a
        // block inserted there (one level, as CAD programs write it). Some writers copy a text such
        // as "窗宽<>" there as it stands instead of putting the measurement in.
        QStringList shown = block->second.texts;
        bool deeper = false; // blocks inserted into those, which may hold the text
        for (const QString &inserted : std::as_const(block->second.inserts))
            if (const auto inner = m_blocks.find(inserted); inner != m_blocks.end() && inner != block) {
                shown += inner->second.texts;
                deeper = deeper || !inner->second.inserts.isEmpty();
            }
        text = shown.join(u' ');
        if (text.contains(u"<>"_s))
            text.replace(u"<>"_s, measurement());
        // A text further down is not looked for: the measurement stands in for it, and is told.
        if (text.isEmpty() && deeper) {
            text = measurement();
            ++m_measuredNested;
        }
    } else {
        const QString typed = textGroup ? raw(*textGroup) : QString();
        if (typed != u" ") { // a single blank hides the text
            text = dxfShownText(typed.isEmpty() ? u"<>"_s : typed, true);
            text.replace(u"<>"_s, measurement());
        }
    }
    m_append(Kind::Dim, {drawPoint(v[13], v[23]), drawPoint(v[14], v[24]), drawPoint(v[10], v[20])});
    if (!text.isEmpty())
        m_append(Kind::String, {drawPoint(v[11], v[21]), {}, {}}, text);
}

void Import::finishPolyline()
{
    if (!m_polyline.open)
        return;
    const Polyline p = std::exchange(m_polyline, Polyline());
    if (!p.shown)
        return;
    // Meshes and polyface meshes are surfaces, not outlines.
    if (p.flags & (16 | 64)) {
        ++m_leftOut[u"POLYLINE"_s];
        return;
    }
    addPolyline(u"POLYLINE"_s, p.vertices, p.flags & 1, p.plane);
}

void Import::addPolyline(const QString &type, QList<Vertex> vertices, bool closed, const Plane &plane)
{
    if (!toWorld(vertices, plane)) {
        ++m_leftOut[u"倾斜平面上的弧形多段线"_s];
        return;
    }
    // Turned, a point far out may pass what single precision holds.
    if (std::any_of(vertices.cbegin(), vertices.cend(),
                    [](const Vertex &v) { return !std::isfinite(float(v.x)) || !std::isfinite(float(v.y)); })) {
        ++m_leftOut[type];
        return;
    }
    // A last vertex on the first closes the outline.
    if (vertices.size() > 2 && samePoint(vertices.first(), vertices.last())) {
        vertices.removeLast();
        closed = true;
    }
    const qsizetype n = vertices.size();
    if (n < 2) {
        ++m_leftOut[type];
        return;
    }
    // A rectangle: four corners with sides along the axes, none of them arched.
    if (closed && n == 4) {
        std::array<DrawPoint, 4> c;
        bool straight = true;
        for (qsizetype i = 0; i < 4; ++i) {
            c[size_t(i)] = drawPoint(vertices.at(i).x, vertices.at(i).y);
            straight = straight && vertices.at(i).bulge == 0;
        }
        const bool across = c[0].Y == c[1].Y && c[1].X == c[2].X && c[2].Y == c[3].Y && c[3].X == c[0].X;
        const bool down = c[0].X == c[1].X && c[1].Y == c[2].Y && c[2].X == c[3].X && c[3].Y == c[0].Y;
        if (straight && (across || down) && c[0].X != c[2].X && c[0].Y != c[2].Y) {
            m_append(Kind::Rec, {c[0], c[2], {}});
            return;
        }
    }
    // Otherwise its segments: lines, and arcs where arched. Two vertices closed on each other
    // make one straight segment, not two.
    bool drawn = false;
    const qsizetype segments = closed && (n > 2 || vertices.at(0).bulge != 0 || vertices.at(1).bulge != 0) ? n : n - 1;
    for (qsizetype i = 0; i < segments; ++i) {
        const Vertex &a = vertices.at(i);
        const Vertex &b = vertices.at((i + 1) % n);
        if (samePoint(a, b))
            continue;
        drawn = true;
        if (a.bulge != 0) {
            if (const std::optional<QList<ThreePoints>> pieces = arcPieces(a, b)) {
                for (const ThreePoints &piece : *pieces)
                    m_append(Kind::Arc, piece);
                continue;
            }
            ++m_chords;
        }
        m_append(Kind::Line, {drawPoint(a.x, a.y), drawPoint(b.x, b.y), {}});
    }
    if (!drawn)
        ++m_leftOut[type];
}

void Import::tell() const
{
    const std::array<int, 6> &full = m_append.full();
    if (std::any_of(full.cbegin(), full.cend(), [](int n) { return n > 0; }))
        notice(kCapacityText, kCapacityTitle, NoticeIcon::None);
    QStringList lines;
    if (!m_leftOut.empty())
        lines << u"未导入："_s + joinCounts(m_leftOut);
    if (!m_onHidden.empty()) {
        QString layers = m_hiddenNamed.mid(0, kLayersNamed).join(u"，"_s);
        if (m_hiddenNamed.size() > kLayersNamed)
            layers += u" 等 %1 个图层"_s.arg(m_hiddenNamed.size());
        lines << u"图层 %1 已关闭或冻结，其上的图形未导入：%2"_s.arg(layers, joinCounts(m_onHidden));
    }
    if (!m_paper.empty())
        lines << u"图纸空间（布局）中的图形未导入：%1"_s.arg(joinCounts(m_paper));
    if (const QString told = overCapacityText(full, u"未导入"_s); !told.isEmpty())
        lines << told;
    if (m_chords > 0)
        lines << u"%1 段弧形边无法按弧画出，画成了直线"_s.arg(m_chords);
    if (m_measuredNested > 0)
        lines << u"%1 个标注的文字在其块中多层插入的块里，未能读出，标出的是测量值"_s.arg(m_measuredNested);
    if (const QString outside = kindCounts(m_outside); !outside.isEmpty()) {
        const int n = std::accumulate(m_outside.cbegin(), m_outside.cend(), 0);
        lines << u"%1 个图形全部或部分在绘图区（0～%2，0～%3）之外，看不到也打印不出（坐标按原样导入）：%4"_s.arg(n)
                     .arg(kAreaWidth)
                     .arg(kAreaHeight)
                     .arg(outside);
    }
    if (!lines.isEmpty())
        notice(lines.join(u'\n'), kDxfLeftOutTitle, NoticeIcon::Information);
}

} // namespace

bool CPictire::InputDXF(const QString &cFilename, QString *error)
{
    const std::optional<QByteArray> bytes = readFileBytes(cFilename, error);
    if (!bytes)
        return false;
    if (bytes->startsWith("AutoCAD Binary DXF")) {
        if (error)
            *error = u"这是二进制格式的 DXF 文件，本程序只读文本格式的 DXF 文件。"
                     "请在 CAD 程序中把它另存为 ASCII（文本）格式的 DXF 文件，再打开。"_s;
        return false;
    }
    const QStringList lines = dxfLines(*bytes);
    CPictire fresh;
    Import import(lines, fresh);
    if (!import.run(error))
        return false;
    takeLists(fresh);
    import.tell();
    return true;
}

} // namespace drawing
