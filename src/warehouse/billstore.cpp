/*
 * Keeps the warehouse's books: receipt and issue bills with their line tables, the stock table
 * those bills move, and a single-condition query over the bill and stock tables. Every BillStore
 * member checks that the connection is open first. The saves validate the bill number and date,
 * and a receipt also its lines, before opening a transaction, so a refused bill writes nothing.
 * The header, its lines and each stock change go into one transaction and are committed together,
 * and any failure text is left in m_error. Numbers are written and compared at the digits general
 * formatting shows, so sums stored here and values searched for match the lists.
 */
#include "billstore.h"

#include "warehousestore.h"

#include "platform/database.h"
#include "platform/numtext.h"

#include <QMetaType>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {
// Dates are stored as text in this one form, so the equality test on a date column in RunQuery
// matches what the saves wrote.
const QString kDateFormat = u"yyyy-MM-dd"_s;

// Every call starts here, so the error is the reason of this call's failure.
bool ensureOpen(const QSqlDatabase &db, QString *error)
{
    if (db.isOpen()) {
        platform::setError(error, QString());
        return true;
    }
    platform::setError(error, u"仓库数据库未打开"_s);
    return false;
}

// The trimmed text must parse as a whole number from 0 to 2147483647. For example, " 12 " gives
// 12, while "12.0" and "3000000000" are refused with the text quoted in the error.
std::optional<qint64> billNumber(const QString &text, QString *error)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > std::numeric_limits<qint32>::max()) {
        platform::setError(error, u"单据编号“%1”无效"_s.arg(text));
        return std::nullopt;
    }
    return n;
}

QString textAt(const QStringList &t, int i) { return i < t.size() ? t.at(i) : QString(); }

// First stock row of a 规格: its rowid, 入库量 and 库存量.
struct StockRow
{
    qint64 rowid = 0;
    double received = 0;
    double stock = 0;
};

// The outer optional is whether the query ran, the inner one whether a row exists. When several
// rows share a 规格, the first by rowid is the one changed.
std::optional<std::optional<StockRow>> findStockRow(QSqlDatabase db, const QString &spec, QString *error)
{
    QSqlQuery q(db);
    if (!platform::execBound(db, u"SELECT rowid, 入库量, 库存量 FROM 库存表 WHERE 规格 = ? ORDER BY rowid LIMIT 1"_s,
                             {spec}, error, &q))
        return std::nullopt;
    if (!q.next())
        return std::optional<StockRow>();
    return std::optional<StockRow>(StockRow{q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toDouble()});
}

// Every column but the first, as text, for the lines of one bill in insertion order.
std::optional<QList<QStringList>> lineRows(QSqlDatabase db, const QString &table, const QString &billNo,
                                           QString *error)
{
    if (!ensureOpen(db, error))
        return std::nullopt;
    const auto no = billNumber(billNo, error);
    if (!no)
        return std::nullopt;
    QSqlQuery q(db);
    if (!platform::execBound(db, u"SELECT * FROM "_s + platform::ident(table) + u" WHERE 单据编号 = ? ORDER BY rowid"_s,
                             {*no}, error, &q))
        return std::nullopt;
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int k = 1; k < q.record().count(); ++k)
            row << fieldText(q.value(k));
        rows << row;
    }
    return rows;
}

// One past the largest stored number: 41 gives "42". An empty table, a non-numeric maximum or a
// largest of 0 gives "1".
std::optional<QString> nextBillNo(QSqlDatabase db, const QString &table, QString *error)
{
    if (!ensureOpen(db, error))
        return std::nullopt;
    QSqlQuery q(db);
    if (!q.exec(u"SELECT max(\"单据编号\") FROM "_s + platform::ident(table)) || !q.next()) {
        platform::setError(error, platform::engineErrorText(q.lastError()));
        return std::nullopt;
    }
    const QVariant v = q.value(0);
    bool isNumber = false;
    const double largest = v.isNull() ? 0.0 : v.toDouble(&isNumber);
    if (!isNumber || largest == 0.0)
        return u"1"_s;
    // The number column is 32-bit: one past its largest value cannot be stored.
    if (largest >= double(std::numeric_limits<qint32>::max())) {
        platform::setError(error, u"单据编号已超出范围"_s);
        return std::nullopt;
    }
    return platform::generalDouble(largest + 1);
}
} // namespace

BillStore::BillStore() : m_db(ckDb()) {}

BillStore::BillStore(QSqlDatabase db) : m_db(db) {}

// Missing positions become empty strings, so a short list yields blank fields that
// receiptLineProblem then reports.
ReceiptLine ReceiptLine::fromTexts(const QStringList &t)
{
    return {textAt(t, 0), textAt(t, 1), textAt(t, 2), textAt(t, 3), textAt(t, 4), textAt(t, 5)};
}

IssueLine IssueLine::fromTexts(const QStringList &t)
{
    return {textAt(t, 0), textAt(t, 1), textAt(t, 2), textAt(t, 3), textAt(t, 4)};
}

// Doubles and floats are written in general form rather than with QVariant's own text, so they
// read as the lists and queries compare them; any other type uses its plain text.
QString fieldText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::generalDouble(value.toDouble());
    default:
        return value.toString();
    }
}

double SumReceiptAmount(const QList<ReceiptLine> &lines)
{
    double total = 0;
    for (const ReceiptLine &l : lines)
        total += platform::val(l.quantity) * platform::val(l.price);
    // Kept as the digits shown: 3 × 12.3 is 36.9, not 36.900000000000006, so a query finds it.
    return std::isfinite(total) ? platform::generalValue(total, 15) : total;
}

// Empty counts as no problem here because receiptLineProblem reports empty fields first.
QString numberBoxProblem(const QString &caption, const QString &text)
{
    if (text.isEmpty() || platform::isNumeric(text))
        return {};
    return caption + u"不是有效的数字!请重新输入。"_s;
}

// Fields are checked in order and the first problem is returned with its index. Any empty field is
// incomplete, and fields 3 (单价) and 4 (数量) must be numbers.
std::optional<LineProblem> receiptLineProblem(const ReceiptLine &line)
{
    const QStringList texts = line.texts();
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i).isEmpty())
            return LineProblem{i, kIncompleteData};
        const QString problem = i == 3 ? numberBoxProblem(u"单价"_s, texts.at(i))
                                : i == 4 ? numberBoxProblem(u"数量"_s, texts.at(i))
                                         : QString();
        if (!problem.isEmpty())
            return LineProblem{i, problem};
    }
    return std::nullopt;
}

QString amountText(double amount) { return platform::generalDouble(amount); }

// All checks run before the transaction opens. Each line then inserts its row and adds its
// quantity to the first stock row of its 规格, or creates that row with the bill's source as 厂家.
// Nothing is committed until the last line succeeds.
bool BillStore::SaveReceiptBill(const ReceiptBill &bill, double *amount)
{
    if (!ensureOpen(m_db, &m_error))
        return false;
    const auto no = billNumber(bill.billNo, &m_error);
    if (!no)
        return false;
    if (!bill.date.isValid()) {
        m_error = u"采购日期无效"_s;
        return false;
    }
    for (qsizetype i = 0; i < bill.lines.size(); ++i) {
        if (const auto problem = receiptLineProblem(bill.lines.at(i))) {
            // Lines are counted from 1 in the message, so the first bad line is reported as 第1行.
            m_error = u"入库单没有保存：第%1行 %2"_s.arg(i + 1).arg(problem->message);
            return false;
        }
    }
    // The total is computed before any write, so an overflowing price times quantity stops the
    // save with nothing written.
    const double total = SumReceiptAmount(bill.lines);
    if (!std::isfinite(total)) {
        m_error = u"采购金额超出可计算的范围（单价乘数量过大），入库单没有保存。"_s;
        return false;
    }
    QSqlDatabase db = m_db;
    platform::TransactionGuard tx(db);
    if (!tx.isActive()) {
        m_error = tx.errorText();
        return false;
    }
    if (!platform::execBound(db,
                             u"INSERT INTO 入库单 (单据编号, 来料来源, 采购金额, 用途, 说明, 采购员, 采购日期) "
                             u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                             {*no, bill.source, total, bill.purpose, bill.note, bill.buyer, bill.date.toString(kDateFormat)}, &m_error))
        return false;
    for (const ReceiptLine &l : bill.lines) {
        // Converted once, so the line row and the stock change carry the same quantity.
        const double quantity = platform::val(l.quantity);
        if (!platform::execBound(db,
                                 u"INSERT INTO 入库单子表 (单据编号, 名称, 规格, 单位, 单价, 数量, 种类) "
                                 u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                                 {*no, l.name, l.spec, l.unit, platform::val(l.price), quantity, l.kind}, &m_error))
            return false;
        const auto found = findStockRow(db, l.spec, &m_error);
        if (!found)
            return false;
        if (*found) {
            // The total received keeps its fractions, like the stock itself.
            if (!platform::execBound(db, u"UPDATE 库存表 SET 入库量 = ?, 库存量 = ? WHERE rowid = ?"_s,
                                     {(*found)->received + quantity, (*found)->stock + quantity, (*found)->rowid}, &m_error))
                return false;
        } else if (!platform::execBound(db,
                                        u"INSERT INTO 库存表 (名称, 规格, 厂家, 单位, 种类, 入库量, 库存量) "
                                        u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                                        {l.name, l.spec, bill.source, l.unit, l.kind, quantity, quantity}, &m_error)) {
            return false;
        }
    }
    if (!tx.commit()) {
        m_error = tx.errorText();
        return false;
    }
    // The amount is reported only after the commit, so a failed save leaves the caller's value
    // untouched.
    if (amount)
        *amount = total;
    return true;
}

// Unlike receipts, issue lines are not checked up front: each line's stock is checked as it is
// written. A 规格 with no stock row, or more asked than held, stops the save. Two lines of one 规格
// both draw on the stock as the first left it.
bool BillStore::SaveIssueBill(const IssueBill &bill)
{
    if (!ensureOpen(m_db, &m_error))
        return false;
    const auto no = billNumber(bill.billNo, &m_error);
    if (!no)
        return false;
    if (!bill.date.isValid()) {
        m_error = u"出库日期无效"_s;
        return false;
    }
    QSqlDatabase db = m_db;
    platform::TransactionGuard tx(db);
    if (!tx.isActive()) {
        m_error = tx.errorText();
        return false;
    }
    if (!platform::execBound(db,
                             u"INSERT INTO 出库单 (单据编号, 用途, 说明, 仓管员, 出库日期) VALUES (?, ?, ?, ?, ?)"_s,
                             {*no, bill.purpose, bill.note, bill.keeper, bill.date.toString(kDateFormat)}, &m_error))
        return false;
    for (const IssueLine &l : bill.lines) {
        const double quantity = platform::val(l.quantity);
        if (!platform::execBound(db,
                                 u"INSERT INTO 出库单子表 (单据编号, 名称, 规格, 单位, 数量, 种类) VALUES (?, ?, ?, ?, ?, ?)"_s,
                                 {*no, l.name, l.spec, l.unit, quantity, l.kind}, &m_error))
            return false;
        const auto found = findStockRow(db, l.spec, &m_error);
        if (!found)
            return false;
        if (!*found) {
            m_error = u"库存表中没有规格为“%1”的材料，不能出库。"_s.arg(l.spec);
            return false;
        }
        // For example, stock 5 and quantity 7 give −2, and the save is refused quoting 5 and 7.
        const double left = (*found)->stock - quantity;
        if (left < 0) {
            m_error = u"规格为“%1”的材料库存量只有%2，不能出库%3。"_s.arg(
                l.spec, platform::generalDouble((*found)->stock), platform::generalDouble(quantity));
            return false;
        }
        if (!platform::execBound(db, u"UPDATE 库存表 SET 库存量 = ? WHERE rowid = ?"_s, {left, (*found)->rowid}, &m_error))
            return false;
    }
    if (!tx.commit()) {
        m_error = tx.errorText();
        return false;
    }
    return true;
}

std::optional<QString> BillStore::GetNextInBillNo() { return nextBillNo(m_db, u"入库单"_s, &m_error); }

std::optional<QString> BillStore::GetNextOutBillNo() { return nextBillNo(m_db, u"出库单"_s, &m_error); }

// All five tables are emptied in one transaction, so they are cleared together or the commit error
// is reported.
bool BillStore::ClearWarehouse()
{
    if (!ensureOpen(m_db, &m_error))
        return false;
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive()) {
        m_error = tx.errorText();
        return false;
    }
    for (const QString &table : {u"入库单"_s, u"出库单"_s, u"入库单子表"_s, u"出库单子表"_s, u"库存表"_s}) {
        if (!platform::execBound(m_db, u"DELETE FROM "_s + platform::ident(table), {}, &m_error))
            return false;
    }
    if (!tx.commit()) {
        m_error = tx.errorText();
        return false;
    }
    return true;
}

// Each distinct 种类 appears once, as text.
std::optional<QStringList> BillStore::StockKinds()
{
    if (!ensureOpen(m_db, &m_error))
        return std::nullopt;
    QSqlQuery q(m_db);
    if (!platform::execBound(m_db, u"SELECT 种类 FROM 库存表 GROUP BY 种类"_s, {}, &m_error, &q))
        return std::nullopt;
    QStringList kinds;
    while (q.next())
        kinds << fieldText(q.value(0));
    return kinds;
}

// The stock is kept twice: as text for display and as a number for comparing against pending
// issues.
std::optional<QList<StockItem>> BillStore::StockItems(const QString &kind)
{
    if (!ensureOpen(m_db, &m_error))
        return std::nullopt;
    QSqlQuery q(m_db);
    if (!platform::execBound(m_db, u"SELECT 名称, 规格, 单位, 库存量 FROM 库存表 WHERE 种类 = ? ORDER BY rowid"_s, {kind}, &m_error, &q))
        return std::nullopt;
    QList<StockItem> items;
    while (q.next()) {
        StockItem it;
        it.name = fieldText(q.value(0));
        it.spec = fieldText(q.value(1));
        it.unit = fieldText(q.value(2));
        it.stockText = fieldText(q.value(3));
        it.stock = q.value(3).toDouble();
        items << it;
    }
    return items;
}

// Subtracts every pending issue line of the same 规格 from the given stock. For example, stock 10
// with lines of 3 and 4 leaves 3; a negative result means the lines ask for more than is held.
double RemainingStock(double stock, const QString &spec, const QList<IssueLine> &onIssue)
{
    double left = stock;
    for (const IssueLine &l : onIssue) {
        // The stock table matches 规格 without regard to case.
        if (l.spec.compare(spec, Qt::CaseInsensitive) == 0)
            left -= platform::val(l.quantity);
    }
    return left;
}

// Only the bill headers and the stock table can be queried; the line tables are read through their
// bill numbers.
const QStringList &queryTables()
{
    static const QStringList tables = {u"入库单"_s, u"出库单"_s, u"库存表"_s};
    return tables;
}

// A column counts as a number when its type is double, int or long long. Any other type is treated
// as text unless its name marks it as a date.
std::optional<QList<QueryField>> BillStore::QueryFields(const QString &table)
{
    if (!ensureOpen(m_db, &m_error))
        return std::nullopt;
    if (!queryTables().contains(table)) {
        m_error = u"没有表“%1”"_s.arg(table);
        return std::nullopt;
    }
    const QSqlRecord rec = m_db.record(table);
    if (rec.isEmpty()) {
        m_error = u"无法读取表“%1”"_s.arg(table);
        return std::nullopt;
    }
    // Dates are stored as texts; the columns that hold them are known by name.
    static const QStringList dateColumns = {u"采购日期"_s, u"出库日期"_s};
    QList<QueryField> fields;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        QueryField qf{f.name(), FieldKind::Text};
        if (dateColumns.contains(f.name()))
            qf.kind = FieldKind::Date;
        else if (f.metaType().id() == QMetaType::Double || f.metaType().id() == QMetaType::Int
                 || f.metaType().id() == QMetaType::LongLong)
            qf.kind = FieldKind::Number;
        fields << qf;
    }
    return fields;
}

// M and d accept one or two digits, so "2002-3-4" and "2002-03-04" both parse.
std::optional<QDate> parseDateValue(const QString &text)
{
    const QString t = text.trimmed();
    // The last is the form the bills and the lists show.
    for (const QString &format : {u"yyyy-M-d"_s, u"yyyy/M/d"_s, u"yyyy.M.d"_s, u"yyyy年M月d日"_s}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

QString queryValueProblem(FieldKind kind, const QString &value)
{
    if (kind == FieldKind::Number && !platform::isNumeric(value))
        return u"数据是数值类型,请正确输入!"_s;
    if (kind == FieldKind::Date && !parseDateValue(value))
        return u"数据是日期类型(2002-03-04),请正确输入!"_s;
    return {};
}

// Without a condition every row is returned. With one, the field must exist in the table and the
// value must suit its kind before any statement runs.
std::optional<QueryResult> BillStore::RunQuery(const QString &table, const std::optional<QueryCondition> &condition)
{
    const auto fields = QueryFields(table);
    if (!fields)
        return std::nullopt;
    QString sql = u"SELECT * FROM "_s + platform::ident(table);
    QVariantList values;
    // A number field matches at the digits shown: a stored 36.900000000000006 shows, and is found,
    // as 36.9. The statement narrows the rows to those near the value; the digits decide.
    qsizetype numberColumn = -1;
    double shown = 0;
    if (condition) {
        const auto it = std::find_if(fields->begin(), fields->end(),
                                     [&](const QueryField &f) { return f.name == condition->field; });
        if (it == fields->end()) {
            m_error = u"表“%1”中没有字段“%2”"_s.arg(table, condition->field);
            return std::nullopt;
        }
        const QString problem = queryValueProblem(it->kind, condition->value);
        if (!problem.isEmpty()) {
            m_error = problem;
            return std::nullopt;
        }
        switch (it->kind) {
        case FieldKind::Number: {
            numberColumn = it - fields->begin();
            shown = platform::generalValue(platform::val(condition->value), 15);
            // For example, 36.9 gives a margin of 3.69e-12. A value of 0 gives no margin, so the
            // range is 0 to 0.
            const double margin = std::fabs(shown) * 1e-13; // wider than half the last digit shown
            values << shown - margin << shown + margin;
            break;
        }
        // Rewritten to the stored form, e.g. "2002年3月4日" becomes "2002-03-04", so equality finds
        // it.
        case FieldKind::Date: values << parseDateValue(condition->value)->toString(kDateFormat); break;
        case FieldKind::Text: values << condition->value; break;
        }
        sql += u" WHERE "_s + platform::ident(it->name)
               + (it->kind == FieldKind::Number ? u" BETWEEN ? AND ?"_s : u" = ?"_s);
    }
    sql += u" ORDER BY rowid"_s;
    QSqlQuery q(m_db);
    if (!platform::execBound(m_db, sql, values, &m_error, &q))
        return std::nullopt;
    QueryResult r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.columns << rec.fieldName(i);
    while (q.next()) {
        // Rows the range let through are checked again: values that are not numbers, or whose
        // 15-digit value differs from the one searched for, are dropped.
        if (numberColumn >= 0) {
            const QVariant v = q.value(int(numberColumn));
            const int type = v.typeId();
            if ((type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong)
                || platform::generalValue(v.toDouble(), 15) != shown)
                continue;
        }
        QStringList row;
        for (int i = 0; i < rec.count(); ++i)
            row << fieldText(q.value(i));
        r.rows << row;
    }
    return r;
}

std::optional<QList<QStringList>> BillStore::ReceiptLineRows(const QString &billNo)
{
    return lineRows(m_db, u"入库单子表"_s, billNo, &m_error);
}

std::optional<QList<QStringList>> BillStore::IssueLineRows(const QString &billNo)
{
    return lineRows(m_db, u"出库单子表"_s, billNo, &m_error);
}

} // namespace warehouse
