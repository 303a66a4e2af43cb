// The drawing library in the main database: save and load through the engine and the facade, all
// or nothing, bound values, removal, listing and numbering.
#include "../app/fixture.h"
#include "drawingtest.h"

#include "drawing/mcpicture.h"
#include "drawing/store.h"
#include "drawing/ui/showpicture.h"
#include "platform/surface_recording.h"

using namespace Qt::StringLiterals;
using namespace drawing;
using testfixture::exec;
using testfixture::rowCount;

namespace {
const QStringList kEntityTables = {u"Line"_s, u"Rectangle"_s, u"Arrow"_s, u"Dim"_s, u"Strings"_s, u"Arc"_s};

// Adds exactly one entity of each of the six kinds, so after a save every entity table holds one
// row for the drawing and every last index is 0; the 100.5f end point checks that a fractional
// coordinate survives the database.
void fill(CPictire &pic, const QString &text = u"B"_s)
{
    pic.AddLine({0, 0}, {100.5f, 100});
    pic.AddRec({10, 20}, {30, 40});
    pic.AddDir({1, 2}, {3, 4});
    pic.AddDim({1000, 1000}, {3000, 1000}, {2000, 1500});
    pic.AddString({200, 300}, text);
    pic.AddArc({1000, 0}, {0, 1000}, {-1000, 0});
}

// Counts the rows of one entity table that belong to drawing number bn; the table name cannot be
// bound, so it is spliced in through platform::ident, while the number is bound.
int rowsOf(const QString &table, qint64 bn)
{
    QSqlQuery q(app::mainDb());
    q.prepare(u"SELECT count(*) FROM "_s + platform::ident(table) + u" WHERE Bn = ?"_s);
    q.addBindValue(bn);
    q.exec();
    q.next();
    return q.value(0).toInt();
}
} // namespace

// Each test runs against a fresh data folder created in init and dropped in cleanup, so drawing
// numbers and rows never carry over from one test to the next.
class TstLibrary : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }

    void saveAndLoadEveryKind();
    void saveReplacesOnlyItsNumber();
    void apostropheIsStoredUnchanged();
    void emptyDrawingKeepsIndexRow();
    void failedSaveKeepsPreviousDrawing();
    void invalidNumbers_data();
    void invalidNumbers();
    void loadAppends();
    void loadWithCapacityMessage();
    void nullCoordinateLoadsNothing();
    void saveNewIsAllOrNothing();
    void removeTakesEveryTable();
    void listAndNextNumber();
    void facadeLabels();
    void facadeDrawsStretched();
    void showPictureFillsTheBox();

private:
    // Owns the test's data folder and main database; resetting it in cleanup tears both down
    // before the next test's init.
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstLibrary::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp());
    // Runs after setUp for every test; loadWithCapacityMessage relies on the capacity notice of a
    // load being recorded in m_fx->msgs.
    drawing::ui::installNotices();
}

// Saves one entity of each kind under number 12, checks one row per table, then loads it back into
// a second drawing and compares every kind field by field.
void TstLibrary::saveAndLoadEveryKind()
{
    CPictire pic;
    fill(pic, u"上亮高 KH1"_s);
    QString err;
    // The second argument is a name the test marks as ignored; on failure SaveFileEx returns false
    // and fills err, which QVERIFY2 prints.
    QVERIFY2(pic.SaveFileEx(u"12"_s, u"ignored"_s, &err), qPrintable(err));
    for (const QString &t : kEntityTables)
        QCOMPARE(rowsOf(t, 12), 1);

    CPictire back;
    // Blanks around the number are accepted: " 12 " loads the drawing saved as "12".
    QVERIFY2(back.OpenFileEX(u" 12 "_s, &err), qPrintable(err));
    const DrawingLists &a = pic.lists(), &b = back.lists();
    QCOMPARE(b.LineArr[0], a.LineArr[0]);
    QCOMPARE(b.RecArr[0], a.RecArr[0]);
    QCOMPARE(b.DirArr[0], a.DirArr[0]);
    QCOMPARE(b.DimArr[0], a.DimArr[0]);
    QCOMPARE(b.StringArr[0], a.StringArr[0]);
    QCOMPARE(b.ArcArr[0], a.ArcArr[0]);
    // last(k) is the index of the last entity of a kind, with -1 for none, so 0 means exactly one
    // entity was read back.
    for (Kind k : {Kind::Line, Kind::Rec, Kind::Dir, Kind::Dim, Kind::String, Kind::Arc})
        QCOMPARE(back.last(k), qint16(0));
}

// Seeds two rows for number 12 and one for 13 in every entity table, then saves a drawing holding
// only a line under 12. Afterwards 12 has its one new line and nothing in any other table, while
// every row of 13 is left, so a save clears all kinds of its own number, not just the kinds it
// writes.
void TstLibrary::saveReplacesOnlyItsNumber()
{
    for (const QString &t : kEntityTables) {
        const bool three = t == u"Dim" || t == u"Arc";
        // Strings takes a text column and names its columns; Dim and Arc hold three points (six
        // coordinates); the other tables hold two points; Bn is the last value in each case.
        const QString sql = t == u"Strings" ? u"INSERT INTO \"Strings\" (X1, Y1, Chars, Bn) VALUES (1, 1, 'old', ?)"_s
                          : three ? u"INSERT INTO "_s + platform::ident(t) + u" VALUES (1, 1, 2, 2, 3, 3, ?)"_s
                                  : u"INSERT INTO "_s + platform::ident(t) + u" VALUES (1, 1, 2, 2, ?)"_s;
        // Inserted twice so the save must remove more than one old row per table for its number.
        QVERIFY(exec(app::mainDb(), sql, {12}));
        QVERIFY(exec(app::mainDb(), sql, {12}));
        QVERIFY(exec(app::mainDb(), sql, {13}));
    }
    CPictire pic;
    pic.AddLine({5, 5}, {6, 6});
    QVERIFY(pic.SaveFileEx(u"12"_s));
    QCOMPARE(rowsOf(u"Line"_s, 12), 1);
    for (const QString &t : kEntityTables) {
        if (t != u"Line")
            QCOMPARE(rowsOf(t, 12), 0);
        QCOMPARE(rowsOf(t, 13), 1);
    }
}

void TstLibrary::apostropheIsStoredUnchanged()
{
    CPictire pic;
    // A text carrying an apostrophe and statement-like content must be stored and loaded verbatim.
    pic.AddString({1, 2}, u"it's '); DROP TABLE Line; --"_s);
    QVERIFY(pic.SaveFileEx(u"3"_s));
    CPictire back;
    QVERIFY(back.OpenFileEX(u"3"_s));
    QCOMPARE(back.lists().StringArr[0].text, u"it's '); DROP TABLE Line; --"_s);
    // Line still existing shows the text's content was not run as a statement.
    QVERIFY(platform::tableNames(app::mainDb()).contains(u"Line"_s));
}

// saveNew writes the index row in 图 as well as the entity rows; saving an empty drawing under the
// same number then removes every entity row of 12 while the single index row stays.
void TstLibrary::emptyDrawingKeepsIndexRow()
{
    DrawingStore store;
    CPictire pic;
    fill(pic);
    QVERIFY(store.saveNew(12, u"平开窗"_s, pic.lists()));
    CPictire empty;
    QVERIFY(empty.SaveFileEx(u"12"_s));
    for (const QString &t : kEntityTables)
        QCOMPARE(rowsOf(t, 12), 0);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 1);
}

// A trigger makes every insert into Arc abort, so the save of the new drawing fails only after its
// other rows are written; reloading then shows the old drawing whole (one line, not two; text
// "old"; one arc), so the removal of the old rows and the new inserts are undone together.
void TstLibrary::failedSaveKeepsPreviousDrawing()
{
    CPictire old;
    fill(old, u"old"_s);
    QVERIFY(old.SaveFileEx(u"7"_s));
    // Arcs are written last: a refused arc comes after every other row of the new drawing.
    QVERIFY(exec(app::mainDb(),
                 u"CREATE TRIGGER no_arcs BEFORE INSERT ON \"Arc\" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    CPictire next;
    fill(next, u"new"_s);
    next.AddLine({7, 7}, {8, 8});
    QString err;
    // An empty name is passed so only err matters here; the trigger's message must reach err.
    QVERIFY(!next.SaveFileEx(u"7"_s, {}, &err));
    QVERIFY(err.contains(u"refused"_s));
    CPictire back;
    QVERIFY(back.OpenFileEX(u"7"_s));
    QCOMPARE(back.lists().LineLast, qint16(0));
    QCOMPARE(back.lists().StringArr[0].text, u"old"_s);
    QCOMPARE(back.lists().ArcLast, qint16(0));
}

// Empty, non-numeric, fractional and expression-like numbers, each of which save and open must
// refuse.
void TstLibrary::invalidNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("empty") << QString();
    QTest::newRow("text") << u"abc"_s;
    QTest::newRow("fraction") << u"1.5"_s;
    QTest::newRow("statement") << u"1 or 1=1"_s;
}

// A good save under 1 first leaves one Line row; the refused save and open must then report an
// error, leave pic's own lists as they were (still one line) and leave that single row in the
// table.
void TstLibrary::invalidNumbers()
{
    QFETCH(QString, number);
    CPictire pic;
    fill(pic);
    QVERIFY(pic.SaveFileEx(u"1"_s));
    QString err;
    QVERIFY(!pic.SaveFileEx(number, {}, &err));
    QVERIFY(!err.isEmpty());
    QVERIFY(!pic.OpenFileEX(number, &err));
    QCOMPARE(pic.lists().LineLast, qint16(0));
    QCOMPARE(rowCount(app::mainDb(), u"Line"_s), 1);
}

// An unknown number loads successfully with nothing added; loading the same number twice appends
// rather than replaces, so each kind ends with two entities and last index 1, and callers must
// empty a drawing before reloading it.
void TstLibrary::loadAppends()
{
    CPictire pic;
    fill(pic);
    QVERIFY(pic.SaveFileEx(u"5"_s));
    CPictire back;
    QVERIFY(back.OpenFileEX(u"99"_s)); // no rows: nothing added
    QVERIFY(back.isEmpty());
    QVERIFY(back.OpenFileEX(u"5"_s));
    QVERIFY(back.OpenFileEX(u"5"_s));
    for (Kind k : {Kind::Line, Kind::Rec, Kind::Dir, Kind::Dim, Kind::String, Kind::Arc})
        QCOMPARE(back.last(k), qint16(1));
}

// Puts 400 lines under number 4 directly in the database; a drawing holds at most 361 per kind
// (indices 0 to 360), so 400 - 361 = 39 lines are left out and reported in a single notice with
// only an OK button.
void TstLibrary::loadWithCapacityMessage()
{
    {
        // The 400 inserts run in one transaction, committed explicitly before the guard leaves
        // scope.
        platform::TransactionGuard guard(app::mainDb());
        for (int i = 0; i < 400; ++i)
            QVERIFY(exec(app::mainDb(), u"INSERT INTO \"Line\" (x1, y1, x2, y2, Bn) VALUES (?, 0, 1, 1, 4)"_s, {i}));
        QVERIFY(guard.commit());
    }
    CPictire pic;
    QVERIFY(pic.OpenFileEX(u"4"_s));
    QCOMPARE(pic.lists().LineLast, qint16(360));
    // Told once, by kind, not in 39 message boxes.
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"一张图每种图形最多 361 个，超出的未读入：直线 39"_s});
    QCOMPARE(m_fx->msgs->shown.constFirst().buttons, platform::MsgButtons::Ok);

    // A full drawing saves and loads whole.
    m_fx->msgs->clear();
    // Resaving the 361 lines that were read replaces all 400 rows of number 4, so the reload fits
    // within capacity and raises no notice.
    QVERIFY(pic.SaveFileEx(u"4"_s));
    CPictire back;
    QVERIFY(back.OpenFileEX(u"4"_s));
    QCOMPARE(back.lists().LineLast, qint16(360));
    QVERIFY(m_fx->msgs->shown.isEmpty());
}

// The line row is valid, but the arc has a NULL coordinate; the whole load is refused with an
// error and nothing is added, not even the line.
void TstLibrary::nullCoordinateLoadsNothing()
{
    QVERIFY(exec(app::mainDb(), u"INSERT INTO \"Line\" (x1, y1, x2, y2, Bn) VALUES (1, 2, 3, 4, 8)"_s));
    QVERIFY(exec(app::mainDb(), u"INSERT INTO \"Arc\" (x1, y1, x2, y2, x3, y3, Bn) VALUES (1, 2, 3, NULL, 5, 6, 8)"_s));
    CPictire pic;
    QString err;
    QVERIFY(!pic.OpenFileEX(u"8"_s, &err));
    QVERIFY(!err.isEmpty());
    QVERIFY(pic.isEmpty());
}

// A second saveNew on a number already in use fails and leaves the first drawing's lines and its
// single index entry, with the original name, unchanged; exists reports presence as an optional.
void TstLibrary::saveNewIsAllOrNothing()
{
    DrawingStore store;
    CPictire pic;
    fill(pic);
    QVERIFY(store.saveNew(2, u"推拉窗"_s, pic.lists()));
    QCOMPARE(store.exists(2), std::optional<bool>(true));
    CPictire other;
    other.AddLine({9, 9}, {10, 10});
    QVERIFY(!store.saveNew(2, u"again"_s, other.lists())); // the number is taken
    CPictire back;
    QVERIFY(back.OpenFileEX(u"2"_s));
    QCOMPARE(back.lists().LineArr[0], pic.lists().LineArr[0]);
    QList<LibraryEntry> entries;
    QVERIFY(store.list(&entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].name, u"推拉窗"_s);
}

// Removing number 3 drops its index entry and its row in every entity table, while drawing 4,
// saved from the same lists, keeps one row in each.
void TstLibrary::removeTakesEveryTable()
{
    DrawingStore store;
    CPictire pic;
    fill(pic);
    QVERIFY(store.saveNew(3, u"a"_s, pic.lists()));
    QVERIFY(store.saveNew(4, u"b"_s, pic.lists()));
    QVERIFY(store.remove(3));
    QCOMPARE(store.exists(3), std::optional<bool>(false));
    for (const QString &t : kEntityTables) {
        QCOMPARE(rowsOf(t, 3), 0);
        QCOMPARE(rowsOf(t, 4), 1);
    }
}

// nextNumber is 1 for an empty library and, after numbers 9 and 3, 10: one above the greatest
// number, without filling the gap below it.
void TstLibrary::listAndNextNumber()
{
    DrawingStore store;
    QCOMPARE(store.nextNumber(), std::optional<qint64>(1));
    CPictire empty;
    QVERIFY(store.saveNew(9, u"九"_s, empty.lists()));
    QVERIFY(store.saveNew(3, u"三"_s, empty.lists()));
    QCOMPARE(store.nextNumber(), std::optional<qint64>(10));
    QList<LibraryEntry> entries;
    QVERIFY(store.list(&entries));
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].number, 9); // table order, not sorted
    QCOMPARE(entries[1].name, u"三"_s);
}

// Before anything is loaded the facade has no texts (count -1) and a default extent of 9495 by
// 7935. After loading, GetStringCount is the last index, so two labels give 1, and GetStrings
// fills three parallel lists in stored order. A second load appends (four labels, count 3);
// ClearData empties the texts and keeps the extent.
void TstLibrary::facadeLabels()
{
    CPictire pic;
    pic.AddString({1000, 200}, u"B"_s);
    pic.AddString({9000, 4000}, u"H"_s);
    pic.AddLine({0, 0}, {1, 1});
    QVERIFY(pic.SaveFileEx(u"5"_s));

    MCPicture facade;
    QCOMPARE(facade.GetStringCount(), qint16(-1));
    QCOMPARE(facade.GetWidth(), 9495.0f);
    QCOMPARE(facade.GetHeight(), 7935.0f);
    QVERIFY(facade.OpenFileEX(u"5"_s));
    QCOMPARE(facade.GetStringCount(), qint16(1));
    QList<float> x, y;
    QStringList s;
    facade.GetStrings(x, y, s);
    QCOMPARE(s, (QStringList{u"B"_s, u"H"_s}));
    QCOMPARE(x, (QList<float>{1000, 9000}));
    QCOMPARE(y, (QList<float>{200, 4000}));
    // Loading again without emptying counts every label twice.
    QVERIFY(facade.OpenFileEX(u"5"_s));
    QCOMPARE(facade.GetStringCount(), qint16(3));
    facade.ClearData();
    QCOMPARE(facade.GetStringCount(), qint16(-1));
    QCOMPARE(facade.GetWidth(), 9495.0f);
}

// OutMC maps the facade's 9495 by 7935 extent onto the given box, so half the width and height put
// the point (9495, 7935) at (4747.5, 3967.5). OutMCNoStr draws no texts; with width 1000 and
// height 7935, x is scaled by 1000 / 9495, so 9495 becomes 1000 while y stays 7935.
void TstLibrary::facadeDrawsStretched()
{
    CPictire pic;
    pic.AddLine({9495, 7935}, {0, 0});
    pic.AddString({9495, 7935}, u"W"_s);
    QVERIFY(pic.SaveFileEx(u"6"_s));
    MCPicture facade;
    QVERIFY(facade.OpenFileEX(u"6"_s));
    platform::RecordingSurface s;
    facade.OutMC(s, 0, 0, 9495.0f / 2, 7935.0f / 2);
    QCOMPARE(s.lines(), (QList<QLineF>{QLineF(4747.5, 3967.5, 0, 0)}));
    QCOMPARE(s.texts().size(), 1);
    s.reset();
    facade.OutMCNoStr(s, 0, 0, 1000, 7935);
    QCOMPARE(s.lines(), (QList<QLineF>{QLineF(1000, 7935, 0, 0)}));
    QCOMPARE(s.texts().size(), 0);
}

// The box is 200 by 100 pixels over a logical extent of 3000 by 1500; the drawing's diagonal spans
// the full 9495 by 7935 extent, so it must pass through the box's centre pixel while a pixel off
// the diagonal stays white.
void TstLibrary::showPictureFillsTheBox()
{
    CPictire pic;
    pic.AddLine({0, 0}, {9495, 7935});
    pic.AddString({100, 100}, u"B"_s);
    QVERIFY(pic.SaveFileEx(u"2"_s));

    platform::WidgetSurface box;
    box.resize(200, 100);
    box.setLogicalExtent(3000, 1500);
    QVERIFY(drawing::ui::ShowMCPicture(&box, u"2"_s));
    const QImage img = box.snapshot();
    // The diagonal runs corner to corner of the box.
    QCOMPARE(QColor(img.pixel(100, 50)), QColor(Qt::black));
    QCOMPARE(QColor(img.pixel(150, 20)), QColor(Qt::white));

    QString err;
    // A number that is not a number fails with an error and leaves the box blank: the diagonal
    // drawn before is gone from the centre.
    QVERIFY(!drawing::ui::ShowMCPicture(&box, u"x"_s, &err));
    QCOMPARE(QColor(box.snapshot().pixel(100, 50)), QColor(Qt::white));
}

// QTEST_MAIN, unlike the file tests, gives the widget surface the GUI application it needs.
QTEST_MAIN(TstLibrary)
#include "tst_library.moc"
