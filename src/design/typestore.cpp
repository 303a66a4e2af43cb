/*
 * Reads and writes the library of door and window types. Makers own series, series own types, and
 * each type owns rows in four bill tables, linked through the type number in the 窗号 column. Every
 * failing method records its message through fail into m_error, then returns false or an empty
 * optional. Adds, deletes, copies, imports and bill saves run inside a platform::TransactionGuard
 * and commit only as their last step. New numbers come from app::GetNextId once per table per
 * operation and are then counted up locally. billTableInfo describes each bill table, and
 * checkBill refuses non-numeric counts before anything is written.
 */
#include "typestore.h"

#include "app/maindb.h"
#include "platform/database.h"
#include "platform/numtext.h"

#include <QHash>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace design {

namespace {
// The table names that app::GetNextId is given when new makers, series and types are numbered.
const QString kMakers = u"门窗厂家"_s;
const QString kSeries = u"门窗系列"_s;
const QString kTypes = u"门窗"_s;

// The types of one maker and of one series, as sub-selects over the bound owner number.
const QString kTypesOfSeries = u"SELECT \"编号\" FROM \"门窗\" WHERE \"系列编号\" = ?"_s;
// A nested sub-select: the types whose series belongs to the bound maker. deleteMaker uses it as
// an IN list.
const QString kTypesOfMaker = u"SELECT \"编号\" FROM \"门窗\" WHERE \"系列编号\" IN "
                              u"(SELECT \"编号\" FROM \"门窗系列\" WHERE \"厂家编号\" = ?)"_s;

// Each name is quoted with platform::ident and kept in the order of info.columns. Every insert
// below binds its four values in this same order.
QString columnList(const BillTableInfo &info)
{
    QStringList names;
    for (const QString &c : info.columns)
        names << platform::ident(c);
    return names.join(u',');
}

// A type's rows of one bill table, in stored order.
QString billRowsOfType(const BillTableInfo &info)
{
    // Ordering by rowid gives the rows in the order they were inserted, which is the order
    // saveBill, copyType and importTypes write them.
    return u"SELECT "_s + columnList(info) + u" FROM "_s + platform::ident(info.table)
           + u" WHERE \"窗号\" = ? ORDER BY rowid"_s;
}
} // namespace

bool Bill::isEmpty() const
{
    // A bill counts as empty only when every kind has no rows.
    for (const auto &list : rows)
        if (!list.isEmpty())
            return false;
    return true;
}

const BillTableInfo &billTableInfo(BillKind kind)
{
    // infos[size_t(kind)] finds the right entry only while the entries stand in BillKind's numeric
    // order. The last field is the index of the count column among the four: -1 for profiles and
    // steel, which checkBill skips; 1 for panels; 2 for fittings.
    static const std::array<BillTableInfo, kBillKindCount> infos = {{
        {BillKind::Profile, u"窗型材"_s, u"门窗型材"_s, {u"名称"_s, u"规格"_s, u"数量"_s, u"计算公式"_s}, -1},
        {BillKind::Steel, u"窗型钢"_s, u"门窗型钢"_s, {u"名称"_s, u"规格"_s, u"数量"_s, u"计算公式"_s}, -1},
        {BillKind::Panel, u"窗板材"_s, u"门窗板材"_s, {u"名称"_s, u"数量"_s, u"长公式"_s, u"宽公式"_s}, 1},
        {BillKind::Fitting, u"窗配件"_s, u"门窗配件"_s, {u"名称"_s, u"规格"_s, u"数量"_s, u"单位"_s}, 2},
    }};
    return infos[size_t(kind)];
}

const std::array<BillKind, kBillKindCount> &allBillKinds()
{
    // The order in which every loop over bill kinds visits the tables, for loading, deleting,
    // copying and saving alike.
    static const std::array<BillKind, kBillKindCount> kinds = {BillKind::Profile, BillKind::Steel, BillKind::Panel,
                                                               BillKind::Fitting};
    return kinds;
}

std::optional<BillProblem> checkBill(const Bill &bill)
{
    // Only the first problem is returned, found in kind order and then row order, even when
    // several counts are bad.
    for (BillKind kind : allBillKinds()) {
        const BillTableInfo &info = billTableInfo(kind);
        if (info.countColumn < 0)
            continue;
        const QList<BillRow> &rows = bill.of(kind);
        for (int i = 0; i < rows.size(); ++i) {
            // BillProblem keeps the 0-based row, while the message shows it 1-based. For example,
            // i = 2 is reported as 第3行.
            const QString &count = rows[i][size_t(info.countColumn)];
            if (!platform::isNumeric(count))
                return BillProblem{kind, i,
                                   u"%1第%2行的数量“%3”不是数字，请改正后再保存！"_s.arg(info.caption).arg(i + 1).arg(count)};
        }
    }
    return std::nullopt;
}

// The default store works on the application's main database connection.
TypeStore::TypeStore() : TypeStore(app::mainDb()) {}

// m_reads is built on the same connection and serves the repeated single-type reads in type() and
// loadBill().
TypeStore::TypeStore(QSqlDatabase db)
    : m_db(std::move(db)), m_reads(std::make_shared<platform::PreparedStatements>(m_db))
{
}

bool TypeStore::fail(const QString &error)
{
    // Storing the message and returning false lets bool methods end with return fail(...). Methods
    // that return an optional call it and then return nullopt themselves.
    m_error = error;
    return false;
}

bool TypeStore::exec(const QString &sql, const QVariantList &values, int *affected)
{
    QSqlQuery q(m_db);
    QString error;
    // The query object is handed to execBound so that numRowsAffected can be read from it
    // afterwards.
    if (!platform::execBound(m_db, sql, values, &error, &q))
        return fail(error);
    if (affected)
        *affected = q.numRowsAffected();
    return true;
}

bool TypeStore::requireOne(int affected)
{
    // An UPDATE that matched no row means the record is gone, so zero affected rows becomes a
    // failure with a message instead of a silent success.
    return affected > 0 || fail(u"记录不存在，可能已被删除。"_s);
}

// --- the tree

std::optional<QList<TypeTreeMaker>> TypeStore::loadTree(TreeOrder order)
{
    // Stored order follows rowid. Otherwise makers and series sort by number, and types by name
    // and then number.
    const bool stored = order == TreeOrder::Stored;
    // Three reads, all taken before anything is built, so a failure gives no half tree.
    QSqlQuery makers(m_db), series(m_db), types(m_db);
    QString error;
    if (!platform::execBound(m_db,
                             u"SELECT \"编号\", \"名称\" FROM \"门窗厂家\" ORDER BY "_s
                                 + (stored ? u"rowid"_s : u"\"编号\""_s),
                             {}, &error, &makers)
        || !platform::execBound(m_db,
                                u"SELECT \"厂家编号\", \"编号\", \"名称\" FROM \"门窗系列\" ORDER BY "_s
                                    + (stored ? u"rowid"_s : u"\"编号\""_s),
                                {}, &error, &series)
        || !platform::execBound(m_db,
                                u"SELECT \"系列编号\", \"编号\", \"名称\", \"图文件\", \"图号\" FROM \"门窗\" "
                                u"ORDER BY "_s
                                    + (stored ? u"rowid"_s : u"\"名称\", \"编号\""_s),
                                {}, &error, &types)) {
        fail(error);
        return std::nullopt;
    }
    // Types are grouped by series number and series by maker number. A type whose series, or a
    // series whose maker, is not among the rows read is never placed in the tree.
    QHash<qint64, QList<DoorType>> typesBySeries;
    while (types.next()) {
        DoorType t{types.value(0).toLongLong(), types.value(1).toLongLong(), types.value(2).toString(),
                   types.value(3).toString(), app::fieldText(types.value(4))};
        typesBySeries[t.seriesId] << t;
    }
    QHash<qint64, QList<TypeTreeSeries>> seriesByMaker;
    while (series.next()) {
        TypeTreeSeries s{{series.value(0).toLongLong(), series.value(1).toLongLong(), series.value(2).toString()}, {}};
        // The tree is built bottom-up: types, then series holding their types, then makers holding
        // their series. Each group keeps its query's order.
        s.types = typesBySeries.value(s.series.id);
        seriesByMaker[s.series.makerId] << s;
    }
    QList<TypeTreeMaker> tree;
    while (makers.next()) {
        TypeTreeMaker m{{makers.value(0).toLongLong(), makers.value(1).toString()}, {}};
        m.series = seriesByMaker.value(m.maker.id);
        tree << m;
    }
    return tree;
}

std::optional<DoorType> TypeStore::type(qint64 id)
{
    QString error;
    QSqlQuery *q = m_reads->exec(
        u"SELECT \"系列编号\", \"编号\", \"名称\", \"图文件\", \"图号\" FROM \"门窗\" WHERE \"编号\" = ?"_s, {id},
        &error);
    // On failure exec returns null and leaves the message in error.
    if (!q) {
        fail(error);
        return std::nullopt;
    }
    if (!q->next()) {
        fail(u"门窗记录不存在，可能已被删除。"_s);
        return std::nullopt;
    }
    DoorType type{q->value(0).toLongLong(), q->value(1).toLongLong(), q->value(2).toString(), q->value(3).toString(),
                  app::fieldText(q->value(4))};
    // finish tells the driver that no more rows will be fetched, so the reused query holds no open
    // result until its next call.
    q->finish();
    return type;
}

std::optional<qint64> TypeStore::addMaker(const QString &name)
{
    // The transaction spans both GetNextId and the insert, so the number taken and the row that
    // uses it commit together. An early return never reaches commit.
    platform::TransactionGuard tx(m_db);
    QString error;
    // When the transaction did not start, GetNextId is skipped and the guard's error text is
    // reported instead.
    std::optional<qint64> id = tx.isActive() ? app::GetNextId(m_db, kMakers, &error) : std::nullopt;
    if (!tx.isActive())
        error = tx.errorText();
    if (!id) {
        fail(error);
        return std::nullopt;
    }
    if (!exec(u"INSERT INTO \"门窗厂家\" (\"编号\", \"名称\") VALUES (?, ?)"_s, {*id, name}))
        return std::nullopt;
    if (!tx.commit()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    return id;
}

bool TypeStore::renameMaker(qint64 id, const QString &name)
{
    int affected = 0;
    // A rename is one UPDATE and takes no transaction; requireOne turns a missing maker into a
    // failure.
    return exec(u"UPDATE \"门窗厂家\" SET \"名称\" = ? WHERE \"编号\" = ?"_s, {name, id}, &affected)
           && requireOne(affected);
}

std::optional<qint64> TypeStore::addSeries(qint64 makerId, const QString &name)
{
    platform::TransactionGuard tx(m_db);
    QString error;
    std::optional<qint64> id = tx.isActive() ? app::GetNextId(m_db, kSeries, &error) : std::nullopt;
    if (!tx.isActive())
        error = tx.errorText();
    if (!id) {
        fail(error);
        return std::nullopt;
    }
    if (!exec(u"INSERT INTO \"门窗系列\" (\"厂家编号\", \"编号\", \"名称\") VALUES (?, ?, ?)"_s, {makerId, *id, name}))
        return std::nullopt;
    if (!tx.commit()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    return id;
}

bool TypeStore::renameSeries(qint64 id, const QString &name)
{
    int affected = 0;
    return exec(u"UPDATE \"门窗系列\" SET \"名称\" = ? WHERE \"编号\" = ?"_s, {name, id}, &affected)
           && requireOne(affected);
}

std::optional<qint64> TypeStore::addType(qint64 seriesId, const QString &name, qint64 drawingNumber)
{
    platform::TransactionGuard tx(m_db);
    QString error;
    std::optional<qint64> id = tx.isActive() ? app::GetNextId(m_db, kTypes, &error) : std::nullopt;
    if (!tx.isActive())
        error = tx.errorText();
    if (!id) {
        fail(error);
        return std::nullopt;
    }
    // Only four columns are given here. The drawing-file column that loadTree and type() read is
    // not set for a new type.
    if (!exec(u"INSERT INTO \"门窗\" (\"系列编号\", \"编号\", \"名称\", \"图号\") VALUES (?, ?, ?, ?)"_s,
              {seriesId, *id, name, drawingNumber}))
        return std::nullopt;
    if (!tx.commit()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    return id;
}

bool TypeStore::updateType(qint64 id, const QString &name, qint64 drawingNumber)
{
    int affected = 0;
    return exec(u"UPDATE \"门窗\" SET \"名称\" = ?, \"图号\" = ? WHERE \"编号\" = ?"_s, {name, drawingNumber, id},
                &affected)
           && requireOne(affected);
}

// --- deletes: the bills first, then each level upwards

bool TypeStore::deleteType(qint64 id)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    // Each bill table's rows for the type go first, then the type itself. A failed delete returns
    // before commit.
    for (BillKind kind : allBillKinds())
        if (!exec(u"DELETE FROM "_s + platform::ident(billTableInfo(kind).table) + u" WHERE \"窗号\" = ?"_s, {id}))
            return false;
    if (!exec(u"DELETE FROM \"门窗\" WHERE \"编号\" = ?"_s, {id}))
        return false;
    return tx.commit() || fail(tx.errorText());
}

std::optional<QList<TypeUse>> TypeStore::jobsUsingType(qint64 id)
{
    QSqlQuery q(m_db);
    QString error;
    // For each job, counts the job's windows that use this type. A window matches directly through
    // 门窗编号, or, when 门窗编号 is zero or less, through a 标注2 row whose CBN is the type and whose MCBN
    // equals the window's 编号.
    if (!platform::execBound(m_db,
                             u"SELECT m.\"工程编号\", g.\"工程名称\", COUNT(*) FROM \"工程门窗\" m "
                             "LEFT JOIN \"工程\" g ON g.\"编号\" = m.\"工程编号\" "
                             "WHERE m.\"门窗编号\" = ? OR (m.\"门窗编号\" <= 0 AND m.\"编号\" IN "
                             "(SELECT \"MCBN\" FROM \"标注2\" WHERE \"CBN\" = ? AND \"MCBN\" >= 0)) "
                             "GROUP BY m.\"工程编号\" ORDER BY m.\"工程编号\""_s,
                             {id, id}, &error, &q)) {
        fail(error);
        return std::nullopt;
    }
    QList<TypeUse> uses;
    while (q.next()) {
        // The LEFT JOIN leaves the job name null when the job row is missing, and the job number
        // is then shown in its place.
        const QString name = q.value(1).isNull() ? u"工程 %1"_s.arg(app::fieldText(q.value(0))) : q.value(1).toString();
        uses.append({name, q.value(2).toInt()});
    }
    return uses;
}

bool TypeStore::deleteSeries(qint64 id)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    // Bill rows are deleted through the kTypesOfSeries sub-select before the types themselves,
    // since once the types are gone the sub-select would find none.
    for (BillKind kind : allBillKinds())
        if (!exec(u"DELETE FROM "_s + platform::ident(billTableInfo(kind).table) + u" WHERE \"窗号\" IN ("_s
                      + kTypesOfSeries + u')',
                  {id}))
            return false;
    if (!exec(u"DELETE FROM \"门窗\" WHERE \"系列编号\" = ?"_s, {id})
        || !exec(u"DELETE FROM \"门窗系列\" WHERE \"编号\" = ?"_s, {id}))
        return false;
    return tx.commit() || fail(tx.errorText());
}

bool TypeStore::deleteMaker(qint64 id)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    // This is the same order one level up: the maker's bill rows are reached through both series
    // and types while those still exist.
    for (BillKind kind : allBillKinds())
        if (!exec(u"DELETE FROM "_s + platform::ident(billTableInfo(kind).table) + u" WHERE \"窗号\" IN ("_s
                      + kTypesOfMaker + u')',
                  {id}))
            return false;
    // Types, then series, then the maker. Each step's sub-select or filter still needs the level
    // above it.
    if (!exec(u"DELETE FROM \"门窗\" WHERE \"系列编号\" IN (SELECT \"编号\" FROM \"门窗系列\" WHERE \"厂家编号\" = ?)"_s,
              {id})
        || !exec(u"DELETE FROM \"门窗系列\" WHERE \"厂家编号\" = ?"_s, {id})
        || !exec(u"DELETE FROM \"门窗厂家\" WHERE \"编号\" = ?"_s, {id}))
        return false;
    return tx.commit() || fail(tx.errorText());
}

// --- moving and copying

bool TypeStore::moveType(qint64 typeId, qint64 seriesId)
{
    int affected = 0;
    // Moving rewrites only the type's series number; its bill rows stay attached through the
    // unchanged type number.
    return exec(u"UPDATE \"门窗\" SET \"系列编号\" = ? WHERE \"编号\" = ?"_s, {seriesId, typeId}, &affected)
           && requireOne(affected);
}

std::optional<qint64> TypeStore::copyType(qint64 sourceId, qint64 seriesId)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    QSqlQuery source(m_db);
    QString error;
    if (!platform::execBound(m_db, u"SELECT \"名称\", \"图号\" FROM \"门窗\" WHERE \"编号\" = ?"_s, {sourceId}, &error,
                             &source)) {
        fail(error);
        return std::nullopt;
    }
    if (!source.next()) {
        fail(u"门窗记录不存在，可能已被删除。"_s);
        return std::nullopt;
    }
    const QVariant name = source.value(0);
    const QVariant drawing = source.value(1);
    // The source query is finished before GetNextId and the inserts run on the same connection.
    source.finish();
    const std::optional<qint64> newId = app::GetNextId(m_db, kTypes, &error);
    if (!newId) {
        fail(error);
        return std::nullopt;
    }
    // The copy takes the stored name and drawing number as QVariants. The drawing-file column is
    // not copied.
    if (!exec(u"INSERT INTO \"门窗\" (\"系列编号\", \"编号\", \"名称\", \"图号\") VALUES (?, ?, ?, ?)"_s,
              {seriesId, *newId, name, drawing}))
        return std::nullopt;
    // The stored values are copied as they are (a count kept as a number stays one).
    for (BillKind kind : allBillKinds()) {
        const BillTableInfo &info = billTableInfo(kind);
        QSqlQuery rows(m_db);
        if (!platform::execBound(m_db, billRowsOfType(info), {sourceId}, &error, &rows)) {
            fail(error);
            return std::nullopt;
        }
        QList<QVariantList> values;
        while (rows.next())
            values << QVariantList{rows.value(0), rows.value(1), rows.value(2), rows.value(3)};
        if (values.isEmpty())
            continue;
        // One GetNextId per table, then each copied row counts up locally. A kind with no rows
        // takes no number.
        std::optional<qint64> rowId = app::GetNextId(m_db, info.table, &error);
        if (!rowId) {
            fail(error);
            return std::nullopt;
        }
        const QString insert = u"INSERT INTO "_s + platform::ident(info.table) + u" (\"窗号\", \"编号\", "_s
                               + columnList(info) + u") VALUES (?, ?, ?, ?, ?, ?)"_s;
        for (const QVariantList &v : values)
            if (!exec(insert, QVariantList{*newId, (*rowId)++} + v))
                return std::nullopt;
    }
    if (!tx.commit()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    return newId;
}

// --- the formula workbook

std::optional<QList<TypeWithBill>> TypeStore::loadTypesWithBills()
{
    QSqlQuery types(m_db);
    QString error;
    if (!platform::execBound(m_db,
                             u"SELECT \"系列编号\", \"编号\", \"名称\", \"图文件\", \"图号\" FROM \"门窗\" ORDER BY rowid"_s,
                             {}, &error, &types)) {
        fail(error);
        return std::nullopt;
    }
    QList<TypeWithBill> out;
    QHash<qint64, QList<qsizetype>> byNumber; // a 编号 may repeat in an old library: each gets the rows
    while (types.next()) {
        const DoorType t{types.value(0).toLongLong(), types.value(1).toLongLong(), types.value(2).toString(),
                         types.value(3).toString(), app::fieldText(types.value(4))};
        // byNumber holds positions in out, so every type that shares a number receives the same
        // rows.
        byNumber[t.id] << out.size();
        out << TypeWithBill{t, {}};
    }
    for (BillKind kind : allBillKinds()) {
        const BillTableInfo &info = billTableInfo(kind);
        QSqlQuery q(m_db);
        if (!platform::execBound(m_db,
                                 u"SELECT \"窗号\", "_s + columnList(info) + u" FROM "_s + platform::ident(info.table)
                                     + u" ORDER BY rowid"_s,
                                 {}, &error, &q)) {
            fail(error);
            return std::nullopt;
        }
        while (q.next()) {
            const BillRow row{app::fieldText(q.value(1)), app::fieldText(q.value(2)), app::fieldText(q.value(3)),
                              app::fieldText(q.value(4))};
            // A row whose 窗号 matches no type finds an empty list and is dropped.
            for (qsizetype i : byNumber.value(q.value(0).toLongLong()))
                out[i].bill.of(kind) << row;
        }
    }
    return out;
}

std::optional<QList<qint64>> TypeStore::importTypes(qint64 seriesId, const QList<ImportedType> &types,
                                                    ImportFailure *failure)
{
    // failAt records m_error and, when the caller asked for it, the source row and message.
    auto failAt = [&](int sourceRow, const QString &message) -> std::optional<QList<qint64>> {
        fail(message);
        if (failure)
            *failure = {sourceRow, message};
        return std::nullopt;
    };
    // Counts kept as numbers are checked first, so that a refused sheet writes nothing at all.
    for (const ImportedType &t : types)
        if (const std::optional<BillProblem> p = checkBill(t.bill)) {
            // p->row indexes the problem kind's rows, and countColumn is at least 0 there, because
            // checkBill only reports kinds that have a count column.
            const QString &count = t.bill.of(p->kind)[p->row][size_t(billTableInfo(p->kind).countColumn)];
            // value() falls back to the type's own source row when no source row was recorded for
            // that bill row.
            return failAt(t.sourceRows[size_t(p->kind)].value(p->row, t.sourceRow),
                          u"数量“%1”不是数字"_s.arg(count));
        }

    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return failAt(0, tx.errorText());
    QString error;
    // Type numbers are taken once and counted up for each type. For example, a first number of 50
    // makes three imported types 50, 51 and 52.
    std::optional<qint64> typeId = app::GetNextId(m_db, kTypes, &error);
    if (!typeId)
        return failAt(types.isEmpty() ? 0 : types.first().sourceRow, error);
    std::array<std::optional<qint64>, kBillKindCount> rowIds; // taken when a table gets its first row
    QList<qint64> created;
    for (const ImportedType &t : types) {
        const qint64 id = (*typeId)++;
        if (!exec(u"INSERT INTO \"门窗\" (\"系列编号\", \"编号\", \"名称\", \"图号\") VALUES (?, ?, ?, ?)"_s,
                  {seriesId, id, t.name, t.drawingNumber}))
            return failAt(t.sourceRow, m_error);
        for (BillKind kind : allBillKinds()) {
            const BillTableInfo &info = billTableInfo(kind);
            const QList<BillRow> &rows = t.bill.of(kind);
            if (rows.isEmpty())
                continue;
            std::optional<qint64> &rowId = rowIds[size_t(kind)];
            // GetNextId runs only for the first imported type that has rows of this kind. Later
            // types continue from the same counter, so a table's new rows number consecutively
            // across the whole import.
            if (!rowId && !(rowId = app::GetNextId(m_db, info.table, &error)))
                return failAt(t.sourceRows[size_t(kind)].value(0, t.sourceRow), error);
            const QString insert = u"INSERT INTO "_s + platform::ident(info.table) + u" (\"窗号\", \"编号\", "_s
                                   + columnList(info) + u") VALUES (?, ?, ?, ?, ?, ?)"_s;
            for (int r = 0; r < rows.size(); ++r) {
                QVariantList values{id, (*rowId)++};
                for (int c = 0; c < 4; ++c) {
                    const QString &text = rows[r][size_t(c)];
                    // Only the count column is stored as the number platform::val reads, after
                    // checkBill has accepted it; other columns keep their text.
                    values << (c == info.countColumn ? QVariant(platform::val(text)) : QVariant(text));
                }
                if (!exec(insert, values))
                    return failAt(t.sourceRows[size_t(kind)].value(r, t.sourceRow), m_error);
            }
        }
        created << id;
    }
    // All imported types and their rows commit together. Any earlier failure returns before this
    // point, and nothing is committed.
    if (!tx.commit())
        return failAt(0, tx.errorText());
    return created;
}

// --- bills

namespace {
// The four value columns of a bill row, read through a query or the engine's reader alike.
template <class Row>
BillRow billRow(const Row &row)
{
    // Serves both QSqlQuery and platform::RowReader, since the template only needs value(int) on
    // either.
    return {app::fieldText(row.value(0)), app::fieldText(row.value(1)), app::fieldText(row.value(2)),
            app::fieldText(row.value(3))};
}
} // namespace

std::optional<Bill> TypeStore::loadBill(qint64 typeId)
{
    Bill bill;
    for (BillKind kind : allBillKinds()) {
        QString error;
        // One query per kind, bound to the type number. A failure in a later kind discards the
        // kinds already loaded.
        QSqlQuery *q = m_reads->exec(billRowsOfType(billTableInfo(kind)), {typeId}, &error);
        if (!q) {
            fail(error);
            return std::nullopt;
        }
        while (q->next())
            bill.of(kind) << billRow(*q);
    }
    return bill;
}

std::optional<QList<Bill>> TypeStore::loadBills(const QList<qint64> &typeIds)
{
    // bills[i] lines up with typeIds[i], and a type with no rows keeps an empty bill.
    QList<Bill> bills(typeIds.size());
    for (BillKind kind : allBillKinds()) {
        // One reader per kind is rerun with each type number in turn. The error is checked again
        // after the rows, so a read that stops partway fails the whole load.
        platform::RowReader read(m_db, billRowsOfType(billTableInfo(kind)));
        for (qsizetype i = 0; i < typeIds.size(); ++i) {
            if (!read.rerun({typeIds[i]})) {
                fail(read.error());
                return std::nullopt;
            }
            while (read.next())
                bills[i].of(kind) << billRow(read);
            if (!read.error().isEmpty()) {
                fail(read.error());
                return std::nullopt;
            }
        }
    }
    return bills;
}

bool TypeStore::insertBillRows(qint64 typeId, const Bill &bill)
{
    for (BillKind kind : allBillKinds()) {
        const BillTableInfo &info = billTableInfo(kind);
        const QList<BillRow> &rows = bill.of(kind);
        // A kind without rows is skipped, so no number is taken for its table.
        if (rows.isEmpty())
            continue;
        QString error;
        // Every saved row takes a new number: the largest in the table plus one, counting up.
        std::optional<qint64> rowId = app::GetNextId(m_db, info.table, &error);
        if (!rowId)
            return fail(error);
        const QString insert = u"INSERT INTO "_s + platform::ident(info.table) + u" (\"窗号\", \"编号\", "_s
                                + columnList(info) + u") VALUES (?, ?, ?, ?, ?, ?)"_s;
        for (const BillRow &row : rows) {
            QVariantList values{typeId, (*rowId)++};
            for (int c = 0; c < 4; ++c) {
                const QString &text = row[size_t(c)];
                // As in importTypes, the count column is stored as a number and the rest as text.
                values << (c == info.countColumn ? QVariant(platform::val(text)) : QVariant(text));
            }
            if (!exec(insert, values))
                return false;
        }
    }
    return true;
}

bool TypeStore::saveBill(qint64 typeId, const Bill &bill, std::optional<BillProblem> *problem)
{
    // The out-parameter is cleared first, so a caller never sees a problem left from an earlier
    // call.
    if (problem)
        problem->reset();
    if (const std::optional<BillProblem> p = checkBill(bill)) {
        if (problem)
            *problem = p;
        return fail(p->message);
    }
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    // An editor left open on a deleted type must not leave rows that a later type would inherit.
    QSqlQuery q(m_db);
    QString error;
    if (!platform::execBound(m_db, u"SELECT 1 FROM \"门窗\" WHERE \"编号\" = ?"_s, {typeId}, &error, &q))
        return fail(error);
    if (!q.next())
        return fail(u"该门窗已被删除，不能保存它的公式。"_s);
    q.finish();
    // Saving replaces the whole bill: every old row of the type is deleted, and the given rows are
    // inserted with new numbers, so row numbers change on every save.
    for (BillKind kind : allBillKinds())
        if (!exec(u"DELETE FROM "_s + platform::ident(billTableInfo(kind).table) + u" WHERE \"窗号\" = ?"_s, {typeId}))
            return false;
    if (!insertBillRows(typeId, bill))
        return false;
    // Any failure above returns before commit, so neither the deletes nor the inserts are
    // committed.
    return tx.commit() || fail(tx.errorText());
}

} // namespace design
