// The warehouse query: the first line picks the table (its tab, 0 to 2; any other number a table that
// is none of them), the second the field (a number picks the field list's item, any other text is
// taken as typed, none queries the whole table), the third is the value as typed. The query runs
// without an engine error or is refused with a message saying why; it gives exactly the rows whose
// field equals the value (numbers as the lists show them, to 15 significant digits; dates by their
// date, in any form typed; texts without regard to ASCII case); and nothing typed changes the
// warehouse.
#include "fuzzdata.h"

#include "platform/database.h"
#include "platform/numtext.h"
#include "warehouse/billstore.h"
#include "warehouse/warehousestore.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace warehouse;
using namespace Qt::StringLiterals;

namespace {

const QStringList kAllTables = {u"入库单"_s, u"入库单子表"_s, u"出库单"_s, u"出库单子表"_s, u"库存表"_s};

struct Table
{
    QStringList columns;
    QList<QVariantList> rows; // as stored, in rowid order
};

Table readTable(const QString &table)
{
    QSqlQuery q(ckDb());
    if (!q.exec(u"SELECT * FROM "_s + platform::ident(table) + u" ORDER BY rowid"_s))
        std::abort();
    Table t;
    for (int i = 0; i < q.record().count(); ++i)
        t.columns << q.record().fieldName(i);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < t.columns.size(); ++i)
            row << q.value(i);
        t.rows << row;
    }
    return t;
}

QList<Table> readAll()
{
    QList<Table> all;
    for (const QString &table : kAllTables)
        all << readTable(table);
    return all;
}

bool sameTables(const QList<Table> &a, const QList<Table> &b)
{
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].columns != b[i].columns || a[i].rows != b[i].rows)
            return false;
    return true;
}

bool isNumber(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong;
}

bool matches(FieldKind kind, const QVariant &stored, const QString &value)
{
    if (stored.isNull())
        return false;
    switch (kind) {
    case FieldKind::Number:
        return isNumber(stored)
               && platform::generalValue(stored.toDouble(), 15) == platform::generalValue(platform::val(value), 15);
    case FieldKind::Date: return stored.toString() == parseDateValue(value)->toString(u"yyyy-MM-dd"_s);
    case FieldKind::Text: return !isNumber(stored) && fuzz::equalNoCase(stored.toString(), value);
    }
    return false;
}

QList<Table> g_stored;

ReceiptLine receiptLine(const QStringList &t) { return ReceiptLine::fromTexts(t); }

void fill()
{
    BillStore store;
    ReceiptBill in{u"1"_s, u"O'Brien & Co"_s, u"x' OR '1'='1"_s, u"%_"_s, u"abc"_s, QDate(2002, 3, 4),
                   {receiptLine({u"铝材"_s, u"ABC-1"_s, u"根"_s, u"12.5"_s, u"3"_s, u"型材"_s}),
                    receiptLine({u"玻璃"_s, u"abc-2"_s, u"片"_s, u"0.1"_s, u"2"_s, u"玻璃"_s})}};
    ReceiptBill in2{u"2"_s, u"ABC"_s, u"\"; DROP TABLE 库存表; --"_s, u"Ä"_s, u"NULL"_s, QDate(2024, 12, 31),
                    {receiptLine({u"螺钉"_s, u"M4"_s, u"只"_s, u"0"_s, u"100"_s, u"配件"_s})}};
    IssueBill out{u"1"_s, u"用途"_s, u"?"_s, u"ä"_s, QDate(2002, 3, 4),
                  {IssueLine::fromTexts({u"铝材"_s, u"ABC-1"_s, u"根"_s, u"1"_s, u"型材"_s})}};
    if (!store.SaveReceiptBill(in) || !store.SaveReceiptBill(in2) || !store.SaveIssueBill(out)) {
        std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
        std::abort();
    }
    // An amount stored with binary noise (3 × 12.3), as an earlier version wrote it.
    if (!platform::execBound(ckDb(), u"INSERT INTO 入库单 (单据编号, 采购金额, 采购日期) VALUES (3, ?, '2026-12-12')"_s,
                             {3 * 12.3}, nullptr))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::openDataFolder();
    if (OpenCKDatabase().status != app::OpenStatus::Opened)
        std::abort();
    if (!BillStore().ClearWarehouse())
        std::abort();
    fill();
    g_stored = readAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzz::lines(data, size);
    bool ok = false;
    const int tab = lines.first().toInt(&ok);
    const QString table = ok ? queryTables().value(tab, lines.first()) : queryTables().first();

    BillStore store;
    const std::optional<QList<QueryField>> fields = store.QueryFields(table);
    fuzz::require(fields.has_value() == queryTables().contains(table), "every query table lists its fields");

    std::optional<QueryCondition> condition;
    std::optional<QueryField> field;
    if (lines.size() > 1) {
        const QString picked = lines[1];
        const int k = picked.toInt(&ok);
        condition = QueryCondition{picked, lines.value(2)};
        if (ok && fields && !fields->isEmpty()) {
            field = fields->at(qsizetype(k & 0xff) % fields->size());
            condition->field = field->name;
        } else if (fields) {
            for (const QueryField &f : *fields)
                if (f.name == picked)
                    field = f;
        }
    }

    const std::optional<QueryResult> result = store.RunQuery(table, condition);
    if (!fields) {
        fuzz::require(!result && !store.lastError().isEmpty(), "a table that is no query table is refused");
    } else if (condition && !field) {
        fuzz::require(!result && !store.lastError().isEmpty(), "a field the table does not have is refused");
    } else if (condition && !queryValueProblem(field->kind, condition->value).isEmpty()) {
        fuzz::require(!result && store.lastError() == queryValueProblem(field->kind, condition->value),
                      "a value that does not fit its field is refused with the field's message");
    } else {
        fuzz::require(result.has_value(), "a query of a listed field with a fitting value runs");
        const Table &all = g_stored.at(kAllTables.indexOf(table));
        const qsizetype column = condition ? all.columns.indexOf(field->name) : -1;
        QList<QStringList> expected;
        for (const QVariantList &row : all.rows) {
            if (condition && !matches(field->kind, row.at(column), condition->value))
                continue;
            QStringList texts;
            for (const QVariant &v : row)
                texts << fieldText(v);
            expected << texts;
        }
        fuzz::require(result->columns == all.columns, "a query shows every column of its table");
        fuzz::require(result->rows == expected, "a query gives exactly the rows whose field equals the value");
    }
    fuzz::require(sameTables(readAll(), g_stored), "a query changes nothing");
    return 0;
}
