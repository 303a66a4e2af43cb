/*
 * Builds and draws a paged sheet of a job's door and window lines. Each line gets its size, its
 * unit count, and the cut lengths and counts of six profile kinds, and the drawings of the line
 * types sit under the rows. simpleBuyInput reads one line's dimensions, type and profile bill and
 * evaluates them into a 14-cell record. buildSimpleBuyTable passes every line through AddRecord
 * and then calls AddRecordEnd; these split the records into pages by a row limit and a type-entry
 * limit. Each page holds 1-based first and last indexes into the shared record and type lists, and
 * the draw and print methods read them, laying out in millimetres converted to twips.
 */
#include "simplebuy.h"

#include "componentsheet.h"
#include "app/maindb.h"
#include "design/formula.h"
#include "design/typestore.h"
#include "drawing/cpictire.h"
#include "platform/chinese.h"
#include "platform/numtext.h"
#include "platform/report.h"
#include "platform/surface_shifted.h"
#include "project/projectstore.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace sheets {

namespace {

// Column edges in millimetres: column i lies between kColumnX[i] and kColumnX[i + 1].
constexpr float kColumnX[16] = {5, 15, 41, 51, 66, 76, 91, 101, 116, 126, 141, 151, 166, 176, 191, 201};

// One caption per table column, left to right: column 0 holds the row number, 1 and 2 the size and
// unit count, and then six length and count pairs.
const char16_t *const kCaptions[15] = {u"序号", u"尺寸规格", u"樘数", u"框B",     u"支数",
                                       u"框H",  u"支数",     u"扇B",  u"支数",    u"扇H",
                                       u"支数", u"固定框B",  u"支数", u"固定框H", u"支数"};

// Draws a line between two points given in millimetres.
void lineMm(platform::Surface &obj, float x1, float y1, float x2, float y2)
{
    obj.line(QPointF(SimpleBuyTable::MmToTwips(x1), SimpleBuyTable::MmToTwips(y1)),
             QPointF(SimpleBuyTable::MmToTwips(x2), SimpleBuyTable::MmToTwips(y2)));
}

// Changes only the boldness and keeps the rest of the surface's current font.
void setBold(platform::Surface &obj, bool bold)
{
    QFont f = obj.font();
    f.setBold(bold);
    obj.setFont(f);
}

// A record key as a whole number: the text's value is rounded half to even within ±2^53, and 0 is
// used when the rounding gives no value.
qint64 keyOf(const QString &text)
{
    return platform::roundHalfEven(platform::val(text), -(1LL << 53), 1LL << 53).value_or(0);
}

} // namespace

// The six profile names in record order: slot s fills record cells 2 + 2s (length) and 3 + 2s
// (count).
const QStringList &simpleBuyProfileNames()
{
    static const QStringList names = {u"框B"_s, u"框H"_s, u"扇B"_s, u"扇H"_s, u"固定框B"_s, u"固定框H"_s};
    return names;
}

// The date printed on every page is taken once, when the table is made.
SimpleBuyTable::SimpleBuyTable() : m_today(QDate::currentDate()), m_engine(std::make_unique<drawing::CPictire>())
{
    ClearAll();
}

SimpleBuyTable::~SimpleBuyTable() = default;

void SimpleBuyTable::ClearAll()
{
    m_records.clear();
    m_types.clear();
    m_pages.clear();
    m_pageRecords = 0;
    m_pageTypes = 0;
}

// Page bookkeeping: the first record after a reset opens a page, and reaching either per-page
// limit closes it with the current list sizes. The counters are reset, so the next record opens
// the next page.
void SimpleBuyTable::AddRecord(const SimpleBuyInput &value)
{
    m_records << value.record;
    ++m_pageRecords;
    AddTypeEntry(value.typeKey, value.drawingNumber, value.typeName);
    // At a page start m_pageTypes was 0, so AddTypeEntry has just opened a new entry and both
    // counters are 1; the page's first indexes are the sizes, that is, the 1-based index of the
    // new record and entry.
    if (m_pageRecords == 1 && m_pageTypes == 1)
        OpenPage(int(m_records.size()), int(m_types.size()));
    if (m_pageRecords == kRowsPerPage || m_pageTypes == kTypesPerPage) {
        ClosePage(int(m_records.size()), int(m_types.size()));
        m_pageRecords = 0;
        m_pageTypes = 0;
    }
}

void SimpleBuyTable::AddTypeEntry(const QString &key, const QString &drawingNumber, const QString &name)
{
    // Only the last entry is compared: a type that comes back after another opens a new entry.
    if (m_pageTypes > 0 && !m_types.isEmpty() && m_types.constLast().typeKey == key) {
        ++m_types.last().rowCount;
        return;
    }
    ++m_pageTypes;
    m_types << SimpleBuyTypeEntry{key, drawingNumber, name, 1};
}

void SimpleBuyTable::OpenPage(int firstRecord, int firstType)
{
    m_pages << SimpleBuyPage{firstRecord, firstRecord, firstType, firstType};
}

// Records a page's last indexes; it does nothing before any page is open. Calling it twice with
// the same sizes changes nothing.
void SimpleBuyTable::ClosePage(int lastRecord, int lastType)
{
    if (m_pages.isEmpty())
        return;
    m_pages.last().lastRecord = lastRecord;
    m_pages.last().lastType = lastType;
}

// Closes the page still open after the last record; with no records there is no page, and nothing
// happens.
void SimpleBuyTable::AddRecordEnd()
{
    ClosePage(int(m_records.size()), int(m_types.size()));
}

float SimpleBuyTable::MmToTwips(float mm)
{
    // 1440 twips per inch over 25.4 mm gives about 56.69 per millimetre, so 10 mm gives 566.9
    // twips.
    return float(double(mm) * 56.69);
}

void SimpleBuyTable::PrintTextAt(platform::Surface &obj, float x, float y, const QString &text)
{
    obj.setCurrentPos(QPointF(MmToTwips(x), MmToTwips(y)));
    obj.print(text);
}

void SimpleBuyTable::DrawSimpleBuyPage(platform::Surface &obj) const
{
    // Horizontal rules every 8 mm from 20 to 204 mm. The rule at 196 is left out, so 188 to 204 mm
    // forms one band for the signature line printed at 192.
    for (int k = 0; k <= 23; ++k) {
        if (k != 22)
            lineMm(obj, 5, float(20 + 8 * k), 201, float(20 + 8 * k));
    }
    // Drawing-box bottom and caption-band bottom (244, 252) and the page bottom (277); the remarks
    // band runs from 252 to 277.
    for (float y : {244.f, 277.f, 252.f})
        lineMm(obj, 5, y, 201, y);
    // Splits the 28 to 36 mm header band into the project-name and delivery-time cells.
    for (float x : {41.f, 151.f, 176.f})
        lineMm(obj, x, 28, x, 36);
    for (int i = 1; i <= 14; ++i)
        lineMm(obj, kColumnX[i], 36, kColumnX[i], 188);
    lineMm(obj, 5, 20, 5, 277);
    lineMm(obj, 201, 20, 201, 277);
    // Box separators at 54, 103 and 152 mm, giving four 49 mm drawing boxes from 204 to 252.
    for (int i = 1; i <= 3; ++i)
        lineMm(obj, float(49 * i + 5), 204, float(49 * i + 5), 252);

    setBold(obj, true);
    QFont f = obj.font();
    const qreal size = f.pointSizeF();
    f.setPointSizeF(18);
    obj.setFont(f);
    // 18 points stand taller than the 8 mm band from 21 mm down: the title keeps to the band.
    PrintTextIn(obj, 70, 21, 160, 20, 28, u"门 窗 简 料 单"_s);
    f.setPointSizeF(size);
    obj.setFont(f);

    PrintTextAt(obj, 15, 30, u"工程名称："_s);
    PrintTextAt(obj, 156, 30, u"交货时间："_s);
    PrintTextAt(obj, 7, 254, u"备    注："_s);
    for (int i = 0; i <= 14; ++i)
        PrintTextAt(obj, kColumnX[i] + 2, 38, QString::fromUtf16(kCaptions[i]));
    const QString today = platform::dateText(m_today);
    PrintTextAt(obj, 166, 22, today);
    PrintTextAt(obj, 10, 192, u"下料人："_s);
    PrintTextAt(obj, 66, 192, u"制作人："_s);
    PrintTextAt(obj, 126, 192, u"下料时间："_s + today);
    setBold(obj, false);
}

// A value at its place in the cell that ends at `right` and lies between `top` and `bottom` (all in
// millimetres): one too long for the room left is wrapped or drawn smaller inside the cell.
void SimpleBuyTable::PrintTextIn(platform::Surface &obj, float x, float y, float right, float top, float bottom,
                                 const QString &text)
{
    if (text.isEmpty())
        return;
    platform::printAtOrFit(obj, QPointF(MmToTwips(x), MmToTwips(y)),
                           QRectF(QPointF(MmToTwips(x), MmToTwips(top)), QPointF(MmToTwips(right), MmToTwips(bottom))),
                           text);
}

void SimpleBuyTable::DrawPageRows(platform::Surface &obj, int page) const
{
    // Row i is drawn at y = 46 + 8i, inside the cell from y - 2 to y + 6. Row 0 fills 44 to 52 mm,
    // and the column rules run to 188 mm. Row numbers start again at 1 on each page.
    const SimpleBuyPage &p = m_pages.at(page - 1);
    PrintTextIn(obj, 53, 30, 151, 28, 36, m_projectName);
    for (int i = 0; i <= p.lastRecord - p.firstRecord; ++i) {
        const float y = float(46 + 8 * i);
        // Page indexes are 1-based, so the record list is read at firstRecord + i - 1.
        const SimpleBuyRecord &r = m_records.at(p.firstRecord + i - 1);
        for (int c = 1; c <= 14; ++c)
            PrintTextIn(obj, kColumnX[c] + 2, y, kColumnX[c + 1], y - 2, y + 6, r[size_t(c - 1)]);
        PrintTextAt(obj, 7, y, QString::number(i + 1));
    }
}

QStringList SimpleBuyTable::pageCaptions(int intPageNum) const
{
    QStringList out;
    if (intPageNum < 1 || intPageNum > PageCount())
        return out;
    const SimpleBuyPage &p = m_pages.at(intPageNum - 1);
    // k counts the rows already covered. Entries of 3 and 2 rows give "1~3为:A" and "4~5为:B", which
    // match the row numbers DrawPageRows prints, because a page's entries cover its records in
    // order.
    int k = 0;
    for (int j = 0; j <= p.lastType - p.firstType; ++j) {
        const SimpleBuyTypeEntry &e = m_types.at(p.firstType + j - 1);
        out << QString::number(k + 1) + u"~"_s + QString::number(k + e.rowCount) + u"为:"_s + e.typeName;
        k += e.rowCount;
    }
    return out;
}

void SimpleBuyTable::DrawPageDrawings(platform::Surface &obj, int page) const
{
    const SimpleBuyPage &p = m_pages.at(page - 1);
    const QStringList captions = pageCaptions(page);
    // Entry j's drawing box spans 5 + 49j to 54 + 49j mm across and 204 to 244 mm down, with its
    // caption in the band below.
    for (int j = 0; j <= p.lastType - p.firstType; ++j) {
        const SimpleBuyTypeEntry &e = m_types.at(p.firstType + j - 1);
        PrintTextIn(obj, float(49 * j + 7), 246, float(49 * j + 54), 244, 252, captions.value(j));
        // A drawing that cannot be read leaves its box empty; the rows and captions still stand.
        m_engine->ClearData();
        // Only a whole-number drawing number is opened. The whole drawing area is scaled into the
        // entry's box.
        if (drawing::wholeNumber(e.drawingNumber) && m_engine->OpenFileEX(e.drawingNumber))
            m_engine->OutMCNoStr(obj, 0, 0, drawing::kAreaWidth, drawing::kAreaHeight, MmToTwips(float(5 + 49 * j)),
                                 MmToTwips(204), MmToTwips(float(54 + 49 * j)), MmToTwips(244));
        m_engine->ClearData();
    }
}

void SimpleBuyTable::OutToObject(platform::Surface &obj, int intPageNum) const
{
    if (intPageNum < 1 || intPageNum > PageCount())
        return;
    DrawSimpleBuyPage(obj);
    DrawPageRows(obj, intPageNum);
    DrawPageDrawings(obj, intPageNum);
}

// The pages are laid out in millimetres from 5 to 201 across and 20 to 277 down; on paper they are
// centred on the sheet, which keeps 7 mm at the sides of A4 whatever the printer's unprintable edge.
QPointF SimpleBuyTable::paperOffset(const platform::Surface &printer)
{
    return platform::centringOffset(printer, QRectF(QPointF(MmToTwips(5), MmToTwips(20)),
                                                    QPointF(MmToTwips(201), MmToTwips(277))));
}

void SimpleBuyTable::PrintPage(platform::Surface &target, int intPageNum) const
{
    if (intPageNum < 1 || intPageNum > PageCount())
        return;
    // Unlike OutToObject, the grid is drawn after the rows and drawings here. Ending the document
    // makes the single page a print job of its own.
    platform::ShiftedSurface printer(target, paperOffset(target));
    DrawPageRows(printer, intPageNum);
    DrawPageDrawings(printer, intPageNum);
    DrawSimpleBuyPage(printer);
    printer.endDocument();
}

void SimpleBuyTable::PrintPageAll(platform::Surface &target) const
{
    if (PageCount() == 0)
        return;
    // All pages go into one document, with a new page between them.
    platform::ShiftedSurface printer(target, paperOffset(target));
    for (int p = 1; p <= PageCount(); ++p) {
        if (p > 1)
            printer.newPage();
        DrawPageRows(printer, p);
        DrawPageDrawings(printer, p);
        DrawSimpleBuyPage(printer);
    }
    printer.endDocument();
}

// Three outcomes: nullopt with *error when a table cannot be read; an empty inner value when the
// line adds no row; otherwise the record. A negative type number gives no row without reading
// anything.
std::optional<std::optional<SimpleBuyInput>> simpleBuyInput(const project::JobLine &line, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (platform::val(line.typeNo) < 0)
        return std::optional<SimpleBuyInput>();

    project::ProjectStore projects;
    const std::optional<QList<project::NamedDimension>> dims = projects.loadDimensions(keyOf(line.id));
    if (!dims)
        return failed(projects.lastError());
    design::MacroTable macros;
    for (const project::NamedDimension &d : *dims)
        macros.append(d.name, d.value);
    // Names are sorted by length only when there are any dimensions.
    if (!dims->isEmpty())
        design::SortMacrosByNameLength(macros);

    const qint64 typeNo = keyOf(line.typeNo);
    design::TypeStore types;
    SimpleBuyInput in;
    in.record[0] = line.fields.width + u"*"_s + line.fields.height;
    in.record[1] = line.fields.count;
    in.typeKey = line.typeNo;
    bool typeGone = false;
    if (const std::optional<design::DoorType> type = types.type(typeNo)) {
        in.drawingNumber = type->drawingNumber;
        in.typeName = type->name;
    } else {
        // A type removed from the library keeps its row, without lengths or a drawing, named so.
        QString existsError;
        const std::optional<bool> exists = app::RecordExists(u"门窗"_s, u"编号"_s, typeNo, &existsError);
        // Absence is trusted only when the existence check confirms it. A failed check reports its
        // own error, and a type that exists but could not be read reports the type store's error.
        if (!exists || *exists)
            return failed(exists ? types.lastError() : existsError);
        in.typeName = u"%1（门窗类型已删除）"_s.arg(line.fields.position);
        typeGone = true;
    }
    const std::optional<design::Bill> bill = types.loadBill(typeNo);
    if (!bill)
        return failed(types.lastError());
    const QList<design::BillRow> &profiles = bill->of(design::BillKind::Profile);
    // A type that is still present but has no profile rows adds no row.
    if (profiles.isEmpty())
        return typeGone ? std::optional<SimpleBuyInput>(in) : std::optional<SimpleBuyInput>();

    const double units = platform::val(line.fields.count);
    for (const design::BillRow &row : profiles) {
        // Names are matched in upper case, so "框b" fills the 框B slot. Rows with other names are
        // skipped, and a later row with the same name overwrites an earlier one.
        const int slot = int(simpleBuyProfileNames().indexOf(row[0].toUpper()));
        if (slot < 0)
            continue;
        const float length = design::EvalFormula(row[3], macros);
        const float perUnit = design::EvalFormula(row[2], macros);
        // The count per unit is floored before it is multiplied: 2.7 per unit over 3 units gives
        // 6.
        const double count = std::floor(double(perUnit)) * units;
        // A cell whose formula gives no finite number keeps the formula text.
        in.record[size_t(2 + 2 * slot)] = std::isfinite(length) ? lengthText(length) : row[3];
        in.record[size_t(3 + 2 * slot)] = std::isfinite(count) ? countText(count) : row[2];
    }
    return std::optional<SimpleBuyInput>(in);
}

// Returns false only when reading fails; a line that adds no row still returns true.
bool AddSimpleBuyRecord(SimpleBuyTable &table, const project::JobLine &line, QString *error)
{
    const std::optional<std::optional<SimpleBuyInput>> in = simpleBuyInput(line, error);
    if (!in)
        return false;
    if (*in)
        table.AddRecord(**in);
    return true;
}

std::unique_ptr<SimpleBuyTable> buildSimpleBuyTable(const QList<project::JobLine> &lines, const QString &projectName,
                                                    QString *error)
{
    auto table = std::make_unique<SimpleBuyTable>();
    // Stops at the first line that cannot be read and returns no table, leaving that line's error.
    for (const project::JobLine &line : lines) {
        if (!AddSimpleBuyRecord(*table, line, error))
            return nullptr;
    }
    // Closes the last page before the table is returned.
    table->AddRecordEnd();
    table->setProjectName(projectName);
    return table;
}

} // namespace sheets
