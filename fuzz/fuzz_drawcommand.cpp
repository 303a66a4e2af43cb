// The drawing editor's command line: each line is one text typed (or pasted) and confirmed, acted
// on as the editor acts on it, with the mouse moved over the box after each. A typed point is finite,
// every entity the commands store has finite points, nothing is drawn at a point that is not finite,
// and the drawing made is saved and read back whole.
#include "fuzzsupport.h"

#include "drawing/editor.h"
#include "drawing/notice.h"
#include "platform/surface.h"

#include <cmath>

using namespace drawing;
using namespace Qt::StringLiterals;

namespace {

bool finite(DrawPoint p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

template<typename Arr, typename Each>
bool allEntities(const Arr &arr, qint16 last, Each each)
{
    for (int i = 0; i <= last; ++i)
        if (!each(arr[size_t(i)]))
            return false;
    return true;
}

void requireSound(const CPictire &pic)
{
    const DrawingLists &l = pic.lists();
    for (Kind k : {Kind::Line, Kind::Rec, Kind::Dir, Kind::Dim, Kind::String, Kind::Arc})
        fuzz::require(pic.last(k) >= -1 && pic.last(k) < kCapacity, "every list stays within its capacity");
    const auto two = [](const TwoPoints &e) { return finite(e.P1) && finite(e.P2); };
    const auto three = [](const ThreePoints &e) { return finite(e.P1) && finite(e.P2) && finite(e.P3); };
    fuzz::require(allEntities(l.LineArr, l.LineLast, two) && allEntities(l.RecArr, l.RecLast, two)
                      && allEntities(l.DirArr, l.DirLast, two) && allEntities(l.DimArr, l.DimLast, three)
                      && allEntities(l.ArcArr, l.ArcLast, three)
                      && allEntities(l.StringArr, l.StringLast, [](const TextEntity &e) { return finite(e.P1); }),
                  "every stored entity has finite points");
    fuzz::require(pic.StepNo >= 0 && pic.GetCurDraw().isEmpty() == (pic.StepNo == 0),
                  "a command runs exactly while its step counter is past 0");
}

// The drawing box: every figure drawn on it must be at finite points.
class Box : public platform::Surface
{
public:
    double width() const override { return kAreaWidth; }
    double height() const override { return kAreaHeight; }
    void line(QPointF a, QPointF b) override { figure(a, b); }
    void box(QPointF a, QPointF b) override { figure(a, b); }
    void point(QPointF p) override { figure(p, p); }
    void print(const QString &) override { figure(currentPos(), currentPos()); }
    double textHeight(const QString &) const override { return 240; }
    double textWidth(const QString &text) const override { return 120.0 * double(text.size()); }
    void clear() override {}
    void refresh() override {}

private:
    static void figure(QPointF a, QPointF b)
    {
        fuzz::require(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y()),
                      "nothing is drawn at a point that is not finite");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::application();
    // The capacity message has no window to go to here.
    static const bool quiet = (drawing::setNoticeHandler([](const QString &, const QString &, NoticeIcon) {}), true);
    (void)quiet;
    Box box;
    CPictire pic;
    pic.SetPicture(&box);
    pic.SetTextForm([] { return u"窗 A"_s; });
    const GridStep step = gridStep(box.width(), box.height());
    DrawPoint last;
    // Where the mouse rests after each line, in turn: inside the box, on its edge.
    const DrawPoint mouse[] = {snapToGrid({4000, 3000}, step), snapToGrid({kAreaWidth, kAreaHeight}, step)};

    const QStringList lines = fuzz::lines(data, size);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const CommandInput in = parseCommandLine(lines[n], last, step);
        if (in.kind == CommandInput::Kind::Point) {
            fuzz::require(finite(in.point), "a typed point is finite");
            last = in.point;
            stepRunningCommand(pic, in.point, true);
        } else if (in.kind == CommandInput::Kind::Command) {
            if (const QString name = drawingCommandName(in.command); !name.isEmpty()) {
                startCommand(pic, name);
            } else if (in.command == EditorCommand::Escape) {
                last = {};
                stepRunningCommand(pic, last, false);
            } else if (in.command == EditorCommand::Refresh) {
                pic.PicClear();
            } else if (in.command == EditorCommand::Redraw) {
                pic.PrintPic(box, 0, 0, kAreaWidth, kAreaHeight, 0, 0, kAreaWidth, kAreaHeight);
            }
            // The library, the print and the close open dialogs of the window: not the command line's.
        }
        moveInRunningCommand(pic, mouse[n % 2]);
        requireSound(pic);
    }

    pic.PrintPic(box, 0, 0, kAreaWidth, kAreaHeight, 0, 0, kAreaWidth, kAreaHeight);
    pic.SetPicture(nullptr);
    const QString path = fuzz::scratch().filePath(u"typed.MC"_s);
    QString error;
    fuzz::require(pic.SavePicture(path, &error), "a drawing made at the command line is saved");
    CPictire back;
    fuzz::require(back.Open_File(path, &error), "a saved drawing reads back");
    for (Kind k : {Kind::Line, Kind::Rec, Kind::Dir, Kind::Dim, Kind::String, Kind::Arc})
        fuzz::require(back.last(k) == pic.last(k), "a saved drawing reads back whole");
    return 0;
}
