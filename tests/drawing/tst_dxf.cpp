// DXF import: the recognised entities drawn as CAD shows them, everything else passed over and
// told, code/value pairs read line by line up to the file's end, one capacity message per import
// with the count of what did not fit, and failed imports that keep the drawing.
#include "drawingtest.h"

#include "platform/surface_recording.h"

#include <QFile>
#include <QTemporaryDir>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace drawing;
using drawingtest::Notices;

namespace {
// Pairs of "code value" lines inside an ENTITIES section.
QByteArray entities(const QByteArray &body)
{
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

QString describe(const CPictire &pic)
{
    QStringList out;
    const DrawingLists &l = pic.lists();
    auto pt = [](DrawPoint p) { return u"(%1,%2)"_s.arg(p.X).arg(p.Y); };
    for (int i = 0; i <= l.LineLast; ++i)
        out << u"L"_s + pt(l.LineArr[size_t(i)].P1) + pt(l.LineArr[size_t(i)].P2);
    for (int i = 0; i <= l.RecLast; ++i)
        out << u"R"_s + pt(l.RecArr[size_t(i)].P1) + pt(l.RecArr[size_t(i)].P2);
    for (int i = 0; i <= l.DimLast; ++i)
        out << u"D"_s + pt(l.DimArr[size_t(i)].P1) + pt(l.DimArr[size_t(i)].P2) + pt(l.DimArr[size_t(i)].P3);
    for (int i = 0; i <= l.StringLast; ++i)
        out << u"T"_s + pt(l.StringArr[size_t(i)].P1) + u"["_s + l.StringArr[size_t(i)].text + u"]"_s;
    for (int i = 0; i <= l.ArcLast; ++i)
        out << u"A"_s; // their shape is checked where drawn
    if (l.DirLast >= 0)
        out << u"arrows"_s;
    return out.join(u' ');
}

// The texts of the drawing, in order.
QStringList texts(const CPictire &pic)
{
    QStringList out;
    for (int i = 0; i <= pic.lists().StringLast; ++i)
        out << pic.lists().StringArr[size_t(i)].text;
    return out;
}

QString fixture(const QString &name) { return QStringLiteral(DRAWING_TEST_DATA "/") + name; }

// The notice's line on what was drawn outside the drawing area, where the user does not see it.
QString outside(int count, const QString &kinds)
{
    return u"%1 个图形全部或部分在绘图区（0～9495，0～7935）之外，看不到也打印不出（坐标按原样导入）：%2"_s.arg(count).arg(kinds);
}

// The ends of the chords the drawing's arcs are drawn with, in its own coordinates.
QList<QPointF> arcPoints(const CPictire &pic)
{
    CPictire arcs;
    for (int i = 0; i <= pic.lists().ArcLast; ++i) {
        const ThreePoints &a = pic.lists().ArcArr[size_t(i)];
        arcs.AddArc(a.P1, a.P2, a.P3);
    }
    platform::RecordingSurface s;
    arcs.PrintPic(s, 0, 0, kAreaWidth, kAreaHeight, 0, 0, kAreaWidth, kAreaHeight);
    QList<QPointF> points;
    for (const QLineF &l : s.lines())
        points << l.p1() << l.p2();
    return points;
}

// Points drawn for an arched segment from `from` to `to`: on its circle, all on the side of the chord
// that `outward` points to, reaching both ends and the point of the arc farthest out.
void checkArc(const QList<QPointF> &points, QPointF centre, double radius, QPointF outward, QPointF from, QPointF to)
{
    QVERIFY(!points.isEmpty());
    const QPointF mid = (from + to) / 2;
    const QPointF apex = centre + outward * radius;
    double nearFrom = 1e9, nearTo = 1e9, nearApex = 1e9;
    for (const QPointF &p : points) {
        const QString where = u"(%1,%2)"_s.arg(p.x()).arg(p.y());
        QVERIFY2(drawingtest::near(QLineF(p, centre).length(), radius, 0.5), qPrintable(where));
        QVERIFY2(QPointF::dotProduct(p - mid, outward) >= -0.5, qPrintable(where));
        nearFrom = std::min(nearFrom, QLineF(p, from).length());
        nearTo = std::min(nearTo, QLineF(p, to).length());
        nearApex = std::min(nearApex, QLineF(p, apex).length());
    }
    QVERIFY(nearFrom < 0.5);
    QVERIFY(nearTo < 0.5);
    QVERIFY(nearApex < radius * 0.15); // 15 chords: an end lies within 6 degrees of the apex
}
} // namespace

class TstDxf : public QObject
{
    Q_OBJECT
private slots:
    void imports_data();
    void imports();
    void fileFromCadProgram();
    void filesOfEveryVersionAndEncoding_data();
    void filesOfEveryVersionAndEncoding();
    void textsAreDecoded_data();
    void textsAreDecoded();
    void dimensionTexts_data();
    void dimensionTexts();
    void dimensionsAsCadShowsThem_data();
    void dimensionsAsCadShowsThem();
    void polylinesAsCadShowsThem();
    void archedSegments_data();
    void archedSegments();
    void archedEdgesAcrossAngleZero();
    void archedEdgeThatIsNoArcIsTold();
    void tiltedPolylines();
    void tiltedPolylinesFromCad();
    void leftOutEntitiesAreTold_data();
    void leftOutEntitiesAreTold();
    void whatCadHidesIsLeftOut();
    void readingEndsAtTheEnd();
    void capacityMessageOncePerImport();
    void failedImportKeepsDrawing_data();
    void failedImportKeepsDrawing();

private:
    QString write(const QByteArray &bytes);
    QTemporaryDir m_dir;
};

QString TstDxf::write(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(u"in.dxf"_s);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

void TstDxf::imports_data()
{
    QTest::addColumn<QByteArray>("dxf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no entities section") << QByteArray("0\nSECTION\n2\nHEADER\n0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n0\nENDSEC\n0\nEOF\n")
                                         << QString();
    QTest::newRow("line") << entities("0\nLINE\n8\n0\n10\n100\n20\n200\n30\n0\n11\n300\n21\n50\n31\n0\n")
                          << u"L(100,200)(300,50)"_s;
    QTest::newRow("closed polyline") << entities("0\nLWPOLYLINE\n90\n4\n70\n1\n10\n0\n20\n0\n10\n500\n20\n0\n10\n500\n20\n300\n10\n0\n20\n300\n")
                                     << u"R(0,0)(500,300)"_s;
    QTest::newRow("open polyline of five vertices: its lines")
        << entities("0\nLWPOLYLINE\n10\n0\n20\n0\n10\n500\n20\n0\n10\n500\n20\n300\n10\n0\n20\n300\n10\n-5\n20\n-5\n")
        << u"L(0,0)(500,0) L(500,0)(500,300) L(500,300)(0,300) L(0,300)(-5,-5)"_s;
    QTest::newRow("closed on its first vertex without the flag")
        << entities("0\nLWPOLYLINE\n10\n0\n20\n0\n10\n500\n20\n0\n10\n500\n20\n300\n10\n0\n20\n300\n10\n0\n20\n0\n")
        << u"R(0,0)(500,300)"_s;
    QTest::newRow("rectangle listed down first") << entities("0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n0\n20\n300\n10\n500\n20\n300\n10\n500\n20\n0\n")
                                                 << u"R(0,0)(500,300)"_s;
    QTest::newRow("closed rectangle of no width: its lines")
        << entities("0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n0\n20\n0\n10\n0\n20\n300\n10\n0\n20\n300\n")
        << u"L(0,0)(0,300) L(0,300)(0,0)"_s;
    QTest::newRow("closed polyline of two vertices: one line")
        << entities("0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n500\n20\n0\n") << u"L(0,0)(500,0)"_s;
    QTest::newRow("old-style polyline: vertices, frame points of a spline passed over")
        << entities("0\nPOLYLINE\n66\n1\n70\n4\n10\n0\n20\n0\n0\nVERTEX\n10\n9\n20\n9\n70\n16\n0\nVERTEX\n10\n1\n20\n2\n70\n8\n"
                    "0\nVERTEX\n10\n3\n20\n4\n70\n8\n0\nVERTEX\n10\n5\n20\n6\n0\nSEQEND\n")
        << u"L(1,2)(3,4) L(3,4)(5,6)"_s;
    QTest::newRow("old-style polyline without its end")
        << entities("0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n5\n20\n0\n0\nVERTEX\n10\n5\n20\n3\n"
                    "0\nVERTEX\n10\n0\n20\n3\n0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n")
        << u"L(1,2)(3,4) R(0,0)(5,3)"_s;
    QTest::newRow("dimension") << entities("0\nDIMENSION\n10\n0\n20\n400\n11\n250\n21\n380\n1\n2000\n13\n0\n23\n0\n14\n500\n24\n0\n")
                               << u"D(0,0)(500,0)(0,400) T(250,380)[2000]"_s;
    QTest::newRow("dimension text after its points")
        << entities("0\nDIMENSION\n10\n0\n20\n400\n11\n250\n21\n380\n13\n0\n23\n0\n14\n500\n24\n0\n1\n2000\n")
        << u"D(0,0)(500,0)(0,400) T(250,380)[2000]"_s;
    QTest::newRow("flags beyond any flags count as none")
        << entities("0\nDIMENSION\n70\n1e30\n13\n0\n23\n0\n14\n5\n24\n0\n") << u"D(0,0)(5,0)(0,0) T(0,0)[5]"_s;
    // Measured along X, the direction of a dimension without a rotation.
    QTest::newRow("dimension without text: its measurement") << entities("0\nDIMENSION\n13\n1\n23\n2\n14\n3\n24\n4\n")
                                                             << u"D(1,2)(3,4)(0,0) T(0,0)[2]"_s;
    QTest::newRow("other entities passed over")
        << entities("0\nCIRCLE\n10\n1\n20\n1\n40\n5\n0\nARC\n10\n1\n20\n1\n40\n5\n50\n0\n51\n90\n0\nTEXT\n10\n1\n20\n1\n1\nLINE\n"
                    "0\nPOLYLINE\n66\n1\n0\nVERTEX\n10\n1\n20\n1\n0\nSEQEND\n0\nINSERT\n2\nB\n10\n1\n20\n1\n"
                    "0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n")
        << u"L(1,2)(3,4)"_s;
    QTest::newRow("line in a block not imported")
        << QByteArray("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nLINE\n10\n9\n20\n9\n11\n9\n21\n9\n0\nENDBLK\n0\nENDSEC\n")
               + entities("0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n")
        << u"L(1,2)(3,4)"_s;
    {
        // A dimension drawn into the block its group 2 names shows the text drawn there.
        const auto withBlock = [](const QByteArray &block, const QByteArray &name) {
            return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n*D1\n" + block + "0\nENDBLK\n0\nENDSEC\n"
                   + entities("0\nDIMENSION\n2\n" + name + "\n1\n<>\n11\n250\n21\n380\n13\n0\n23\n0\n14\n500\n24\n0\n");
        };
        const QByteArray line = "0\nLINE\n10\n0\n20\n0\n11\n5\n21\n0\n";
        QTest::newRow("dimension shown by its block")
            << withBlock(line + "0\nMTEXT\n3\n{\\fArial;宽}\n1\n500mm\n", "*D1") << u"D(0,0)(500,0)(0,0) T(250,380)[宽500mm]"_s;
        QTest::newRow("a block without a text shows none") << withBlock(line, "*D1") << u"D(0,0)(500,0)(0,0)"_s;
        QTest::newRow("a block text left as typed") << withBlock("0\nTEXT\n1\n宽<>\n", "*D1")
                                                    << u"D(0,0)(500,0)(0,0) T(250,380)[宽500]"_s;
        QTest::newRow("an empty block: measured") << withBlock(QByteArray(), "*D1") << u"D(0,0)(500,0)(0,0) T(250,380)[500]"_s;
        QTest::newRow("a block not defined: measured") << withBlock(line + "0\nTEXT\n1\n9\n", "*D2")
                                                       << u"D(0,0)(500,0)(0,0) T(250,380)[500]"_s;
        // Blocks inserted into the dimension's block: arrowheads, or the text itself.
        const QByteArray inserted = "0\nBLOCK\n2\n_ARROW\n0\nSOLID\n0\nENDBLK\n0\nBLOCK\n2\n*U1\n0\nMTEXT\n1\n1504,68\n0\nENDBLK\n";
        const auto withInserted = [&](const QByteArray &block) {
            return "0\nSECTION\n2\nBLOCKS\n" + inserted + "0\nBLOCK\n2\n*D1\n" + block + "0\nENDBLK\n0\nENDSEC\n"
                   + entities("0\nDIMENSION\n2\n*D1\n1\n<>\n11\n250\n21\n380\n13\n0\n23\n0\n14\n500\n24\n0\n");
        };
        QTest::newRow("the text in a block inserted there")
            << withInserted(line + "0\nINSERT\n2\n_ARROW\n0\nINSERT\n2\n*U1\n") << u"D(0,0)(500,0)(0,0) T(250,380)[1504,68]"_s;
        QTest::newRow("arrowheads inserted, no text") << withInserted(line + "0\nINSERT\n2\n_ARROW\n0\nINSERT\n2\n_ARROW\n")
                                                      << u"D(0,0)(500,0)(0,0)"_s;
        QTest::newRow("a block that inserts itself") << withInserted("0\nINSERT\n2\n*D1\n") << u"D(0,0)(500,0)(0,0)"_s;
    }
    QTest::newRow("padded group codes") << entities("  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n")
                                        << u"L(1,2)(3,4)"_s;
    QTest::newRow("value equal to a group code") << entities("0\nLINE\n8\n10\n10\n1\n20\n2\n5\n21\n11\n3\n21\n4\n")
                                                 << u"L(1,2)(3,4)"_s;
    QTest::newRow("commas do not split text")
        << entities("0\nDIMENSION\n1\n1,500, \"W\"\n11\n7\n21\n8\n13\n0\n23\n0\n14\n1\n24\n0\n")
        << u"D(0,0)(1,0)(0,0) T(7,8)[1,500, \"W\"]"_s;
    QTest::newRow("open polyline of three vertices keeps the next entity")
        << entities("0\nLWPOLYLINE\n90\n3\n10\n100\n20\n100\n10\n200\n20\n100\n10\n150\n20\n200\n"
                    "0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n")
        << u"L(100,100)(200,100) L(200,100)(150,200) L(1,2)(3,4)"_s;
    // Text in the Chinese code page, as older programs write it, or in UTF-8, as newer ones do.
    QTest::newRow("GBK text") << entities("0\nDIMENSION\n1\n\xD2\xBB\xCE\xBB\n11\n7\n21\n8\n13\n0\n23\n0\n14\n1\n24\n0\n")
                              << u"D(0,0)(1,0)(0,0) T(7,8)[一位]"_s;
    QTest::newRow("UTF-8 text") << entities("0\nDIMENSION\n1\n\xE4\xB8\x80\xE4\xBD\x8D\n11\n7\n21\n8\n13\n0\n23\n0\n14\n1\n24\n0\n")
                                << u"D(0,0)(1,0)(0,0) T(7,8)[一位]"_s;
    QTest::newRow("line without its end point") << entities("0\nLINE\n10\n1\n20\n2\n11\n3\n") << QString();
    QTest::newRow("entities after the section") << entities("0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n")
                                                           + "0\nSECTION\n2\nOBJECTS\n0\nLINE\n10\n5\n20\n5\n11\n6\n21\n6\n0\nENDSEC\n"
                                                << u"L(1,2)(3,4)"_s;
    QTest::newRow("crlf and exponents") << entities("0\r\nLINE\r\n10\r\n1E+02\r\n20\r\n-2.5e1\r\n11\r\n.5\r\n21\r\n4\r\n")
                                        << u"L(100,-25)(0.5,4)"_s;
    QTest::newRow("file cut inside a line") << QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n11\n")
                                            << QString();
    QTest::newRow("nothing read after the end") << entities("0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n") + "not a code\n0\nLINE\n"
                                                << u"L(1,2)(3,4)"_s;
}

void TstDxf::imports()
{
    QFETCH(QByteArray, dxf);
    QFETCH(QString, expected);
    CPictire pic;
    pic.AddArc({1, 1}, {2, 2}, {3, 1}); // replaced by the import
    QString err;
    QVERIFY2(pic.InputDXF(write(dxf), &err), qPrintable(err));
    QCOMPARE(describe(pic), expected);
}

void TstDxf::fileFromCadProgram()
{
    Notices notices;
    CPictire pic;
    QString err;
    QVERIFY2(pic.InputDXF(fixture(u"window.dxf"_s), &err), qPrintable(err));
    // Its two-vertex POLYLINE and closed triangle are drawn as lines; the second dimension, aligned
    // and without a text or a block, shows its length.
    QCOMPARE(describe(pic), u"L(750,0)(750,1800) L(5,5)(6,6) L(100,100)(200,100) L(200,100)(150,200) "
                            "L(150,200)(100,100) L(0,600)(1500,600) R(0,0)(1500,1800) "
                            "D(0,0)(1500,0)(1500,-400) D(0,0)(0,1800)(-400,1800) "
                            "T(750,-380)[1500, W] T(-380,900)[1800]"_s);
    QCOMPARE(notices.texts, QStringList{u"未导入：ARC 1，CIRCLE 1，INSERT 1，MTEXT 1，TEXT 1\n"_s
                                        + outside(4, u"标注 2，文字 2"_s)});
}

// Made by ezdxf with data/make_dxf_fixtures.py: the same window in four versions and encodings.
void TstDxf::filesOfEveryVersionAndEncoding_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("leftOut");
    // ezdxf copies "宽度<>" into the text it draws into a dimension's block as it stands, where CAD
    // writes the measurement: the measurement is put in there.
    const QString window = u"L(750,0)(750,1800) R(0,0)(1500,1800) D(0,0)(1500,0)(0,-400) T(750,-400)[%1]"_s;
    QTest::newRow("R12, Chinese code page") << u"r12-ansi936.dxf"_s << window.arg(u"宽度1500"_s)
                                            << u"未导入：ARC 1，TEXT 1"_s;
    // Its TEXT's degree sign is the byte B0, which neither GBK nor UTF-8 can read.
    QTest::newRow("R12, Western code page, escapes") << u"r12-ansi1252.dxf"_s << window.arg(u"宽度1500"_s)
                                                     << u"未导入：ARC 1，TEXT 1"_s;
    QTest::newRow("R2000, escapes and %%d") << u"r2000-escapes.dxf"_s << window.arg(u"宽度1500°"_s)
                                          << u"未导入：ARC 1，TEXT 1"_s;
    QTest::newRow("R2018, UTF-8 whatever the code page") << u"r2018-utf8.dxf"_s << window.arg(u"宽度1500"_s)
                                                        << u"未导入：ARC 1，TEXT 1"_s;
}

void TstDxf::filesOfEveryVersionAndEncoding()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QString, leftOut);
    Notices notices;
    CPictire pic;
    QString err;
    QVERIFY2(pic.InputDXF(fixture(file), &err), qPrintable(err));
    QCOMPARE(describe(pic), expected);
    // The dimension and its text lie below the frame, at y = -400.
    QCOMPARE(notices.texts, QStringList{leftOut + u"\n"_s + outside(2, u"标注 1，文字 1"_s)});
    QCOMPARE(notices.titles, QStringList{u"导入DXF图"_s});
}

void TstDxf::textsAreDecoded_data()
{
    QTest::addColumn<QByteArray>("header"); // $ACADVER and $DWGCODEPAGE
    QTest::addColumn<QByteArray>("text");    // the dimension text as stored
    QTest::addColumn<QString>("expected");
    const auto header = [](const QByteArray &version, const QByteArray &page) {
        QByteArray h = "0\nSECTION\n2\nHEADER\n";
        if (!version.isEmpty())
            h += "9\n$ACADVER\n1\n" + version + "\n";
        if (!page.isEmpty())
            h += "9\n$DWGCODEPAGE\n3\n" + page + "\n";
        return h + "0\nENDSEC\n";
    };
    QTest::newRow("R2007 is UTF-8 whatever its code page")
        << header("AC1021", "ANSI_936") << QByteArray("\xE5\xAE\xBD 90\xC2\xB0") << u"宽 90°"_s;
    QTest::newRow("R2000 in the Chinese code page") << header("AC1015", "ANSI_936")
                                                    << QByteArray("\xBF\xED 90\xA1\xE3") << u"宽 90°"_s;
    QTest::newRow("R12 in the Western code page") << header("AC1009", "ANSI_1252") << QByteArray("90\xB0 \xE9")
                                                  << u"90° é"_s;
    QTest::newRow("another code page iconv knows") << header("AC1015", "ANSI_1251") << QByteArray("\xC4\xE2\xE5\xF0\xFC")
                                                   << u"Дверь"_s;
    QTest::newRow("a code page iconv lacks keeps the rule of no header")
        << header("AC1015", "ANSI_99999") << QByteArray("\xBF\xED") << u"宽"_s;
    QTest::newRow("a byte that does not decode") << header("AC1015", "ANSI_936") << QByteArray("\xBF\xED\xFF" "90")
                                                 << u"宽\uFFFD90"_s;
    QTest::newRow("broken UTF-8") << header("AC1032", {}) << QByteArray("\xE5\xAE 1") << u"\uFFFD\uFFFD 1"_s;
    QTest::newRow("escapes") << header("AC1015", "ANSI_1252") << QByteArray("\\U+5bbd\\u+5EA6<>")
                             << u"宽度1"_s;
    QTest::newRow("signs in either case") << header("AC1015", "ANSI_1252") << QByteArray("%%c20 90%%D %%p1 %%%%x 50%")
                                          << u"⌀20 90° ±1 %%%%x 50%"_s;
    QTest::newRow("escapes cut short stay as they are") << header({}, {}) << QByteArray("\\U+5bb \\U+") << u"\\U+5bb \\U+"_s;
}

void TstDxf::textsAreDecoded()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    // A TEXT in the same encoding, which the import passes over, refuses nothing either.
    const QByteArray body = "0\nTEXT\n1\n" + text + "\n0\nDIMENSION\n1\n" + text
                            + "\n11\n7\n21\n8\n13\n0\n23\n0\n14\n1\n24\n0\n";
    Notices notices;
    CPictire pic;
    QString err;
    QVERIFY2(pic.InputDXF(write(header + entities(body)), &err), qPrintable(err));
    QCOMPARE(pic.lists().StringLast, qint16(0));
    QCOMPARE(pic.lists().StringArr[0].text, expected);
}

// A dimension's own text (no block): what CAD shows, the measurement put in for "<>" or no text.
void TstDxf::dimensionTexts_data()
{
    QTest::addColumn<QByteArray>("text"); // group 1; none when empty
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("none") << QByteArray() << QStringList{u"1500"_s};
    QTest::newRow("empty") << QByteArray("1\n\n") << QStringList{u"1500"_s};
    QTest::newRow("the measurement") << QByteArray("1\n<>\n") << QStringList{u"1500"_s};
    QTest::newRow("the measurement in words") << QByteArray("1\n窗宽<>\n") << QStringList{u"窗宽1500"_s};
    QTest::newRow("typed over") << QByteArray("1\n1490\n") << QStringList{u"1490"_s};
    QTest::newRow("a blank hides it") << QByteArray("1\n \n") << QStringList();
    QTest::newRow("font in braces") << QByteArray("1\n{\\fSimSun|b0|i0|c134|p2;宽度}<>\n") << QStringList{u"宽度1500"_s};
    QTest::newRow("alignment") << QByteArray("1\n\\A1;高度<>\n") << QStringList{u"高度1500"_s};
    QTest::newRow("font without braces") << QByteArray("1\n\\fFangSong_GB2312;260\n") << QStringList{u"260"_s};
    QTest::newRow("height, colour, underline") << QByteArray("1\n\\H2.5x;\\C1;\\L红\\l色\n") << QStringList{u"红色"_s};
    QTest::newRow("slant, width, spacing, paragraph")
        << QByteArray("1\n\\pxi-3,l3,t3;\\Q15;斜\\W0.8;\\T1.1;体\n") << QStringList{u"斜体"_s};
    QTest::newRow("nested groups") << QByteArray("1\n{\\fArial;{\\C2;宽}}<>\n") << QStringList{u"宽1500"_s};
    QTest::newRow("line break") << QByteArray("1\n窗宽\\P<>\n") << QStringList{u"窗宽 1500"_s};
    QTest::newRow("stacked tolerance") << QByteArray("1\n<>\\S+0.2^-0.1;\n") << QStringList{u"1500+0.2/-0.1"_s};
    QTest::newRow("stacked fraction") << QByteArray("1\n\\S1#2;\n") << QStringList{u"1/2"_s};
    QTest::newRow("signs") << QByteArray("1\n%%c<> 90%%d %%p1\n") << QStringList{u"⌀1500 90° ±1"_s};
    QTest::newRow("escaped characters") << QByteArray("1\n\\{a\\}\\\\b\\~c\n") << QStringList{u"{a}\\b c"_s};
    QTest::newRow("not a code") << QByteArray("1\n\\M+5B9FA\n") << QStringList{u"\\M+5B9FA"_s};
}

void TstDxf::dimensionTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, shown);
    CPictire pic;
    QVERIFY(pic.InputDXF(write(entities("0\nDIMENSION\n" + text + "13\n0\n23\n0\n14\n1500\n24\n0\n"))));
    QCOMPARE(pic.lists().DimLast, qint16(0));
    QCOMPARE(texts(pic), shown);
}

// Made by ezdxf (data/make_dxf_fixtures.py): dimensions with blocks, without texts, with MTEXT codes,
// with their texts in inserted blocks, outside the drawing area, and of kinds that measure no length.
void TstDxf::dimensionsAsCadShowsThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("notices");
    // The texts of their blocks, the group 1 texts left aside: the last one's style adds "mm".
    QTest::newRow("drawn into blocks")
        << u"dims-measured.dxf"_s
        << u"D(0,0)(1500,0)(0,-400) D(0,0)(0,1800)(-400,0) D(0,0)(300,400)(-80,60) D(0,1800)(1200,1800)(0,2200) "
           "D(0,0)(1500,0)(0,-700) "
           "T(750,-400)[窗宽1500] T(-400,900)[1800] T(70,260)[500] T(600,2200)[宽度1200] T(750,-700)[1500mm]"_s
        << QStringList{outside(7, u"标注 4，文字 3"_s)};
    // Without $DIMDEC: four places. Horizontal, vertical (rotated 90 degrees), aligned, 1000/3,
    // a writer's 42 of -1, a 42 of 699.5.
    QTest::newRow("without texts or blocks")
        << u"dims-untexted.dxf"_s
        << u"D(0,0)(1000,50)(0,-400) D(0,0)(30,1800)(-400,0) D(0,0)(300,400)(100,-100) D(0,0)(333.333,0)(0,-200) "
           "D(0,0)(700,0)(0,-600) D(0,0)(700,0)(0,-800) T(500,-380)[1000] T(15,20)[1800] T(150,-80)[500] "
           "T(166.667,-180)[333.3333] T(350,-580)[700] T(350,-780)[699.5]"_s
        << QStringList{outside(10, u"标注 5，文字 5"_s)};
    // $DIMDEC 2; the last text is a blank, which hides it.
    QTest::newRow("MTEXT and %% codes")
        << u"dims-mtext.dxf"_s
        << u"D(0,0)(1500,0)(0,-400) D(0,0)(0,1234.57)(-400,0) D(0,0)(260,0)(0,-600) D(0,0)(20,0)(0,-800) "
           "D(0,0)(90,0)(0,-1000) D(0,0)(1500,0)(0,-1200) D(0,0)(1500,0)(0,-1400) D(0,0)(1500,0)(0,-1600) "
           "T(750,-380)[宽度1500] T(0,20)[高度1234.57] T(130,-580)[260] T(10,-780)[⌀20] T(45,-980)[90° ±0.5] "
           "T(750,-1180)[1500+0.2/-0.1] T(750,-1380)[窗宽 1500]"_s
        << QStringList{outside(14, u"标注 8，文字 6"_s)};
    // Texts in blocks inserted into the dimensions' blocks; the third one's lies two blocks down: its
    // measurement stands in, and is told.
    QTest::newRow("texts in inserted blocks")
        << u"dims-inserted-text.dxf"_s
        << u"D(100,1000)(1604.68,1000)(100,1400) D(2000,1000)(2130,1000)(2000,1400) D(100,2000)(1300,2000)(100,2400) "
           "T(852.34,1400)[1504,68] T(2065,1400)[⌀130 H7 f9] T(700,2400)[1200]"_s
        << QStringList{u"1 个标注的文字在其块中多层插入的块里，未能读出，标出的是测量值"_s};
    // A frame whose width dimension lies below the drawing area: it stays there, and is told.
    QTest::newRow("below the drawing area")
        << u"outside.dxf"_s << u"L(500,0)(500,1400) R(0,0)(1000,1400) D(0,0)(1000,0)(0,-200) T(500,-200)[1000]"_s
        << QStringList{outside(2, u"标注 1，文字 1"_s)};
    QTest::newRow("angles, ordinates, radii, diameters")
        << u"other-dims.dxf"_s << u"D(0,0)(1500,0)(0,-400) T(750,-400)[1500]"_s
        << QStringList{u"未导入：三点角度标注 1，半径标注 1，坐标标注 2，直径标注 1，角度标注 1\n"_s
                       + outside(2, u"标注 1，文字 1"_s)};
}

void TstDxf::dimensionsAsCadShowsThem()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QStringList, notices);
    Notices told;
    CPictire pic;
    QString err;
    QVERIFY2(pic.InputDXF(fixture(file), &err), qPrintable(err));
    QCOMPARE(describe(pic), expected);
    QCOMPARE(told.texts, notices);
}

void TstDxf::polylinesAsCadShowsThem()
{
    Notices told;
    CPictire pic;
    QString err;
    QVERIFY2(pic.InputDXF(fixture(u"polylines.dxf"_s), &err), qPrintable(err));
    // Rectangles from the closed four-corner outlines along the axes (one closed by a repeated
    // vertex, one old-style); lines for the open door frame, the arched frame's straight sides, the
    // L shape, the tilted and the diamond shape; arcs for the arched edges, the one across the line
    // from its centre towards +X in two.
    QCOMPARE(describe(pic),
             u"L(0,2000)(0,4100) L(0,4100)(900,4100) L(900,4100)(900,2000) "
             "L(3000,0)(4000,0) L(4000,0)(4000,1500) L(3000,1500)(3000,0) "
             "L(5000,0)(6000,0) L(6000,0)(6000,500) L(6000,500)(5500,500) L(5500,500)(5500,1000) "
             "L(5500,1000)(5000,1000) L(5000,1000)(5000,0) "
             "L(7000,0)(7800,100) L(7800,100)(7700,900) L(7700,900)(6900,800) L(6900,800)(7000,0) "
             "L(9000,0)(9500,500) L(9500,500)(9000,1000) L(9000,1000)(8500,500) L(8500,500)(9000,0) "
             "L(1000,5000)(1600,5000) L(1600,5600)(1000,5600) L(1000,5600)(1000,5000) "
             "R(0,0)(1500,1800) R(2000,0)(2600,900) R(0,5000)(600,5400) A A A"_s);
    // The diamond's corner at x = 9500 lies past the right edge.
    QCOMPARE(told.texts, QStringList{outside(2, u"直线 2"_s)});

    // The arches: the frame's semicircular head, and the old-style polyline's side out to the right.
    QList<QPointF> head, side;
    for (const QPointF &p : arcPoints(pic))
        (p.y() < 3000 ? head : side) << p;
    checkArc(head, {3500, 1500}, 500, {0, 1}, {4000, 1500}, {3000, 1500});
    checkArc(side, {1600, 5300}, 300, {1, 0}, {1600, 5000}, {1600, 5600});
}

// One arched segment from A to B: the bulge is the tangent of a quarter of its angle, positive
// counter-clockwise (with Y up, as the file has it).
void TstDxf::archedSegments_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QPointF>("outward"); // from the chord to the arc
    QTest::addColumn<int>("arcs");
    QTest::newRow("half circle to the right of A->B") << QPointF(0, 0) << QPointF(1000, 0) << 1.0 << QPointF(500, 0) << 500.0
                                                      << QPointF(0, -1) << 1;
    QTest::newRow("clockwise: to the left") << QPointF(0, 0) << QPointF(1000, 0) << -1.0 << QPointF(500, 0) << 500.0
                                            << QPointF(0, 1) << 1;
    QTest::newRow("across +X from its centre: two arcs") << QPointF(0, 0) << QPointF(0, 1000) << 1.0 << QPointF(0, 500)
                                                         << 500.0 << QPointF(1, 0) << 2;
    QTest::newRow("across -X from its centre") << QPointF(0, 1000) << QPointF(0, 0) << 1.0 << QPointF(0, 500) << 500.0
                                               << QPointF(-1, 0) << 1;
    // Bulge 0.5: 4 atan(0.5) = 106.26 degrees, radius 1000 / (2 sin 53.13) = 625.
    QTest::newRow("flat arch") << QPointF(1000, 0) << QPointF(0, 0) << 0.5 << QPointF(500, -375) << 625.0
                               << QPointF(0, 1) << 1;
    // Bulge 3: 286.26 degrees, radius 833.33, centre 666.67 below the chord.
    QTest::newRow("more than a half circle") << QPointF(0, 0) << QPointF(1000, 0) << 3.0 << QPointF(500, -2000.0 / 3)
                                             << 2500.0 / 3 << QPointF(0, -1) << 2;
    QTest::newRow("more than a half circle, clockwise") << QPointF(0, 0) << QPointF(1000, 0) << -3.0
                                                        << QPointF(500, 2000.0 / 3) << 2500.0 / 3 << QPointF(0, 1) << 2;
}

void TstDxf::archedSegments()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, bulge);
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    QFETCH(QPointF, outward);
    QFETCH(int, arcs);
    const QByteArray body = "0\nLWPOLYLINE\n10\n" + QByteArray::number(a.x()) + "\n20\n" + QByteArray::number(a.y())
                            + "\n42\n" + QByteArray::number(bulge) + "\n10\n" + QByteArray::number(b.x()) + "\n20\n"
                            + QByteArray::number(b.y()) + "\n";
    CPictire pic;
    QVERIFY(pic.InputDXF(write(entities(body))));
    QCOMPARE(pic.lists().ArcLast, qint16(arcs - 1));
    QCOMPARE(pic.lists().LineLast, qint16(-1));
    checkArc(arcPoints(pic), centre, radius, outward, a, b);
}

// Made by ezdxf: edges that cross angle 0 a hair after their start or before their end. Each is
// drawn as an arc along its own circle; the hair is left out.
void TstDxf::archedEdgesAcrossAngleZero()
{
    Notices told;
    CPictire pic;
    QString err;
    QVERIFY2(pic.InputDXF(fixture(u"arched-slivers.dxf"_s), &err), qPrintable(err));
    QCOMPARE(pic.lists().LineLast, qint16(-1));
    QCOMPARE(pic.lists().ArcLast, qint16(1));
    const QPointF centres[] = {{3000, 2000}, {6000, 5000}};
    for (int i = 0; i < 2; ++i) {
        const ThreePoints &a = pic.lists().ArcArr[size_t(i)];
        const std::optional<ArcSpan> span = arcSpan(a.P1, a.P2, a.P3);
        QVERIFY(span);
        QVERIFY2(drawingtest::near(span->centre, centres[i], 0.01), qPrintable(u"%1,%2"_s.arg(span->centre.x()).arg(span->centre.y())));
        QVERIFY(drawingtest::near(span->radius, 2.27, 0.01));
        // From 32 degrees to angle 0 (Y down, as the file's coordinates stand), short of the hair.
        QVERIFY2(drawingtest::near(span->to - span->from, 32 * std::numbers::pi / 180, 0.002),
                 qPrintable(QString::number(span->to - span->from)));
        QVERIFY(drawingtest::near(span->to, 2 * std::numbers::pi, 0.002));
    }
    QCOMPARE(told.texts, QStringList());
}

// Far from the origin a half circle of radius 0.5 falls between two single-precision numbers:
// its chord is drawn, and told.
void TstDxf::archedEdgeThatIsNoArcIsTold()
{
    Notices told;
    CPictire pic;
    QVERIFY(pic.InputDXF(write(entities("0\nLWPOLYLINE\n10\n12000000\n20\n12000000\n42\n1\n10\n12000001\n20\n12000000\n"))));
    QCOMPARE(describe(pic), u"L(1.2e+07,1.2e+07)(1.2e+07,1.2e+07)"_s);
    QCOMPARE(pic.lists().LineArr[0].P2.X, 12000001.0f);
    QCOMPARE(told.texts, QStringList{u"1 段弧形边无法按弧画出，画成了直线\n"_s + outside(1, u"直线 1"_s)});
}

// Made by ezdxf: polylines in planes seen from below or tilted, turned into the drawing's plane.
void TstDxf::tiltedPolylines()
{
    Notices told;
    CPictire pic;
    QString err;
    QVERIFY2(pic.InputDXF(fixture(u"tilted.dxf"_s), &err), qPrintable(err));
    QCOMPARE(describe(pic), u"L(1000,0)(2000,0) L(2000,0)(2000,1500) L(1000,1500)(1000,0) "
                            "R(2500,0)(3000,800) R(4000,0)(5000,500) A"_s);
    // The head still a half circle upwards, once the frame is turned over.
    checkArc(arcPoints(pic), {1500, 1500}, 500, {0, 1}, {2000, 1500}, {1000, 1500});
    // Seen from above an arch in a tilted plane is part of an ellipse, which the drawing has not.
    QCOMPARE(told.texts, QStringList{u"未导入：倾斜平面上的弧形多段线 1"_s});
}

// A real R12 file (data/tilted-r12.dxf, origin and licence beside it): 2D polylines in a plane tilted
// about (0.0207, 0.324, 0.946). The straight ones are drawn where seen from above; the arched ones
// are left out and named.
void TstDxf::tiltedPolylinesFromCad()
{
    Notices told;
    CPictire pic;
    QString err;
    QVERIFY2(pic.InputDXF(fixture(u"tilted-r12.dxf"_s), &err), qPrintable(err));
    QCOMPARE(told.texts, QStringList{u"未导入：3DFACE 1，倾斜平面上的弧形多段线 13"_s});
    // 17 straight polylines of 50 segments; none is a rectangle seen from above.
    const DrawingLists &l = pic.lists();
    QCOMPARE(l.LineLast, qint16(49));
    QCOMPARE(l.RecLast, qint16(-1));
    QCOMPARE(l.ArcLast, qint16(-1));
    // World points of some of their vertices, as ezdxf's own plane conversion gives them.
    const std::pair<QPointF, QPointF> segments[] = {
        {{6.65263, 5.99968}, {7.28621, 5.97523}},  // the first segment of the first polyline
        {{10.6773, 8.84781}, {10.41, 1.54407}},    // and its last
        {{5.59641, 7.02326}, {4.96322, 7.72354}},  // a polyline of one segment
        {{4.43225, 5.69628}, {5.32319, 4.63723}},  // the closing segment of a closed one
        {{1.55326, 1.86106}, {2.42505, 1.8161}},   // the closing segment of the last one
    };
    for (const auto &[from, to] : segments) {
        bool found = false;
        for (int i = 0; i <= l.LineLast && !found; ++i) {
            const TwoPoints &line = l.LineArr[size_t(i)];
            found = drawingtest::near(QPointF(line.P1.X, line.P1.Y), from, 1e-4)
                    && drawingtest::near(QPointF(line.P2.X, line.P2.Y), to, 1e-4);
        }
        QVERIFY2(found, qPrintable(u"(%1,%2)-(%3,%4)"_s.arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())));
    }
}

void TstDxf::leftOutEntitiesAreTold_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("notices");
    QTest::newRow("nothing left out") << QByteArray("0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n") << QStringList();
    QTest::newRow("kinds in order, parts of entities not counted")
        << QByteArray("0\nINSERT\n2\nB\n0\nATTRIB\n1\nx\n0\nSEQEND\n0\nCIRCLE\n0\nARC\n0\nINSERT\n"
                      "0\nPOLYLINE\n0\nVERTEX\n0\nVERTEX\n0\nSEQEND\n0\nARC\n")
        << QStringList{u"未导入：ARC 2，CIRCLE 1，INSERT 2，POLYLINE 1"_s};
    QTest::newRow("polylines that draw nothing")
        << QByteArray("0\nLWPOLYLINE\n10\n0\n20\n0\n0\nLWPOLYLINE\n70\n1\n10\n5\n20\n5\n10\n5\n20\n5\n"
                      "0\nPOLYLINE\n70\n64\n0\nVERTEX\n10\n1\n20\n1\n0\nVERTEX\n10\n2\n20\n1\n0\nSEQEND\n"
                      "0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n")
        << QStringList{u"未导入：LWPOLYLINE 2，POLYLINE 1"_s};
    // Tilted by 45 degrees at an elevation of -3e38: seen from above, a vertex at y = 3e38 lies past
    // what single precision holds.
    QTest::newRow("turned beyond single precision")
        << QByteArray("0\nLWPOLYLINE\n38\n-3e38\n210\n0\n220\n-1\n230\n1\n10\n0\n20\n0\n10\n1\n20\n3e38\n")
        << QStringList{u"未导入：LWPOLYLINE 1"_s};
}

void TstDxf::leftOutEntitiesAreTold()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, notices);
    // Entities in block definitions are not the drawing's, and not counted.
    const QByteArray blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n0\nCIRCLE\n0\nENDBLK\n0\nENDSEC\n";
    Notices told;
    CPictire pic;
    QVERIFY(pic.InputDXF(write(blocks + entities(body))));
    QCOMPARE(told.texts, notices);
}

void TstDxf::whatCadHidesIsLeftOut()
{
    Notices told;
    CPictire pic;
    QVERIFY(pic.InputDXF(fixture(u"hidden.dxf"_s)));
    QCOMPARE(describe(pic), u"L(0,0)(1500,0)"_s);
    // One of the frozen layer's lines names it in lower case.
    QCOMPARE(told.texts, QStringList{u"图层 GLASS，FRAME 已关闭或冻结，其上的图形未导入：LINE 2，LWPOLYLINE 1\n"
                                     "图纸空间（布局）中的图形未导入：LINE 1，LWPOLYLINE 1，TEXT 1"_s});
    QCOMPARE(told.titles, QStringList{u"导入DXF图"_s});
}

void TstDxf::readingEndsAtTheEnd()
{
    Notices told;
    CPictire pic;
    QString err;
    QVERIFY2(pic.InputDXF(fixture(u"after-eof.dxf"_s), &err), qPrintable(err));
    QCOMPARE(describe(pic), u"L(0,0)(1500,0)"_s);
    QCOMPARE(told.texts, QStringList());
}

void TstDxf::capacityMessageOncePerImport()
{
    // 400 lines and 365 dimensions: the first 361 of each kind are kept.
    Notices notices;
    CPictire pic;
    QVERIFY(pic.InputDXF(fixture(u"many.dxf"_s)));
    QCOMPARE(pic.lists().LineLast, qint16(360));
    QCOMPARE(pic.lists().LineArr[360], (TwoPoints{{0, 3600}, {1500, 3600}}));
    QCOMPARE(pic.lists().DimLast, qint16(360));
    QCOMPARE(pic.lists().StringLast, qint16(360));
    QCOMPARE(notices.texts, (QStringList{u"数组超出范围,请与程序员联系"_s,
                                         u"一张图每种图形最多 361 个，超出的未导入：直线 39，标注 4，文字 4\n"_s
                                             + outside(722, u"标注 361，文字 361"_s)}));
}

void TstDxf::failedImportKeepsDrawing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("dxf");
    QTest::addColumn<QString>("error"); // empty: any
    QTest::newRow("coordinate not a number") << QString() << entities("0\nLINE\n10\n1\n20\n2\n11\nthree\n21\n4\n")
                                             << u"第 12 行不是数字：three"_s;
    QTest::newRow("group code not a number") << QString() << entities("0\nLINE\nten\n1\n") << u"第 7 行不是组码：ten"_s;
    QTest::newRow("missing file") << u"missing.dxf"_s << QByteArray() << QString();
    QTest::newRow("binary DXF") << u"binary.dxf"_s << QByteArray()
                                << u"这是二进制格式的 DXF 文件，本程序只读文本格式的 DXF 文件。"
                                   "请在 CAD 程序中把它另存为 ASCII（文本）格式的 DXF 文件，再打开。"_s;
}

void TstDxf::failedImportKeepsDrawing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, dxf);
    QFETCH(QString, error);
    Notices told;
    CPictire pic;
    pic.AddLine({5, 5}, {6, 6});
    const QString path = file.isEmpty() ? write(dxf) : fixture(file);
    QString err;
    QVERIFY(!pic.InputDXF(path, &err));
    QVERIFY(!err.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(err, error);
    QCOMPARE(describe(pic), u"L(5,5)(6,6)"_s);
    QCOMPARE(told.texts, QStringList());
}

QTEST_GUILESS_MAIN(TstDxf)
#include "tst_dxf.moc"
