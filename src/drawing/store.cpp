/*
 * Reads and writes library drawings in the database: the index table 图, the six entity tables
 * keyed by Bn, and the door/window table 门窗. load runs one select per entity table through the
 * shared prepared-statement cache and sorts each row into the matching list of LibraryRows. save,
 * saveNew and remove wrap deleteEntities, writeEntities and insertIndex in a TransactionGuard and
 * commit only after every step succeeds. The import helpers open no transaction of their own.
 * Every failure puts a message in m_error and returns false or nullopt.
 */
#include "store.h"

#include "app/maindb.h"
#include "platform/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace drawing {

namespace {

// Entity tables in the order of loading; the same order as the library's deletes.
const QStringList kEntityTables = {u"Line"_s, u"Rectangle"_s, u"Arrow"_s, u"Dim"_s, u"Strings"_s, u"Arc"_s};

// Stores the message through platform::setError and returns false, so a bool function can end with
// `return fail(...)`.
bool fail(QString *error, const QString &text)
{
    platform::setError(error, text);
    return false;
}

// Uses the engine's text for the query's last error.
bool fail(QString *error, const QSqlQuery &q) { return fail(error, platform::engineErrorText(q.lastError())); }

// A coordinate as stored: a number, never null.
bool coordinate(const QSqlQuery &q, int column, float *out)
{
    // A NULL, or a value that does not convert to double, fails the row instead of reading as 0;
    // an accepted value is narrowed to float.
    const QVariant v = q.value(column);
    if (v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return false;
    *out = float(d);
    return true;
}

// Point i reads columns 2i and 2i+1: for count 3 that is columns 0 to 5; for Strings, count 1
// reads columns 0 and 1 and leaves column 2 for Chars. It stops at the first bad coordinate, so
// earlier points may already be written.
bool readPoints(const QSqlQuery &q, int count, DrawPoint *pts)
{
    for (int i = 0; i < count; ++i)
        if (!coordinate(q, 2 * i, &pts[i].X) || !coordinate(q, 2 * i + 1, &pts[i].Y))
            return false;
    return true;
}

// Widens to double before binding.
QVariant single(float v) { return QVariant(double(v)); }

} // namespace

DrawingStore::DrawingStore() : DrawingStore(app::mainDb()) {}
// m_db is declared before m_reads, so it is already set when the statement cache is built from it.
DrawingStore::DrawingStore(QSqlDatabase db) : m_db(db), m_reads(std::make_shared<platform::PreparedStatements>(m_db))
{
}

bool DrawingStore::load(qint64 number, LibraryRows *rows) const
{
    // Rows collect in a local list, and *rows is assigned only after all six tables have read
    // cleanly, so a failed load leaves the caller's rows as they were.
    LibraryRows out;
    const QList<std::pair<QString, QString>> selects = {
        {u"Line"_s, u"SELECT x1, y1, x2, y2 FROM \"Line\" WHERE Bn = ? ORDER BY rowid"_s},
        {u"Rectangle"_s, u"SELECT x1, y1, x2, y2 FROM \"Rectangle\" WHERE Bn = ? ORDER BY rowid"_s},
        {u"Arrow"_s, u"SELECT x1, y1, x2, y2 FROM \"Arrow\" WHERE Bn = ? ORDER BY rowid"_s},
        {u"Dim"_s, u"SELECT x1, y1, x2, y2, x3, y3 FROM \"Dim\" WHERE Bn = ? ORDER BY rowid"_s},
        {u"Strings"_s, u"SELECT X1, Y1, Chars FROM \"Strings\" WHERE Bn = ? ORDER BY rowid"_s},
        {u"Arc"_s, u"SELECT x1, y1, x2, y2, x3, y3 FROM \"Arc\" WHERE Bn = ? ORDER BY rowid"_s},
    };
    for (const auto &[table, sql] : selects) {
        QString error;
        // Returns null and fills error when the statement cannot be prepared or run.
        QSqlQuery *read = m_reads->exec(sql, {number}, &error);
        if (!read)
            return fail(&m_error, error);
        QSqlQuery &q = *read;
        while (q.next()) {
            DrawPoint p[3];
            bool ok = true;
            // Table decides the shape: Strings gives one point plus its text, Dim and Arc give
            // three points, and the rest give two, going to lines, recs or dirs for Line,
            // Rectangle or Arrow.
            if (table == u"Strings") {
                ok = readPoints(q, 1, p);
                if (ok)
                    out.texts.append({p[0], q.value(2).toString()});
            } else if (table == u"Dim" || table == u"Arc") {
                ok = readPoints(q, 3, p);
                if (ok)
                    (table == u"Dim" ? out.dims : out.arcs).append({p[0], p[1], p[2]});
            } else {
                ok = readPoints(q, 2, p);
                if (ok)
                    (table == u"Line" ? out.lines : table == u"Rectangle" ? out.recs : out.dirs).append({p[0], p[1]});
            }
            if (!ok) {
                // Releases the result set of a statement the cache keeps for later loads before
                // the early return.
                q.finish();
                return fail(&m_error, u"图形 %1 的 %2 表中有无效的坐标"_s.arg(number).arg(table));
            }
        }
    }
    *rows = std::move(out);
    return true;
}

bool DrawingStore::deleteEntities(qint64 number)
{
    // Only rows whose Bn equals number are removed. The first failure stops the loop, and deletes
    // already done stay in place unless the caller's transaction is discarded.
    for (const QString &table : kEntityTables)
        if (!platform::execBound(m_db, u"DELETE FROM "_s + platform::ident(table) + u" WHERE Bn = ?"_s, {number},
                                 &m_error))
            return false;
    return true;
}

bool DrawingStore::writeEntities(qint64 number, const DrawingLists &l)
{
    // last is the index of the final used element, so the loop runs from 0 to last inclusive:
    // LineLast 2 writes three rows, and -1 writes none and prepares nothing. One prepared
    // statement is rebound for each row.
    auto insertTwo = [&](const QString &table, const auto &arr, qint16 last) {
        if (last < 0)
            return true;
        QSqlQuery q(m_db);
        if (!q.prepare(u"INSERT INTO "_s + platform::ident(table) + u" (x1, y1, x2, y2, Bn) VALUES (?, ?, ?, ?, ?)"_s))
            return fail(&m_error, q);
        for (int i = 0; i <= last; ++i) {
            const TwoPoints &e = arr[size_t(i)];
            if (!platform::bindAll(q, {single(e.P1.X), single(e.P1.Y), single(e.P2.X), single(e.P2.Y), number}, &m_error))
                return false;
            if (!q.exec())
                return fail(&m_error, q);
        }
        return true;
    };
    auto insertThree = [&](const QString &table, const auto &arr, qint16 last) {
        if (last < 0)
            return true;
        QSqlQuery q(m_db);
        if (!q.prepare(u"INSERT INTO "_s + platform::ident(table)
                       + u" (x1, y1, x2, y2, x3, y3, Bn) VALUES (?, ?, ?, ?, ?, ?, ?)"_s))
            return fail(&m_error, q);
        for (int i = 0; i <= last; ++i) {
            const ThreePoints &e = arr[size_t(i)];
            if (!platform::bindAll(q, {single(e.P1.X), single(e.P1.Y), single(e.P2.X), single(e.P2.Y), single(e.P3.X),
                                       single(e.P3.Y), number},
                                   &m_error))
                return false;
            if (!q.exec())
                return fail(&m_error, q);
        }
        return true;
    };
    // The write order is Line, Rectangle, Arrow, Dim, Strings, Arc, the same as kEntityTables, and
    // the first failure skips the remaining tables.
    if (!insertTwo(u"Line"_s, l.LineArr, l.LineLast) || !insertTwo(u"Rectangle"_s, l.RecArr, l.RecLast)
        || !insertTwo(u"Arrow"_s, l.DirArr, l.DirLast) || !insertThree(u"Dim"_s, l.DimArr, l.DimLast))
        return false;
    // Strings has its own column set (X1, Y1, Chars). A null text is bound as an empty string, so
    // Chars never receives NULL from here.
    if (l.StringLast >= 0) {
        QSqlQuery q(m_db);
        if (!q.prepare(u"INSERT INTO \"Strings\" (X1, Y1, Chars, Bn) VALUES (?, ?, ?, ?)"_s))
            return fail(&m_error, q);
        for (int i = 0; i <= l.StringLast; ++i) {
            const TextEntity &e = l.StringArr[size_t(i)];
            if (!platform::bindAll(q, {single(e.P1.X), single(e.P1.Y), e.text.isNull() ? u""_s : e.text, number}, &m_error))
                return false;
            if (!q.exec())
                return fail(&m_error, q);
        }
    }
    return insertThree(u"Arc"_s, l.ArcArr, l.ArcLast);
}

bool DrawingStore::save(qint64 number, const DrawingLists &lists)
{
    // Every false return comes before commit(), so the delete and the inserts are never committed
    // separately.
    platform::TransactionGuard guard(m_db);
    if (!guard.isActive())
        return fail(&m_error, guard.errorText());
    if (!deleteEntities(number) || !writeEntities(number, lists))
        return false;
    if (!guard.commit())
        return fail(&m_error, guard.errorText());
    return true;
}

bool DrawingStore::saveNew(qint64 number, const QString &name, const DrawingLists &lists)
{
    platform::TransactionGuard guard(m_db);
    if (!guard.isActive())
        return fail(&m_error, guard.errorText());
    // Entity rows already carrying the number are cleared, so the new drawing holds only the given
    // lists.
    if (!insertIndex(number, name) || !deleteEntities(number) || !writeEntities(number, lists))
        return false;
    if (!guard.commit())
        return fail(&m_error, guard.errorText());
    return true;
}

bool DrawingStore::remove(qint64 number)
{
    platform::TransactionGuard guard(m_db);
    if (!guard.isActive())
        return fail(&m_error, guard.errorText());
    // The index row goes first, then the entity rows. A number with no 图 row still has its entity
    // rows deleted and reports success.
    if (!platform::execBound(m_db, u"DELETE FROM \"图\" WHERE \"编号\" = ?"_s, {number}, &m_error)
        || !deleteEntities(number))
        return false;
    if (!guard.commit())
        return fail(&m_error, guard.errorText());
    return true;
}

bool DrawingStore::list(QList<LibraryEntry> *entries) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT \"编号\", \"图名\" FROM \"图\" ORDER BY rowid"_s))
        return fail(&m_error, q);
    QList<LibraryEntry> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    *entries = std::move(out);
    return true;
}

// nullopt means the query failed; an empty list means no type refers to the drawing.
std::optional<QStringList> DrawingStore::typesUsing(qint64 number) const
{
    QSqlQuery q(m_db);
    if (!platform::execBound(m_db, u"SELECT \"名称\" FROM \"门窗\" WHERE \"图号\" = ? ORDER BY \"编号\""_s, {number},
                             &m_error, &q))
        return std::nullopt;
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

std::optional<bool> DrawingStore::exists(qint64 number) const
{
    QSqlQuery q(m_db);
    // nullopt on a query failure; otherwise true when any index row has the number.
    if (!platform::execBound(m_db, u"SELECT 1 FROM \"图\" WHERE \"编号\" = ? LIMIT 1"_s, {number}, &m_error, &q))
        return std::nullopt;
    return q.next();
}

std::optional<qint64> DrawingStore::nextNumber() const
{
    // Number allocation for table 图 is left to app::GetNextId, which also reports into m_error.
    return app::GetNextId(m_db, u"图"_s, &m_error);
}

bool DrawingStore::readTables(const QStringList &tables, QList<TableCopy> *copies) const
{
    const QStringList present = platform::tableNames(m_db);
    QList<TableCopy> out;
    for (const QString &table : tables) {
        TableCopy copy;
        copy.table = table;
        // Presence is matched case-insensitively. An absent table keeps present false and no rows,
        // and replaceTables then skips it.
        copy.present = present.contains(table, Qt::CaseInsensitive);
        if (copy.present) {
            QSqlQuery q(m_db);
            q.setForwardOnly(true);
            if (!q.exec(u"SELECT * FROM "_s + platform::ident(table)))
                return fail(&m_error, q);
            while (q.next()) {
                // Each row copies every column of the result, in column order.
                const int n = q.record().count();
                QVariantList row;
                row.reserve(n);
                for (int i = 0; i < n; ++i)
                    row.append(q.value(i));
                copy.rows.append(row);
            }
            // next() also returns false on a read error, so lastError tells a failed read from the
            // end of the rows.
            if (q.lastError().isValid())
                return fail(&m_error, q);
        }
        out.append(copy);
    }
    *copies = std::move(out);
    return true;
}

bool DrawingStore::replaceTables(const QList<TableCopy> &copies)
{
    for (const TableCopy &copy : copies) {
        if (!copy.present)
            continue;
        // A present table is emptied even when its copy holds no rows.
        if (!platform::execBound(m_db, u"DELETE FROM "_s + platform::ident(copy.table), {}, &m_error))
            return false;
        if (copy.rows.isEmpty())
            continue;
        // The width comes from the first row. QList::value returns a default QVariant past a row's
        // end, so a shorter row is padded: with a 5-field first row, a 4-field row binds an
        // invalid value as its fifth field.
        const qsizetype n = copy.rows.constFirst().size();
        QSqlQuery q;
        if (!platform::preparePositionalInsert(m_db, copy.table, int(n), &q, &m_error))
            return false;
        for (const QVariantList &row : copy.rows) {
            QVariantList values;
            for (qsizetype i = 0; i < n; ++i)
                values << row.value(i);
            if (!platform::bindAll(q, values, &m_error))
                return false;
            if (!q.exec())
                return fail(&m_error, u"%1: %2"_s.arg(copy.table, platform::engineErrorText(q.lastError())));
        }
    }
    return true;
}

bool DrawingStore::emptyLibrary()
{
    // No Bn filter is used: every drawing and every entity row goes, all inside the caller's
    // transaction.
    if (!platform::execBound(m_db, u"DELETE FROM \"图\""_s, {}, &m_error))
        return false;
    for (const QString &table : kEntityTables)
        if (!platform::execBound(m_db, u"DELETE FROM "_s + platform::ident(table), {}, &m_error))
            return false;
    return true;
}

bool DrawingStore::typeRows(QList<TypeDrawingRow> *rows) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // rowid is returned so setTypeDrawingNumber can address the same row later.
    if (!q.exec(u"SELECT rowid, \"名称\", \"图文件\" FROM \"门窗\" ORDER BY rowid"_s))
        return fail(&m_error, q);
    QList<TypeDrawingRow> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    *rows = std::move(out);
    return true;
}

bool DrawingStore::setTypeDrawingNumber(qint64 rowid, qint64 number)
{
    // Sets the drawing number of one door/window row, found by its rowid.
    return platform::execBound(m_db, u"UPDATE \"门窗\" SET \"图号\" = ? WHERE rowid = ?"_s, {number, rowid}, &m_error);
}

bool DrawingStore::insertIndex(qint64 number, const QString &name)
{
    // Only the index row is added; saveNew writes the entity rows after this call.
    return platform::execBound(m_db, u"INSERT INTO \"图\" (\"编号\", \"图名\") VALUES (?, ?)"_s, {number, name},
                               &m_error);
}

} // namespace drawing
