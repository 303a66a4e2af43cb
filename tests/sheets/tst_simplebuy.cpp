// The simple cut list: records from job lines, grouping into type entries and pages, and the page
// layout on a surface and on the printer.
#include "sheetdata.h"

#include "../platform/pagecheck.h"
#include "platform/surface_recording.h"
#include "sheets/simplebuy.h"

#include <QPageSize>

using namespace Qt::StringLiterals;
using namespace sheets;

namespace {

// Builds one input whose record holds only the size in field 0 and a count of 1 in field 1, with
// every cut field left empty. The type name is 名 followed by the key, so fill(t, u"AB"_s) yields
// the names 名A and 名B that the expected captions such as 1~18为:名A are made of.
SimpleBuyInput input(const QString &type, const QString &size = u"1500*1200"_s)
{
    SimpleBuyInput in;
    in.record[0] = size;
    in.record[1] = u"1"_s;
    in.typeKey = type;
    // The drawing number is empty here; pageLayout is the only test that sets one, to 150, on its
    // first input.
    in.drawingNumber = QString();
    in.typeName = u"名"_s + type;
    return in;
}

// Adds records of the given types (one letter each) and closes the list.
void fill(SimpleBuyTable &t, const QString &types)
{
    // One record per letter, in string order. AddRecordEnd is called even for an empty string, so
    // the "nothing" row checks a closed list that has no records.
    for (QChar c : types)
        t.AddRecord(input(QString(c)));
    t.AddRecordEnd();
}

// Collects the text of every text operation the surface recorded. The page argument goes straight
// to texts(): the tests use -1 for the whole recording and 0, 1 or 2 for a single page of a
// multi-page print.
QStringList textsOf(const platform::RecordingSurface &s, int page = -1)
{
    QStringList out;
    for (const platform::SurfaceOp &op : s.texts(page))
        out << op.text;
    return out;
}

// Converts the expected position from millimetres to twips with the table's own MmToTwips, so 100
// mm is compared as 5669 twips. The 0.01 twip tolerance means the anchor must sit at that point,
// not just near it.
bool hasTextAtMm(const platform::RecordingSurface &s, const QString &text, float xMm, float yMm, int page = -1)
{
    const QPointF at(SimpleBuyTable::MmToTwips(xMm), SimpleBuyTable::MmToTwips(yMm));
    for (const platform::SurfaceOp &op : s.texts(page)) {
        if (op.text == text && qAbs(op.a.x() - at.x()) < 0.01 && qAbs(op.a.y() - at.y()) < 0.01)
            return true;
    }
    return false;
}

} // namespace

// Every test starts from a fresh data folder with the library filled in init, and drops it again
// in cleanup, so types and drawings added by one test never reach the next.
class TestSimpleBuy : public QObject
{
    Q_OBJECT

private:
    // Owns the data folder for the current test only; reset() in cleanup removes it before the
    // next init builds another.
    std::unique_ptr<testfixture::DataFolder> fx;

private slots:
    void init()
    {
        fx = std::make_unique<testfixture::DataFolder>();
        QVERIFY(fx->setUp());
        // recordsFromJobLines and pageLayout add types, jobs and drawings on top of this library,
        // so both steps must succeed first.
        QVERIFY(projectdata::fillLibrary());
    }
    void cleanup() { fx.reset(); }

    // Types as letters in row order; pages as "first-last records / first-last entries"; captions of
    // every page joined.
    void paging_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("captions");
        // Eighteen records of one type still fit on a single page as a single entry.
        QTest::newRow("18 of one type") << QString(18, u'A') << QStringList{u"1-18/1-1"_s}
                                        << QStringList{u"1~18为:名A"_s};
        // The nineteenth record opens page 2 as entry 2. Its caption counts from that page's first
        // row again, so record 19 reads 1~1, not 19~19.
        QTest::newRow("19 of one type") << QString(19, u'A') << QStringList{u"1-18/1-1"_s, u"19-19/2-2"_s}
                                        << QStringList{u"1~18为:名A"_s, u"1~1为:名A"_s};
        // A page holds at most four entries. With ABCDD the fourth entry, D, closes page 1 after
        // record 4, so the second D becomes entry 5 on page 2, although it has the same type as
        // entry 4.
        QTest::newRow("fourth type closes the page")
            << u"ABCDD"_s << QStringList{u"1-4/1-4"_s, u"5-5/5-5"_s}
            << QStringList{u"1~1为:名A|2~2为:名B|3~3为:名C|4~4为:名D"_s, u"1~1为:名D"_s};
        // A type that comes back after another one gets a new entry of its own: ABA gives three
        // entries, not two.
        QTest::newRow("a type coming back") << u"ABA"_s << QStringList{u"1-3/1-3"_s}
                                            << QStringList{u"1~1为:名A|2~2为:名B|3~3为:名A"_s};
        // Consecutive records of one type share an entry: AAABB gives entries 1-2 with the
        // captions 1~3 and 4~5.
        QTest::newRow("runs") << u"AAABB"_s << QStringList{u"1-5/1-2"_s} << QStringList{u"1~3为:名A|4~5为:名B"_s};
        // No records give no pages and no captions at all.
        QTest::newRow("nothing") << QString() << QStringList{} << QStringList{};
    }
    void paging()
    {
        QFETCH(QString, types);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, captions);
        SimpleBuyTable t;
        fill(t, types);
        QCOMPARE(t.PageCount(), pages.size());
        QStringList got, gotCaptions;
        for (const SimpleBuyPage &p : t.pages())
            got << u"%1-%2/%3-%4"_s.arg(p.firstRecord).arg(p.lastRecord).arg(p.firstType).arg(p.lastType);
        // Pages are numbered from 1 for pageCaptions, while pages() is walked as a plain list.
        for (int p = 1; p <= t.PageCount(); ++p)
            gotCaptions << t.pageCaptions(p).join(u'|');
        QCOMPARE(got, pages);
        QCOMPARE(gotCaptions, captions);
        // Pages cover every record in order, with no more than four entries each.
        int next = 1;
        for (const SimpleBuyPage &p : t.pages()) {
            QCOMPARE(p.firstRecord, next);
            // lastType - firstType < 4 allows at most four entries per page; for example 1-4
            // passes and 1-5 would fail.
            QVERIFY(p.lastType - p.firstType < 4);
            // The same limit for records: at most 18 per page, as in the 1-18 page of the first
            // row.
            QVERIFY(p.lastRecord - p.firstRecord < 18);
            next = p.lastRecord + 1;
        }
        // The last page must end on the last record. For the empty row next stays 1, so 0 is
        // compared with an empty record list.
        QCOMPARE(next - 1, int(t.records().size()));
    }

    // ClearAll empties the records and the pages but keeps the project name. A new fill then
    // starts again from record 1 and entry 1.
    void clearAllKeepsTheName()
    {
        SimpleBuyTable t;
        t.setProjectName(u"工程甲"_s);
        fill(t, u"AB"_s);
        t.ClearAll();
        QCOMPARE(t.PageCount(), 0);
        QVERIFY(t.records().isEmpty());
        QCOMPARE(t.ProjectName(), u"工程甲"_s);
        fill(t, u"C"_s);
        QCOMPARE(t.PageCount(), 1);
        QCOMPARE(t.pageCaptions(1), QStringList{u"1~1为:名C"_s});
    }

    void recordsFromJobLines()
    {
        // Type 30 has five profile rows. 中梃 matches none of the named slots, and 框H appears twice
        // with different counts and formulas.
        QVERIFY(sheetdata::addType(30, u"推拉窗"_s, 101,
                                   {{u"框b"_s, u"X"_s, u"2.6"_s, u"B-10.5"_s},
                                    {u"框H"_s, u"X"_s, u"2"_s, u"H"_s},
                                    {u"框H"_s, u"X"_s, u"4"_s, u"H-100"_s},
                                    {u"扇B"_s, u"X"_s, u"2"_s, u"B/6000"_s},
                                    {u"中梃"_s, u"X"_s, u"1"_s, u"B"_s}}));
        // A type whose only profile row is 中梃 fills none of the six named slots.
        QVERIFY(sheetdata::addType(31, u"无关型材"_s, 102, {{u"中梃"_s, u"X"_s, u"1"_s, u"B"_s}}));
        // A type with steel rows but no profile rows gives no record, as checked below.
        QVERIFY(sheetdata::addType(32, u"无型材"_s, 103, {}, {{u"钢"_s, u"G"_s, u"1"_s, u"1"_s}}));
        const qint64 job = sheetdata::addJob();
        // The width and height come from the fields, and the variables B = 1500 and H = 1200 feed
        // the formulas. The job quantity is 3.
        const project::JobLine plain = sheetdata::addPlain(job, 30, projectdata::fields(u"C1"_s, u"1500"_s, u"1200"_s, u"3"_s),
                                                           {{u"B"_s, u"1500"_s, 0, 0}, {u"H"_s, u"1200"_s, 0, 0}});
        QString error;
        // The result is false when reading fails, with the error filled in, and its value is empty
        // when the line gives no record. The checks below rely on both levels.
        auto in = simpleBuyInput(plain, &error);
        QVERIFY2(in, qPrintable(error));
        QVERIFY(*in);
        // The traced values: 1500 - 10.5 = 1489.5 for 框b; 1200 - 100 = 1100 with 4 × 3 = 12, which
        // is the second 框H row and not the first; 1500 / 6000 written as .25 with 2 × 3 = 6.
        // Fields 8 to 13 stay empty.
        const SimpleBuyRecord expected{u"1500*1200"_s, u"3"_s, u"1489.5"_s, u"6"_s, u"1100"_s, u"12"_s,
                                       u".25"_s,       u"6"_s, QString(),   QString(), QString(), QString(),
                                       QString(),      QString()};
        QCOMPARE((*in)->record, expected);
        QCOMPARE((*in)->typeKey, u"30"_s);
        QCOMPARE((*in)->drawingNumber, u"101"_s);
        QCOMPARE((*in)->typeName, u"推拉窗"_s);

        // None of the six names: size and units only.
        const project::JobLine other = sheetdata::addPlain(job, 31, projectdata::fields(u"C2"_s), {});
        in = simpleBuyInput(other);
        QVERIFY(in && *in);
        QCOMPARE((*in)->record[0], u"1500*1200"_s);
        for (size_t f = 2; f < 14; ++f)
            QVERIFY((*in)->record[f].isEmpty());

        // No profile rows, and every combined line: no record.
        const project::JobLine noProfiles = sheetdata::addPlain(job, 32, projectdata::fields(u"C3"_s), {});
        in = simpleBuyInput(noProfiles);
        QVERIFY(in && !*in);
        // A combined line gives no record, even though its part refers to type 30, which has
        // profile rows.
        const project::JobLine combined = sheetdata::addCombined(job, 900, projectdata::fields(u"Z"_s), {},
                                                                 {{30, u"推拉窗10"_s, {}, 1}});
        in = simpleBuyInput(combined);
        QVERIFY(in && !*in);

        // A type deleted from the library: the line keeps its row, named with its 门窗类型.
        const project::JobLine gone = sheetdata::addPlain(job, 33, projectdata::fields(u"C4"_s, u"900"_s, u"600"_s), {});
        in = simpleBuyInput(gone);
        QVERIFY(in && *in);
        QCOMPARE((*in)->record[0], u"900*600"_s);
        QCOMPARE((*in)->record[1], u"2"_s);
        QCOMPARE((*in)->drawingNumber, QString());

        // Of the five lines, the combined one and the one without profiles drop out. The three
        // records keep the order of the lines (plain, other, gone), and each becomes its own
        // entry, because the types differ.
        std::unique_ptr<SimpleBuyTable> t =
            buildSimpleBuyTable({plain, combined, noProfiles, other, gone}, u"滨江花园"_s, &error);
        QVERIFY2(t, qPrintable(error));
        QCOMPARE(t->records().size(), 3);
        QCOMPARE(t->PageCount(), 1);
        QCOMPARE(t->ProjectName(), u"滨江花园"_s);
        QCOMPARE(t->pageCaptions(1),
                 (QStringList{u"1~1为:推拉窗"_s, u"2~2为:无关型材"_s, u"3~3为:一层（门窗类型已删除）"_s}));

        // An empty list of lines still returns a table, with no pages, so PageCount can be called
        // on it.
        QCOMPARE(buildSimpleBuyTable({}, u"x"_s)->PageCount(), 0);
    }

    void unreadableTablesFailTheList()
    {
        const qint64 job = sheetdata::addJob();
        const project::JobLine plain = sheetdata::addPlain(job, 1, projectdata::fields(u"C1"_s), {});
        // Dropping the profile-row table makes building fail with a message instead of giving a
        // list with blank cut fields.
        QVERIFY(typedata::run(u"DROP TABLE 窗型材"_s));
        QString error;
        QVERIFY(!buildSimpleBuyTable({plain}, u"x"_s, &error));
        QVERIFY(!error.isEmpty());
    }

    void pageLayout()
    {
        // The drawing holds an element named 不画. The check further down that this text is never
        // drawn relies on it.
        QVERIFY(projectdata::saveDrawing(150, u"图"_s, {{u"不画"_s, 1, 1}}));
        SimpleBuyTable t;
        // A fixed day makes the 下料时间 line predictable.
        t.setToday(QDate(2026, 12, 8));
        t.setProjectName(u"滨江花园"_s);
        SimpleBuyInput in = input(u"A"_s);
        in.drawingNumber = u"150"_s;
        in.record[2] = u"1489.5"_s;
        t.AddRecord(in);
        t.AddRecord(input(u"B"_s, u"900*600"_s));
        t.AddRecordEnd();

        // The surface is 12000 × 17000 twips. The 9-point font set next must come back unchanged
        // after OutToObject, as checked at the end.
        platform::RecordingSurface s(12000, 17000);
        QFont f = s.font();
        f.setPointSizeF(9);
        s.setFont(f);
        t.OutToObject(s, 1);
        QVERIFY(hasTextAtMm(s, u"门 窗 简 料 单"_s, 70, 21));
        QVERIFY(hasTextAtMm(s, u"滨江花园"_s, 53, 30));
        QVERIFY(hasTextAtMm(s, u"尺寸规格"_s, 17, 38));
        // The header cells sit on the 38 mm line, from 尺寸规格 at 17 mm to 固定框H at 178 mm.
        QVERIFY(hasTextAtMm(s, u"固定框H"_s, 178, 38));
        // Rows start at 46 mm and step 8 mm, so the second record sits at 54 mm.
        QVERIFY(hasTextAtMm(s, u"1"_s, 7, 46));
        QVERIFY(hasTextAtMm(s, u"1500*1200"_s, 17, 46));
        QVERIFY(hasTextAtMm(s, u"1489.5"_s, 53, 46));
        QVERIFY(hasTextAtMm(s, u"2"_s, 7, 54));
        QVERIFY(hasTextAtMm(s, u"900*600"_s, 17, 54));
        // Entry captions sit on the 246 mm line, 49 mm apart: 7 mm for entry 1 and 56 mm for entry
        // 2.
        QVERIFY(hasTextAtMm(s, u"1~1为:名A"_s, 7, 246));
        QVERIFY(hasTextAtMm(s, u"2~2为:名B"_s, 56, 246));
        const QString today = u"2026年12月8日"_s;
        QVERIFY(hasTextAtMm(s, u"下料时间："_s + today, 126, 192));
        QVERIFY(!textsOf(s).contains(u"不画"_s));
        // The drawing of entry 1 lies inside box 0.
        const QRectF box0(QPointF(SimpleBuyTable::MmToTwips(5), SimpleBuyTable::MmToTwips(204)),
                          QPointF(SimpleBuyTable::MmToTwips(54), SimpleBuyTable::MmToTwips(244)));
        bool drawn = false;
        for (const QLineF &l : s.lines()) {
            // The check looks for a line that runs from the box's top-left corner to its
            // bottom-right corner, within half a twip at each end.
            if (QLineF(l.p1(), box0.topLeft()).length() < 0.5 && QLineF(l.p2(), box0.bottomRight()).length() < 0.5)
                drawn = true;
        }
        QVERIFY(drawn);
        // No line at 196 mm, the frame's bold and size restored.
        for (const QLineF &l : s.lines())
            QVERIFY(qAbs(l.y1() - SimpleBuyTable::MmToTwips(196)) > 1 || l.y1() != l.y2());
        QVERIFY(!s.font().bold());
        QCOMPARE(s.font().pointSizeF(), 9.0);
        // The result is compared as a float, so 100 mm must convert to exactly 5669 twips.
        QCOMPARE(SimpleBuyTable::MmToTwips(100), 5669.0f);
    }

    // Pages are numbered from 1, and AB fills a single page, so pages 0, 2 and 5 must record
    // nothing at all.
    void pagesOutOfRangeDrawNothing()
    {
        SimpleBuyTable t;
        fill(t, u"AB"_s);
        platform::RecordingSurface s;
        t.OutToObject(s, 0);
        t.OutToObject(s, 2);
        t.PrintPage(s, 0);
        t.PrintPage(s, 5);
        QVERIFY(s.ops.isEmpty());
        SimpleBuyTable empty;
        // A closed list with no records prints nothing, not even an end-of-document operation.
        empty.AddRecordEnd();
        empty.PrintPageAll(s);
        QVERIFY(s.ops.isEmpty());
    }

    void printing()
    {
        SimpleBuyTable t;
        // Forty records of one type split 18 + 18 + 4 over three pages.
        for (int i = 1; i <= 40; ++i)
            t.AddRecord(input(u"A"_s, u"S%1"_s.arg(i)));
        t.AddRecordEnd();
        QCOMPARE(t.PageCount(), 3);

        platform::RecordingSurface all;
        t.PrintPageAll(all);
        // Three pages need only two page breaks. The single EndDocument must be the last operation
        // recorded.
        QCOMPARE(all.count(platform::SurfaceOp::NewPage), 2);
        QCOMPARE(all.count(platform::SurfaceOp::EndDocument), 1);
        QCOMPARE(all.ops.constLast().kind, platform::SurfaceOp::EndDocument);
        // S18 is the last row of the first page and S19 the first row of the second; the surface
        // counts pages from 0.
        QVERIFY(textsOf(all, 0).contains(u"S18"_s));
        QVERIFY(textsOf(all, 1).contains(u"S19"_s));
        QVERIFY(textsOf(all, 2).contains(u"S40"_s));
        QVERIFY(!all.font().bold());

        platform::RecordingSurface one;
        // Printing page 2 alone gives one document with no page break, its own title and only that
        // page's rows.
        t.PrintPage(one, 2);
        QCOMPARE(one.count(platform::SurfaceOp::NewPage), 0);
        QCOMPARE(one.count(platform::SurfaceOp::EndDocument), 1);
        QVERIFY(textsOf(one).contains(u"S19"_s));
        QVERIFY(!textsOf(one).contains(u"S18"_s));
        QVERIFY(textsOf(one).contains(u"门 窗 简 料 单"_s));
    }

    void longTextsKeepToThePaper_data()
    {
        QTest::addColumn<QSizeF>("sheet");
        // 1 point is 20 twips, so the Letter size in points times 20 gives the sheet in the same
        // unit as the A4 row.
        QTest::newRow("A4") << platform::a4Twips(QPageLayout::Portrait);
        // A printer whose paper is Letter: shorter than A4, the page moves up into its middle.
        QTest::newRow("Letter") << QPageSize(QPageSize::Letter).sizePoints().toSizeF() * 20.0;
    }

    // In the print font: a long job name, long type names and long cut lengths stay in their cells,
    // the page keeps 6 mm from each edge of the paper it is printed on and is centred on it.
    void longTextsKeepToThePaper()
    {
        QFETCH(QSizeF, sheet);
        SimpleBuyTable t;
        t.setProjectName(u"滨江花园二期十二号楼至十八号楼及地下车库门窗工程(东区一标段及配套商业用房)"_s);
        SimpleBuyInput in = input(u"A"_s, u"15000.5*12000.25"_s);
        in.typeName = u"双扇平开窗带上亮及转角立柱(加强型)"_s;
        // Fills every cut length, fields 2 to 12 in steps of two, with a long number and leaves
        // the counts empty.
        for (int i = 2; i < 14; i += 2)
            in.record[size_t(i)] = u"12345.678"_s;
        t.AddRecord(in);
        // A second key makes a second entry, so both long captions are printed.
        in.typeKey = u"B"_s;
        t.AddRecord(in);
        t.AddRecordEnd();
        platform::RecordingSurface s = platform::RecordingSurface::paper(sheet.width(), sheet.height());
        s.setFont(QFont(u"WenQuanYi Micro Hei"_s, 9));
        t.PrintPageAll(s);
        const QStringList faults = pagecheck::pageFaults(s.ops, sheet);
        QVERIFY2(faults.isEmpty(), pagecheck::summary(faults).constData());
        // Starting left and top at the far edge and right and bottom at 0 lets the min and max
        // below find the extent of all ruled lines.
        double left = sheet.width(), right = 0, top = sheet.height(), bottom = 0;
        for (const QLineF &l : s.lines()) {
            left = std::min({left, l.x1(), l.x2()});
            right = std::max({right, l.x1(), l.x2()});
            top = std::min({top, l.y1(), l.y2()});
            bottom = std::max({bottom, l.y1(), l.y2()});
        }
        // The distance to the left edge must equal the distance to the right edge within 1 twip,
        // so the frame is centred on the paper.
        QVERIFY2(std::abs(left - (sheet.width() - right)) < 1, qPrintable(u"%1 %2"_s.arg(left).arg(sheet.width() - right)));
        QVERIFY2(std::abs(top - (sheet.height() - bottom)) < 1, qPrintable(u"%1 %2"_s.arg(top).arg(sheet.height() - bottom)));
        QVERIFY(pagecheck::printedText(s).contains(u"(东区一标段及配套商业用房)"_s));
        QVERIFY(pagecheck::printedText(s).contains(u"2~2为:双扇平开窗带上亮及转角立柱(加强型)"_s));
    }
};

QTEST_MAIN(TestSimpleBuy)
#include "tst_simplebuy.moc"
