/*
 * Reads and writes the job tables: jobs, their lines, each line's labels in 标注, the component rows
 * of combined lines in 标注2, and the contract sheet in 工程合同. Each write opens a TransactionGuard
 * and chains exec, nextId and requireJob, which record the error through fail, then commits only
 * if every step succeeded; a failed step returns false or nullopt before commit. Combined lines
 * are edited as work rows under MCBN kWorkMcbn: beginCombinedEdit copies a line into them, the
 * store, replace and remove methods change them, and saveCombinedLine moves them onto the line.
 * Single reads go through the shared prepared statements in m_reads; batched reads rerun one
 * RowReader per line id and share decoded texts through RecurringTexts.
 */
#include "projectstore.h"

#include "app/maindb.h"
#include "platform/database.h"
#include "platform/numtext.h"

#include <QSqlQuery>
#include <algorithm>
#include <tuple>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace project {

namespace {
// Table names handed to app::GetNextId when a new 编号 is drawn.
const QString kJobs = u"工程"_s;
const QString kLines = u"工程门窗"_s;

// Placeholder order: job, type number, id, name, position, width, height, count, remark;
// insertLine and copyLines both bind in this order.
const QString kInsertLine = u"INSERT INTO \"工程门窗\" (\"工程编号\",\"门窗编号\",\"编号\",\"门窗名称\",\"门窗类型\","
                            u"\"洞口宽\",\"洞口高\",\"樘数\",\"说明\") VALUES (?,?,?,?,?,?,?,?,?)"_s;
// The label's value (schar) is the last placeholder, after Px and Py, so insertDimensions binds
// name, x, y, value.
const QString kInsertDim = u"INSERT INTO \"标注\" (\"MCNUM\",\"MC\",\"Px\",\"Py\",\"schar\") VALUES (?,?,?,?,?)"_s;
// Placeholder order MCBN, CBN, MC, MCZ, CMC, Px, Py, Count, as insertWorkRows binds them.
const QString kInsertComponent = u"INSERT INTO \"标注2\" (\"MCBN\",\"CBN\",\"MC\",\"MCZ\",\"CMC\",\"Px\",\"Py\",\"Count\") "
                                  u"VALUES (?,?,?,?,?,?,?,?)"_s;
const QString kBadNumber = u"制作尺寸和樘数必须是数字！"_s;
const QString kNoJob = u"工程不存在，可能已被删除。"_s;
const QString kNoLine = u"记录不存在，可能已被删除。"_s;

QString text(const QSqlQuery &q, int i)
{
    return app::fieldText(q.value(i));
}

NamedDimension dimension(const QSqlQuery &q, int name, int value, int x, int y)
{
    return {text(q, name), text(q, value), q.value(x).toDouble(), q.value(y).toDouble()};
}

// The texts of one read that come back row after row (the names, and values such as 1500 or 60),
// decoded once: every row holding the same stored bytes shares one string, so a read of thousands of
// lines makes a few hundred strings rather than one for each field.
class RecurringTexts
{
public:
    // The field as app::fieldText gives it.
    QString text(const platform::RowReader &r, int column)
    {
        // Only text fields are cached; other types are converted afresh on every call.
        if (r.type(column) != platform::RowReader::Field::Text)
            return app::fieldText(r.value(column));
        // The view points into the current row and is valid only until the reader moves on, so a
        // new entry stores its own std::string copy of the bytes.
        const QByteArrayView bytes = r.utf8(column);
        const std::string_view key(bytes.data(), size_t(bytes.size()));
        auto it = m_known.find(key);
        if (it == m_known.end())
            it = m_known.emplace(std::string(key), app::fieldText(r.value(column))).first;
        return it->second;
    }

private:
    // is_transparent with std::equal_to<> lets find take the string_view directly, so a repeated
    // text costs no std::string allocation.
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    // Grows for the life of the object, holding one entry per distinct text seen across every line
    // of the read.
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_known;
};

// A number field as QVariant::toDouble gives it, without the variant for the numbers it holds.
double fieldNumber(const platform::RowReader &r, int column)
{
    // Integers and reals are read straight as doubles; any other type, such as text or null, is
    // converted through the variant as the driver would.
    const platform::RowReader::Field type = r.type(column);
    return type == platform::RowReader::Field::Real || type == platform::RowReader::Field::Integer
               ? r.real(column)
               : r.value(column).toDouble();
}

// The same from the engine's row: RowReader yields the fields as the driver does.
NamedDimension dimension(const platform::RowReader &r, RecurringTexts &texts, int name, int value, int x, int y)
{
    return {texts.text(r, name), texts.text(r, value), fieldNumber(r, x), fieldNumber(r, y)};
}

// Ordered by rowid so labels come back in the order they were inserted.
const QString kSelectDims = u"SELECT \"MC\",\"schar\",\"Px\",\"Py\" FROM \"标注\" WHERE \"MCNUM\"=? ORDER BY rowid"_s;
const QString kSelectComponentRows = u"SELECT \"CBN\",\"CMC\",\"MC\",\"MCZ\",\"Px\",\"Py\",\"Count\" FROM \"标注2\" "
                                     u"WHERE \"MCBN\"=? AND \"CBN\"=? AND \"CMC\"=? ORDER BY rowid"_s;
// Ordered by CBN first, so the main drawing's rows (CBN 0 or below) lead the keys of a line.
const QString kSelectComponentKeys = u"SELECT \"CBN\",\"CMC\" FROM \"标注2\" WHERE \"MCBN\"=? GROUP BY \"CBN\",\"CMC\" "
                                     u"ORDER BY \"CBN\",\"CMC\""_s;
// Every component row of a line in one read, in the index's order: no sorting.
const QString kSelectLineComponentRows = u"SELECT \"CBN\",\"CMC\",\"MC\",\"MCZ\",\"Px\",\"Py\",\"Count\" FROM \"标注2\" "
                                         u"WHERE \"MCBN\"=? ORDER BY \"CBN\",rowid"_s;

// An empty size or count is accepted and later stored as null by storedNumber.
bool numberOrEmpty(const QString &s)
{
    return s.isEmpty() || platform::isNumeric(s);
}
} // namespace

// For example a typeNo of "12" is a plain line and "-7" a combined one.
bool JobLine::isCombined() const
{
    return platform::val(typeNo) <= 0;
}

// Empty gives a null value, non-numeric text is stored as the text, and a number that is whole
// within ±2^53 becomes an integer: "1500" stores qint64 1500, "1500.5" stores the double. The
// comparison with v makes sure rounding did not change the value; the bound keeps every such
// integer exactly representable as a double.
QVariant storedNumber(const QString &s)
{
    if (s.isEmpty())
        return {};
    if (!platform::isNumeric(s))
        return s;
    const double v = platform::val(s);
    if (const auto whole = platform::roundHalfEven(v, -(qint64(1) << 53), qint64(1) << 53); whole && double(*whole) == v)
        return *whole;
    return v;
}

ProjectStore::ProjectStore() : ProjectStore(app::mainDb()) {}

// The prepared-statement cache works over the same connection as the writes.
ProjectStore::ProjectStore(QSqlDatabase db)
    : m_db(std::move(db)), m_reads(std::make_shared<platform::PreparedStatements>(m_db))
{
}

// Always returns false, so callers can write `step || fail(error)` and return its result.
bool ProjectStore::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool ProjectStore::exec(const QString &sql, const QVariantList &values)
{
    QString error;
    return platform::execBound(m_db, sql, values, &error) || fail(error);
}

// On failure the error is recorded and the empty optional passed on.
std::optional<qint64> ProjectStore::nextId(const QString &table)
{
    QString error;
    const std::optional<qint64> id = app::GetNextId(m_db, table, &error);
    if (!id)
        fail(error);
    return id;
}

// --- jobs

std::optional<QList<Job>> ProjectStore::loadJobs()
{
    QSqlQuery q(m_db);
    QString error;
    if (!platform::execBound(m_db, u"SELECT \"编号\",\"合同编号\",\"工程名称\",\"工程地点\",\"甲方单位\" FROM \"工程\""_s, {},
                             &error, &q)) {
        fail(error);
        return std::nullopt;
    }
    QList<Job> jobs;
    while (q.next())
        jobs << Job{q.value(0).toLongLong(), text(q, 1), text(q, 2), text(q, 3), text(q, 4)};
    return jobs;
}

std::optional<qint64> ProjectStore::addJob(const Job &job)
{
    // The id is drawn and used inside the same transaction.
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    const std::optional<qint64> id = nextId(kJobs);
    if (!id)
        return std::nullopt;
    if (!exec(u"INSERT INTO \"工程\" (\"编号\",\"合同编号\",\"工程名称\",\"工程地点\",\"甲方单位\") VALUES (?,?,?,?,?)"_s,
              {*id, job.contractNo, job.name, job.site, job.client}))
        return std::nullopt;
    if (!tx.commit()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    return id;
}

bool ProjectStore::updateJob(const Job &job)
{
    return exec(u"UPDATE \"工程\" SET \"合同编号\"=?,\"工程名称\"=?,\"工程地点\"=?,\"甲方单位\"=? WHERE \"编号\"=?"_s,
                {job.contractNo, job.name, job.site, job.client, job.id});
}

// Opens no transaction; deleteLine calls it inside its own.
bool ProjectStore::deleteLineRows(qint64 lineId)
{
    return exec(u"DELETE FROM \"标注\" WHERE \"MCNUM\"=?"_s, {lineId})
        && exec(u"DELETE FROM \"标注2\" WHERE \"MCBN\"=?"_s, {lineId});
}

// Fails with kNoJob when the query runs but finds no row.
bool ProjectStore::requireJob(qint64 jobId)
{
    QSqlQuery q(m_db);
    QString error;
    if (!platform::execBound(m_db, u"SELECT 1 FROM \"工程\" WHERE \"编号\"=?"_s, {jobId}, &error, &q))
        return fail(error);
    return q.next() || fail(kNoJob);
}

// Labels and component rows are deleted before the lines because the subquery finds them through
// 工程门窗; deleting the lines first would leave them unreachable.
bool ProjectStore::deleteJob(qint64 id)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    const QString ofJob = u"(SELECT \"编号\" FROM \"工程门窗\" WHERE \"工程编号\"=?)"_s;
    if (!exec(u"DELETE FROM \"标注\" WHERE \"MCNUM\" IN "_s + ofJob, {id})
        || !exec(u"DELETE FROM \"标注2\" WHERE \"MCBN\" IN "_s + ofJob, {id})
        || !exec(u"DELETE FROM \"工程门窗\" WHERE \"工程编号\"=?"_s, {id})
        || !exec(u"DELETE FROM \"工程\" WHERE \"编号\"=?"_s, {id})
        || !exec(u"DELETE FROM \"工程合同\" WHERE \"HTBN\"=?"_s, {id}))
        return false;
    return tx.commit() || fail(tx.errorText());
}

// --- lines

std::optional<QList<JobLine>> ProjectStore::loadLines(qint64 jobId)
{
    QSqlQuery q(m_db);
    QString error;
    // Ordered by 编号, so lines come back in the order their ids were drawn.
    if (!platform::execBound(m_db,
                             u"SELECT \"门窗名称\",\"门窗类型\",\"洞口宽\",\"洞口高\",\"樘数\",\"说明\",\"工程编号\",\"门窗编号\","
                             u"\"编号\" FROM \"工程门窗\" WHERE \"工程编号\"=? ORDER BY \"编号\""_s,
                             {jobId}, &error, &q)) {
        fail(error);
        return std::nullopt;
    }
    QList<JobLine> lines;
    while (q.next())
        lines << JobLine{{text(q, 0), text(q, 1), text(q, 2), text(q, 3), text(q, 4), text(q, 5)},
                         text(q, 6), text(q, 7), text(q, 8)};
    return lines;
}

std::optional<QList<NamedDimension>> ProjectStore::loadDimensions(qint64 lineId)
{
    QString error;
    // finish below releases the cached statement so its next exec starts clean.
    QSqlQuery *q = m_reads->exec(kSelectDims, {lineId}, &error);
    if (!q) {
        fail(error);
        return std::nullopt;
    }
    QList<NamedDimension> dims;
    while (q->next())
        dims << dimension(*q, 0, 1, 2, 3);
    q->finish();
    return dims;
}

// Returns one list per id, in the order of lineIds; an id without labels gives an empty list. next
// returns false both at the end and on failure, so the error is checked after each loop.
std::optional<QList<QList<NamedDimension>>> ProjectStore::loadDimensions(const QList<qint64> &lineIds)
{
    QList<QList<NamedDimension>> all;
    all.reserve(lineIds.size());
    platform::RowReader read(m_db, kSelectDims);
    RecurringTexts texts;
    for (const qint64 lineId : lineIds) {
        if (!read.rerun({lineId})) {
            fail(read.error());
            return std::nullopt;
        }
        QList<NamedDimension> &dims = all.emplace_back();
        while (read.next())
            dims << dimension(read, texts, 0, 1, 2, 3);
        if (!read.error().isEmpty()) {
            fail(read.error());
            return std::nullopt;
        }
    }
    return all;
}

// Stops at the first failed insert; the caller's transaction holds the earlier ones.
bool ProjectStore::insertDimensions(qint64 lineId, const QList<NamedDimension> &dims)
{
    for (const NamedDimension &d : dims)
        if (!exec(kInsertDim, {lineId, d.name, d.x, d.y, d.value}))
            return false;
    return true;
}

bool ProjectStore::insertLine(qint64 jobId, qint64 typeNo, qint64 id, const LineFields &f)
{
    // A width such as "12a" is refused with kBadNumber before anything is written.
    if (!numberOrEmpty(f.width) || !numberOrEmpty(f.height) || !numberOrEmpty(f.count))
        return fail(kBadNumber);
    return exec(kInsertLine, {jobId, typeNo, id, f.name, f.position, storedNumber(f.width), storedNumber(f.height),
                              storedNumber(f.count), f.remark});
}

std::optional<qint64> ProjectStore::addPlainLine(qint64 jobId, qint64 typeNo, const LineFields &fields,
                                                 const QList<NamedDimension> &dims)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    // The job is checked inside the transaction, so a line is never added to a job deleted
    // meanwhile.
    if (!requireJob(jobId))
        return std::nullopt;
    const std::optional<qint64> id = nextId(kLines);
    if (!id || !insertLine(jobId, typeNo, *id, fields) || !insertDimensions(*id, dims))
        return std::nullopt;
    if (!tx.commit()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    return id;
}

bool ProjectStore::updatePlainLine(qint64 lineId, const LineFields &f, const QList<NamedDimension> &dims)
{
    // Checked before the transaction opens, so bad input starts no transaction.
    if (!numberOrEmpty(f.width) || !numberOrEmpty(f.height) || !numberOrEmpty(f.count))
        return fail(kBadNumber);
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    QSqlQuery q(m_db);
    QString error;
    if (!platform::execBound(m_db,
                             u"UPDATE \"工程门窗\" SET \"门窗名称\"=?,\"门窗类型\"=?,\"洞口宽\"=?,\"洞口高\"=?,\"樘数\"=?,"
                             u"\"说明\"=? WHERE \"编号\"=?"_s,
                             {f.name, f.position, storedNumber(f.width), storedNumber(f.height), storedNumber(f.count),
                              f.remark, lineId},
                             &error, &q))
        return fail(error);
    // No row updated means the line is gone; its labels are left alone.
    if (q.numRowsAffected() < 1)
        return fail(kNoLine);
    // Labels are replaced wholesale: all old rows deleted, then the given list inserted.
    if (!exec(u"DELETE FROM \"标注\" WHERE \"MCNUM\"=?"_s, {lineId}) || !insertDimensions(lineId, dims))
        return false;
    return tx.commit() || fail(tx.errorText());
}

bool ProjectStore::deleteLine(qint64 lineId)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    if (!exec(u"DELETE FROM \"工程门窗\" WHERE \"编号\"=?"_s, {lineId}) || !deleteLineRows(lineId))
        return false;
    return tx.commit() || fail(tx.errorText());
}

// Each line gets a new id in the target job, with its labels and, for combined lines, its
// component rows copied from the source line by id. Returns the new ids in the order of lines; any
// failure returns nullopt before commit.
std::optional<QList<qint64>> ProjectStore::copyLines(qint64 targetJobId, const QList<JobLine> &lines)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    if (!requireJob(targetJobId))
        return std::nullopt;
    QList<qint64> ids;
    for (const JobLine &line : lines) {
        const std::optional<qint64> id = nextId(kLines);
        if (!id)
            return std::nullopt;
        const QVariant typeNo = storedNumber(line.typeNo);
        // Unlike the sizes, the type number may not be empty, since an empty typeNo would make the
        // line neither plain nor combined.
        if (!numberOrEmpty(line.fields.width) || !numberOrEmpty(line.fields.height)
            || !numberOrEmpty(line.fields.count) || !platform::isNumeric(line.typeNo)) {
            fail(kBadNumber);
            return std::nullopt;
        }
        if (!exec(kInsertLine, {targetJobId, typeNo, *id, line.fields.name, line.fields.position,
                                storedNumber(line.fields.width), storedNumber(line.fields.height),
                                storedNumber(line.fields.count), line.fields.remark}))
            return std::nullopt;
        // The source line's labels are copied by its id; text that is not a number gives 0.
        const qint64 source = line.id.toLongLong();
        if (!exec(u"INSERT INTO \"标注\" (\"Px\",\"Py\",\"schar\",\"MCNUM\",\"MC\") SELECT \"Px\",\"Py\",\"schar\",?,\"MC\" "
                  u"FROM \"标注\" WHERE \"MCNUM\"=? ORDER BY rowid"_s,
                  {*id, source}))
            return std::nullopt;
        // Only combined lines own rows in 标注2.
        if (line.isCombined()
            && !exec(u"INSERT INTO \"标注2\" (\"MCBN\",\"CBN\",\"MC\",\"MCZ\",\"CMC\",\"Px\",\"Py\",\"Count\") SELECT ?,"
                     u"\"CBN\",\"MC\",\"MCZ\",\"CMC\",\"Px\",\"Py\",\"Count\" FROM \"标注2\" WHERE \"MCBN\"=? ORDER BY rowid"_s,
                     {*id, source}))
            return std::nullopt;
        ids << *id;
    }
    if (!tx.commit()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    return ids;
}

// --- combined lines

std::optional<QList<ComponentRow>> ProjectStore::OpenZHMCPartRs(qint64 mcbn, const QString &cmc, qint64 cbn)
{
    // The query binds MCBN, CBN, CMC in that order, while the arguments arrive as mcbn, cmc, cbn.
    QString error;
    QSqlQuery *q = m_reads->exec(kSelectComponentRows, {mcbn, cbn, cmc}, &error);
    if (!q) {
        fail(error);
        return std::nullopt;
    }
    QList<ComponentRow> rows;
    while (q->next())
        rows << ComponentRow{{q->value(0).toLongLong(), text(*q, 1)}, dimension(*q, 2, 3, 4, 5), q->value(6)};
    q->finish();
    return rows;
}

std::optional<QList<ComponentKey>> ProjectStore::componentKeys(qint64 mcbn)
{
    QString error;
    QSqlQuery *q = m_reads->exec(kSelectComponentKeys, {mcbn}, &error);
    if (!q) {
        fail(error);
        return std::nullopt;
    }
    QList<ComponentKey> keys;
    while (q->next())
        keys << ComponentKey{q->value(0).toLongLong(), text(*q, 1)};
    q->finish();
    return keys;
}

namespace {
// A component name as the NOCASE collation compares it: ASCII letters folded, bytes in order.
std::string collationKey(QByteArrayView utf8)
{
    // For example "Ab" and "aB" give the same key, while letters beyond ASCII stay as their bytes
    // and stay distinct.
    std::string key(utf8.data(), size_t(utf8.size()));
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}
} // namespace

// For each line, reads all its component rows once and groups them in memory, falling back to the
// grouping statements when a row's key is not a plain integer and text. Returns one list of nodes
// per id, in the order of lineIds.
std::optional<QList<QList<ProjectStore::ComponentNode>>> ProjectStore::componentNodes(const QList<qint64> &lineIds)
{
    QList<QList<ComponentNode>> all;
    all.reserve(lineIds.size());
    platform::RowReader lineRows(m_db, kSelectLineComponentRows);
    platform::RowReader keys(m_db, kSelectComponentKeys);
    platform::RowReader rows(m_db, kSelectComponentRows);
    RecurringTexts texts;
    // Records the reader's error and yields nullopt, which converts to the function's empty
    // result.
    const auto failed = [this](const platform::RowReader &r) {
        fail(r.error());
        return std::nullopt;
    };
    // A node under construction, with the key it is grouped and sorted by.
    struct Group
    {
        qint64 cbn;
        std::string name;
        ComponentNode node;
    };
    for (const qint64 lineId : lineIds) {
        QList<ComponentNode> &nodes = all.emplace_back();
        // The rows of one read, grouped here as the database groups them: by whole CBN and by CMC
        // under its collation, components in that order, each one's rows in stored order. A line
        // with a CBN that is no whole number or a CMC that is no plain text is read by the
        // statements that group it themselves.
        if (!lineRows.rerun({lineId}))
            return failed(lineRows);
        QList<Group> groups;
        bool plain = true;
        while (plain && lineRows.next()) {
            const QByteArrayView cmc = lineRows.utf8(1);
            // An empty CMC or one with a NUL byte also takes the fallback, as do a non-integer CBN
            // and a non-text CMC.
            plain = lineRows.type(0) == platform::RowReader::Field::Integer
                    && lineRows.type(1) == platform::RowReader::Field::Text && !cmc.isEmpty() && !cmc.contains('\0');
            if (!plain)
                break;
            const qint64 cbn = lineRows.value(0).toLongLong();
            std::string name = collationKey(cmc);
            // Groups are found by a linear search over the groups already built for this line.
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const Group &g) { return g.cbn == cbn && g.name == name; });
            if (group == groups.end())
                group = groups.insert(groups.end(), Group{cbn, std::move(name), {{cbn, texts.text(lineRows, 1)}, {}}});
            group->node.rows << ComponentRow{{cbn, texts.text(lineRows, 1)}, dimension(lineRows, texts, 2, 3, 4, 5),
                                             lineRows.value(6)};
        }
        if (!lineRows.error().isEmpty())
            return failed(lineRows);
        // Sorting by CBN, then the folded name, gives the same node order as kSelectComponentKeys;
        // rows inside each node keep the rowid order of the read.
        if (plain) {
            std::sort(groups.begin(), groups.end(),
                      [](const Group &a, const Group &b) { return std::tie(a.cbn, a.name) < std::tie(b.cbn, b.name); });
            for (Group &g : groups)
                nodes << std::move(g.node);
            continue;
        }
        if (!lineRows.rerun({lineId}))  // leaves the unfinished read
            return failed(lineRows);
        if (!keys.rerun({lineId}))
            return failed(keys);
        // Keys come grouped and ordered by the database, and each node's rows are then read by
        // their own statement.
        while (keys.next())
            nodes.append({ComponentKey{keys.value(0).toLongLong(), texts.text(keys, 1)}, {}});
        if (!keys.error().isEmpty())
            return failed(keys);
        for (ComponentNode &node : nodes) {
            if (!rows.rerun({lineId, node.key.cbn, node.key.cmc}))
                return failed(rows);
            while (rows.next())
                node.rows << ComponentRow{{rows.value(0).toLongLong(), texts.text(rows, 1)},
                                          dimension(rows, texts, 2, 3, 4, 5), rows.value(6)};
            if (!rows.error().isEmpty())
                return failed(rows);
        }
    }
    return all;
}

bool ProjectStore::clearWorkRows()
{
    // Work rows share 标注2 with stored lines and are set apart only by MCBN kWorkMcbn.
    return exec(u"DELETE FROM \"标注2\" WHERE \"MCBN\"=?"_s, {kWorkMcbn});
}

// A main node (CBN 0 or below) with no labels gets no row; a component with no labels gets one row
// with null label fields and the count. Stops at the first failure.
bool ProjectStore::insertWorkRows(qint64 cbn, const QString &cmc, const QList<NamedDimension> &dims,
                                  const QVariant &count)
{
    // A component without labels would leave no row, and with it neither its count nor its bill.
    if (dims.isEmpty() && cbn > 0)
        return exec(kInsertComponent, {kWorkMcbn, cbn, QVariant(), QVariant(), cmc, QVariant(), QVariant(), count});
    for (const NamedDimension &d : dims)
        if (!exec(kInsertComponent, {kWorkMcbn, cbn, d.name, d.value, cmc, d.x, d.y, count}))
            return false;
    return true;
}

// Clears any old work rows, copies the line's stored component rows into the work rows, then adds
// its labels from 标注 as rows with CBN typeNo and CMC lineName and a null count. Everything happens
// in one transaction.
bool ProjectStore::beginCombinedEdit(qint64 lineId, qint64 typeNo, const QString &lineName)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    // Rows left by a dialog that ended abnormally must not join this line.
    if (!clearWorkRows()
        || !exec(u"INSERT INTO \"标注2\" (\"MCBN\",\"CBN\",\"MC\",\"MCZ\",\"CMC\",\"Px\",\"Py\",\"Count\") SELECT ?,\"CBN\","
                 u"\"MC\",\"MCZ\",\"CMC\",\"Px\",\"Py\",\"Count\" FROM \"标注2\" WHERE \"MCBN\"=? ORDER BY rowid"_s,
                 {kWorkMcbn, lineId})
        || !exec(u"INSERT INTO \"标注2\" (\"MCBN\",\"CBN\",\"MC\",\"MCZ\",\"CMC\",\"Px\",\"Py\") SELECT ?,?,\"MC\",\"schar\",?,"
                 u"\"Px\",\"Py\" FROM \"标注\" WHERE \"MCNUM\"=? ORDER BY rowid"_s,
                 {kWorkMcbn, typeNo, lineName, lineId}))
        return false;
    return tx.commit() || fail(tx.errorText());
}

// Only rows with CBN below 0 are removed, so every component's rows stay; the new main rows get
// count 1.
bool ProjectStore::replaceMainWorkRows(qint64 mainCbn, const QString &cmc, const QList<NamedDimension> &dims)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    if (!exec(u"DELETE FROM \"标注2\" WHERE \"MCBN\"=? AND \"CBN\"<0"_s, {kWorkMcbn})
        || !insertWorkRows(mainCbn, cmc, dims, 1))
        return false;
    return tx.commit() || fail(tx.errorText());
}

bool ProjectStore::addComponentWorkRows(qint64 typeNo, const QString &cmc, const QList<NamedDimension> &dims)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    if (!insertWorkRows(typeNo, cmc, dims, 1))
        return false;
    return tx.commit() || fail(tx.errorText());
}

bool ProjectStore::removeWorkNode(const ComponentKey &key)
{
    return exec(u"DELETE FROM \"标注2\" WHERE \"MCBN\"=? AND \"CBN\"=? AND \"CMC\"=?"_s, {kWorkMcbn, key.cbn, key.cmc});
}

// A main node without labels is left unchanged. A component without labels gets the count set on
// its existing rows, or a single labelless row if it has none. With labels, the node's rows are
// deleted and rewritten, each with the count.
bool ProjectStore::storeWorkNode(const ComponentKey &key, const QList<NamedDimension> &dims, const QVariant &count)
{
    if (dims.isEmpty() && key.isMain())
        return true;
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    if (dims.isEmpty()) {
        QSqlQuery q(m_db);
        QString error;
        if (!platform::execBound(m_db,
                                 u"UPDATE \"标注2\" SET \"Count\"=? WHERE \"MCBN\"=? AND \"CBN\"=? AND \"CMC\"=?"_s,
                                 {count, kWorkMcbn, key.cbn, key.cmc}, &error, &q))
            return fail(error);
        if (q.numRowsAffected() < 1 && !insertWorkRows(key.cbn, key.cmc, dims, count))
            return false;
    } else if (!removeWorkNode(key) || !insertWorkRows(key.cbn, key.cmc, dims, count)) {
        return false;
    }
    return tx.commit() || fail(tx.errorText());
}

// Opens no transaction; storeWorkValues and saveCombinedLine call it inside theirs.
bool ProjectStore::writeWorkValues(const NodeValues &values)
{
    if (values.dims.isEmpty())
        return true;
    // The node's count, which its first row carries.
    const std::optional<QList<ComponentRow>> rows = OpenZHMCPartRs(kWorkMcbn, values.key.cmc, values.key.cbn);
    if (!rows)
        return false;
    // A node with no rows yet gets count 1.
    const QVariant count = rows->isEmpty() ? QVariant(1) : rows->constFirst().count;
    return removeWorkNode(values.key) && insertWorkRows(values.key.cbn, values.key.cmc, values.dims, count);
}

bool ProjectStore::storeWorkValues(const NodeValues &values)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    if (!writeWorkValues(values))
        return false;
    return tx.commit() || fail(tx.errorText());
}

// Writes a combined line, new when lineId is 0, from the work rows: the line row is deleted and
// inserted again with type number -mainNumber, then the work rows move to the line. For example
// mainNumber 7 stores typeNo -7, and the rows with CBN -7 become the line's labels in 标注. Returns
// the line's id.
std::optional<qint64> ProjectStore::saveCombinedLine(qint64 lineId, qint64 jobId, qint64 mainNumber,
                                                     const LineFields &fields, const std::optional<NodeValues> &shown)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    if (!requireJob(jobId))
        return std::nullopt;
    qint64 id = lineId;
    if (id == 0) {
        const std::optional<qint64> next = nextId(kLines);
        if (!next)
            return std::nullopt;
        id = *next;
    }
    QSqlQuery removed(m_db);
    QString error;
    if (!platform::execBound(m_db, u"DELETE FROM \"工程门窗\" WHERE \"编号\"=?"_s, {id}, &error, &removed)) {
        fail(error);
        return std::nullopt;
    }
    // A line deleted meanwhile (in another window of its job) is not brought back.
    if (lineId != 0 && removed.numRowsAffected() < 1) {
        fail(kNoLine);
        return std::nullopt;
    }
    // Negative, so JobLine::isCombined holds for the stored line.
    const qint64 typeNo = -mainNumber;
    // The order matters: the line's old component rows go before the work rows take its id, and
    // the labels are rebuilt from the main rows before those rows are deleted.
    if ((shown && !writeWorkValues(*shown)) || !insertLine(jobId, typeNo, id, fields)
        || !exec(u"DELETE FROM \"标注2\" WHERE \"MCBN\"=?"_s, {id})
        || !exec(u"UPDATE \"标注2\" SET \"MCBN\"=? WHERE \"MCBN\"=?"_s, {id, kWorkMcbn})
        || !exec(u"DELETE FROM \"标注\" WHERE \"MCNUM\"=?"_s, {id})
        || !exec(u"INSERT INTO \"标注\" (\"Px\",\"Py\",\"schar\",\"MCNUM\",\"MC\") SELECT \"Px\",\"Py\",\"MCZ\",?,\"MC\" "
                 u"FROM \"标注2\" WHERE \"MCBN\"=? AND \"CBN\"=? ORDER BY rowid"_s,
                 {id, id, typeNo})
        // Rows of an earlier main drawing are no component either.
        || !exec(u"DELETE FROM \"标注2\" WHERE \"MCBN\"=? AND \"CBN\"<=0"_s, {id}))
        return std::nullopt;
    if (!tx.commit()) {
        fail(tx.errorText());
        return std::nullopt;
    }
    return id;
}

// --- contract sheet

std::optional<std::optional<ContractTexts>> ProjectStore::loadContract(qint64 jobId)
{
    // The outer optional is empty on a failed query; the inner one is empty when the job has no
    // contract row. Only the first row by rowid is read.
    QSqlQuery q(m_db);
    QString error;
    if (!platform::execBound(m_db,
                             u"SELECT \"T1\",\"T2\",\"T3\",\"T4\",\"T5\",\"T6\",\"T7\",\"T8\",\"T9\",\"T10\",\"T11\",\"T12\","
                             u"\"T13\" FROM \"工程合同\" WHERE \"HTBN\"=? ORDER BY rowid LIMIT 1"_s,
                             {jobId}, &error, &q)) {
        fail(error);
        return std::nullopt;
    }
    if (!q.next())
        return std::optional<ContractTexts>{};
    ContractTexts texts;
    for (int i = 0; i < int(texts.size()); ++i)
        texts[size_t(i)] = text(q, i);
    return std::optional<ContractTexts>{texts};
}

// The values follow the column order T1..T13, BT, HTBN; deleting before inserting keeps one
// contract row per job.
bool ProjectStore::saveContract(qint64 jobId, const ContractTexts &texts, const QString &title)
{
    platform::TransactionGuard tx(m_db);
    if (!tx.isActive())
        return fail(tx.errorText());
    QVariantList values;
    for (const QString &t : texts)
        values << t;
    values << title << jobId;
    if (!requireJob(jobId)
        || !exec(u"DELETE FROM \"工程合同\" WHERE \"HTBN\"=?"_s, {jobId})
        || !exec(u"INSERT INTO \"工程合同\" (\"T1\",\"T2\",\"T3\",\"T4\",\"T5\",\"T6\",\"T7\",\"T8\",\"T9\",\"T10\",\"T11\","
                 u"\"T12\",\"T13\",\"BT\",\"HTBN\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
                 values))
        return false;
    return tx.commit() || fail(tx.errorText());
}

} // namespace project
