/*
 * Turns editor input into drawing actions without a window. gridStep divides the box into
 * kGridColumns by kGridRows cells, and parseCommandLine reads a typed line either as a command
 * word or as a grid-unit point scaled by that step. startCommand, stepRunningCommand and
 * moveInRunningCommand pass points to CPictire::StepCommand with step code 0 for a start or next
 * point, 1 to end and 2 for a move. sameDrawing compares two drawings entry by entry. mergeDrawing
 * checks capacity for every kind before it appends one drawing to another.
 */
#include "editor.h"

#include "platform/numtext.h"

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace drawing {

GridStep gridStep(double boxWidth, double boxHeight)
{
    // Example: a box of 1200 by 960 gives a step of 15 by 15, since 1200 / 80 and 960 / 64 are
    // both 15.
    return {float(boxWidth) / float(kGridColumns), float(boxHeight) / float(kGridRows)};
}

DrawPoint snapToGrid(DrawPoint p, GridStep step)
{
    // A zero or negative step, as an empty box gives, would divide by zero, so the point is
    // returned unchanged.
    if (step.sx <= 0 || step.sy <= 0)
        return p;
    // Example with a step of 15: X 37 gives trunc(2.47) = 2, so 30. X -7 gives trunc(-0.47) = 0,
    // so negative values move towards zero, not down.
    return {std::trunc(p.X / step.sx) * step.sx, std::trunc(p.Y / step.sy) * step.sy};
}

namespace {

struct Word
{
    QStringView text;
    EditorCommand command;
};

// Matched against the whole trimmed, upper-cased line. "l" starts Line, but "LINE" matches no
// word; it has no comma or '@', so it ends as Nothing.
constexpr Word kWords[] = {
    {u"L", EditorCommand::Line},         {u"R", EditorCommand::Rec},
    {u"D", EditorCommand::Dim},          {u"A", EditorCommand::Dir},
    {u"T", EditorCommand::String},       {u"E", EditorCommand::Del},
    {u"C", EditorCommand::Refresh},      {u"REDRAW", EditorCommand::Redraw},
    {u"OPEN", EditorCommand::OpenLibrary}, {u"SAVE", EditorCommand::SaveLibrary},
    {u"PRINT", EditorCommand::Print},    {u"Q", EditorCommand::Quit},
    {u"ESC", EditorCommand::Escape},
};

// Narrowing to float turns a double beyond float range into an infinity. Such input yields a
// Nothing result instead of a point.
CommandInput pointInput(double x, double y)
{
    // A huge typed number must not put an infinite point into the drawing.
    const float fx = float(x), fy = float(y);
    if (!std::isfinite(fx) || !std::isfinite(fy))
        return {};
    return {CommandInput::Kind::Point, EditorCommand::Escape, {fx, fy}};
}

} // namespace

CommandInput parseCommandLine(const QString &text, DrawPoint last, GridStep step)
{
    // Blanks and case are dropped before any comparison, so " esc " matches ESC.
    const QString c = text.trimmed().toUpper();
    if (c.isEmpty())
        return {};
    for (const Word &w : kWords)
        if (c == w.text)
            return {CommandInput::Kind::Command, w.command, {}};

    const QStringView v(c);
    const bool marker = c.startsWith(u'@');
    const qsizetype comma = c.indexOf(u',');
    const double sx = step.sx, sy = step.sy;
    // Example: "10,4" with a step of 15 gives (150, 60). No base is added, so it is measured from
    // the box's top left.
    if (!marker && comma >= 0)
        return pointInput(platform::val(v.left(comma)) * sx, platform::val(v.mid(comma + 1)) * sy);
    // mid(1, comma - 1) skips the '@'. Example: "@2,-1" from last (150, 60) with a step of 15
    // gives (180, 45).
    if (marker && comma >= 0)
        return pointInput(double(last.X) + platform::val(v.mid(1, comma - 1)) * sx,
                          double(last.Y) + platform::val(v.mid(comma + 1)) * sy);
    // Tried only after both comma forms have failed. A line holding both a comma and '<' is
    // therefore read as a comma form.
    const qsizetype angle = c.indexOf(u'<');
    if (marker && angle >= 0) {
        const double d = platform::val(v.mid(1, angle - 1));
        // Degrees become radians. Y is subtracted below because screen Y grows downwards. Example:
        // "@2<90" from (150, 60) with a step of 15 gives (150, 30).
        const double a = platform::val(v.mid(angle + 1)) / 180.0 * std::numbers::pi;
        return pointInput(double(last.X) + d * std::cos(a) * sx, double(last.Y) - d * std::sin(a) * sy);
    }
    return {};
}

QString drawingCommandName(EditorCommand command)
{
    switch (command) {
    case EditorCommand::Line: return u"Line"_s;
    case EditorCommand::Rec: return u"Rec"_s;
    case EditorCommand::Dim: return u"Dim"_s;
    case EditorCommand::Dir: return u"Dir"_s;
    case EditorCommand::String: return u"String"_s;
    case EditorCommand::Del: return u"Del"_s;
    // The words the window handles itself (Refresh, Redraw, library, Print, Quit, Escape) fall
    // here.
    default: return {};
    }
}

void startCommand(CPictire &pic, const QString &name)
{
    // A start sent into a running command would be taken as its next point at (0, 0).
    const QString running = pic.GetCurDraw();
    // A running command is ended with code 1 under its own name. With no running name but StepNo
    // non-zero, the leftover step is closed under the new name. Then code 0 starts the new
    // command.
    if (!running.isEmpty())
        pic.StepCommand(running, 1, 0, 0);
    else if (pic.StepNo != 0)
        pic.StepCommand(name, 1, 0, 0);
    pic.StepCommand(name, 0, 0, 0);
}

void stepRunningCommand(CPictire &pic, DrawPoint p, bool leftButton)
{
    const QString running = pic.GetCurDraw();
    // The left button sends code 0 (next point); any other button sends 1 (end).
    if (!running.isEmpty())
        pic.StepCommand(running, leftButton ? 0 : 1, p.X, p.Y);
}

void moveInRunningCommand(CPictire &pic, DrawPoint p)
{
    const QString running = pic.GetCurDraw();
    // The String command never receives move steps.
    if (!running.isEmpty() && running != u"String")
        pic.StepCommand(running, 2, p.X, p.Y);
}

QString coordinateText(DrawPoint p)
{
    return platform::statementSingle(p.X) + u","_s + platform::statementSingle(p.Y);
}

namespace {
// Compares entries 0 to last only, so data left past the used part never makes two drawings
// differ. A last of -1 compares nothing and gives true.
template<typename Arr>
bool sameEntries(const Arr &a, const Arr &b, qint16 last)
{
    for (int i = 0; i <= last; ++i)
        if (!(a[size_t(i)] == b[size_t(i)]))
            return false;
    return true;
}
} // namespace

bool sameDrawing(const DrawingLists &a, const DrawingLists &b)
{
    // The counts are compared first. Once they are equal, a's counts can index b's arrays as well.
    return a.LineLast == b.LineLast && a.RecLast == b.RecLast && a.DimLast == b.DimLast && a.DirLast == b.DirLast
        && a.StringLast == b.StringLast && a.ArcLast == b.ArcLast && sameEntries(a.LineArr, b.LineArr, a.LineLast)
        && sameEntries(a.RecArr, b.RecArr, a.RecLast) && sameEntries(a.DimArr, b.DimArr, a.DimLast)
        && sameEntries(a.DirArr, b.DirArr, a.DirLast) && sameEntries(a.StringArr, b.StringArr, a.StringLast)
        && sameEntries(a.ArcArr, b.ArcArr, a.ArcLast);
}

bool mergeDrawing(CPictire &into, const CPictire &from, QString *error)
{
    // Every kind is checked before anything is appended, so a refusal leaves `into` unchanged.
    // Last values are indices, so each count is last + 1. Example: `into` holding kCapacity - 1
    // lines and `from` holding 2 lines fails.
    constexpr Kind kinds[] = {Kind::Line, Kind::Rec, Kind::Dir, Kind::Dim, Kind::String, Kind::Arc};
    for (Kind k : kinds) {
        if (into.last(k) + 1 + from.last(k) + 1 > kCapacity) {
            if (error)
                *error = u"图形合并后超出容量：每类图元最多 %1 个。"_s.arg(kCapacity);
            return false;
        }
    }
    const DrawingLists &l = from.lists();
    for (int i = 0; i <= l.LineLast; ++i)
        into.append(Kind::Line, {l.LineArr[size_t(i)].P1, l.LineArr[size_t(i)].P2, {}});
    for (int i = 0; i <= l.RecLast; ++i)
        into.append(Kind::Rec, {l.RecArr[size_t(i)].P1, l.RecArr[size_t(i)].P2, {}});
    for (int i = 0; i <= l.DirLast; ++i)
        into.append(Kind::Dir, {l.DirArr[size_t(i)].P1, l.DirArr[size_t(i)].P2, {}});
    for (int i = 0; i <= l.DimLast; ++i)
        into.append(Kind::Dim, l.DimArr[size_t(i)]);
    for (int i = 0; i <= l.StringLast; ++i)
        into.append(Kind::String, {l.StringArr[size_t(i)].P1, {}, {}}, l.StringArr[size_t(i)].text);
    for (int i = 0; i <= l.ArcLast; ++i)
        into.append(Kind::Arc, l.ArcArr[size_t(i)]);
    return true;
}

} // namespace drawing
