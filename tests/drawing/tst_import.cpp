// Import of an older main database: the sixteen tables copied by position, the drawing library
// rebuilt from the types' drawing files (arcs included), and all or nothing.
#include "../app/fixture.h"
#include "drawingtest.h"

#include "drawing/import.h"
#include "drawing/store.h"
#include "drawing/textcodec.h"
#include "drawing/ui/importdatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace drawing;
using testfixture::exec;
using testfixture::rowCount;

namespace {
// Name of the connection to the older database. cleanup closes it as well, because a failed check
// can leave a test with this connection still open.
const QString kOld = u"TestOldDb"_s;

// Collects every row of the query's result, with values in column order. A failed statement only
// prints a warning and yields an empty list, so a later comparison fails instead of the run
// stopping.
QList<QVariantList> rows(QSqlDatabase db, const QString &sql)
{
    QList<QVariantList> out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

// Counts as success only when the file opens and every byte is written, so a short write fails the
// caller's check. WriteOnly truncates, so an existing file is replaced whole.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

// Each test runs against a new data folder from init, whose main database holds known rows. Tests
// then check whether an import replaced those rows or left them alone.
class TstImport : public QObject
{
    Q_OBJECT
private slots:
    // Builds the fixture and seeds the main database. Later counts rely on these seeded rows: one
    // in 工程, 标注2 and 图, two in Arc, one in Line.
    void init();
    void cleanup();

    void importsTablesAndRebuildsDrawings();
    void failureLeavesMainDatabaseUnchanged();
    void cannotOpen_data();
    void cannotOpen();
    void newerVersionIsRefusedByName();
    void ownDatabaseIsRefused_data();
    void ownDatabaseIsRefused();
    void missingSourceTableKeepsRows();
    void resetEmptiesArcs();
    void drawingFileGapsAreListed();
    void hostileDrawingFilesAreNotRead();

private:
    // An older database: the import tables, 门窗 with its first four columns only.
    void makeOld(bool extraColumn = false);
    // Expects the kOld connection to be open already; makeOld opens it and closes it again.
    void fillOld(bool extraColumn);
    // The older database's file, kept under old/ in the fixture's folder.
    QString m_oldPath;
    // The same old/ folder, where the drawing files that the type rows name are written.
    QString m_drawings;
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstImport::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp());
    // QFile cannot create a file in a folder that does not exist, so old/ is made before anything
    // is written there.
    QDir(m_fx->dir->path()).mkpath(u"old"_s);
    m_oldPath = m_fx->dir->filePath(u"old/cl.mdb"_s);
    m_drawings = m_fx->dir->filePath(u"old"_s);
    QSqlDatabase db = app::mainDb();
    // What the main database holds before.
    QVERIFY(exec(db, u"INSERT INTO \"工程\" (\"编号\", \"工程名称\") VALUES (1, '现有工程')"_s));
    QVERIFY(exec(db, u"INSERT INTO \"标注2\" (MCBN, CBN, MC) VALUES (1, 2, 'keep')"_s));
    QVERIFY(exec(db, u"INSERT INTO \"图\" (\"编号\", \"图名\") VALUES (1, '旧图')"_s));
    // The two Arc rows differ only in their last value, 1 and 50. The import test expects both to
    // be gone afterwards.
    QVERIFY(exec(db, u"INSERT INTO \"Arc\" VALUES (1, 1, 2, 2, 3, 1, 1)"_s));
    QVERIFY(exec(db, u"INSERT INTO \"Arc\" VALUES (1, 1, 2, 2, 3, 1, 50)"_s));
    QVERIFY(exec(db, u"INSERT INTO \"Line\" VALUES (1, 1, 2, 2, 1)"_s));
}

void TstImport::cleanup()
{
    // The connection is closed before the fixture goes.
    platform::closeConnection(kOld);
    m_fx.reset();
}

void TstImport::makeOld(bool extraColumn)
{
    QString err;
    // The older database starts as a fresh main-format file, so it has every import table. fillOld
    // then reshapes it.
    QVERIFY2(app::createDatabaseFile(m_oldPath, app::kMainFile, &err), qPrintable(err));
    QVERIFY(platform::openSqlite(kOld, m_oldPath, &err));
    fillOld(extraColumn);
    // The connection is closed again so the import opens the file on its own.
    platform::closeConnection(kOld);
}

void TstImport::fillOld(bool extraColumn)
{
    QSqlDatabase old = QSqlDatabase::database(kOld);
    // 门窗 is replaced by a four-column version. The main table is wider, because resetEmptiesArcs
    // inserts five values into it, so the import has to copy by position and leave the last column
    // to be filled.
    QVERIFY(exec(old, u"DROP TABLE \"门窗\""_s));
    QVERIFY(exec(old, u"CREATE TABLE \"门窗\" (\"系列编号\" INTEGER, \"编号\" INTEGER, \"名称\" TEXT, \"图文件\" TEXT)"_s));
    // The extra column makes the copy of 配件 fail, and failureLeavesMainDatabaseUnchanged relies on
    // that.
    if (extraColumn)
        QVERIFY(exec(old, u"ALTER TABLE \"配件\" ADD COLUMN \"多余\" TEXT"_s));
    // The doubled quote is SQL's escape; the import test expects the single apostrophe to survive
    // the copy.
    QVERIFY(exec(old, u"INSERT INTO \"工程\" (\"编号\", \"工程名称\") VALUES (7, '旧工程'), (9, 'O''Brien 工程')"_s));
    QVERIFY(exec(old, u"INSERT INTO \"材料厂家\" VALUES (3, '厂家', '', '', '', 1)"_s));
    QVERIFY(exec(old, u"INSERT INTO \"配件\" (\"厂家编号\", \"编号\", \"配件名称\") VALUES (3, 1, '执手')"_s));
    // Three types: a file at its path, a file named by a path of another system, no file.
    const QString here = m_drawings + u"/a.MC"_s;
    // One Line record with four numbers and one String record with two numbers and text B, with
    // CRLF line ends and padded numbers. The import test expects exactly Line (1, 2, 3, 4) and
    // Strings "B", both on drawing 1.
    QVERIFY(writeFile(here, "Line\r\n 1 \r\n 2 \r\n 3 \r\n 4 \r\nString\r\n 5 \r\n 6 \r\nB\r\n"));
    // This file is saved as ARCH.mc, but its type names arch.MC under a Windows folder. The test
    // expects the arc to be found anyway: in old/, by file name alone, whatever the case.
    QVERIFY(writeFile(m_drawings + u"/ARCH.mc"_s, "Arc\r\n 1000 \r\n 0 \r\n 0 \r\n 1000 \r\n-1000 \r\n 0 \r\n"));
    // A bound value, so the absolute path goes into the table without SQL quoting.
    QVERIFY(exec(old, u"INSERT INTO \"门窗\" VALUES (1, 20, '平开窗', ?)"_s, {here}));
    // Each doubled backslash in the C++ literal becomes one backslash in the stored path.
    QVERIFY(exec(old, u"INSERT INTO \"门窗\" VALUES (1, 10, '拱窗', 'C:\\My Documents\\arch.MC')"_s));
    QVERIFY(exec(old, u"INSERT INTO \"门窗\" VALUES (1, 30, '无图窗', 'C:\\nowhere\\none.MC')"_s));
}

void TstImport::importsTablesAndRebuildsDrawings()
{
    makeOld();
    // Returns true on success. Messages go to the fixture's recorder, not to a dialog.
    QVERIFY(drawing::ui::ImportOldDatabase(nullptr, m_oldPath));
    // The drawing file found nowhere is named; its type's drawing is empty.
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"数据库已导入完毕。\n\n以下 1 个图形文件没有找到，用到它们的门窗图形为空："
                                              "\n    C:\\nowhere\\none.MC"_s});
    QCOMPARE(m_fx->msgs->shown.constFirst().title, u"报告"_s);

    QSqlDatabase db = app::mainDb();
    // The seeded job 1 is gone. The table now holds only the old rows, in their order.
    QCOMPARE(rows(db, u"SELECT \"编号\", \"工程名称\" FROM \"工程\" ORDER BY rowid"_s),
             (QList<QVariantList>{{7, u"旧工程"_s}, {9, u"O'Brien 工程"_s}}));
    QCOMPARE(rows(db, u"SELECT \"配件名称\" FROM \"配件\""_s), (QList<QVariantList>{{u"执手"_s}}));
    QCOMPARE(rowCount(db, u"标注2"_s), 1); // not an import table
    // Drawings numbered from 1 in table order, named after the types.
    QCOMPARE(rows(db, u"SELECT \"编号\", \"图号\" FROM \"门窗\" ORDER BY rowid"_s),
             (QList<QVariantList>{{20, 1}, {10, 2}, {30, 3}}));
    // Every type gets a 图 row, even the one without a file, and the seeded 旧图 row is replaced.
    QCOMPARE(rows(db, u"SELECT \"编号\", \"图名\" FROM \"图\" ORDER BY \"编号\""_s),
             (QList<QVariantList>{{1, u"平开窗"_s}, {2, u"拱窗"_s}, {3, u"无图窗"_s}}));
    QCOMPARE(rows(db, u"SELECT x1, y1, x2, y2, Bn FROM \"Line\""_s), (QList<QVariantList>{{1.0, 2.0, 3.0, 4.0, 1}}));
    QCOMPARE(rows(db, u"SELECT Chars, Bn FROM \"Strings\""_s), (QList<QVariantList>{{u"B"_s, 1}}));
    // The arcs of the rebuilt library only: the old rows of 1 and 50 are gone.
    QCOMPARE(rows(db, u"SELECT x1, Bn FROM \"Arc\""_s), (QList<QVariantList>{{1000.0, 2}}));
}

void TstImport::failureLeavesMainDatabaseUnchanged()
{
    makeOld(true); // 配件 comes after 工程 in the import order, and fails
    QSqlDatabase db = app::mainDb();
    // Snapshot taken before the import, which copies 工程 before it fails on 配件.
    const auto before = rows(db, u"SELECT * FROM \"工程\""_s);
    QVERIFY(!drawing::ui::ImportOldDatabase(nullptr, m_oldPath));
    QVERIFY(!m_fx->msgs->texts().contains(u"数据库已导入完毕。"_s));
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QVERIFY(m_fx->msgs->lastText().startsWith(u"数据库导入出错"_s));
    // 工程 is unchanged even though its copy ran before the failure, so nothing of a partial import
    // survives.
    QCOMPARE(rows(db, u"SELECT * FROM \"工程\""_s), before);
    QCOMPARE(rowCount(db, u"图"_s), 1);
    QCOMPARE(rowCount(db, u"Arc"_s), 2);
    QCOMPARE(rowCount(db, u"Line"_s), 1);
}

void TstImport::cannotOpen_data()
{
    // Each row uses at most one of fixture and content. With both empty, no file is written and
    // the path does not exist.
    QTest::addColumn<QString>("fixture"); // data/make_access_headers.py made it
    QTest::addColumn<QByteArray>("content"); // without a fixture; empty: no file
    // When cause holds "%1", the path is put in before comparing; none of these rows does.
    QTest::addColumn<QString>("cause");      // the second line of the message, "%1" the path
    const QString access = u"这是 Access (Jet) 数据库文件，本程序不能读取 Access (Jet) 数据库文件。"_s;
    QTest::newRow("missing") << QString() << QByteArray() << u"文件不存在。"_s;
    // In the user's words, not the engine's.
    QTest::newRow("not a database") << QString() << QByteArray("this is not a database file, not at all........")
                                    << u"此文件不是数据库，或已损坏。"_s;
    QTest::newRow("Access 97 (Jet)") << u"jet.mdb"_s << QByteArray() << access;
    QTest::newRow("Access 2007 (ACE)") << u"ace.accdb"_s << QByteArray() << access;
}

void TstImport::cannotOpen()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    if (!fixture.isEmpty())
        QVERIFY(QFile::copy(QFINDTESTDATA(u"data/"_s + fixture), m_oldPath));
    if (!content.isEmpty())
        QVERIFY(writeFile(m_oldPath, content));
    QVERIFY(!drawing::ui::ImportOldDatabase(nullptr, m_oldPath));
    QCOMPARE(m_fx->msgs->texts().size(), 1);
    const QString text = m_fx->msgs->lastText();
    // startsWith, so whatever detail follows the cause does not matter.
    QVERIFY2(text.startsWith(u"无法打开数据库！\n"_s + (cause.contains(u"%1"_s) ? cause.arg(m_oldPath) : cause)),
             qPrintable(text));
    QCOMPARE(m_fx->msgs->shown.constFirst().icon, platform::MsgIcon::Exclamation);
    // The main database is untouched, whichever row was used.
    QCOMPARE(rowCount(app::mainDb(), u"工程"_s), 1);
    QCOMPARE(rowCount(app::mainDb(), u"Arc"_s), 2);

    // An SQLite file without any of the tables is no older main database either.
    m_fx->msgs->clear();
    // The file the row left behind is removed, so the connection starts from an empty path.
    QFile::remove(m_oldPath);
    QString err;
    QVERIFY(platform::openSqlite(kOld, m_oldPath, &err, true));
    QVERIFY(exec(QSqlDatabase::database(kOld), u"CREATE TABLE other (a INTEGER)"_s));
    platform::closeConnection(kOld);
    QCOMPARE(drawing::ImportOldDatabase(m_oldPath, &err), ImportStatus::CannotOpen);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 1);
}

// A newer version's database may hold what this one would drop: it is refused, named.
void TstImport::newerVersionIsRefusedByName()
{
    makeOld();
    QString err;
    QVERIFY(platform::openSqlite(kOld, m_oldPath, &err));
    // A schema version one past this program's own.
    QVERIFY(exec(QSqlDatabase::database(kOld), u"PRAGMA user_version = %1"_s.arg(app::kSchemaVersion + 1)));
    platform::closeConnection(kOld);
    QSqlDatabase db = app::mainDb();
    const QList<QVariantList> jobs = rows(db, u"SELECT * FROM \"工程\""_s);
    QVERIFY(!drawing::ui::ImportOldDatabase(nullptr, m_oldPath));
    // The message names only the file name, then the found version and this program's version.
    QCOMPARE(m_fx->msgs->texts(),
             QStringList{u"无法打开数据库！\n“%1”由较新版本的 Velmorra 写入（版本 %2，本程序为版本 %3），本程序不能读取。"
                         "请使用较新版本的程序。"_s.arg(QFileInfo(m_oldPath).fileName())
                             .arg(app::kSchemaVersion + 1)
                             .arg(app::kSchemaVersion)});
    QCOMPARE(rows(db, u"SELECT * FROM \"工程\""_s), jobs);
    QCOMPARE(rowCount(db, u"图"_s), 1);
}

void TstImport::ownDatabaseIsRefused_data()
{
    QTest::addColumn<QString>("path");
    // Paths are relative to the data folder, through platform::dataFile. "hard link" is no path;
    // the test swaps it for a link.
    QTest::newRow("the live cl.mdb") << app::kMainFile;
    // A different spelling of the live file's path, which still has to be refused.
    QTest::newRow("the live cl.mdb by a detour") << u"../data/./cl.mdb"_s;
    QTest::newRow("the backup template") << app::kTemplateFile;
    QTest::newRow("a hard link to cl.mdb") << u"hard link"_s;
}

// Importing the live database would rebuild the library from drawing files and lose every drawing.
void TstImport::ownDatabaseIsRefused()
{
    QFETCH(QString, path);
    QString file = platform::dataFile(path);
    QTemporaryDir elsewhere;
    if (path == u"hard link") {
        // Another path, the same file.
        file = elsewhere.filePath(u"old.mdb"_s);
        // A second directory entry for the live file, in another folder. No comparison of paths
        // matches it, so the refusal has to come from the file itself.
        QCOMPARE(::link(QFile::encodeName(platform::dataFile(app::kMainFile)).constData(),
                        QFile::encodeName(file).constData()), 0);
    }
    QSqlDatabase db = app::mainDb();
    const QList<QVariantList> jobs = rows(db, u"SELECT * FROM \"工程\""_s);
    QVERIFY(!drawing::ui::ImportOldDatabase(nullptr, file));
    // The refusal is the only message, and the checks after it find every seeded row in place.
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"不能导入当前正在使用的数据库，请选择旧版的数据库文件。"_s});
    QCOMPARE(rowCount(db, u"图"_s), 1);
    QCOMPARE(rowCount(db, u"Arc"_s), 2);
    QCOMPARE(rowCount(db, u"Line"_s), 1);
    QCOMPARE(rows(db, u"SELECT * FROM \"工程\""_s), jobs);
}

void TstImport::missingSourceTableKeepsRows()
{
    makeOld();
    QString err;
    QVERIFY(platform::openSqlite(kOld, m_oldPath, &err));
    // Without 标注 in the source, the import skips that table.
    QVERIFY(exec(QSqlDatabase::database(kOld), u"DROP TABLE \"标注\""_s));
    platform::closeConnection(kOld);
    QVERIFY(exec(app::mainDb(), u"INSERT INTO \"标注\" (Px, Py, schar, MCNUM) VALUES (1, 2, 'B', 5)"_s));
    // It still completes: the main row in 标注 stays, while 工程 now holds the old database's two
    // rows.
    QCOMPARE(drawing::ImportOldDatabase(m_oldPath, &err), ImportStatus::Done);
    QCOMPARE(rowCount(app::mainDb(), u"标注"_s), 1);
    QCOMPARE(rowCount(app::mainDb(), u"工程"_s), 2);
}

void TstImport::resetEmptiesArcs()
{
    QSqlDatabase db = app::mainDb();
    // One type with an empty file name and one with NULL. Their last values, 99 and 98, must be
    // replaced by drawing numbers 1 and 2.
    QVERIFY(exec(db, u"INSERT INTO \"门窗\" VALUES (1, 1, '甲', '', 99)"_s));
    QVERIFY(exec(db, u"INSERT INTO \"门窗\" VALUES (1, 2, '乙', NULL, 98)"_s));
    QString err;
    QVERIFY2(ResetDrawingTables(&err), qPrintable(err));
    // Arc and Line lose their seeded rows. No file is named, so nothing is rebuilt into them.
    QCOMPARE(rowCount(db, u"Arc"_s), 0);
    QCOMPARE(rowCount(db, u"Line"_s), 0);
    QCOMPARE(rows(db, u"SELECT \"编号\", \"图名\" FROM \"图\" ORDER BY \"编号\""_s),
             (QList<QVariantList>{{1, u"甲"_s}, {2, u"乙"_s}}));
    QCOMPARE(rows(db, u"SELECT \"图号\" FROM \"门窗\" ORDER BY rowid"_s), (QList<QVariantList>{{1}, {2}}));
}

// Each file once; past ten, how many more. A file found but not a drawing is named apart.
void TstImport::drawingFileGapsAreListed()
{
    makeOld();
    QString err;
    QVERIFY(platform::openSqlite(kOld, m_oldPath, &err));
    // A file that exists but, by the checks below, is not a drawing. It belongs in unreadable, not
    // missing.
    QVERIFY(writeFile(m_drawings + u"/broken.MC"_s, QByteArray("\xFF\xFE\x00\xD8", 4)));
    {
        QSqlDatabase old = QSqlDatabase::database(kOld);
        QVERIFY(exec(old, u"INSERT INTO \"门窗\" VALUES (1, 40, '坏图窗', ?)"_s, {m_drawings + u"/broken.MC"_s}));
        // The same missing path as type 30, to be listed only once.
        QVERIFY(exec(old, u"INSERT INTO \"门窗\" VALUES (1, 41, '同图窗', 'C:\\nowhere\\none.MC')"_s));
        for (int i = 1; i <= 11; ++i)
            QVERIFY(exec(old, u"INSERT INTO \"门窗\" VALUES (1, ?, '缺图', ?)"_s, {100 + i, u"D:\\图\\%1.MC"_s.arg(i)}));
    }
    platform::closeConnection(kOld);

    DrawingFileGaps gaps;
    QCOMPARE(drawing::ImportOldDatabase(m_oldPath, &err, &gaps), ImportStatus::Done);
    QCOMPARE(gaps.missing.size(), 12);
    QCOMPARE(gaps.missing.first(), u"C:\\nowhere\\none.MC"_s);
    QCOMPARE(gaps.unreadable, QStringList{m_drawings + u"/broken.MC"_s});
    // Every type has its drawing number and its 图 row all the same.
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 3 + 2 + 11);

    QString expected = u"\n\n以下 12 个图形文件没有找到，用到它们的门窗图形为空：\n    C:\\nowhere\\none.MC"_s;
    // The list shows ten paths, none.MC and 1 to 9. The remaining two, 10 and 11, are given as a
    // count.
    for (int i = 1; i <= 9; ++i)
        expected += u"\n    D:\\图\\%1.MC"_s.arg(i);
    expected += u"\n    ……另有 2 个"_s;
    // Unreadable files come in their own section, after the missing ones.
    expected += u"\n\n以下 1 个图形文件无法读取，用到它们的门窗图形为空：\n    "_s + m_drawings + u"/broken.MC"_s;
    QCOMPARE(drawing::ui::drawingFileGapsText(gaps), expected);
}

// Files that are no drawings, named by an older database: a pipe found by its name (opening it would
// wait for a writer), a file of /proc that reads without end, a file past the reader's bound. The
// import ends, and their types' drawings are empty.
void TstImport::hostileDrawingFilesAreNotRead()
{
    makeOld();
    // The pipe is in old/, where a Windows path's file name is looked up. The checks below expect
    // it reported as missing, not as unreadable.
    QVERIFY(mkfifo(QFile::encodeName(m_drawings + u"/pipe.MC"_s).constData(), 0600) == 0);
    const QString huge = m_drawings + u"/huge.MC"_s;
    {
        QFile f(huge);
        // One byte over kMaxDrawingFileBytes, so it lands among the unreadable files.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(kMaxDrawingFileBytes + 1));
    }
    QString err;
    QVERIFY(platform::openSqlite(kOld, m_oldPath, &err));
    {
        QSqlDatabase old = QSqlDatabase::database(kOld);
        QVERIFY(exec(old, u"INSERT INTO \"门窗\" VALUES (1, 50, '管道', 'C:\\old\\pipe.MC')"_s));
        QVERIFY(exec(old, u"INSERT INTO \"门窗\" VALUES (1, 51, '无尽', '/proc/self/pagemap')"_s));
        QVERIFY(exec(old, u"INSERT INTO \"门窗\" VALUES (1, 52, '过大', ?)"_s, {huge}));
    }
    platform::closeConnection(kOld);

    DrawingFileGaps gaps;
    QCOMPARE(drawing::ImportOldDatabase(m_oldPath, &err, &gaps), ImportStatus::Done);
    // none.MC from fillOld comes first, because its type's row comes before the pipe's.
    QCOMPARE(gaps.missing, (QStringList{u"C:\\nowhere\\none.MC"_s, u"C:\\old\\pipe.MC"_s}));
    QCOMPARE(gaps.unreadable, (QStringList{u"/proc/self/pagemap"_s, huge}));
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 6);
    // The new types got drawing numbers 4, 5 and 6, and none of them got a line.
    QCOMPARE(rows(app::mainDb(), u"SELECT count(*) FROM \"Line\" WHERE Bn > 3"_s), (QList<QVariantList>{{0}}));
}

QTEST_MAIN(TstImport)
#include "tst_import.moc"
