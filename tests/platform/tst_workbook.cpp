/*
 * Checks the platform workbook layer end to end. initTestCase writes one workbook with writeXlsx
 * and two hand-built packages with writeZip into m_dir. The data-driven slots read these back
 * through readFirstSheet and compare cells and grid size, or search the raw XML parts with
 * zipEntry. Other slots feed in unreadable files and invalid Workbook objects and expect a
 * refusal, with either no file or the earlier file intact. Further slots measure peak memory on a
 * sparse wide sheet and drive showWorkbook through a ScriptedMessages seam to check its temporary
 * files, copies and cleanup. QTest runs initTestCase before any slot, which the slots using
 * m_written or m_handMade depend on.
 */
#include "filelimit.h"
#include "privatehome.h"
#include "platform/filewrite.h"
#include "platform/scriptedmessages.h"
#include "platform/showworkbook.h"
#include "platform/workbook.h"
#include "zipparts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <limits>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace platform;

// Registers Workbook with the meta-type system so QTest::addColumn<Workbook> and QFETCH can carry
// whole workbooks as data rows in faultyWorkbooksAreNotWritten.
Q_DECLARE_METATYPE(platform::Workbook)

namespace {

using namespace zipparts;

// Writes SpreadsheetML elements as x:name instead of in the default namespace, as some
// programs do.
QByteArray prefixed(const QByteArray &xml)
{
    QString s = QString::fromUtf8(xml);
    // The pattern takes an optional slash, a run of letters and the character after the name, so
    // "<sheetData>" becomes "<x:sheetData>" and "</row>" becomes "</x:row>". The XML declaration
    // is left alone because '?' is not a letter, and attributes are untouched because the match
    // needs a '<'.
    s.replace(QRegularExpression(u"<(/?)([A-Za-z]+)([ />])"_s), u"<\\1x:\\2\\3"_s);
    // Only the default declaration of the SpreadsheetML namespace is rebound to the x prefix, so
    // the prefixed names stay in the same namespace; the xmlns:r declaration keeps its form.
    s.replace(u"xmlns=\""_s + QString::fromLatin1(mainNs), u"xmlns:x=\""_s + QString::fromLatin1(mainNs));
    return s.toUtf8();
}

// A workbook as another program might store it: the first sheet in tab order lives in
// sheet2.xml under an absolute target, strings come both shared and inline.
Parts handMadeParts(bool withPrefix, const QByteArray &firstSheetRows)
{
    // Only the SpreadsheetML parts pass through sml; the content-types and relationship parts keep
    // their own default namespaces in both variants.
    const auto sml = [&](const QByteArray &xml) { return withPrefix ? prefixed(xml) : xml; };
    // Both worksheet parts and the shared strings part are declared by override, while rels and
    // xml are covered by the two defaults.
    const QByteArray contentTypes = xmlHead
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
          "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
          "</Types>";
    // Tab order is the order of the sheet elements. 甲 comes first yet has sheetId 2 and rId2, so a
    // reader that picked by sheetId or by the lowest-numbered file would read 乙 instead.
    const QByteArray workbook = xmlHead + "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + relNs + "\"><sheets>"
        "<sheet name=\"甲\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"乙\" sheetId=\"1\" r:id=\"rId1\"/>"
        "</sheets></workbook>";
    // rId2, the first tab, uses an absolute target from the package root while the others are
    // relative to xl/, so both forms have to resolve to a part name.
    const QByteArray workbookRels = xmlHead
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"" + relNs + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"" + relNs + "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
          "<Relationship Id=\"rId3\" Type=\"" + relNs + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
          "</Relationships>";
    // These are indexes 0 to 4 as the sheet uses them: plain text; two rich runs whose texts join
    // to "富 文本"; a phonetic run that the read leaves out; an _x000D_ escape that reads back as a
    // carriage return before the literal newline; and blanks kept by xml:space.
    const QByteArray sharedStrings = xmlHead + "<sst xmlns=\"" + mainNs + "\" count=\"5\" uniqueCount=\"5\">"
        "<si><t>共享文本</t></si>"
        "<si><r><rPr><b/><sz val=\"11\"/></rPr><t>富</t></r><r><t xml:space=\"preserve\"> 文本</t></r></si>"
        "<si><t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><t>第一行_x000D_\n第二行</t></si>"
        "<si><t xml:space=\"preserve\">  两头空格  </t></si>"
        "</sst>";
    // The rows of the first tab come from the caller, so unreadableFilesFail_data can swap in
    // broken rows while every other part stays valid.
    const QByteArray firstSheet = xmlHead + "<worksheet xmlns=\"" + mainNs + "\"><sheetData>" + firstSheetRows
        + "</sheetData></worksheet>";
    // The second tab's A1 would clash with the first tab's A1 if the read mixed sheets together.
    const QByteArray secondSheet = xmlHead + "<worksheet xmlns=\"" + mainNs + "\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>第二张表</t></is></c></row></sheetData></worksheet>";
    // File names cross over the tab order: sheet1.xml holds the second tab and sheet2.xml the
    // first.
    return {
        {u"[Content_Types].xml"_s, contentTypes},
        {u"_rels/.rels"_s, packageRels},
        {u"xl/workbook.xml"_s, sml(workbook)},
        {u"xl/_rels/workbook.xml.rels"_s, workbookRels},
        {u"xl/sharedStrings.xml"_s, sml(sharedStrings)},
        {u"xl/worksheets/sheet1.xml"_s, sml(secondSheet)},
        {u"xl/worksheets/sheet2.xml"_s, sml(firstSheet)},
    };
}

// Row 2 is absent and several rows and cells carry no r, so positions come from the reader's
// counting. The row without r follows row 3 and lands at index 3. Its first two cells fall in A
// and B, D4 sets the position, and the next cell follows at E4. The lower-case b6 still counts as
// column B. Across all rows the used area is 6 rows by 8 columns (A to H), as handMadeCellsRead
// checks.
const QByteArray handMadeRows =
    "<row r=\"1\">"
    "<c r=\"A1\" t=\"s\"><v>0</v></c>"
    "<c r=\"B1\" t=\"inlineStr\"><is><t>内联文本</t></is></c>"
    "<c r=\"C1\" t=\"inlineStr\"><is><r><t>内联</t></r><r><rPr><i/></rPr><t>富文本</t></r></is></c>"
    "<c r=\"D1\"><v>6000</v></c>"
    "<c r=\"E1\" t=\"n\"><v>0.85</v></c>"
    "<c r=\"F1\"><v>1E-05</v></c>"
    "<c r=\"G1\" s=\"1\"/>"
    "</row>"
    "<row r=\"3\">"
    "<c r=\"A3\" t=\"s\"><v>1</v></c>"
    "<c r=\"B3\" t=\"s\"><v>2</v></c>"
    "<c r=\"C3\" t=\"s\"><v>3</v></c>"
    "<c r=\"D3\" t=\"s\"><v>4</v></c>"
    "<c r=\"E3\" t=\"str\"><f>A1&amp;\"!\"</f><v>共享文本!</v></c>"
    "<c r=\"F3\" t=\"b\"><v>1</v></c>"
    "<c r=\"G3\" t=\"b\"><v>0</v></c>"
    "<c r=\"H3\" t=\"e\"><v>#DIV/0!</v></c>"
    "</row>"
    "<row>"
    "<c><v>1</v></c>"
    "<c t=\"s\"><v>0</v></c>"
    "<c r=\"D4\"><f>1+1</f><v>2</v></c>"
    "<c t=\"inlineStr\"><is><t>跟在 D4 之后</t></is></c>"
    "</row>"
    "<row r=\"6\"><c r=\"b6\"><v>-3.5E+20</v></c></row>";

} // namespace

// Each private slot is a QTest case, run in declaration order after initTestCase; a slot with a
// matching _data function runs once per data row.
class TstWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writtenCellsReadBack_data();
    void writtenCellsReadBack();
    void readerStopsAtTheUsedArea();
    void formatsReachTheFile_data();
    void formatsReachTheFile();
    void handMadeCellsRead_data();
    void handMadeCellsRead();
    void unreadableFilesFail_data();
    void unreadableFilesFail();
    void faultyWorkbooksAreNotWritten_data();
    void faultyWorkbooksAreNotWritten();
    void failedWriteKeepsExistingFile();
    void wideSparseSheetReadsInLittleMemory();
    void showWorkbookOpensAFreshFile();
    void showWorkbookFailures();
    void copyOverAnOldFileKeepsItOnAFullDisk();
    void aWorkbookSavedIntoIsKept_data();
    void aWorkbookSavedIntoIsKept();

private:
    // Holds every file the slots create and is removed together with the test object.
    QTemporaryDir m_dir;
    // Path of the workbook that initTestCase writes with writeXlsx; the read-back and format
    // checks all open this one file.
    QString m_written;
    QStringList m_handMade; // the same content, plain and with prefixed element names
};

void TstWorkbook::initTestCase()
{
    // Every later path is built inside m_dir, so no slot can do anything useful without it.
    QVERIFY(m_dir.isValid());

    // These three formats are what the formatsReachTheFile rows look for in styles.xml. title
    // gives the font, bold, centring and thin border; boxed gives the medium border; wrapped gives
    // the right, top and wrap attributes.
    CellFormat title;
    title.fontName = u"黑体"_s;
    title.fontSize = 16;
    title.bold = true;
    title.hAlign = HAlign::Center;
    title.vAlign = VAlign::Center;
    title.border = BorderStyle::Thin;
    CellFormat boxed;
    boxed.border = BorderStyle::Medium;
    CellFormat wrapped;
    wrapped.wrapText = true;
    wrapped.vAlign = VAlign::Top;
    wrapped.hAlign = HAlign::Right;

    Workbook book;
    // Addition order decides tab order, so 类型公式 is the sheet readFirstSheet returns and 第二页 has to
    // stay out of it.
    Sheet &s = book.addSheet(u"类型公式"_s);
    Sheet &second = book.addSheet(u"第二页"_s);
    s.setText(0, 0, u"门窗类型公式表"_s, title);
    // B1 is written and then covered by the A1:D1 merge made next, so only the top-left value of
    // the merge reads back and B1 reads as empty.
    s.setText(0, 1, u"被合并遮住"_s);
    // merge takes first row, first column, last row and last column, all zero-based: (0,0,0,3) is
    // A1:D1, the fragment checked in formatsReachTheFile_data.
    s.merge(0, 0, 0, 3);
    const QStringList heads{u"名称"_s, u"数量"_s, u"系数"_s, u"微量"_s};
    for (int c = 0; c < heads.size(); ++c)
        s.setText(1, c, heads[c], boxed);
    s.setText(2, 0, u"推拉窗 80 系列"_s);
    s.setNumber(2, 1, 6000);
    s.setNumber(2, 2, 0.85);
    // 1e-5 is expected back as the text 1E-05.
    s.setNumber(2, 3, 1e-5);
    s.setFormat(2, 5, boxed); // a bordered blank beyond the data
    // Leading and trailing blanks have to survive the write and the read unchanged.
    s.setText(3, 0, u"  前后留空  "_s);
    s.setNumber(3, 1, -2.5);
    s.setNumber(3, 2, 1234567.125);
    s.setNumber(3, 3, 0);
    s.setText(4, 0, u"007"_s);
    s.setText(4, 1, u"多行\n第二行"_s, wrapped);
    // Newline, CR LF, tab, markup characters and an emoji outside the Basic Multilingual Plane all
    // read back character for character.
    s.setText(4, 2, u"回车\r\n换行\t制表"_s);
    s.setText(4, 3, u"<&>\"' 😀"_s);
    // Text in the shape of _x0041_ has to read back literally rather than be decoded as an escape.
    s.setText(5, 2, u"_x0041_ 与 _x005F_"_s);
    s.setNumber(5, 0, 42, boxed);
    // A6:A7 covers row index 6, which nothing is written into. The read still counts that row and
    // shows 42 there, which gives the grid 7 rows.
    s.merge(5, 0, 6, 0);
    s.setText(5, 1, u"先写的值"_s);
    // Writing the same cell twice keeps only the later value.
    s.setText(5, 1, u"后写的值"_s);
    // Width and height are checked as raw XML in formatsReachTheFile_data: a col element for
    // column 1, and ht="30" with customHeight.
    s.setColumnWidth(0, 24);
    s.setRowHeight(0, 30);
    second.setText(0, 0, u"第二页内容"_s);

    m_written = m_dir.filePath(u"写出.xlsx"_s);
    QString err;
    // writeXlsx returns false and puts the cause in err when it refuses or fails; QVERIFY2 shows
    // that text.
    QVERIFY2(writeXlsx(book, m_written, &err), qPrintable(err));

    // The same parts are written twice, plain and then prefixed, so every handMadeCellsRead row is
    // checked against both namespace styles.
    for (bool withPrefix : {false, true}) {
        const QString path = m_dir.filePath(withPrefix ? u"prefixed.xlsx"_s : u"plain.xlsx"_s);
        QVERIFY(writeZip(path, handMadeParts(withPrefix, handMadeRows)));
        m_handMade.append(path);
    }
}

void TstWorkbook::writtenCellsReadBack_data()
{
    // Row and column are zero-based indexes into the grid of the first sheet; expected is the text
    // the reader gives for that cell.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("merged title") << 0 << 0 << u"门窗类型公式表"_s;
    QTest::newRow("cell hidden by a merge") << 0 << 1 << QString();
    QTest::newRow("heading") << 1 << 3 << u"微量"_s;
    QTest::newRow("chinese text with blanks") << 2 << 0 << u"推拉窗 80 系列"_s;
    QTest::newRow("whole number") << 2 << 1 << u"6000"_s;
    QTest::newRow("fraction") << 2 << 2 << u"0.85"_s;
    QTest::newRow("tiny number") << 2 << 3 << u"1E-05"_s;
    QTest::newRow("formatted blank") << 2 << 5 << QString();
    QTest::newRow("blanks kept at both ends") << 3 << 0 << u"  前后留空  "_s;
    QTest::newRow("negative") << 3 << 1 << u"-2.5"_s;
    QTest::newRow("large with fraction") << 3 << 2 << u"1234567.125"_s;
    QTest::newRow("zero") << 3 << 3 << u"0"_s;
    QTest::newRow("text that looks like a number") << 4 << 0 << u"007"_s;
    QTest::newRow("line break") << 4 << 1 << u"多行\n第二行"_s;
    QTest::newRow("carriage return and tab") << 4 << 2 << u"回车\r\n换行\t制表"_s;
    QTest::newRow("markup characters and emoji") << 4 << 3 << u"<&>\"' 😀"_s;
    QTest::newRow("number heading a merge") << 5 << 0 << u"42"_s;
    // The merge reaches one row past the last row written: the spreadsheet shows its value there too.
    QTest::newRow("below that merge") << 6 << 0 << u"42"_s;
    QTest::newRow("value set twice") << 5 << 1 << u"后写的值"_s;
    QTest::newRow("text that looks like an escape") << 5 << 2 << u"_x0041_ 与 _x005F_"_s;
    // A cell far outside the used area reads as empty rather than failing.
    QTest::newRow("outside the sheet") << 100 << 100 << QString();
}

void TstWorkbook::writtenCellsReadBack()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);
    QString err;
    // Each data row opens and parses the file again. readFirstSheet gives an empty optional and
    // fills err when it cannot read.
    const std::optional<CellGrid> grid = readFirstSheet(m_written, &err);
    QVERIFY2(grid, qPrintable(err));
    QCOMPARE(grid->text(row, column), expected);
}

void TstWorkbook::readerStopsAtTheUsedArea()
{
    QString err;
    const std::optional<CellGrid> grid = readFirstSheet(m_written, &err);
    QVERIFY2(grid, qPrintable(err));
    // The formatted blank in column F does not count, the row the merge covers below the last one
    // written does; the second sheet is not mixed in.
    QCOMPARE(grid->rowCount(), 7);
    QCOMPARE(grid->columnCount(), 4);
    QCOMPARE(grid->row(5), (QStringList{u"42"_s, u"后写的值"_s, u"_x0041_ 与 _x005F_"_s, QString()}));
    QCOMPARE(grid->row(6), (QStringList{u"42"_s, QString(), QString(), QString()}));
    // row() past rowCount still returns columnCount empty strings, here four.
    QCOMPARE(grid->row(7), (QStringList{QString(), QString(), QString(), QString()}));

    // Sheets keep the order they were added in.
    const QString wb = QString::fromUtf8(zipEntry(m_written, u"xl/workbook.xml"_s));
    // This first check matters, because a missing name gives -1, which would also pass the order
    // comparison on the next line.
    QVERIFY(wb.indexOf(u"name=\"类型公式\""_s) >= 0);
    QVERIFY(wb.indexOf(u"name=\"类型公式\""_s) < wb.indexOf(u"name=\"第二页\""_s));
    // The second sheet is numbered 2 by addition order, and its part holds a value element for its
    // one text cell.
    QVERIFY(zipEntry(m_written, u"xl/worksheets/sheet2.xml"_s).contains("<v>"));
}

void TstWorkbook::formatsReachTheFile_data()
{
    QTest::addColumn<QString>("part");
    // Fragments are matched as plain substrings of the part's XML, so attribute order and quoting
    // in the writer's output are part of what is checked. The column width check stops before the
    // value, leaving the stored number open.
    QTest::addColumn<QString>("fragment");
    const QString styles = u"xl/styles.xml"_s;
    const QString sheet = u"xl/worksheets/sheet1.xml"_s;
    QTest::newRow("merged title") << sheet << u"<mergeCell ref=\"A1:D1\"/>"_s;
    QTest::newRow("merged column") << sheet << u"<mergeCell ref=\"A6:A7\"/>"_s;
    QTest::newRow("column width") << sheet << u"<col min=\"1\" max=\"1\" width=\""_s;
    QTest::newRow("row height") << sheet << u"ht=\"30\" customHeight=\"1\""_s;
    QTest::newRow("font name") << styles << u"<name val=\"黑体\"/>"_s;
    QTest::newRow("font size") << styles << u"<sz val=\"16\"/>"_s;
    QTest::newRow("bold") << styles << u"<b/>"_s;
    QTest::newRow("thin border") << styles << u"<left style=\"thin\">"_s;
    QTest::newRow("medium border") << styles << u"<bottom style=\"medium\">"_s;
    QTest::newRow("centred both ways") << styles << u"horizontal=\"center\" vertical=\"center\""_s;
    QTest::newRow("right, top, wrapped") << styles << u"horizontal=\"right\" vertical=\"top\" wrapText=\"1\""_s;
}

void TstWorkbook::formatsReachTheFile()
{
    QFETCH(QString, part);
    QFETCH(QString, fragment);
    const QString xml = QString::fromUtf8(zipEntry(m_written, part));
    // On a miss the whole part is printed to show what the writer produced.
    QVERIFY2(xml.contains(fragment), qPrintable(xml));
}

void TstWorkbook::handMadeCellsRead_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shared string") << 0 << 0 << u"共享文本"_s;
    QTest::newRow("inline string") << 0 << 1 << u"内联文本"_s;
    QTest::newRow("inline rich text") << 0 << 2 << u"内联富文本"_s;
    QTest::newRow("whole number") << 0 << 3 << u"6000"_s;
    QTest::newRow("fraction") << 0 << 4 << u"0.85"_s;
    QTest::newRow("tiny number as written") << 0 << 5 << u"1E-05"_s;
    // G1 has a style but no value, so it reads empty yet still counts toward the eight columns.
    QTest::newRow("styled blank") << 0 << 6 << QString();
    // Row 2 is absent from the sheet and reads as empty.
    QTest::newRow("row left out") << 1 << 0 << QString();
    QTest::newRow("shared rich text") << 2 << 0 << u"富 文本"_s;
    QTest::newRow("phonetic guide left out") << 2 << 1 << u"東京"_s;
    // _x000D_ decodes to a carriage return, and the literal newline after it stays, giving CR LF.
    QTest::newRow("escaped carriage return") << 2 << 2 << u"第一行\r\n第二行"_s;
    QTest::newRow("preserved blanks") << 2 << 3 << u"  两头空格  "_s;
    // A t="str" formula reads its cached result, not the formula text.
    QTest::newRow("formula text result") << 2 << 4 << u"共享文本!"_s;
    // Booleans 1 and 0 read as TRUE and FALSE, and an error cell reads its code as stored.
    QTest::newRow("true") << 2 << 5 << u"TRUE"_s;
    QTest::newRow("false") << 2 << 6 << u"FALSE"_s;
    QTest::newRow("error value") << 2 << 7 << u"#DIV/0!"_s;
    // Row 4 has no r and follows row 3; its cells without r count from column A.
    QTest::newRow("row without number follows") << 3 << 0 << u"1"_s;
    QTest::newRow("cell without reference follows") << 3 << 1 << u"共享文本"_s;
    QTest::newRow("formula number result") << 3 << 3 << u"2"_s;
    QTest::newRow("counting resumes after a reference") << 3 << 4 << u"跟在 D4 之后"_s;
    // A lower-case reference and a number in exponent form are taken as written.
    QTest::newRow("lower-case reference, exponent") << 5 << 1 << u"-3.5E+20"_s;
}

void TstWorkbook::handMadeCellsRead()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);
    // The plain and the prefixed file have to give the same cell and the same 6 by 8 area.
    for (const QString &path : m_handMade) {
        QString err;
        const std::optional<CellGrid> grid = readFirstSheet(path, &err);
        QVERIFY2(grid, qPrintable(err));
        QCOMPARE(grid->text(row, column), expected);
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->columnCount(), 8);
    }
}

void TstWorkbook::unreadableFilesFail_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("errorStart");
    // Refusals start with one of two prefixes: cannotRead for files that cannot be opened or
    // parsed, and onlyXlsx for content recognised as an older binary workbook, whatever its name.
    const QString cannotRead = u"无法读取工作簿 "_s;
    const QString onlyXlsx = u"只能读取 .xlsx 工作簿"_s;
    const QByteArray compoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 old binary workbook", 29);
    // A fixture that cannot be written stops the whole run through qFatal rather than leaving a
    // row that tests nothing.
    const auto file = [&](const QString &name, const QByteArray &data) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            qFatal("cannot prepare %s", qPrintable(path));
        return path;
    };
    const auto zip = [&](const QString &name, const Parts &parts) {
        const QString path = m_dir.filePath(name);
        if (!writeZip(path, parts))
            qFatal("cannot prepare %s", qPrintable(path));
        return path;
    };
    // A directory named like a workbook, passed in as a file path.
    QDir(m_dir.path()).mkdir(u"folder.xlsx"_s);

    QTest::newRow("missing file") << m_dir.filePath(u"无此文件.xlsx"_s) << cannotRead;
    QTest::newRow("folder") << m_dir.filePath(u"folder.xlsx"_s) << cannotRead;
    // The same bytes under .xls, .XLS and .xlsx names give the same onlyXlsx refusal, so the check
    // goes by content, not by the extension.
    QTest::newRow("old binary workbook") << file(u"旧.xls"_s, compoundFile) << onlyXlsx;
    QTest::newRow("old binary, upper-case name") << file(u"OLD.XLS"_s, compoundFile) << onlyXlsx;
    QTest::newRow("old binary renamed") << file(u"renamed.xlsx"_s, compoundFile) << onlyXlsx;
    // Plain text and an empty file under a workbook's name both give the general refusal.
    QTest::newRow("text file") << file(u"text.xlsx"_s, "名称,数量\n") << cannotRead;
    QTest::newRow("empty file") << file(u"empty.xlsx"_s, QByteArray()) << cannotRead;
    QTest::newRow("zip without workbook")
        << zip(u"other.xlsx"_s, {{u"readme.txt"_s, "not a workbook"}}) << cannotRead;
    // The remaining rows reuse handMadeParts with one bad first-tab row each: an unclosed c
    // element, a shared string index past the five present, a column one past XFD, and row
    // 1048577, one past the last row.
    QTest::newRow("broken sheet XML")
        << zip(u"broken.xlsx"_s, handMadeParts(false, "<row r=\"1\"><c r=\"A1\"><v>1</v></row>")) << cannotRead;
    QTest::newRow("shared string out of range")
        << zip(u"index.xlsx"_s, handMadeParts(false, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row>"))
        << cannotRead;
    QTest::newRow("reference beyond the sheet")
        << zip(u"far.xlsx"_s, handMadeParts(false, "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"))
        << cannotRead;
    QTest::newRow("row beyond the sheet")
        << zip(u"deep.xlsx"_s, handMadeParts(false, "<row r=\"1048577\"><c><v>1</v></c></row>")) << cannotRead;
}

void TstWorkbook::unreadableFilesFail()
{
    QFETCH(QString, path);
    QFETCH(QString, errorStart);
    QString err;
    QVERIFY(!readFirstSheet(path, &err));
    QVERIFY2(err.startsWith(errorStart), qPrintable(err));
    // The message has to name the file by its file name, so the user can tell which file failed.
    QVERIFY2(err.contains(QFileInfo(path).fileName()), qPrintable(err));
}

void TstWorkbook::faultyWorkbooksAreNotWritten_data()
{
    // Each row carries a whole Workbook, made possible by the Q_DECLARE_METATYPE above, and a
    // fragment the refusal has to contain.
    QTest::addColumn<Workbook>("book");
    QTest::addColumn<QString>("fragment");
    // oneSheet builds a sheet with one valid cell and then lets the caller add the fault, so each
    // workbook differs from a valid one in a single way. The empty default std::function is
    // skipped by the if.
    const auto oneSheet = [](const QString &name, const std::function<void(Sheet &)> &more = {}) {
        Workbook b;
        Sheet &s = b.addSheet(name);
        s.setText(0, 0, u"内容"_s);
        if (more)
            more(s);
        return b;
    };
    // Sheet and SHEET differ only by letter case and have to count as the same name.
    Workbook twoSheets;
    twoSheets.addSheet(u"Sheet"_s);
    twoSheets.addSheet(u"SHEET"_s);
    // A1:B2 and B2:C3 share B2.
    const Workbook overlap = oneSheet(u"表"_s, [](Sheet &s) {
        s.merge(0, 0, 1, 1);
        s.merge(1, 1, 2, 2);
    });
    // merge(3,3,3,3) spans the single cell D4.
    const Workbook single = oneSheet(u"表"_s, [](Sheet &s) { s.merge(3, 3, 3, 3); });
    const Workbook nan = oneSheet(u"表"_s, [](Sheet &s) { s.setNumber(1, 1, std::numeric_limits<double>::quiet_NaN()); });
    const Workbook inf = oneSheet(u"表"_s, [](Sheet &s) { s.setNumber(1, 1, std::numeric_limits<double>::infinity()); });
    // Row index 1048576 is one past the last and is reported one-based as row 1048577. Errors
    // count rows and columns from 1, as the 第 2 行第 2 列 fragment for cell (1,1) shows.
    const Workbook deep = oneSheet(u"表"_s, [](Sheet &s) { s.setText(1048576, 0, u"太深"_s); });
    const Workbook negative = oneSheet(u"表"_s, [](Sheet &s) { s.setText(0, -1, u"负列"_s); });
    // Column index 16384 is one past the last column, XFD at 16383.
    const Workbook wide = oneSheet(u"表"_s, [](Sheet &s) { s.setColumnWidth(16384, 10); });

    QTest::newRow("slash in sheet name") << oneSheet(u"门/窗"_s) << u"门/窗"_s;
    // 32 characters against a limit the message gives as 31.
    QTest::newRow("sheet name too long") << oneSheet(QString(32, u'长')) << u"31"_s;
    QTest::newRow("empty sheet name") << oneSheet(QString()) << u"名称为空"_s;
    QTest::newRow("names equal but for case") << twoSheets << u"重名"_s;
    QTest::newRow("overlapping merges") << overlap << u"重叠"_s;
    QTest::newRow("one-cell merge") << single << u"一个单元格"_s;
    QTest::newRow("not a number") << nan << u"第 2 行第 2 列"_s;
    QTest::newRow("infinite") << inf << u"第 2 行第 2 列"_s;
    QTest::newRow("row beyond the sheet") << deep << u"第 1048577 行"_s;
    QTest::newRow("negative column") << negative << u"超出"_s;
    QTest::newRow("column width beyond the sheet") << wide << u"列宽"_s;
}

void TstWorkbook::faultyWorkbooksAreNotWritten()
{
    QFETCH(Workbook, book);
    QFETCH(QString, fragment);
    // The data tag names the target, so each row writes to its own path and a file left by one row
    // cannot pass another row's existence check.
    const QString path = m_dir.filePath(u"faulty-%1.xlsx"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
    QString err;
    QVERIFY(!writeXlsx(book, path, &err));
    QVERIFY2(err.startsWith(u"无法写入工作簿 "_s) && err.contains(fragment), qPrintable(err));
    // A refused workbook has to leave no file at all, not even a partial one.
    QVERIFY(!QFile::exists(path));
}

void TstWorkbook::failedWriteKeepsExistingFile()
{
    Workbook book;
    book.addSheet(u"表"_s).setText(0, 0, u"内容"_s);
    QString err;
    // The missing parent folder makes the write fail, and the message names that folder.
    QVERIFY(!writeXlsx(book, m_dir.filePath(u"no-such-folder/x.xlsx"_s), &err));
    QVERIFY2(err.contains(u"no-such-folder"_s), qPrintable(err));

    // A rejected workbook leaves the earlier file as it was.
    const QString path = m_dir.filePath(u"kept.xlsx"_s);
    QVERIFY2(writeXlsx(book, path, &err), qPrintable(err));
    // A second sheet with the same name makes the workbook invalid, so this write to the same path
    // is refused after a good one has already put a file there.
    book.addSheet(u"表"_s);
    QVERIFY(!writeXlsx(book, path, &err));
    const std::optional<CellGrid> grid = readFirstSheet(path, &err);
    QVERIFY2(grid, qPrintable(err));
    // The earlier file still reads with its original content.
    QCOMPARE(grid->text(0, 0), u"内容"_s);
}

namespace {
// The process's peak resident size so far, in kilobytes.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the high-water mark of the whole process, so it only rises; differences taken
    // from it show new peaks, not memory currently in use.
    return usage.ru_maxrss;
}
} // namespace

void TstWorkbook::wideSparseSheetReadsInLittleMemory()
{
    // One cell in the last column (XFD) of each of 2,000 rows: a file of a few kilobytes. Padding
    // every row out to that column would hold 32 million cells.
    const int rows = 2000;
    // Zero-based 16383 is column XFD, the last one.
    const int lastColumn = 16383;
    Workbook book;
    Sheet &sheet = book.addSheet(u"宽表"_s);
    for (int r = 0; r < rows; ++r)
        sheet.setText(r, lastColumn, u"格%1"_s.arg(r));
    // A1 gets a value too, so row 0 has cells at both ends.
    sheet.setText(0, 0, u"首格"_s);
    const QString path = m_dir.filePath(u"wide.xlsx"_s);
    QString err;
    QVERIFY2(writeXlsx(book, path, &err), qPrintable(err));
    // The sparse sheet has to stay under 100 KB on disk for its 2,001 filled cells; the failure
    // message gives the actual size.
    QVERIFY2(QFileInfo(path).size() < 100 * 1024, qPrintable(QString::number(QFileInfo(path).size())));

    // The read may raise the process peak by less than 64 MB (64 × 1024 KB) over what it was
    // before the call.
    const long before = peakKilobytes();
    const std::optional<CellGrid> grid = readFirstSheet(path, &err);
    QVERIFY2(grid, qPrintable(err));
    const long grown = peakKilobytes() - before;
    QVERIFY2(grown < 64 * 1024, qPrintable(u"peak grew by %1 KB"_s.arg(grown)));

    // The grid still reports the full 2,000 by 16,384 area.
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->columnCount(), lastColumn + 1);
    QCOMPARE(grid->text(0, 0), u"首格"_s);
    QCOMPARE(grid->text(1999, lastColumn), u"格1999"_s);
    QCOMPARE(grid->text(1999, lastColumn - 1), QString());
    // Index 2000 is past the last row and reads empty.
    QCOMPARE(grid->text(rows, lastColumn), QString());
    // row() gives one full-width list of 16,384 strings for the row asked for, with the value at
    // its end.
    const QStringList last = grid->row(1999);
    QCOMPARE(last.size(), lastColumn + 1);
    QCOMPARE(last.constLast(), u"格1999"_s);
}

void TstWorkbook::showWorkbookOpensAFreshFile()
{
    // installScriptedMessages replaces message boxes and desktop opening with a recorder: shown
    // collects the messages and openedWithDesktop the paths handed to the desktop.
    ScriptedMessages *seam = installScriptedMessages();
    Workbook book;
    book.addSheet(u"统计"_s).setNumber(0, 0, 0.85);
    QString first;
    QString second;
    // Showing the same workbook twice under the same title has to give two separate files.
    QVERIFY(showWorkbook(nullptr, book, u"统计/报表"_s, &first));
    QVERIFY(showWorkbook(nullptr, book, u"统计/报表"_s, &second));
    // A successful show neither asks nor reports anything.
    QVERIFY(seam->shown.isEmpty());
    QCOMPARE(seam->openedWithDesktop, (QStringList{first, second}));
    QVERIFY(first != second);
    QString err;
    for (const QString &path : {first, second}) {
        const QFileInfo info(path);
        // In the program's own temporary folder, which no other user may enter.
        QCOMPARE(info.absolutePath(), QFileInfo(temporaryFolder()).absoluteFilePath());
        QVERIFY(!QFileInfo(info.absolutePath()).isSymLink());
        // The mask keeps only Qt's permission flags, so the folder has to be readable, writable
        // and enterable by its owner and by no group or other user.
        QCOMPARE(QFileInfo(info.absolutePath()).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                     | QFileDevice::WriteUser | QFileDevice::ExeUser);
        // The title's slash is dropped from the file name, which starts with the rest of the title
        // and a dash and ends in .xlsx.
        QVERIFY2(info.fileName().startsWith(u"统计报表-"_s) && info.fileName().endsWith(u".xlsx"_s),
                 qPrintable(path));
        const std::optional<CellGrid> grid = readFirstSheet(path, &err);
        QVERIFY2(grid, qPrintable(err));
        QCOMPARE(grid->text(0, 0), u"0.85"_s);
    }
    // The program's end takes the temporary files away.
    removeShownWorkbooks();
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(!QFileInfo::exists(second));
}

// A workbook that cannot be written is reported with its cause and leaves no file; where no
// program opens it, the user is told its full path and may keep a copy, which outlives the
// temporary file.
void TstWorkbook::showWorkbookFailures()
{
    // The process id in the stem keeps files from other runs out of the leftovers count.
    const QString stem = u"tst_workbook_%1"_s.arg(QCoreApplication::applicationPid());
    // leftovers lists the files in the system temporary folder whose names start with the stem and
    // a dash.
    const auto leftovers = [&] { return QDir::temp().entryList({stem + u"-*.xlsx"_s}); };

    ScriptedMessages *seam = installScriptedMessages();
    Workbook faulty;
    // A colon in the sheet name makes the workbook invalid, so showWorkbook fails with one message
    // naming the sheet and opens nothing.
    faulty.addSheet(u"a:b"_s);
    QVERIFY(!showWorkbook(nullptr, faulty, stem));
    QCOMPARE(seam->shown.size(), 1);
    QVERIFY2(seam->lastText().contains(u"a:b"_s), qPrintable(seam->lastText()));
    QVERIFY(seam->openedWithDesktop.isEmpty());
    QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(u' ')));

    seam->clear();
    // With desktopOpens false the scripted desktop fails to open the file, which leads to the path
    // message and the copy offer.
    seam->desktopOpens = false;
    Workbook book;
    book.addSheet(u"表"_s).setText(0, 0, u"内容"_s);
    QString path;
    const QString copy = m_dir.filePath(u"副本"_s);
    // fileNames supplies the save dialog's answer without an extension, and the copy lands at
    // 副本.xlsx.
    seam->fileNames << copy;
    QVERIFY(showWorkbook(nullptr, book, stem, &path));
    // The desktop is still asked to open the temporary file before the failure.
    QCOMPARE(seam->openedWithDesktop, QStringList{path});
    QCOMPARE(seam->shown.size(), 2);
    QVERIFY2(seam->shown.at(0).text.contains(QDir::toNativeSeparators(path)), qPrintable(seam->shown.at(0).text));
    // The first message offers the copy with Yes and No, and its text carries the path in native
    // separators.
    QCOMPARE(seam->shown.at(0).buttons, MsgButtons::YesNo);
    // The second message tells where the copy went.
    QVERIFY(seam->shown.at(1).text.contains(m_dir.filePath(u"副本.xlsx"_s)));
    removeShownWorkbooks();
    // Removing shown workbooks deletes the temporary file but not the copy, which still reads.
    QVERIFY(!QFileInfo::exists(path));
    QString err;
    const std::optional<CellGrid> grid = readFirstSheet(m_dir.filePath(u"副本.xlsx"_s), &err);
    QVERIFY2(grid, qPrintable(err));
    QCOMPARE(grid->text(0, 0), u"内容"_s);

    // Declining the copy still leaves the user knowing where the file is, and nothing else asked.
    seam->clear();
    // The scripted No declines the copy, so only the first message appears.
    seam->answers << MsgAnswer::No;
    QVERIFY(showWorkbook(nullptr, book, stem, &path));
    QCOMPARE(seam->shown.size(), 1);
    removeShownWorkbooks();
    QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(u' ')));
}

// The disk fills up between the choice of the copy's place and its writing.
class FullDiskAfterChoice : public ScriptedMessages
{
public:
    // Holds the size limit from the dialog's answer until the test resets it.
    std::unique_ptr<testfixture::FileSizeLimit> limit;
    QString saveFileName(QWidget *w, const QString &t, const QString &s, const QString &f) override
    {
        // The scripted answer is taken first and the limit of 64 set only afterwards, so the
        // temporary workbook is already written when the copy meets the limit.
        const QString name = ScriptedMessages::saveFileName(w, t, s, f);
        limit = std::make_unique<testfixture::FileSizeLimit>(64);
        return name;
    }
};

// Replacing an earlier copy that cannot be written keeps the earlier copy whole and says why.
void TstWorkbook::copyOverAnOldFileKeepsItOnAFullDisk()
{
    // This seam is a FullDiskAfterChoice, passed to installMessages directly instead of through
    // installScriptedMessages.
    auto *seam = new FullDiskAfterChoice;
    installMessages(seam);
    seam->desktopOpens = false;
    const QString target = m_dir.filePath(u"旧副本.xlsx"_s);
    // An earlier 8-byte file at the copy's target, whose content has to survive the failed
    // replacement.
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old copy");
    old.close();
    // The dialog answers with the existing file's path, so the replace question follows.
    seam->fileNames << target;
    Workbook book;
    book.addSheet(u"表"_s).setText(0, 0, u"内容"_s);
    QString path;
    QVERIFY(showWorkbook(nullptr, book, u"copy"_s, &path));
    // The limit is lifted before cleanup, so removing the temporary workbook is not subject to it.
    seam->limit.reset();
    removeShownWorkbooks();
    // Where to copy, replace it, then the failure with its cause.
    QCOMPARE(seam->shown.size(), 3);
    // The third message is critical and names the target in native separators.
    QCOMPARE(seam->shown.at(2).icon, MsgIcon::Critical);
    QVERIFY2(seam->lastText().contains(QDir::toNativeSeparators(target)), qPrintable(seam->lastText()));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old copy"));
}

namespace {
// Writes the bytes and sets the modification time, as a spreadsheet program saving at a given
// moment would. The flush comes before setFileTime so that no buffered data, written out when the
// file closes, lands after the time is set. Returns false if any step fails.
bool saveAs(const QString &path, const QByteArray &bytes, const QDateTime &time)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush()
        && f.setFileTime(time, QFileDevice::FileModificationTime);
}

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty content.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void TstWorkbook::aWorkbookSavedIntoIsKept_data()
{
    QTest::addColumn<QString>("save");     // what the user did in the spreadsheet program
    QTest::addColumn<QString>("cleaning"); // which cleaning came first
    // Whether the file ends up in the documents folder.
    QTest::addColumn<bool>("kept");
    QTest::newRow("untouched, at the end") << u"none"_s << u"end"_s << false;
    QTest::newRow("untouched, at the next start") << u"none"_s << u"start"_s << false;
    QTest::newRow("saved with more rows, at the end") << u"grown"_s << u"end"_s << true;
    QTest::newRow("saved with more rows, at the next start") << u"grown"_s << u"start"_s << true;
    QTest::newRow("saved at the same size, at the end") << u"same size"_s << u"end"_s << true;
    QTest::newRow("saved at the same size, at the next start") << u"same size"_s << u"start"_s << true;
    // The spreadsheet program still had it open when the program ended.
    QTest::newRow("saved after the program ended") << u"after the end"_s << u"end"_s << true;
    // The spreadsheet program's own save dialog opens in the workbook's folder.
    QTest::newRow("saved under another name beside it") << u"another name"_s << u"start"_s << false;
}

// An exported workbook the user saved into (采购数量 typed in) survives the program's end and the
// next start's cleaning; it ends in the user's documents folder, said where. One left as written
// goes; a file the user saved beside it under another name stays.
void TstWorkbook::aWorkbookSavedIntoIsKept()
{
    QFETCH(QString, save);
    QFETCH(QString, cleaning);
    QFETCH(bool, kept);
    QTemporaryDir root;
    // PrivateHome moves the home folder under root for this row. The row expects the temporary
    // folder at root/tmp and the documents folder at root/home/Documents.
    const testfixture::PrivateHome home(root.path());
    installScriptedMessages();
    Workbook book;
    book.addSheet(u"采购"_s).setText(0, 0, u"采购数量"_s);
    QString path;
    QVERIFY(showWorkbook(nullptr, book, u"材料统计"_s, &path));
    QVERIFY(path.startsWith(root.path() + u"/tmp/"_s));
    const QByteArray written = contents(path);
    // later is five seconds after the file was written, so a save shows as a newer modification
    // time.
    const QDateTime later = QFileInfo(path).lastModified().addSecs(5);
    QByteArray saved = written;
    // grown appends 512 bytes. same size flips the lowest bit of the last byte, keeping the length
    // so that only content and time differ.
    if (save == u"grown"_s)
        saved += QByteArray(512, 'r');
    else if (save == u"same size"_s)
        saved[saved.size() - 1] = saved.back() ^ 1;
    // other sits beside the workbook in the temporary folder, as a save under another name from
    // that folder would.
    const QString other = QFileInfo(path).dir().filePath(u"采购单.xlsx"_s);
    // The other-name file is dated two days before later, yet it still has to be left where it is.
    if (save == u"another name"_s)
        QVERIFY(saveAs(other, saved + "other", later.addDays(-2)));
    else if (save != u"none"_s && save != u"after the end"_s)
        QVERIFY(saveAs(path, saved, later));

    const QString documents = root.path() + u"/home/Documents/"_s + QFileInfo(path).fileName();
    QStringList said;
    // With cleaning end, the end-of-program steps run now: shown workbooks are removed, then saved
    // ones are moved to documents and their new paths returned.
    if (cleaning == u"end"_s) {
        removeShownWorkbooks();
        said = keepSavedWorkbooks();
        // For a save after the end, the end found the file untouched and deleted it. The
        // spreadsheet program then writes it again at the same path with newer content.
        if (save == u"after the end"_s) {
            QVERIFY(said.isEmpty());
            QVERIFY(!QFileInfo::exists(path));
            saved += "later";
            QVERIFY(saveAs(path, saved, later));
        }
    }
    // The next start's cleaning, run with a time 60 seconds ahead of now.
    removeStaleTemporaries(QDateTime::currentDateTime().addSecs(60));
    // When the start came first, or the file reappeared after the end, the file exists only if it
    // is to be kept, and a further end then moves it.
    if (cleaning == u"start"_s || save == u"after the end"_s) {
        QCOMPARE(QFileInfo::exists(path), kept);
        // The end of the run that followed takes it to the documents folder.
        removeShownWorkbooks();
        said = keepSavedWorkbooks();
    }
    // Whatever happened, the temporary path is gone by now, and said lists the documents path only
    // when kept.
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(said, kept ? QStringList{documents} : QStringList());
    QCOMPARE(QFileInfo::exists(documents), kept);
    if (kept)
        QCOMPARE(contents(documents), saved);
    // Nothing of it stays in the temporary folder once it went: no note, no copy.
    removeStaleTemporaries(QDateTime::currentDateTime().addSecs(60));
    // Only the other-name file may remain in the temporary folder, hidden entries included.
    QCOMPARE(QDir(temporaryFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             save == u"another name"_s ? QStringList{QFileInfo(other).fileName()} : QStringList());
}

// QTEST_MAIN runs the slots, and the moc include compiles the Q_OBJECT class declared in this
// source file.
QTEST_MAIN(TstWorkbook)
#include "tst_workbook.moc"
