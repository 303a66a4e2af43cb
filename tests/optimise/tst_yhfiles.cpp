/*
 * Tests the piece-list file reader and writer and the result exporters with Qt Test. Piece-list
 * tests pass bytes or fixture files through parseDDD, LoadDDDFile and dddReadNotice. They compare
 * the rows kept, the values skipped, where reading stopped and the notice the user would see;
 * saving goes through SaveDDDFile. Export tests build plan and summary rows with the helpers in
 * the anonymous namespace, then check the text export and its GB18030 bytes, the two-sheet
 * workbook's cells, borders and widths, and how the reports lay out on paper. fullDiskKeepsOldFile
 * caps the writable size to show that a failed save leaves the earlier file as it was.
 */
#include "optimise/yhcut.h"
#include "optimise/yhexport.h"
#include "../platform/pagecheck.h"
#include "optimise/yhfiles.h"
#include "platform/ansicodes.h"
#include "../platform/filelimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QFileInfo>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace optimise;

// Lets QTest::addColumn carry the expected piece rows as a data column in dddReads_data.
Q_DECLARE_METATYPE(QList<PieceListRow>)

namespace {
// Builds n plan rows with five cells in the order the text export's header names its columns. Only
// row 0 carries the material "A" and the rest leave it blank, which workbookLayout relies on.
QList<QStringList> planRows(int n)
{
    QList<QStringList> out;
    for (int i = 0; i < n; ++i)
        out << QStringList{i == 0 ? u"A"_s : QString(), u"1200*2+800"_s, u"3"_s, u"0.8"_s, u"1200"_s};
    return out;
}

// Builds m summary rows named M0, M1, … with the same count and ratio cells, so each row differs
// only in its name.
QList<QStringList> summaryRows(int m)
{
    QList<QStringList> out;
    for (int j = 0; j < m; ++j)
        out << QStringList{u"M%1"_s.arg(j), u"4"_s, u"94.5"_s};
    return out;
}

QString cellText(const platform::Sheet &s, int row, int column)
{
    const auto it = s.cells().find({row, column});
    if (it == s.cells().end())
        return u"<none>"_s;
    if (it->second.kind == platform::Cell::Kind::Number)
        return QString::number(it->second.number);
    return it->second.text;
}

// A missing cell counts as unbordered; only an existing cell with a thin border passes.
bool bordered(const platform::Sheet &s, int row, int column)
{
    const auto it = s.cells().find({row, column});
    return it != s.cells().end() && it->second.format.border == platform::BorderStyle::Thin;
}
} // namespace

class TstYHFiles : public QObject
{
    Q_OBJECT
private slots:
    void dddWritesLinePairs();
    void dddReads_data();
    void dddReads();
    void dddFilesFromOtherPrograms_data();
    void dddFilesFromOtherPrograms();
    void dddLoadAppends();
    void dddUnreadableFile();
    void dddFilesThatAreNoListAreRefused_data();
    void dddFilesThatAreNoListAreRefused();

    void textExport_data();
    void textExport();
    void textExportKeepsCharactersGbkLacks();
    void textExportFailsOnBadPath();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();

    void workbookLayout_data();
    void workbookLayout();
    void workbookTitlesAndWidths();

    void reportsShowCaptionsAndRows();
    void reportsOnPaper();
};

void TstYHFiles::dddWritesLinePairs()
{
    // An empty list gives empty bytes, with no lone line ending.
    QCOMPARE(formatDDD({{u"1200"_s, u"2"_s}, {u"800"_s, u"5"_s}}), QByteArray("1200\r\n2\r\n800\r\n5\r\n"));
    QCOMPARE(formatDDD({}), QByteArray());
}

namespace {
// Skipped values as "line:value:lines".
QStringList skippedTexts(const DDDRead &r)
{
    QStringList out;
    for (const DDDSkip &s : r.skipped) {
        QStringList lines;
        for (int l : s.lines)
            lines << QString::number(l);
        out << u"%1:%2:%3"_s.arg(s.line).arg(s.value, lines.join(u','));
    }
    return out;
}
} // namespace

void TstYHFiles::dddReads_data()
{
    // "rows" are the pairs kept, "skipped" the passed-over values in skippedTexts form, and
    // "trailing" a lone final length as "line:value"; an empty trailing means the read was
    // complete.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<PieceListRow>>("rows");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QString>("trailing");
    QTest::addColumn<QString>("stop"); // "line:value" where reading stopped
    const QList<PieceListRow> two = {{u"1200"_s, u"2"_s}, {u"800"_s, u"5"_s}};
    QTest::newRow("line pairs") << QByteArray("1200\r\n2\r\n800\r\n5\r\n") << two << QStringList() << QString()
                                << QString();
    // A comma splits a length and its quantity on one line.
    QTest::newRow("comma on one line") << QByteArray("1200,2\r\n") << QList<PieceListRow>{{u"1200"_s, u"2"_s}}
                                       << QStringList() << QString() << QString();
    // Blanks and double quotes around a value are stripped, and LF endings and a missing final
    // newline are accepted.
    QTest::newRow("quotes and blanks") << QByteArray("  \"1200\" , 2\n800\n5") << two << QStringList() << QString()
                                       << QString();
    QTest::newRow("length without quantity") << QByteArray("1200\r\n2\r\n800\r\n") << two.mid(0, 1) << QStringList()
                                             << u"3:800"_s << QString();
    // The pair is passed over and the pairs after it keep their order.
    QTest::newRow("a quantity that is no number")
        << QByteArray("1200\r\n2\r\n800\r\n.\r\n600\r\n1\r\n")
        << QList<PieceListRow>{{u"1200"_s, u"2"_s}, {u"600"_s, u"1"_s}} << QStringList{u"4:.:3,4"_s} << QString()
        << QString();
    QTest::newRow("two points") << QByteArray("1.2.3\r\n2\r\n") << QList<PieceListRow>{} << QStringList{u"1:1.2.3:1,2"_s}
                                << QString() << QString();
    // A word stands alone: passing it over alone keeps the pairs.
    QTest::newRow("a heading on its own line") << QByteArray("长度\n1200\n2\n800\n5\n") << two
                                               << QStringList{u"1:长度:1"_s} << QString() << QString();
    QTest::newRow("line numbers count blank lines and lone CRs")
        << QByteArray("1200\r\n\r\n2\r800\nx5\n5") << QList<PieceListRow>{{u"1200"_s, u"2"_s}}
        << QStringList{u"5:x5:4,5"_s} << u"6:5"_s << QString();
    // Empty input reads as complete, with no rows and nothing skipped.
    QTest::newRow("empty file") << QByteArray() << QList<PieceListRow>{} << QStringList() << QString() << QString();
    // A word or an empty value after the first number may be no value in its place: reading the
    // pairs on would pair each later length with the wrong quantity.
    QTest::newRow("a word where a length stands") << QByteArray("1200\n2\n待定\n3\n800\n5\n")
                                                  << QList<PieceListRow>{{u"1200"_s, u"2"_s}} << QStringList()
                                                  << QString() << u"3:待定"_s;
    QTest::newRow("a word where a quantity stands") << QByteArray("1200\n2\n800\n若干\n600\n1\n")
                                                    << QList<PieceListRow>{{u"1200"_s, u"2"_s}} << QStringList()
                                                    << QString() << u"4:若干"_s;
    QTest::newRow("a comma at a line's end") << QByteArray("1200,\n2\n800,5\n") << QList<PieceListRow>{}
                                             << QStringList() << QString() << u"1:"_s;
    // Editors save UTF-8 with a byte-order mark by default.
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF" "1200\r\n2\r\n800\r\n5\r\n") << two
                                                   << QStringList() << QString() << QString();
}

void TstYHFiles::dddReads()
{
    // Each case is parsed once and every part of the result is checked against its column.
    QFETCH(QByteArray, bytes);
    QFETCH(QList<PieceListRow>, rows);
    QFETCH(QStringList, skipped);
    QFETCH(QString, trailing);
    QFETCH(QString, stop);
    const DDDRead r = parseDDD(bytes);
    // A stopLine of 0 means reading never stopped, so it maps to the empty text the data rows use
    // for that case.
    QCOMPARE(r.stopLine == 0 ? QString() : u"%1:%2"_s.arg(r.stopLine).arg(r.stopValue), stop);
    QCOMPARE(r.rows, rows);
    QCOMPARE(skippedTexts(r), skipped);
    // complete must hold exactly when the case expects no trailing length.
    QCOMPARE(r.complete, trailing.isEmpty());
    if (!trailing.isEmpty())
        QCOMPARE(u"%1:%2"_s.arg(r.trailingLine).arg(r.trailingValue), trailing);
    // None of these inputs is UTF-16, so the flag must stay false.
    QVERIFY(!r.utf16);
}

// Files made as editors and spreadsheets save them (data/make_ddd_files.py): what is read, and
// what the user is told.
void TstYHFiles::dddFilesFromOtherPrograms_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("rows"); // "length|quantity"
    QTest::addColumn<QString>("notice");
    // The same notice is expected for UTF-16 files with and without a byte-order mark.
    const QString utf16 = u"数据不合法：此文件是 UTF-16（Unicode）编码的文本，不能读取。\n"
                          "请用文本编辑器将它另存为 GBK（ANSI）或 UTF-8 编码的文本后再打开。"_s;
    QTest::newRow("a typo in line 7") << u"typo.DDD"_s << QStringList{u"1200|2"_s, u"800|5"_s, u"1500|3"_s, u"600|1"_s}
                                      << u"数据不合法：\n第 7 行“12OO”不是数字，跳过了第 7、8 行。\n已读入 4 行数据。"_s;
    QTest::newRow("full-width digits")
        << u"fullwidth.DDD"_s << QStringList{u"1200|2"_s, u"800|5"_s}
        << u"数据不合法：\n第 3 行“１２００”不是数字（是全角字符，请改用半角数字和小数点），跳过了第 3、4 行。\n"
           "已读入 2 行数据。"_s;
    QTest::newRow("a heading line") << u"header.DDD"_s << QStringList{u"1200|2"_s, u"800|5"_s}
                                    << u"数据不合法：\n第 1 行“长度”不是数字，跳过了第 1 行。\n"
                                       "第 1 行“数量”不是数字，跳过了第 1 行。\n已读入 2 行数据。"_s;
    QTest::newRow("UTF-16 with its mark") << u"utf16.DDD"_s << QStringList() << utf16;
    QTest::newRow("UTF-16 without its mark") << u"utf16-nobom.DDD"_s << QStringList() << utf16;
    QTest::newRow("a last length with no quantity")
        << u"trailing.DDD"_s << QStringList{u"1200|2"_s, u"800|5"_s}
        << u"第 5 行的长度“1500”是文件的最后一个数，后面没有数量，这个长度没有读入。\n已读入 2 行数据。"_s;
    // Read as it stands: the run says the count is too large.
    QTest::newRow("a word where a length stands")
        << u"undecided.DDD"_s << QStringList{u"1200|2"_s}
        << u"第 3 行“待定”不是数字，从这里起的数据没有读入：请改正文件后再打开。\n已读入 1 行数据。"_s;
    QTest::newRow("commas at lines' ends")
        << u"comma-ends.DDD"_s << QStringList()
        << u"第 1 行少了一个数（逗号前后是空的），从这里起的数据没有读入：请改正文件后再打开。\n已读入 0 行数据。"_s;
    // An empty notice: the oversized count is listed as the file has it, and no message comes from
    // reading.
    QTest::newRow("a huge count") << u"huge.DDD"_s << QStringList{u"1200|99999999999"_s, u"800|5"_s} << QString();
}

void TstYHFiles::dddFilesFromOtherPrograms()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, rows);
    QFETCH(QString, notice);
    // QFINDTESTDATA gives an empty path when the fixture is missing, so the check fails here
    // rather than in the loader.
    const QString path = QFINDTESTDATA(u"data/"_s + fixture);
    QVERIFY(!path.isEmpty());
    QList<PieceListRow> list;
    DDDRead read;
    // Loading succeeds even when values are skipped; faults are carried in the read report, not in
    // the return value.
    QVERIFY(LoadDDDFile(path, &list, &read));
    QStringList got;
    for (const PieceListRow &r : list)
        got << r.length + u'|' + r.quantity;
    QCOMPARE(got, rows);
    QCOMPARE(dddReadNotice(read), notice);
}

void TstYHFiles::dddLoadAppends()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.DDD"_s);
    // "800.5" checks that a fractional length survives a save and a load as text.
    const QList<PieceListRow> rows = {{u"1200"_s, u"2"_s}, {u"800.5"_s, u"5"_s}};
    QVERIFY(SaveDDDFile(path, rows));
    QList<PieceListRow> list;
    QVERIFY(LoadDDDFile(path, &list));
    QCOMPARE(list, rows);
    // A second load into the same list appends, doubling it rather than replacing it.
    QVERIFY(LoadDDDFile(path, &list));
    QCOMPARE(list, rows + rows);
    // Saving replaces the file.
    QVERIFY(SaveDDDFile(path, rows.mid(1)));
    // The list is cleared so that the next comparison sees only what the file now holds.
    list.clear();
    QVERIFY(LoadDDDFile(path, &list));
    QCOMPARE(list, rows.mid(1));
}

void TstYHFiles::dddUnreadableFile()
{
    QTemporaryDir dir;
    QList<PieceListRow> list = {{u"1"_s, u"1"_s}};
    // A missing file returns false and leaves the caller's list at its one row.
    QVERIFY(!LoadDDDFile(dir.filePath(u"missing.DDD"_s), &list));
    QCOMPARE(list.size(), 1);
    // Saving into a directory that does not exist fails.
    QVERIFY(!SaveDDDFile(dir.filePath(u"no/such/dir/a.DDD"_s), list));
}

void TstYHFiles::dddFilesThatAreNoListAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("notice"); // %1: the file's name
    // Each notice's %1 is filled in with the file's base name at the end of the test.
    QTest::newRow("past the bound") << u"large"_s << u"文件“%1”大于 8 MB，不是零件清单，没有读入。"_s;
    QTest::newRow("a device that never ends") << u"device"_s << u"“%1”不是文件，没有读入。"_s;
    QTest::newRow("a pipe that would hold the window") << u"pipe"_s << u"“%1”不是文件，没有读入。"_s;
}

// Read whole, /dev/zero ended the program and a large file held the window.
void TstYHFiles::dddFilesThatAreNoListAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    QString path = dir.filePath(u"list.DDD"_s);
    if (kind == u"large") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each block is 65536 copies of a 9-byte pair. The loop condition writes blocks until the
        // size passes kMaxDDDFileBytes, so the file ends just past the bound.
        const QByteArray block = QByteArray("1200\r\n2\r\n").repeated(1 << 16);
        while (f.size() <= kMaxDDDFileBytes)
            QVERIFY(f.write(block) == block.size());
    } else if (kind == u"device") {
        // /dev/zero is a character device that never reaches end of file.
        path = u"/dev/zero"_s;
    } else {
        // Creates a named pipe readable and writable only by the owner, with no writer attached.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    QList<PieceListRow> list = {{u"1"_s, u"1"_s}};
    DDDRead read;
    // The load returns true but keeps the list at one row: the refusal is reported through the
    // notice alone.
    QVERIFY(LoadDDDFile(path, &list, &read));
    QCOMPARE(list.size(), 1);
    // QFileInfo::fileName gives the base name, so for the device case the notice names "zero".
    QCOMPARE(dddReadNotice(read), notice.arg(QFileInfo(path).fileName()));
}

void TstYHFiles::textExport_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("expected");
    // Every line ends in CRLF and every cell in the row lines ends with a tab, including the last
    // one.
    const QString head = u"材料优化切割表\r\n\r\n\t\t工程名称：某工程\r\n材料名称\t切割规格\t数量\t优化比率\t余料长度\t\r\n"_s;
    const QString tail = u"材料优化统计表\r\n工程名称：某工程\r\n材料名称\t数量\t优化比率\t采购数量\t\r\n"_s;
    const QString sign = u"总经理签字\r\n\r\n主管签字\r\n\r\n日期\t2026-12-10\r\n"_s;
    // A rule of 84 '=' characters separates the plan part from the summary part.
    const QString rule = QString(84, u'=') + u"\r\n"_s;
    // An empty plan still writes both headers, the date line, the rule and the signature lines.
    QTest::newRow("empty plan") << 0 << 0
                                << head + u"日期\t2026-12-10\t\r\n"_s + rule + tail + sign;
    QTest::newRow("rows") << 2 << 1
                          << head + u"A\t1200*2+800\t3\t0.8\t1200\t\r\n\t1200*2+800\t3\t0.8\t1200\t\r\n"_s
                                 + u"日期\t2026-12-10\t\r\n"_s + rule + tail + u"M0\t4\t94.5\t\r\n"_s + sign;
}

void TstYHFiles::textExport()
{
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(QString, expected);
    // The in-memory text is checked first, then the same text written to a file.
    QCOMPARE(yhResultText(planRows(n), summaryRows(m), u"某工程"_s, u"2026-12-10"_s), expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.txt"_s);
    QVERIFY(ExportYHText(path, planRows(n), summaryRows(m), u"某工程"_s, u"2026-12-10"_s));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // GBK: two bytes per Chinese character, the title first.
    QCOMPARE(bytes.left(14), QByteArray("\xb2\xc4\xc1\xcf\xd3\xc5\xbb\xaf\xc7\xd0\xb8\xee\xb1\xed"));
    // The whole file must equal the expected text encoded with platform::toGb18030.
    QCOMPARE(bytes, platform::toGb18030(expected));
}

void TstYHFiles::textExportKeepsCharactersGbkLacks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.txt"_s);
    // A job name with characters GBK has, characters it lacks, and one outside the BMP.
    const QString job = u"阳台 12 m² • 𠀀"_s; // 𠀀 lies beyond the Basic Multilingual Plane
    QVERIFY(ExportYHText(path, planRows(1), summaryRows(1), job, u"2026-12-10"_s));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // No '?' may stand in for a character, because GB18030 can encode every Unicode code point.
    QVERIFY(!bytes.contains('?'));
    // Decoding the bytes as GB18030 must give back exactly the text yhResultText builds.
    QCOMPARE(platform::decodeLeniently(bytes, "GB18030"),
             std::optional<QString>(yhResultText(planRows(1), summaryRows(1), job, u"2026-12-10"_s)));
    // A character GBK has keeps its GBK bytes: 阳台.
    QVERIFY(bytes.contains("\xd1\xf4\xcc\xa8 12 m"));
}

void TstYHFiles::textExportFailsOnBadPath()
{
    QTemporaryDir dir;
    // An unwritable path fails even with an empty plan.
    QVERIFY(!ExportYHText(dir.filePath(u"no/such/out.txt"_s), {}, {}, {}, u"d"_s));
}

void TstYHFiles::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<bool>("pieceList"); // else the text export
    QTest::newRow("piece list") << true;
    QTest::newRow("text export") << false;
}

void TstYHFiles::fullDiskKeepsOldFile()
{
    QFETCH(bool, pieceList);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.file"_s);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The earlier file holds "old", which must still be there after the failed save.
        f.write("old");
    }
    QList<PieceListRow> rows;
    // 200 rows of 9 bytes each come to 1800 bytes, far past the 64-byte cap below.
    for (int i = 0; i < 200; ++i)
        rows << PieceListRow{u"1200"_s, u"2"_s};
    QString error;
    bool written = true;
    {
        // The limit object lives only for this block, so it has ended before the file is read
        // back.
        testfixture::FileSizeLimit full(64);
        written = pieceList ? SaveDDDFile(path, rows, &error)
                            : ExportYHText(path, planRows(20), summaryRows(5), u"某工程"_s, u"2026-12-10"_s, &error);
    }
    // The save must fail, its error must name the path, and the file must still read "old".
    QVERIFY(!written);
    QVERIFY2(error.contains(path), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
}

void TstYHFiles::workbookLayout_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("ten plan rows, three summary rows") << 10 << 3;
}

void TstYHFiles::workbookLayout()
{
    QFETCH(int, n);
    QFETCH(int, m);
    // An empty job name and a fixed date; the two data rows cover an empty plan and a ten-row
    // plan.
    const platform::Workbook book = yhResultWorkbook(planRows(n), summaryRows(m), QString(), QDate(2026, 12, 10));
    QCOMPARE(book.sheets().size(), size_t(2));
    const platform::Sheet &s1 = book.sheets().at(0);
    const platform::Sheet &s2 = book.sheets().at(1);
    // Sheet rows are 1-based in the layout, 0-based here.
    QCOMPARE(cellText(s1, n + 5, 0), u"日期"_s);
    // With n = 10 the date is at 0-based row 15: the caption row is at 3, the plan rows are at 4
    // to 13, and row 14 is unbordered.
    QCOMPARE(cellText(s1, n + 5, 1), u"46366"_s); // the date's serial number
    QCOMPARE(cellText(s1, 2, 1), QString());
    for (int r = 3; r <= n + 3; ++r)
        for (int c = 0; c < 5; ++c)
            QVERIFY(bordered(s1, r, c));
    QVERIFY(!bordered(s1, n + 4, 0));
    // Column 5 lies past the five plan columns and carries no border.
    QVERIFY(!bordered(s1, 3, 5));
    // The summary sheet puts its signature captions two rows below the last bordered row and its
    // date two rows below those.
    QCOMPARE(cellText(s2, m + 4, 0), u"总经理签字"_s);
    QCOMPARE(cellText(s2, m + 4, 2), u"主管签字"_s);
    QCOMPARE(cellText(s2, m + 6, 0), u"日期"_s);
    QCOMPARE(cellText(s2, m + 6, 2), u"46366"_s);
    // The workbook opens on the summary sheet, index 1.
    QCOMPARE(book.activeSheet(), 1);
    for (int r = 3; r <= m + 3; ++r)
        for (int c = 0; c < 4; ++c)
            QVERIFY(bordered(s2, r, c));
    QVERIFY(!bordered(s2, m + 4, 0));
    // The first plan row carries the material, and the row under it leaves it blank, as planRows
    // builds them.
    if (n > 1) {
        QCOMPARE(cellText(s1, 4, 0), u"A"_s);
        QCOMPARE(cellText(s1, 5, 0), QString());
        QCOMPARE(cellText(s1, 4, 1), u"1200*2+800"_s);
        QCOMPARE(cellText(s1, 4, 2), u"3"_s);
    }
    if (m > 0) {
        QCOMPARE(cellText(s2, 4, 2), u"94.5"_s);
        // 采购数量 is left for the hand: bordered, empty.
        QCOMPARE(cellText(s2, 4, 3), QString());
    }
    QString err;
    QTemporaryDir dir;
    // The built workbook must also be writable as an .xlsx file.
    QVERIFY2(platform::writeXlsx(book, dir.filePath(u"b.xlsx"_s), &err), qPrintable(err));
}

void TstYHFiles::workbookTitlesAndWidths()
{
    const platform::Workbook book = yhResultWorkbook({}, {}, u"工程甲"_s, QDate(2026, 12, 10));
    const platform::Sheet &s1 = book.sheets().at(0);
    const platform::Sheet &s2 = book.sheets().at(1);
    QCOMPARE(cellText(s1, 0, 0), u"材料优化切割表"_s);
    // Each sheet merges one range for its title, across columns 0–4 on the plan sheet and 0–3 on
    // the summary sheet.
    QCOMPARE(s1.merges().size(), 1);
    QCOMPARE(s1.merges().at(0).lastColumn, 4);
    // Leading spaces in captions are part of the text and are compared exactly.
    QCOMPARE(cellText(s1, 2, 0), u"   工程名称："_s);
    QCOMPARE(cellText(s1, 2, 1), u"工程甲"_s);
    QCOMPARE(cellText(s1, 3, 1), u"                 切割规格"_s);
    QCOMPARE(cellText(s1, 3, 4), u"余料长度"_s);
    QCOMPARE(s1.columnWidths(), (std::map<int, double>{{0, 13}, {1, 45}, {2, 4}, {3, 9}, {4, 9}}));
    QCOMPARE(cellText(s2, 0, 0), u"材料优化统计表"_s);
    QCOMPARE(s2.merges().at(0).lastColumn, 3);
    QCOMPARE(cellText(s2, 3, 0), u"   材料名称"_s);
    QCOMPARE(cellText(s2, 3, 1), u"     数量"_s);
    QCOMPARE(cellText(s2, 3, 3), u"   采购数量"_s);
    QCOMPARE(s2.columnWidths(), (std::map<int, double>{{0, 15}, {1, 15}, {2, 15}, {3, 15}}));
}

void TstYHFiles::reportsShowCaptionsAndRows()
{
    const QDateTime when(QDate(2026, 12, 10), QTime(9, 30));
    // Input order is material, pattern, bars, ratio, remain.
    const platform::Report plan = yhPlanReport({{u"K60"_s, u"2500*2+1000"_s, u"3"_s, u"1"_s, u"0"_s}}, u"某工程"_s, when);
    QString all = platform::reportPageTexts(plan).value(0).join(u'\n');
    for (const QString &t : {u"材料优化表"_s, u"工程名称：某工程"_s, u"实际需求量"_s, u"2500*2+1000"_s, u"K60"_s})
        QVERIFY2(all.contains(t), qPrintable(t));
    const platform::ReportBlock &table = plan.blocks.at(0);
    // The report table puts the third input value in fifth place, shifts the next two left and
    // adds a blank sixth column.
    QCOMPARE(table.rows.at(0), (QStringList{u"K60"_s, u"2500*2+1000"_s, u"1"_s, u"0"_s, u"3"_s, QString()}));

    const platform::Report summary = yhSummaryReport({{u"K60"_s, u"4"_s, u"94.5"_s}}, QString(), when);
    all = platform::reportPageTexts(summary).value(0).join(u'\n');
    for (const QString &t : {u"材料优化统计表"_s, u"工程名名称："_s, u"总体优化率"_s, u"数  量"_s})
        QVERIFY2(all.contains(t), qPrintable(t));
    // The summary table swaps the count and the ratio and adds a blank fourth column.
    QCOMPARE(summary.blocks.at(0).rows.at(0), (QStringList{u"K60"_s, u"94.5"_s, u"4"_s, QString()}));
}

// Scheme two on short pieces of many lengths writes patterns of twenty three-digit lengths (79
// characters); printed, they wrap after a "+" and every column stays on the sheet.
void TstYHFiles::reportsOnPaper()
{
    QList<LengthQty> pieces;
    // Lengths 151, 154, … 397 give 83 short pieces, one of each.
    for (int length = 151; length < 400; length += 3)
        pieces.append({double(length), 1});
    // Nine characters repeated 7 times make 63, cut to a 60-character material name.
    const QString name = QString(u"五腔推拉窗框料白色"_s).repeated(7).left(60);
    const CutResult run = OptimiseYH2(pieces, CutSettings{6000, 0, 0, 0.999f}, name);
    QList<QStringList> plan;
    qsizetype longest = 0;
    for (const PlanRow &r : run.rows) {
        plan << QStringList{r.material, r.pattern, QString::number(r.bars), QString::number(r.ratio),
                            QString::number(r.remain)};
        longest = std::max(longest, r.pattern.size());
    }
    // Patterns of at least 60 characters make sure the run has written the long patterns the paper
    // layout must wrap.
    QVERIFY2(longest >= 60, qPrintable(QString::number(longest)));
    const QDateTime when(QDate(2026, 12, 10), QTime(9, 30));
    for (const platform::Report &report :
         {yhPlanReport(plan, name, when), yhSummaryReport({{name, u"123"_s, u"99.87"_s}}, name, when)}) {
        // Each report is rendered onto a recording surface, and its drawing operations are checked
        // against the A4 size for the report's orientation.
        const platform::RecordingSurface s = pagecheck::onPaper(report);
        const QStringList faults = pagecheck::pageFaults(s.ops, platform::a4Twips(report.orientation));
        QVERIFY2(faults.isEmpty(), pagecheck::summary(faults));
        const QString all = pagecheck::printedText(s);
        // Every row's pattern cell must be found in the printed text.
        for (const QStringList &row : report.blocks.at(0).rows)
            QVERIFY2(all.contains(row.at(1)), qPrintable(row.at(1)));
    }
}

QTEST_MAIN(TstYHFiles)
#include "tst_yhfiles.moc"
