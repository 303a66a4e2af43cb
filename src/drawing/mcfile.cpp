// Drawing files (.MC): one keyword line per section, then one value per line.
#include "cpictire.h"
#include "textcodec.h"

#include "platform/filewrite.h"
#include "platform/numtext.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace drawing {

namespace {

// Section keywords. Circle is accepted when reading but is never written.
const QString kLine = u"Line"_s, kRec = u"Rec"_s, kDir = u"Dir"_s, kDim = u"Dim"_s, kString = u"String"_s,
              kArc = u"Arc"_s, kCircle = u"Circle"_s;

// Each value gets its own line, ending in a blank and CR LF.
void number(QString &out, float v)
{
    out += platform::statementSingle(v);
    out += u" \r\n"_s;
}

// Writes X, then Y, for each point in turn.
void points(QString &out, std::initializer_list<DrawPoint> pts)
{
    for (const DrawPoint &p : pts) {
        number(out, p.X);
        number(out, p.Y);
    }
}

// Rejects lines that are not numeric and values that become infinite as floats, so an oversized
// number never enters the drawing.
std::optional<float> parseNumber(const QString &line)
{
    if (!platform::isNumeric(line))
        return std::nullopt;
    const float v = float(platform::val(line));
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

bool CPictire::SavePicture(const QString &filename, QString *error) const
{
    const DrawingLists &l = m_lists;
    QString out;
    auto twoSection = [&](const QString &key, const auto &arr, qint16 last) {
        // A kind with no entities writes no keyword.
        if (last < 0)
            return;
        out += key + u"\r\n"_s;
        for (int i = 0; i <= last; ++i)
            points(out, {arr[size_t(i)].P1, arr[size_t(i)].P2});
    };
    auto threeSection = [&](const QString &key, const auto &arr, qint16 last) {
        if (last < 0)
            return;
        out += key + u"\r\n"_s;
        for (int i = 0; i <= last; ++i)
            points(out, {arr[size_t(i)].P1, arr[size_t(i)].P2, arr[size_t(i)].P3});
    };
    // Sections are written in the order Line, Rec, Dir, Dim, String, Arc; reading accepts them in
    // any order.
    twoSection(kLine, l.LineArr, l.LineLast);
    twoSection(kRec, l.RecArr, l.RecLast);
    twoSection(kDir, l.DirArr, l.DirLast);
    threeSection(kDim, l.DimArr, l.DimLast);
    if (l.StringLast >= 0) {
        out += kString + u"\r\n"_s;
        for (int i = 0; i <= l.StringLast; ++i) {
            const TextEntity &e = l.StringArr[size_t(i)];
            points(out, {e.P1});
            QString text = e.text;
            // One line per text: a line break would split it.
            text.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
            out += text + u"\r\n"_s;
        }
    }
    threeSection(kArc, l.ArcArr, l.ArcLast);

    // The whole text is encoded at once. One character outside GB18030 fails the save, and no file
    // is written.
    const std::optional<QByteArray> bytes = encodeGb18030(out);
    if (!bytes) {
        if (error)
            *error = u"无法转换为 GB18030 编码"_s;
        return false;
    }
    return platform::writeWholeFile(filename, *bytes, error);
}

bool CPictire::Open_File(const QString &filename, QString *error)
{
    const std::optional<QByteArray> bytes = readFileBytes(filename, error);
    if (!bytes)
        return false;
    const std::optional<QString> text = decodeDrawingText(*bytes);
    if (!text) {
        if (error)
            *error = u"文件编码无法识别"_s;
        return false;
    }

    // Parses into a fresh engine that takeLists swaps in only after the whole file has been read.
    // A bad line therefore leaves the current drawing as it was.
    CPictire fresh;
    CountedAppend add(fresh);
    // Numbers that come before any keyword are read as Line values. k counts the values of the
    // current entity held in buf.
    Kind kind = Kind::Line;
    int k = 0;
    std::array<float, 6> buf{};
    const QStringList lines = splitLines(*text);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines.at(n);
        // After its two coordinates, a String entry takes the next line raw and untrimmed as its
        // text, even if it reads like a keyword or a number.
        if (kind == Kind::String && k == 2) { // the text line, whatever it reads
            add(Kind::String, {{buf[0], buf[1]}, {}, {}}, line);
            k = 0;
            continue;
        }
        const QString t = line.trimmed();
        if (t == kLine || t == kRec || t == kDir || t == kDim || t == kString || t == kArc) {
            kind = t == kLine ? Kind::Line
                 : t == kRec  ? Kind::Rec
                 : t == kDir  ? Kind::Dir
                 : t == kDim  ? Kind::Dim
                 : t == kString ? Kind::String
                                : Kind::Arc;
            // A keyword in the middle of an entity drops that entity's partial values.
            k = 0;
            continue;
        }
        // The kind is left unchanged, so numbers after Circle are read as entities of the section
        // before it.
        if (t == kCircle)
            continue;
        const std::optional<float> v = parseNumber(t);
        if (!v) {
            if (error)
                *error = u"第 %1 行不是数字：%2"_s.arg(n + 1).arg(line);
            return false;
        }
        buf[size_t(k)] = *v;
        switch (kind) {
        case Kind::String: ++k; break;
        case Kind::Line:
        case Kind::Rec:
        case Kind::Dir:
            // Example: Line values 10, 20, 30, 40 fill buf[0..3]. At the fourth value (k == 3) the
            // entry (10, 20)-(30, 40) is added.
            if (k == 3) {
                add(kind, {{buf[0], buf[1]}, {buf[2], buf[3]}, {}});
                k = 0;
            } else {
                ++k;
            }
            break;
        case Kind::Dim:
        case Kind::Arc:
            // Dimensions and arcs need six values, three points, before an entry is added.
            if (k == 5) {
                add(kind, {{buf[0], buf[1]}, {buf[2], buf[3]}, {buf[4], buf[5]}});
                k = 0;
            } else {
                ++k;
            }
            break;
        }
    }
    // A partial entity left at the end of the file is dropped.
    takeLists(fresh);
    add.tellUnread();
    return true;
}

} // namespace drawing
