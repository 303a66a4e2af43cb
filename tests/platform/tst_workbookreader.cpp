// The workbook reader as a stream: it keeps only the area the caller reads, refuses formula cells
// that carry no result, names files of other kinds, and reads any crafted workbook within its
// bounds or refuses it as too large.
#include "platform/workbook.h"
#include "zipparts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

// GCC names AddressSanitizer with a macro of its own; clang answers through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VELMORRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORRA_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VELMORRA_ADDRESS_SANITIZER
// Defaults to 0 so that the #if below keeps the memory check in every build except one under the
// sanitizer.
#define VELMORRA_ADDRESS_SANITIZER 0
#endif

using namespace Qt::StringLiterals;
using namespace platform;
using namespace zipparts;

// Lets SheetArea travel in QTest data columns.
Q_DECLARE_METATYPE(platform::SheetArea)

namespace {

// The process's peak resident size so far, in kilobytes.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // High-water mark of the whole process; it never falls, so a later check also sees every
    // earlier peak.
    return usage.ru_maxrss;
}

// Rows 1 to 4 with a gap after them; shared string 1 is empty, so column A of row 3 is empty
// though a cell stands there.
const QByteArray areaRows =
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1</v></c>"
    "<c r=\"E1\" t=\"inlineStr\"><is><t>远处</t></is></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>乙</t></is></c>"
    "<c r=\"B2\" t=\"str\"><f>\"\"</f><v></v></c>" // a formula whose result is an empty text
    "<c r=\"C2\"><f>1+1</f><v></v></c></row>"       // a formula without a result, as openpyxl writes it
    "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\"><v>3</v></c></row>"
    "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>丁</t></is></c><c r=\"B4\"><f>B1</f></c></row>"
    "<row r=\"6\"><c r=\"A6\"><v>6</v></c></row>";
// Index 0 is 甲 and index 1 is the empty text that A3 refers to.
const QByteArray areaStrings = "<si><t>甲</t></si><si><t></t></si>";

} // namespace

// Reads zip files built in m_dir through zipparts and checks cells, refusals and peak memory.
class TstWorkbookReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keepsOnlyTheAreaRead_data();
    void keepsOnlyTheAreaRead();
    void otherFilesAreNamed_data();
    void otherFilesAreNamed();
    void craftedWorkbooksStayBounded_data();
    void craftedWorkbooksStayBounded();
    void datesReadAsTheSheetShowsThem_data();
    void datesReadAsTheSheetShowsThem();
    void mergedColumnAReadsOn_data();
    void mergedColumnAReadsOn();
    void columnAEndsWhereTheSheetShowsItEmpty_data();
    void columnAEndsWhereTheSheetShowsItEmpty();

private:
    // Writes the parts, plus any RepeatedPart whose body is a unit repeated many times, into m_dir
    // and returns the path; a failure stops the run.
    QString zip(const QString &name, const Parts &parts, const QList<RepeatedPart> &repeated = {});
    QTemporaryDir m_dir;
    // Peak memory at the start of the run, the base for the bound in craftedWorkbooksStayBounded.
    long m_startPeak = 0;
};

void TstWorkbookReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Taken before any workbook is read, so the growth check covers every file read after it.
    m_startPeak = peakKilobytes();
}

QString TstWorkbookReader::zip(const QString &name, const Parts &parts, const QList<RepeatedPart> &repeated)
{
    const QString path = m_dir.filePath(name);
    if (!writeZip(path, parts, repeated))
        qFatal("cannot prepare %s", qPrintable(path));
    return path;
}

void TstWorkbookReader::keepsOnlyTheAreaRead_data()
{
    // A SheetArea gives the columns to read and whether to stop at the first row whose column A is
    // empty; the default reads the whole sheet.
    QTest::addColumn<SheetArea>("area");
    QTest::addColumn<QStringList>("rows");   // cells joined by "|"
    QTest::addColumn<QString>("refusedCell"); // the formula cell named by the refusal
    // Two columns, stopping at row 3, whose A is the empty shared string. B2's formula result is
    // empty text and C2 lies outside, so nothing is refused.
    QTest::newRow("two columns to the first empty A") << SheetArea{2, true} << QStringList{u"甲|1"_s, u"乙|"_s}
                                                      << QString();
    // Three columns take in C2, a formula with an empty value, and the whole read is refused with
    // that cell named.
    QTest::newRow("the cell without a result is kept") << SheetArea{3, true} << QStringList() << u"C2 单元格（第2行C列）"_s;
    // Without the stop, every row is read in one column. Row 3's empty string and the absent row 5
    // give empty entries, and B4 stays outside.
    QTest::newRow("column A down to the gap") << SheetArea{1, false}
                                              << QStringList{u"甲"_s, u"乙"_s, QString(), u"丁"_s, QString(), u"6"_s}
                                              << QString();
    // Two columns without the stop reach row 4, where B4 has a formula and no value element at
    // all.
    QTest::newRow("a formula without any value") << SheetArea{2, false} << QStringList() << u"B4 单元格（第4行B列）"_s;
    // The whole sheet meets C2 before B4, so C2 is the cell named.
    QTest::newRow("the whole sheet") << SheetArea{} << QStringList() << u"C2 单元格"_s;
}

void TstWorkbookReader::keepsOnlyTheAreaRead()
{
    QFETCH(SheetArea, area);
    QFETCH(QStringList, rows);
    QFETCH(QString, refusedCell);
    const QString path = zip(u"area.xlsx"_s, workbookParts(areaRows, areaStrings));
    QString err;
    const std::optional<CellGrid> grid = readFirstSheet(path, &err, area);
    if (!refusedCell.isEmpty()) {
        QVERIFY(!grid);
        QVERIFY2(err.startsWith(u"无法读取工作簿 "_s) && err.contains(refusedCell)
                     && err.contains(u"请先用电子表格程序打开并保存此工作簿"_s),
                 qPrintable(err));
        return;
    }
    QVERIFY2(grid, qPrintable(err));
    QCOMPARE(grid->sheetName(), u"表一"_s);
    QStringList read;
    for (int r = 0; r < grid->rowCount(); ++r)
        read << grid->row(r).join(u'|');
    QCOMPARE(read, rows);
    // The grid never holds more columns than the area asks for, even though E1 exists.
    QVERIFY(grid->columnCount() <= area.columns);
}

void TstWorkbookReader::otherFilesAreNamed_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // %1 takes the path and %2 the kind of file the reader reports.
    const QString spreadsheet = u"只能读取 .xlsx 工作簿：%1 是 %2，请用电子表格程序另存为 .xlsx 后再读取"_s;
    const QString document = u"无法读取工作簿 %1：这是 %2，不是工作簿，请选择 .xlsx 工作簿"_s;
    // odf builds a zip with a mimetype part, a content part and a manifest; its type string makes
    // it a spreadsheet or a text document.
    const auto odf = [&](const QString &name, const QByteArray &type) {
        return zip(name, {{u"mimetype"_s, type}, {u"content.xml"_s, "<office:document-content/>"},
                          {u"META-INF/manifest.xml"_s, "<manifest:manifest/>"}});
    };
    // office adds a zero-filled xl/workbook.bin part to what workbookParts builds from the given
    // type.
    const auto office = [&](const QString &name, const QByteArray &type) {
        Parts parts = workbookParts(type);
        parts.append({u"xl/workbook.bin"_s, QByteArray(64, '\0')});
        return zip(name, parts);
    };
    const QString ods = odf(u"表.ods"_s, "application/vnd.oasis.opendocument.spreadsheet");
    // The renamed spreadsheet gets the same message as the .ods one, so the kind comes from the
    // content.
    const QString odsRenamed = odf(u"改名.xlsx"_s, "application/vnd.oasis.opendocument.spreadsheet");
    const QString odt = odf(u"文.odt"_s, "application/vnd.oasis.opendocument.text");
    const QString xlsb = office(u"二进制.xlsb"_s, "application/vnd.ms-excel.sheet.binary.macroEnabled.main");
    const QString docx = office(u"文.docx"_s,
                                "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    const QString other = zip(u"包.zip"_s, {{u"readme.txt"_s, "not a workbook"}});
    // A package with content types but no relationships is a workbook that lost a part.
    Parts lost = workbookParts(QByteArray(), QByteArray());
    // Removes the second part, which the expected message names as _rels/.rels.
    lost.removeAt(1);
    const QString damaged = zip(u"缺部分.xlsx"_s, lost);

    QTest::newRow("OpenDocument spreadsheet") << ods << spreadsheet.arg(ods, u"OpenDocument 电子表格（.ods）"_s);
    QTest::newRow("OpenDocument spreadsheet under another name")
        << odsRenamed << spreadsheet.arg(odsRenamed, u"OpenDocument 电子表格（.ods）"_s);
    QTest::newRow("OpenDocument text") << odt << document.arg(odt, u"OpenDocument 文档"_s);
    QTest::newRow("binary workbook") << xlsb << u"只能读取 .xlsx 工作簿：%1 是二进制工作簿（.xlsb），请用电子表格程序另存为 .xlsx 后再读取"_s.arg(xlsb);
    QTest::newRow("word document") << docx << document.arg(docx, u"Word 文档（.docx）"_s);
    QTest::newRow("other zip") << other << document.arg(other, u"zip 压缩文件"_s);
    QTest::newRow("damaged workbook") << damaged << u"无法读取工作簿 %1：文件已损坏（缺少 _rels/.rels）"_s.arg(damaged);
    // A download stopped part way: the zip's directory, at its end, is missing.
    const QString whole = zip(u"完整.xlsx"_s, workbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", {}));
    const QString cut = m_dir.filePath(u"截断.xlsx"_s);
    {
        QFile in(whole);
        QFile out(cut);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            qFatal("cannot prepare %s", qPrintable(cut));
        // Keeps the first 60 % of a valid package's bytes: the entries start correctly, but the
        // directory at the end is gone.
        out.write(in.read(in.size() * 6 / 10));
    }
    const QString text = m_dir.filePath(u"文本.xlsx"_s);
    {
        QFile out(text);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot prepare %s", qPrintable(text));
        // Plain text under a workbook's name.
        out.write("门窗名称：推拉窗\t101\n");
    }
    // Compound files: an old workbook, and a workbook with a password to open it (its encrypted
    // package with the stream EncryptionInfo, here in the second directory sector).
    const auto compound = [&](const QString &name, const QByteArray &streamName, int sector) {
        // The buffer holds the eight signature bytes, 504 zero bytes to fill the first 512-byte
        // sector, then sector + 1 sectors of 512 bytes each: 1024 bytes in all for sector 0, 1536
        // for sector 1.
        QByteArray bytes = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504 + 512 * (sector + 1), '\0');
        // entry writes a directory entry at offset at. The name goes in as UTF-16, with each ASCII
        // byte in the low position. Offset at + 64 takes the name's byte length counting a
        // terminator (22 for Root Entry), and at + 66 takes the kind passed in.
        const auto entry = [&](int at, const QByteArray &ascii, char kind) {
            for (qsizetype i = 0; i < ascii.size(); ++i)
                bytes[at + 2 * i] = ascii[i];
            bytes[at + 64] = char(2 * ascii.size() + 2);
            bytes[at + 66] = kind;
        };
        // The root entry starts the first directory sector at 512. The named stream goes 256 bytes
        // into directory sector number sector: offset 768 for sector 0, 1280 for sector 1.
        entry(512, "Root Entry", 5);
        entry(512 * (sector + 1) + 256, streamName, 2);
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot prepare %s", qPrintable(path));
        return path;
    };
    const QString old = compound(u"旧.xlsx"_s, "Workbook", 0);
    // With EncryptionInfo in the second directory sector, the reader has to look past the first
    // sector to find it.
    const QString encrypted = compound(u"加密.xlsx"_s, "EncryptionInfo", 1);
    // Under a .xls name, the password message still takes the place of the old-workbook one.
    const QString encryptedXls = compound(u"加密.xls"_s, "EncryptionInfo", 0);
    const QString protectedText = u"无法读取工作簿 %1：工作簿设有打开密码，文件已加密，无法读取。"
                                  "请在电子表格程序中用密码打开它，另存一份不设密码的 .xlsx 工作簿，再读取这份副本"_s;
    QTest::newRow("old workbook under a new name")
        << old << u"只能读取 .xlsx 工作簿：%1 是旧式的 .xls 文件，请用电子表格程序另存为 .xlsx 后再读取"_s.arg(old);
    QTest::newRow("workbook with a password") << encrypted << protectedText.arg(encrypted);
    QTest::newRow("workbook with a password, named .xls") << encryptedXls << protectedText.arg(encryptedXls);
    QTest::newRow("cut short") << cut
                               << u"无法读取工作簿 %1：文件已损坏或不完整（可能没有下载或复制完），请重新取得完整的工作簿"_s.arg(cut);
    QTest::newRow("text under a workbook's name") << text << u"无法读取工作簿 %1：不是 .xlsx 工作簿"_s.arg(text);
}

void TstWorkbookReader::otherFilesAreNamed()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QString err;
    QVERIFY(!readFirstSheet(path, &err));
    // The whole message is compared, path and wording included.
    QCOMPARE(err, expected);
}

void TstWorkbookReader::craftedWorkbooksStayBounded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<SheetArea>("area");
    QTest::addColumn<QString>("refusal"); // empty: read
    const QString tooLarge = u"工作簿过大"_s;
    // Four columns, stopping at the first empty column A, which is enough for the three formula
    // rows.
    const SheetArea formulaArea{4, true};
    // sheet writes a shared strings part and a sheet1.xml whose body is head, then unit repeated
    // repeat times, then tail.
    const auto sheet = [&](const QString &name, const QByteArray &head, const QByteArray &unit, qint64 repeat,
                           const QByteArray &tail, const QByteArray &strings = QByteArray()) {
        Parts parts = workbookParts();
        parts.append({u"xl/sharedStrings.xml"_s, stringsHead + strings + stringsTail});
        return zip(name, parts, {{u"xl/worksheets/sheet1.xml"_s, sheetHead + head, unit, repeat, tail + sheetTail}});
    };
    // A row of four number cells with no r, so every row follows the last one and column A never
    // becomes empty.
    const QByteArray fourCells = "<row>" + QByteArray("<c><v>1</v></c>").repeated(4) + "</row>";
    const QByteArray formulaRows = "<row r=\"1\"><c t=\"inlineStr\"><is><t>门窗名称：甲</t></is></c></row>"
                                   "<row r=\"2\"><c t=\"inlineStr\"><is><t>型材名称</t></is></c></row>"
                                   "<row r=\"3\"><c t=\"inlineStr\"><is><t>框料</t></is></c><c><v>2</v></c></row>";

    // Each file is a few megabytes or less; unpacked, it holds millions of cells.
    const QString manyCells = sheet(u"cells.xlsx"_s, {}, fourCells, 1000000, {});
    // Four million cells: column A never becomes empty, so even formulaArea does not end early and
    // the read is refused as too large.
    QTest::newRow("many cells kept") << manyCells << SheetArea{} << tooLarge;
    QTest::newRow("many cells, the formula area") << manyCells << formulaArea << tooLarge;
    // Rows 1 to 3 hold the formula rows, row 4 is absent, and row 5 holds six million empty cells
    // at XFD5. The area stops at row 4, so that read succeeds without reaching row 5, while the
    // whole sheet is refused.
    const QString belowGap = sheet(u"below.xlsx"_s, formulaRows + "<row r=\"5\">", "<c r=\"XFD5\"/>", 6000000, "</row>");
    QTest::newRow("formula rows above a huge sheet") << belowGap << formulaArea << QString();
    QTest::newRow("the whole of that sheet") << belowGap << SheetArea{} << tooLarge;
    {
        Parts parts = workbookParts();
        // Five million shared strings, with the sheet's only cell referring to the last one, index
        // count - 1.
        const qint64 count = 5000000;
        parts.append({u"xl/worksheets/sheet1.xml"_s,
                      sheetHead + "<row><c t=\"s\"><v>" + QByteArray::number(count - 1) + "</v></c></row>" + sheetTail});
        QTest::newRow("the last of many shared strings")
            << zip(u"strings.xlsx"_s, parts, {{u"xl/sharedStrings.xml"_s, stringsHead, "<si><t>串</t></si>", count, stringsTail}})
            << formulaArea << tooLarge;
    }
    // Six million XFD1 cells with no row around them, read as the whole sheet.
    QTest::newRow("cells far beyond the area") << sheet(u"far.xlsx"_s, {}, "<c r=\"XFD1\"/>", 6000000, {})
                                               << SheetArea{} << tooLarge;
    // One inline text of thirty million 长 characters, about 90 MB as UTF-8.
    QTest::newRow("one long text") << sheet(u"long.xlsx"_s, "<row><c t=\"inlineStr\"><is><t>", "长", 30000000, "</t></is></c></row>")
                                   << formulaArea << tooLarge;
    {
        // 400,000 attributes named a0 to a399999 on a single c element; repeat 0 leaves the head
        // as the whole body.
        QByteArray attributes;
        for (int i = 0; i < 400000; ++i)
            attributes += "a" + QByteArray::number(i) + "=\"\" ";
        QTest::newRow("one tag with many distinct attributes")
            << sheet(u"distinct.xlsx"_s, "<row><c " + attributes + "><v>1</v></c></row>", {}, 0, {}) << formulaArea
            << tooLarge;
    }
    // A million nested x elements inside a row, refused with a nesting message.
    QTest::newRow("deep nesting") << sheet(u"deep.xlsx"_s, "<row>", "<x>", 1000000, {}) << formulaArea
                                  << u"嵌套超过"_s;
    {
        Parts parts = workbookParts(formulaRows, {});
        // parts[2], workbook.xml, gets an internal DTD whose entity b expands a eight times; the
        // reader refuses it as a document type definition.
        parts[2].second.replace("<workbook ", "<!DOCTYPE workbook [<!ENTITY a \"aaaaaaaaaa\">"
                                             "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><workbook ");
        QTest::newRow("a document type with entities") << zip(u"dtd.xlsx"_s, parts) << formulaArea << u"文档类型定义"_s;
    }
    {
        Parts parts = workbookParts(formulaRows, {});
        // 10,001 empty media parts on top of a valid workbook.
        for (int i = 0; i < 10001; ++i)
            parts.append({u"media/%1"_s.arg(i), QByteArray()});
        QTest::newRow("many parts") << zip(u"parts.xlsx"_s, parts) << formulaArea << tooLarge;
    }
}

void TstWorkbookReader::craftedWorkbooksStayBounded()
{
    QFETCH(QString, path);
    QFETCH(SheetArea, area);
    QFETCH(QString, refusal);
    QString err;
    const std::optional<CellGrid> grid = readFirstSheet(path, &err, area);
    if (refusal.isEmpty()) {
        QVERIFY2(grid, qPrintable(err));
        // On success the grid holds the three formula rows, and index (2,1) is the 2 in the third
        // row.
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->text(2, 1), u"2"_s);
    } else {
        QVERIFY(!grid);
        QVERIFY2(err.startsWith(u"无法读取工作簿 "_s) && err.contains(refusal), qPrintable(err));
    }
    // Every file so far, however it ended, stayed within the bound. Under AddressSanitizer freed
    // memory is held back in quarantine, so the peak says nothing about the reader there.
#if !VELMORRA_ADDRESS_SANITIZER
    const long grown = peakKilobytes() - m_startPeak;
    // The bound is 200 × 1024 KB, 200 MB, over the whole run, measured from initTestCase.
    QVERIFY2(grown < 200 * 1024, qPrintable(u"peak grew by %1 KB"_s.arg(grown)));
#endif
}

// A workbook whose cell A1 holds `number` in the style of number format `id` (`code` defines it
// unless empty: a built-in format). A number "d:…" is an ISO date cell of that value.
Parts styledNumberParts(const QByteArray &number, int id, const QString &code, bool date1904)
{
    // A d: prefix makes an ISO-date cell (t="d") holding the rest; otherwise it is a number cell.
    // Both use style 1.
    const QByteArray cell = number.startsWith("d:") ? "<c r=\"A1\" s=\"1\" t=\"d\"><v>" + number.mid(2) + "</v></c>"
                                                    : "<c r=\"A1\" s=\"1\"><v>" + number + "</v></c>";
    Parts parts = workbookParts("<row r=\"1\">" + cell + "</row>", {});
    // date1904 adds workbookPr before sheets in parts[2], workbook.xml.
    if (date1904)
        parts[2].second.replace("<sheets>", "<workbookPr date1904=\"1\"/><sheets>");
    // parts[3], the workbook's relationships, gains a styles relationship pointing at styles.xml.
    parts[3].second.replace("</Relationships>", "<Relationship Id=\"rId3\" Type=\"" + relNs
                                                      + "/styles\" Target=\"styles.xml\"/></Relationships>");
    QString formats;
    // A custom code is declared under its id. HTML escaping turns its quotes into entities so the
    // attribute stays well formed, as the "年" codes need.
    if (!code.isEmpty())
        formats = u"<numFmts count=\"1\"><numFmt numFmtId=\"%1\" formatCode=\"%2\"/></numFmts>"_s.arg(id).arg(
            code.toHtmlEscaped());
    // cellXfs holds xf 0 with numFmtId 0 and xf 1 with the chosen id, which is the one A1's s="1"
    // picks.
    parts.append({u"xl/styles.xml"_s, xmlHead + "<styleSheet xmlns=\"" + mainNs + "\">" + formats.toUtf8()
                                          + "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\""
                                          + QByteArray::number(id) + "\"/></cellXfs></styleSheet>"});
    return parts;
}

void TstWorkbookReader::datesReadAsTheSheetShowsThem_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code"); // empty: the built-in format of that id
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("text");
    // Serial 45415 is 2024-05-03 in the 1900 system; the rows show how each code renders it.
    QTest::newRow("yyyy-mm-dd") << QByteArray("45415") << 164 << u"yyyy-mm-dd"_s << false << u"2024-05-03"_s;
    QTest::newRow("yyyy/m/d") << QByteArray("45415") << 164 << u"yyyy/m/d"_s << false << u"2024/5/3"_s;
    QTest::newRow("m/d/yy") << QByteArray("45415") << 164 << u"m/d/yy"_s << false << u"5/3/24"_s;
    QTest::newRow("built-in 14, as a Chinese spreadsheet program shows it")
        << QByteArray("45415") << 14 << QString() << false << u"2024/5/3"_s;
    // The .5 adds twelve hours.
    QTest::newRow("built-in 22 with a time") << QByteArray("45415.5") << 22 << QString() << false << u"2024/5/3 12:00"_s;
    QTest::newRow("built-in 31") << QByteArray("45415") << 31 << QString() << false << u"2024年5月3日"_s;
    // 0.75 of a day is 18:00, shown as 6:00 PM.
    QTest::newRow("twelve hours") << QByteArray("0.75") << 164 << u"h:mm AM/PM"_s << false << u"6:00 PM"_s;
    // [h] counts hours past a day, so 1.5 days is 36 hours.
    QTest::newRow("elapsed hours") << QByteArray("1.5") << 164 << u"[h]:mm:ss"_s << false << u"36:00:00"_s;
    // 0.000011574 of a day is one second (86,400 × 0.000011574 ≈ 1.0). mm next to hh and ss means
    // minutes, while the mm between yyyy and dd means month.
    QTest::newRow("minutes after hours, months elsewhere")
        << QByteArray("45415.000011574") << 164 << u"yyyy-mm-dd hh:mm:ss"_s << false << u"2024-05-03 00:00:01"_s;
    // Only the first section of a code split by ; applies.
    QTest::newRow("second section and text section left out")
        << QByteArray("45415") << 164 << u"dd/mm/yyyy;@"_s << false << u"03/05/2024"_s;
    QTest::newRow("locale, quoted words and the Chinese weekday")
        << QByteArray("45415") << 164 << u"[$-804]yyyy\"年\"m\"月\"d\"日\" aaaa"_s << false << u"2024年5月3日 星期五"_s;
    QTest::newRow("month name") << QByteArray("45415") << 164 << u"mmm d, yyyy"_s << false << u"May 3, 2024"_s;
    // A code the reader does not render falls back to the ISO date.
    QTest::newRow("a form not rendered: the ISO date")
        << QByteArray("45415") << 164 << u"B2yyyy-mm-dd"_s << false << u"2024-05-03"_s;
    // The same serial in the 1904 system is 2028-05-04.
    QTest::newRow("the 1904 date system") << QByteArray("45415") << 164 << u"yyyy-mm-dd"_s << true << u"2028-05-04"_s;
    // The days of the 1900 system that no calendar has, as the spreadsheet program shows them.
    QTest::newRow("the day that never was") << QByteArray("60") << 14 << QString() << false << u"1900/2/29"_s;
    // The fraction .333… is eight hours.
    QTest::newRow("the day that never was, with a time")
        << QByteArray("60.333333333333336") << 164 << u"yyyy-mm-dd hh:mm"_s << false << u"1900-02-29 08:00"_s;
    // Serial 0 shows as day 0 of January 1900, printed as 星期六.
    QTest::newRow("day 0, with its weekday")
        << QByteArray("0") << 164 << u"yyyy-mm-dd aaaa"_s << false << u"1900-01-00 星期六"_s;
    QTest::newRow("day 0 in a form not rendered") << QByteArray("0") << 164 << u"B2yyyy"_s << false << u"1900-01-00"_s;
    // Serial 1 prints as a Sunday.
    QTest::newRow("the first day is a Sunday to the program")
        << QByteArray("1") << 164 << u"ddd yyyy-mm-dd"_s << false << u"Sun 1900-01-01"_s;
    QTest::newRow("the system's long date")
        << QByteArray("45415") << 164 << u"[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy"_s << false << u"2024年5月3日"_s;
    // [$-f800] alone, in lower case, still gives the system's long date.
    QTest::newRow("the system's long date alone") << QByteArray("45415") << 164 << u"[$-f800]"_s << false
                                                  << u"2024年5月3日"_s;
    // Cells of ISO dates: through a date format, or as the sheet shows them without one.
    QTest::newRow("ISO date and time, general")
        << QByteArray("d:2021-01-01T10:10:10") << 0 << QString() << false << u"2021-01-01 10:10:10"_s;
    QTest::newRow("ISO date, general") << QByteArray("d:2021-01-01") << 0 << QString() << false << u"2021-01-01"_s;
    QTest::newRow("ISO date at midnight, general")
        << QByteArray("d:2021-01-01T00:00:00") << 0 << QString() << false << u"2021-01-01"_s;
    QTest::newRow("ISO time, general") << QByteArray("d:10:10:10") << 0 << QString() << false << u"10:10:10"_s;
    QTest::newRow("ISO date through a date format")
        << QByteArray("d:2024-05-03T08:30:00") << 22 << QString() << false << u"2024/5/3 8:30"_s;
    QTest::newRow("ISO date before March 1900") << QByteArray("d:1900-01-01") << 14 << QString() << false << u"1900/1/1"_s;
    QTest::newRow("ISO date in the 1904 system") << QByteArray("d:2024-05-03") << 14 << QString() << true << u"2024/5/3"_s;
    // Text that is no ISO date reads as written.
    QTest::newRow("not an ISO date: as written") << QByteArray("d:明天") << 14 << QString() << false << u"明天"_s;
    // A negative serial is no date and reads as the number.
    QTest::newRow("a negative number stays a number") << QByteArray("-1") << 14 << QString() << false << u"-1"_s;
    // Number formats leave the value as written, without the two decimals.
    QTest::newRow("a number format") << QByteArray("45415") << 164 << u"0.00"_s << false << u"45415"_s;
    // Brackets hold a colour, not a month code.
    QTest::newRow("a colour is no month") << QByteArray("45415") << 164 << u"[Magenta]0"_s << false << u"45415"_s;
    // Quoted mm is literal text, not a date part.
    QTest::newRow("quoted letters are no date") << QByteArray("1200") << 164 << u"0\"mm\""_s << false << u"1200"_s;
    QTest::newRow("built-in number format") << QByteArray("45415") << 2 << QString() << false << u"45415"_s;
}

void TstWorkbookReader::datesReadAsTheSheetShowsThem()
{
    QFETCH(QByteArray, number);
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(bool, date1904);
    QFETCH(QString, text);
    // Every row writes date.xlsx again at the same path.
    const QString path = zip(u"date.xlsx"_s, styledNumberParts(number, id, code, date1904));
    QString err;
    const std::optional<CellGrid> grid = readFirstSheet(path, &err);
    QVERIFY2(grid, qPrintable(err));
    QCOMPARE(grid->text(0, 0), text);
}

void TstWorkbookReader::mergedColumnAReadsOn_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QByteArray>("merges");
    QTest::addColumn<QStringList>("read"); // to the first empty column A, four columns
    // Rows 3 and 5 are absent, and A2 has nothing although B2 does.
    const QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>甲</t></is></c>"
                            "<c r=\"B1\" t=\"inlineStr\"><is><t>横</t></is></c></row>"
                            "<row r=\"2\"><c r=\"B2\"><v>2</v></c></row>"
                            "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>丁</t></is></c></row>"
                            "<row r=\"6\"><c r=\"A6\"><v>6</v></c></row>";
    // Without a merge, A2 is empty and the read ends after row 1.
    QTest::newRow("no merge: ends at row 2") << rows << QByteArray() << QStringList{u"甲|横||"_s};
    // A1:A2 gives A2 the value 甲; row 3 is absent, so the read ends after row 2.
    QTest::newRow("A1:A2: on to the row left out") << rows << QByteArray("<mergeCell ref=\"A1:A2\"/>")
                                                   << QStringList{u"甲|横||"_s, u"甲|2||"_s};
    // A1:A3 carries 甲 into the absent row 3, row 4 has 丁, and the absent row 5 ends the read at
    // four rows.
    QTest::newRow("A1:A3: on through the row left out")
        << rows << QByteArray("<mergeCell ref=\"A1:A3\"/>")
        << QStringList{u"甲|横||"_s, u"甲|2||"_s, u"甲|||"_s, u"丁|||"_s};
    // Only rows 1 and 2 are written, yet A1:A8 yields eight rows. B2:B9 fills B down those rows,
    // and row 9 lies past them because A9 is empty.
    QTest::newRow("A1:A8 past the last row written: every row it covers")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>甲</t></is></c></row>"
                      "<row r=\"2\"><c r=\"B2\"><v>2</v></c></row>")
        << QByteArray("<mergeCell ref=\"A1:A8\"/><mergeCell ref=\"B2:B9\"/>")
        << QStringList{u"甲|||"_s, u"甲|2||"_s, u"甲|2||"_s, u"甲|2||"_s, u"甲|2||"_s, u"甲|2||"_s, u"甲|2||"_s,
                       u"甲|2||"_s};
    // A merge across B and C does not fill A2.
    QTest::newRow("B1:C2 across: A2 stays empty") << rows << QByteArray("<mergeCell ref=\"B1:C2\"/>")
                                                  << QStringList{u"甲|横||"_s};
}

void TstWorkbookReader::mergedColumnAReadsOn()
{
    QFETCH(QByteArray, rows);
    QFETCH(QByteArray, merges);
    QFETCH(QStringList, read);
    Parts parts = workbookParts(rows, {});
    // parts[4], the sheet, gets mergeCells right after sheetData.
    if (!merges.isEmpty())
        parts[4].second.replace("</sheetData>", "</sheetData><mergeCells>" + merges + "</mergeCells>");
    QString err;
    const std::optional<CellGrid> grid = readFirstSheet(zip(u"merged.xlsx"_s, parts), &err, SheetArea{4, true});
    QVERIFY2(grid, qPrintable(err));
    QStringList got;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << grid->text(r, c);
        got << cells.join(u'|');
    }
    QCOMPARE(got, read);
}

void TstWorkbookReader::columnAEndsWhereTheSheetShowsItEmpty_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QStringList>("read");    // to the first empty column A, two columns
    QTest::addColumn<QString>("refusedCell"); // the formula cell named by the refusal
    // A1 refers to shared string 0, 甲.
    const QByteArray a1 = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    const QByteArray a3 = "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>丙</t></is></c></row>";
    // B2 is a shared-string cell with an empty v. It reads empty and, being outside column A, does
    // not end the rows.
    QTest::newRow("a shared string cell without a value is empty")
        << a1 + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>乙</t></is></c><c r=\"B2\" t=\"s\"><v/></c></row>" + a3
        << QStringList{u"甲|"_s, u"乙|"_s, u"丙|"_s} << QString();
    // The same empty value in A2 makes column A empty and ends the read after row 1.
    QTest::newRow("and ends the rows in column A")
        << a1 + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v></v></c><c r=\"B2\"><v>2</v></c></row>" + a3
        << QStringList{u"甲|"_s} << QString();
    QTest::newRow("a formula in column A with its result")
        << a1 + "<row r=\"2\"><c r=\"A2\"><f>1+1</f><v>2</v></c></row>" + a3
        << QStringList{u"甲|"_s, u"2|"_s, u"丙|"_s} << QString();
    // A formula with an empty value in column A is refused rather than taken as the empty A that
    // would end the read.
    QTest::newRow("a formula without a result in column A")
        << a1 + "<row r=\"2\"><c r=\"A2\"><f>1+1</f><v></v></c></row>" + a3 << QStringList()
        << u"A2 单元格（第2行A列）"_s;
    // A1 itself is a formula with no v, so the refusal comes at the first cell.
    QTest::newRow("the first cell a formula without any value")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><f>B1*2</f></c></row>") + a3 << QStringList()
        << u"A1 单元格（第1行A列）"_s;
    // Row 2 is absent, which ends the read before row 3, so A3's formula is never checked.
    QTest::newRow("a formula without a result below the rows read")
        << a1 + "<row r=\"3\"><c r=\"A3\"><f>1+1</f><v></v></c></row>" << QStringList{u"甲|"_s} << QString();
}

void TstWorkbookReader::columnAEndsWhereTheSheetShowsItEmpty()
{
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, read);
    QFETCH(QString, refusedCell);
    QString err;
    const std::optional<CellGrid> grid =
        readFirstSheet(zip(u"columnA.xlsx"_s, workbookParts(rows, "<si><t>甲</t></si>")), &err, SheetArea{2, true});
    if (!refusedCell.isEmpty()) {
        QVERIFY(!grid);
        QVERIFY2(err.contains(refusedCell) && err.contains(u"请先用电子表格程序打开并保存此工作簿"_s), qPrintable(err));
        return;
    }
    QVERIFY2(grid, qPrintable(err));
    QStringList got;
    for (int r = 0; r < grid->rowCount(); ++r)
        got << grid->text(r, 0) + u'|' + grid->text(r, 1);
    QCOMPARE(got, read);
}

// Runs without a GUI application, on a QCoreApplication.
QTEST_GUILESS_MAIN(TstWorkbookReader)
#include "tst_workbookreader.moc"
