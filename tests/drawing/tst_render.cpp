// Rendering on the recording surface: the stretch, the figure of every kind, text placement, the
// grid, and figures that have no finite coordinates.
#include "drawingtest.h"

#include "platform/surface_recording.h"

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace drawing;
using drawingtest::near;
using platform::RecordingSurface;
using platform::SurfaceOp;

namespace {
// Builds the five segments of one expected arrow in the order the picture emits them: the shaft
// from tail to head, head to each barb, then each barb to the notch. The order matters because
// compareLines pairs segments by index.
QList<QLineF> arrowLines(QPointF tail, QPointF head, QPointF barb1, QPointF barb2, QPointF notch)
{
    return {QLineF(tail, head), QLineF(head, barb1), QLineF(head, barb2), QLineF(barb1, notch), QLineF(barb2, notch)};
}

// Fails at once on a count mismatch, then compares each segment end by end with near, so a segment
// drawn in the reverse direction also fails. The message names the first differing segment and
// both coordinate sets.
void compareLines(const QList<QLineF> &actual, const QList<QLineF> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (!near(actual[i].p1(), expected[i].p1()) || !near(actual[i].p2(), expected[i].p2()))
            QFAIL(qPrintable(u"segment %1: (%2, %3)-(%4, %5), expected (%6, %7)-(%8, %9)"_s.arg(i)
                                 .arg(actual[i].x1()).arg(actual[i].y1()).arg(actual[i].x2()).arg(actual[i].y2())
                                 .arg(expected[i].x1()).arg(expected[i].y1()).arg(expected[i].x2())
                                 .arg(expected[i].y2())));
    }
}

// Expected arc as 15 equal chords from angle a to angle b around c. The sine is subtracted because
// screen Y grows downward, so a rising angle moves up: with c = (0, 0) and r = 1000, a = 0 gives
// (1000, 0) and pi/2 gives (0, -1000).
QList<QLineF> arcChords(QPointF c, double r, double a, double b)
{
    QList<QLineF> out;
    // For a half circle from 0 to pi each chord spans pi/15, twelve degrees.
    const double step = (b - a) / 15;
    QPointF from(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    for (int i = 1; i <= 15; ++i) {
        const QPointF to(c.x() + r * std::cos(a + i * step), c.y() - r * std::sin(a + i * step));
        out << QLineF(from, to);
        from = to;
    }
    return out;
}
} // namespace

class TstRender : public QObject
{
    Q_OBJECT
private slots:
    void stretchHalvesX();
    void arrows_data();
    void arrows();
    void dimensions_data();
    void dimensions();
    void degenerateDimensionDrawsNothing();
    void arcs_data();
    void arcs();
    void collinearArcDrawsNothing();
    void textOnADimensionTakesItsLength_data();
    void textOnADimensionTakesItsLength();
    void valueStandsClearInItsRoom_data();
    void valueStandsClearInItsRoom();
    void dimensionLinesInABox();
    void archStaysOverFrameInAnyBox_data();
    void archStaysOverFrameInAnyBox();
    void textIsCentredOnItsPoint();
    void zeroSourceBoxDrawsNothing();
    void orderOfKindsAndTextsLeftOut();
    void gridDots();
    void picClearClearsAndDrawsGrid();
};

// The source box is 9495 x 7935 and the target is 4747.5 wide and equally tall, so X halves and Y
// is kept: (1000, 2000)-(3000, 4000) becomes (500, 2000)-(1500, 4000). The rectangle comes out as
// four sides clockwise from its first corner.
void TstRender::stretchHalvesX()
{
    CPictire pic;
    pic.AddLine({1000, 2000}, {3000, 4000});
    pic.AddRec({0, 0}, {9495, 7935});
    RecordingSurface s;
    pic.PrintPic(s, 0, 0, 9495, 7935, 0, 0, 4747.5f, 7935);
    compareLines(s.lines(), {QLineF(500, 2000, 1500, 4000), QLineF(0, 0, 4747.5, 0), QLineF(4747.5, 0, 4747.5, 7935),
                             QLineF(4747.5, 7935, 0, 7935), QLineF(0, 7935, 0, 0)});

    // An offset target box moves every point.
    s.reset();
    CPictire one;
    one.AddLine({0, 0}, {9495, 7935});
    // Each axis is scaled on its own into the 1000 x 1000 target at (100, 200), so the far source
    // corner (9495, 7935) lands on (1100, 1200).
    one.PrintPic(s, 0, 0, 9495, 7935, 100, 200, 1100, 1200);
    compareLines(s.lines(), {QLineF(100, 200, 1100, 1200)});
}

void TstRender::arrows_data()
{
    QTest::addColumn<QPointF>("tail");
    QTest::addColumn<QPointF>("head");
    QTest::addColumn<QList<QLineF>>("expected");
    // The barbs stand 100 back from the head (800 to 700) and 56 to either side, and the notch
    // 66.67 back at 733.3333.
    QTest::newRow("horizontal") << QPointF(0, 0) << QPointF(800, 0)
                                << arrowLines({0, 0}, {800, 0}, {700, 56}, {700, -56}, {733.3333, 0});
    QTest::newRow("vertical") << QPointF(0, 0) << QPointF(0, 800)
                              << arrowLines({0, 0}, {0, 800}, {56, 700}, {-56, 700}, {0, 733.3333});
    // The barbs step back 100 in Y only and sit 56 either side of X = 800, while the notch still
    // lies on the diagonal shaft at 733.3333 on both axes.
    QTest::newRow("diagonal counts as vertical")
        << QPointF(0, 0) << QPointF(800, 800) << arrowLines({0, 0}, {800, 800}, {756, 700}, {644, 700}, {733.3333, 733.3333});
    // With no length the barbs flank the point 56 to each side at its own height, and the notch
    // coincides with the head.
    QTest::newRow("zero length") << QPointF(50, 50) << QPointF(50, 50)
                                 << arrowLines({50, 50}, {50, 50}, {106, 50}, {-6, 50}, {50, 50});
}

void TstRender::arrows()
{
    QFETCH(QPointF, tail);
    QFETCH(QPointF, head);
    QFETCH(QList<QLineF>, expected);
    CPictire pic;
    pic.AddDir({float(tail.x()), float(tail.y())}, {float(head.x()), float(head.y())});
    RecordingSurface s;
    // The source and target boxes are equal, so expected coordinates are the drawing coordinates
    // unchanged.
    pic.PrintPic(s, 0, 0, 9495, 7935, 0, 0, 9495, 7935);
    compareLines(s.lines(), expected);
}

void TstRender::dimensions_data()
{
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<QPointF>("p3");
    QTest::addColumn<QList<QLineF>>("expected");
    // Expected dimension order: two lines from the dimension line's ends outward to o1 and o2, two
    // from those ends back to the measured points, then the two arrows.
    auto dim = [](QPointF d1, QPointF d2, QPointF o1, QPointF o2, QPointF p1, QPointF p2, QList<QLineF> arrows) {
        QList<QLineF> l{QLineF(d1, o1), QLineF(d2, o2), QLineF(d1, p1), QLineF(d2, p2)};
        return l + arrows;
    };
    // The third point's Y, 1500, places the dimension line. The outer ends sit 186 beyond it, away
    // from the measured points, at 1686. Its arrows set their barbs 250 back (3000 to 2750) and
    // the notch 166.67 back.
    QTest::newRow("horizontal, below")
        << QPointF(1000, 1000) << QPointF(3000, 1000) << QPointF(2000, 1500)
        << dim({1000, 1500}, {3000, 1500}, {1000, 1686}, {3000, 1686}, {1000, 1000}, {3000, 1000},
               arrowLines({1000, 1500}, {3000, 1500}, {2750, 1556}, {2750, 1444}, {2833.3333, 1500})
                   + arrowLines({3000, 1500}, {1000, 1500}, {1250, 1556}, {1250, 1444}, {1166.6667, 1500}));
    // Here the line lies above the points, so the outer ends move up to 500 - 186 = 314.
    QTest::newRow("horizontal, above")
        << QPointF(1000, 1000) << QPointF(3000, 1000) << QPointF(2000, 500)
        << dim({1000, 500}, {3000, 500}, {1000, 314}, {3000, 314}, {1000, 1000}, {3000, 1000},
               arrowLines({1000, 500}, {3000, 500}, {2750, 556}, {2750, 444}, {2833.3333, 500})
                   + arrowLines({3000, 500}, {1000, 500}, {1250, 556}, {1250, 444}, {1166.6667, 500}));
    // For a vertical measure the third point's X, 500, places the line, and the outer ends go out
    // to 314.
    QTest::newRow("vertical, left")
        << QPointF(1000, 1000) << QPointF(1000, 3000) << QPointF(500, 2000)
        << dim({500, 1000}, {500, 3000}, {314, 1000}, {314, 3000}, {1000, 1000}, {1000, 3000},
               arrowLines({500, 1000}, {500, 3000}, {556, 2750}, {444, 2750}, {500, 2833.3333})
                   + arrowLines({500, 3000}, {500, 1000}, {556, 1250}, {444, 1250}, {500, 1166.6667}));
}

void TstRender::dimensions()
{
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(QPointF, p3);
    QFETCH(QList<QLineF>, expected);
    CPictire pic;
    pic.AddDim({float(p1.x()), float(p1.y())}, {float(p2.x()), float(p2.y())}, {float(p3.x()), float(p3.y())});
    RecordingSurface s;
    pic.PrintPic(s, 0, 0, 9495, 7935, 0, 0, 9495, 7935);
    compareLines(s.lines(), expected);
}

// Two equal measured points give a dimension that contributes no segment, and the line added after
// it is still drawn alone.
void TstRender::degenerateDimensionDrawsNothing()
{
    CPictire pic;
    pic.AddDim({1000, 1000}, {1000, 1000}, {2000, 1500});
    pic.AddLine({0, 0}, {10, 10});
    RecordingSurface s;
    pic.PrintPic(s, 0, 0, 9495, 7935, 0, 0, 9495, 7935);
    compareLines(s.lines(), {QLineF(0, 0, 10, 10)});
}

void TstRender::arcs_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("direction");
    QTest::addColumn<QList<QLineF>>("expected");
    const double pi = std::numbers::pi;
    // The arc runs counter-clockwise from the smaller to the larger angle of the start and the
    // direction point; the end point, here below the centre and off the arc, only fixes the circle.
    QTest::newRow("upper half") << QPointF(1000, 0) << QPointF(0, 1000) << QPointF(-1000, 0)
                                << arcChords({0, 0}, 1000, 0, pi);
    // Swapping start and direction leaves the same arc, because the arc always runs from the
    // smaller angle to the larger.
    QTest::newRow("start and direction exchanged") << QPointF(-1000, 0) << QPointF(0, 1000) << QPointF(1000, 0)
                                                   << arcChords({0, 0}, 1000, 0, pi);
    QTest::newRow("end point on the arc") << QPointF(1000, 0) << QPointF(0, -1000) << QPointF(-1000, 0)
                                          << arcChords({0, 0}, 1000, 0, pi);
    // A defining point straight above the centre: the arc is drawn all the same.
    QTest::newRow("start above centre") << QPointF(0, -1000) << QPointF(1000, 0) << QPointF(-1000, 0)
                                        << arcChords({0, 0}, 1000, pi / 2, pi);
    // The three points lie on a circle of radius 1000 about (2000, 2000), giving its upper half.
    QTest::newRow("arched window head") << QPointF(1000, 2000) << QPointF(2000, 1000) << QPointF(3000, 2000)
                                        << arcChords({2000, 2000}, 1000, 0, pi);
    // Rising 1200 over a half width of 1000 puts the centre (2000, 1816.67) above the chord; the
    // rule then takes the short way below the centre, between the two ends.
    const QPointF tallCentre(2000, 4360000.0 / 2400);
    // tall is atan2(183.33, 1000), about 0.18 rad. At pi + tall the flipped sine puts the point at
    // (2000 - 1000, 1816.67 + 183.33) = (1000, 2000), the left end.
    const double tall = std::atan2(2000 - tallCentre.y(), 1000);
    QTest::newRow("arch taller than a half circle")
        << QPointF(1000, 2000) << QPointF(2000, 800) << QPointF(3000, 2000)
        << arcChords(tallCentre, tallCentre.y() - 800, pi + tall, 2 * pi - tall);
    // (0, 1000) lies below the centre at 3pi/2, so the arc sweeps three quarters from 0 through
    // the top and left.
    QTest::newRow("direction below centre") << QPointF(1000, 0) << QPointF(-1000, 0) << QPointF(0, 1000)
                                            << arcChords({0, 0}, 1000, 0, 3 * pi / 2);
}

void TstRender::arcs()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPointF, direction);
    QFETCH(QList<QLineF>, expected);
    CPictire pic;
    pic.AddArc({float(start.x()), float(start.y())}, {float(end.x()), float(end.y())},
               {float(direction.x()), float(direction.y())});
    RecordingSurface s;
    pic.PrintPic(s, 0, 0, 9495, 7935, 0, 0, 9495, 7935);
    compareLines(s.lines(), expected);
}

void TstRender::archStaysOverFrameInAnyBox_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<bool>("withTexts");
    // Stretched three times more vertically: the half circle becomes a tall arch in the box.
    QTest::newRow("tall box") << QRectF(0, 0, 949.5, 2380.5) << true;
    QTest::newRow("wide box") << QRectF(0, 0, 2848.5, 793.5) << true;
    // The component sheet's drawing box (5100 x 5000) and a square preview, without texts.
    QTest::newRow("component sheet box") << QRectF(0, 0, 5100, 5000) << false;
    QTest::newRow("square preview") << QRectF(200, 100, 1500, 1500) << false;
}

void TstRender::archStaysOverFrameInAnyBox()
{
    QFETCH(QRectF, box);
    QFETCH(bool, withTexts);
    // A window 2000 wide with a half-circle head on its frame top at Y = 2000.
    CPictire pic;
    // The frame's four sides are drawn before the arc's 15 chords, so lines.mid(4) is the arc.
    pic.AddRec({1000, 2000}, {3000, 5000});
    pic.AddArc({1000, 2000}, {2000, 1000}, {3000, 2000});
    RecordingSurface s;
    const float l = float(box.left()), t = float(box.top()), r = float(box.right()), b = float(box.bottom());
    // OutMCNoStr leaves the texts out; with no texts in this picture both calls should draw the
    // same lines.
    if (withTexts)
        pic.PrintPic(s, 0, 0, 9495, 7935, l, t, r, b);
    else
        pic.OutMCNoStr(s, 0, 0, 9495, 7935, l, t, r, b);
    const QList<QLineF> lines = s.lines();
    QCOMPARE(lines.size(), 4 + 15);
    // The frame's first side starts at its corner (1000, 2000), so its Y is the frame top in the
    // box.
    const double top = lines[0].y1();
    QVERIFY(near(top, box.top() + 2000 * box.height() / 7935));
    const QList<QLineF> arc = lines.mid(4);
    const QPointF left(box.left() + 1000 * box.width() / 9495, top), right(box.left() + 3000 * box.width() / 9495, top);
    // Either end of the arc may come first, so both orders are accepted.
    QVERIFY(near(arc.first().p1(), left) || near(arc.first().p1(), right));
    QVERIFY(near(arc.last().p2(), left) || near(arc.last().p2(), right));
    // The middle of the 15 chords is the head's crown: above the frame top, at the apex.
    const QPointF crown = arc[7].center();
    QVERIFY2(crown.y() < top, qPrintable(u"crown at %1, frame top at %2"_s.arg(crown.y()).arg(top)));
    QVERIFY(near(crown.x(), box.left() + 2000 * box.width() / 9495, 1));
    for (const QLineF &chord : arc)
        QVERIFY(chord.y2() <= top + 0.01);
    // The same arc as the editor draws, its points stretched into the box.
    RecordingSurface editor;
    // The reference arc is drawn with the identity mapping. Each box chord must equal it with X
    // and Y scaled separately, so an unequal box turns the half circle into an arch rather than
    // fitting a new circle.
    pic.PrintPic(editor, 0, 0, 9495, 7935, 0, 0, 9495, 7935);
    const QList<QLineF> drawn = editor.lines().mid(4);
    QCOMPARE(drawn.size(), 15);
    const auto map = [&](QPointF p) {
        return QPointF(box.left() + p.x() * box.width() / 9495, box.top() + p.y() * box.height() / 7935);
    };
    for (qsizetype i = 0; i < 15; ++i)
        QVERIFY(near(arc[i].p1(), map(drawn[i].p1())) && near(arc[i].p2(), map(drawn[i].p2())));
}

void TstRender::textOnADimensionTakesItsLength_data()
{
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<float>("length"); // -1: none
    // A width of 6000 with its line at Y = 400 and a height of 3000 with its line at X = 600.
    QTest::newRow("over the width's line") << QPointF(3900, 250) << 6000.0f;
    QTest::newRow("beside the height's line") << QPointF(250, 4000) << 3000.0f;
    QTest::newRow("nearer the height") << QPointF(700, 1100) << 3000.0f;
    QTest::newRow("beyond the line's end") << QPointF(7300, 400) << 6000.0f;
    QTest::newRow("too far from both") << QPointF(5000, 5000) << -1.0f;
}

void TstRender::textOnADimensionTakesItsLength()
{
    QFETCH(QPointF, anchor);
    QFETCH(float, length);
    DrawingLists l;
    // Each entry holds the two measured points and the point that places the line: a width of 6000
    // at Y = 400 and a height of 3000 at X = 600.
    l.DimArr[0] = {{1000, 500}, {7000, 500}, {4000, 400}};
    l.DimArr[1] = {{1000, 1000}, {1000, 4000}, {600, 2500}};
    l.DimArr[2] = {{2000, 2000}, {2000, 2000}, {2100, 2000}}; // measures nothing
    // With three entries filled, DimLast is the index of the last one, 2.
    l.DimLast = 2;
    const std::optional<float> got = labelledLength(l, {float(anchor.x()), float(anchor.y())});
    if (length < 0)
        QVERIFY(!got);
    else
        QCOMPARE(got.value_or(-1), length);
}

void TstRender::valueStandsClearInItsRoom_data()
{
    // A value 200 x 80 in the room (0, 0)-(1000, 1000); an eighth of its height, 10, is left
    // between it and a line it is moved off.
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QPointF>("placed");
    const QLineF across(0, 500, 1000, 500), down(500, 0, 500, 1000);
    QTest::newRow("in the open") << QPointF(100, 100) << across << QPointF(100, 100);
    // At Y = 450 the value spans 450 to 530 and crosses Y = 500, so it moves above: 500 - 80 - 10
    // = 410. On the vertical line, 400 to 600 crosses X = 500, so it moves left: 500 - 200 - 10 =
    // 290.
    QTest::newRow("on a horizontal line: above it") << QPointF(100, 450) << across << QPointF(100, 410);
    QTest::newRow("on a vertical line: left of it") << QPointF(400, 100) << down << QPointF(290, 100);
    // Going above Y = 50 would need a top of -40, outside the room, so the value goes below at 50
    // + 10 = 60. The next row does the same to the right.
    QTest::newRow("no room above: below it") << QPointF(100, 0) << QLineF(0, 50, 1000, 50) << QPointF(100, 60);
    QTest::newRow("no room left: right of it") << QPointF(0, 100) << QLineF(50, 0, 50, 1000) << QPointF(60, 100);
    // The line ends at X = 50, short of the value's 100 to 300, so nothing moves.
    QTest::newRow("a line that ends before it") << QPointF(100, 450) << QLineF(0, 500, 50, 500) << QPointF(100, 450);
    // From (950, 990) the value would reach (1150, 1070), so it is pulled back to 1000 - 200 = 800
    // and 1000 - 80 = 920.
    QTest::newRow("past the corner: back inside") << QPointF(950, 990) << QLineF() << QPointF(800, 920);
    // After being pulled back, 920 to 1000 crosses Y = 960, so it rises to 960 - 80 - 10 = 870.
    QTest::newRow("past the corner onto a line: inside, above it")
        << QPointF(950, 990) << QLineF(0, 960, 1000, 960) << QPointF(800, 870);
}

void TstRender::valueStandsClearInItsRoom()
{
    QFETCH(QPointF, at);
    QFETCH(QLineF, line);
    QFETCH(QPointF, placed);
    // A null line in a row stands for no line at all.
    const QList<QLineF> lines = line.isNull() ? QList<QLineF>() : QList<QLineF>{line};
    QCOMPARE(placeValue(at, {200, 80}, {0, 0, 1000, 1000}, lines), placed);
}

// The lines a dimension is drawn with into a box, as the picture draws them.
void TstRender::dimensionLinesInABox()
{
    DrawingLists l;
    l.DimArr[0] = {{1000, 6000}, {8000, 6000}, {4000, 6800}};
    l.DimArr[1] = {{2000, 2000}, {2000, 2000}, {2100, 2000}}; // measures nothing
    l.DimLast = 1;
    // The box is 5500 x 3917 from (0, 1000). The entry that measures nothing yields no line, so
    // one line remains.
    const QList<QLineF> lines = dimensionLines(l, QRectF(QPointF(0, 1000), QPointF(5500, 4917)));
    QCOMPARE(lines.size(), 1);
    RecordingSurface s;
    renderDrawing(s, l, 0, 1000, 5500, 4917, false);
    const QList<QLineF> drawn = s.lines();
    // The returned line must be among those renderDrawing actually draws.
    QVERIFY(std::any_of(drawn.cbegin(), drawn.cend(), [&](const QLineF &d) {
        return near(d.p1(), lines[0].p1()) && near(d.p2(), lines[0].p2());
    }));
    // Traced: X = 1000 · 5500 / 9495 and Y = 1000 + 6800 · 3917 / 7935. The line starts at the
    // first measured X on the line placed by the third point.
    QVERIFY(near(lines[0].p1(), QPointF(1000 * 5500 / 9495.0, 1000 + 6800 * 3917 / 7935.0)));
}

void TstRender::collinearArcDrawsNothing()
{
    CPictire pic;
    // Three points on one straight line and three equal points define no circle, and neither
    // records any operation.
    pic.AddArc({1000, 2000}, {2000, 1000}, {3000, 0});
    pic.AddArc({500, 500}, {500, 500}, {500, 500});
    RecordingSurface s;
    pic.PrintPic(s, 0, 0, 9495, 7935, 0, 0, 9495, 7935);
    QCOMPARE(s.ops.size(), 0);
}

void TstRender::textIsCentredOnItsPoint()
{
    CPictire pic;
    pic.AddString({100, 100}, u"B"_s);
    RecordingSurface s(9495, 7935, 240);
    pic.PrintPic(s, 0, 0, 9495, 7935, 0, 0, 9495, 7935);
    const QList<SurfaceOp> t = s.texts();
    QCOMPARE(t.size(), 1);
    QCOMPARE(t[0].text, u"B"_s);
    // The anchor keeps the point's X and is lifted 120 in Y.
    QVERIFY(near(t[0].a, QPointF(100, -20)));

    // The font does not scale with the box: only the anchor moves.
    s.reset();
    pic.PrintPic(s, 0, 0, 9495, 7935, 0, 0, 949.5f, 793.5f);
    // In the tenth-size box the point maps to (10, 10), but the lift stays 120.
    QVERIFY(near(s.texts()[0].a, QPointF(10, 10 - 120)));
}

void TstRender::zeroSourceBoxDrawsNothing()
{
    CPictire pic;
    pic.AddLine({0, 0}, {10, 10});
    pic.AddString({5, 5}, u"x"_s);
    RecordingSurface s;
    // A source box of zero width, then one of zero height (top and bottom both 100); neither draws
    // anything.
    pic.PrintPic(s, 0, 0, 0, 7935, 0, 0, 9495, 7935);
    pic.PrintPic(s, 0, 100, 9495, 100, 0, 0, 9495, 7935);
    QCOMPARE(s.ops.size(), 0);
}

void TstRender::orderOfKindsAndTextsLeftOut()
{
    CPictire pic;
    pic.AddArc({1000, 0}, {0, 1000}, {-1000, 0});
    pic.AddString({10, 10}, u"W"_s);
    pic.AddDim({1000, 1000}, {3000, 1000}, {2000, 1500});
    pic.AddDir({0, 0}, {800, 0});
    pic.AddRec({0, 0}, {10, 10});
    pic.AddLine({0, 0}, {1, 1});
    RecordingSurface s;
    pic.PrintPic(s, 0, 0, 9495, 7935, 0, 0, 9495, 7935);
    // line 1, rectangle 4, arrow 5, dimension 14, then the text, then the arc's 15 chords.
    QCOMPARE(s.ops.size(), 1 + 4 + 5 + 14 + 1 + 15);
    // The line, added last, is drawn first.
    QCOMPARE(s.ops[0].b, QPointF(1, 1));
    // After 1 + 4 + 5 + 14 = 24 figure segments comes the one text.
    QCOMPARE(s.ops[24].kind, SurfaceOp::Text);
    // The arc begins at angle 0, the start (1000, 0).
    QCOMPARE(s.ops[25].a, QPointF(1000, 0));

    s.reset();
    pic.OutMCNoStr(s, 0, 0, 9495, 7935, 0, 0, 9495, 7935);
    QCOMPARE(s.ops.size(), 1 + 4 + 5 + 14 + 15);
    QCOMPARE(s.count(SurfaceOp::Text), 0);
}

void TstRender::gridDots()
{
    RecordingSurface box(9600, 7680);
    // Draw_Gird marks its dots persistent itself, since persistence is switched off here and the
    // first dot is still persistent.
    box.setPersistent(false);
    CPictire pic;
    pic.SetPicture(&box);
    // 80 x 64 divisions of 9600 x 7680 give a step of 120 on both axes and 81 x 65 dots, edges
    // included, recorded column by column.
    pic.Draw_Gird(80, 64);
    const QList<QPointF> dots = box.points();
    QCOMPARE(dots.size(), 81 * 65);
    QCOMPARE(dots[0], QPointF(0, 0));
    QCOMPARE(dots[1], QPointF(0, 120));
    QCOMPARE(dots[65], QPointF(120, 0));
    QCOMPARE(dots.last(), QPointF(9600, 7680));
    QVERIFY(box.ops.constFirst().persistent);

    // Without a picture box nothing happens.
    CPictire none;
    // With no surface set, the call must simply return without drawing.
    none.Draw_Gird(80, 64);
}

void TstRender::picClearClearsAndDrawsGrid()
{
    RecordingSurface box(9600, 7680);
    CPictire pic;
    pic.SetPicture(&box);
    pic.AddLine({0, 0}, {1, 1});
    // PicClear empties the figures, records a Clear first, then redraws the grid alone; the
    // earlier line is not drawn again.
    pic.PicClear();
    QVERIFY(pic.isEmpty());
    QCOMPARE(box.ops.constFirst().kind, SurfaceOp::Clear);
    QCOMPARE(box.count(SurfaceOp::Point), 81 * 65);
    QCOMPARE(box.count(SurfaceOp::Line), 0);
}

QTEST_GUILESS_MAIN(TstRender)
#include "tst_render.moc"
