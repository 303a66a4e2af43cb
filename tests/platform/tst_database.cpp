/*
 * Checks the platform database helpers against a SQLite file in a temporary folder: transaction
 * guards, bound, prepared and bulk writes, the row reader, setting indexes aside, opening rules
 * and the Chinese error texts. init opens connection "t" on t.db and recreates table t (n INTEGER,
 * s TEXT) before each test function, and cleanup closes it, so each test starts from an empty t.
 * db() and count() go back to that named connection. Most tests write a value through a helper and
 * read it back with a plain QSqlQuery, so the Qt driver's own result is the yardstick. writeBy
 * gives the fault tests one entry per write path, so each fault is tried on all five.
 */
#include "platform/database.h"

#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using namespace platform;

// Qt Test runs each private slot as a test function, with init before and cleanup after each one;
// every _data slot fills the rows that its same-named test fetches.
class TstDatabase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void guardRollsBackUncommittedWork();
    void nestedGuardRollsBackOnlyItsOwnPart();
    void guardLocksWhatItWrites_data();
    void guardLocksWhatItWrites();
    void boundValuesKeepQuotes();
    void bulkStatementStoresAsTheDriverDoes_data();
    void bulkStatementStoresAsTheDriverDoes();
    void bulkStatementRowsEachKeepTheirTexts();
    void bulkStatementFaultsAreReported_data();
    void bulkStatementFaultsAreReported();
    void indexesSetAsideComeBackOrRollBack();
    void rowReaderYieldsWhatTheDriverYields_data();
    void rowReaderYieldsWhatTheDriverYields();
    void rowReaderBindsAndReportsFailures();
    void loneSurrogatesBecomeReplacementCharacters_data();
    void loneSurrogatesBecomeReplacementCharacters();
    void numbersThatAreNotFiniteAreRefused_data();
    void numbersThatAreNotFiniteAreRefused();
    void missingFileIsNotCreated();
    void fileThatIsNotADatabaseFails();
    void fullDiskIsNamedInChinese_data();
    void fullDiskIsNamedInChinese();
    void lockedAndReadOnlyAreNamedInChinese_data();
    void lockedAndReadOnlyAreNamedInChinese();

private:
    // Writes by one of the paths ("execBound", "prepared", "bulk", "script", "commit").
    bool writeBy(const QString &path, QString *err);
    // Lives as long as the test object, so t.db outlasts single test functions; init drops and
    // recreates the table rather than the file.
    QTemporaryDir m_dir;
    // false looks the connection up without opening it, so a test sees exactly the state it left
    // the connection in.
    QSqlDatabase db() { return QSqlDatabase::database(u"t"_s, false); }
    // Counts the rows of t straight through the driver, so the count does not depend on the
    // helpers under test.
    int count()
    {
        QSqlQuery q(db());
        q.exec(u"SELECT count(*) FROM t"_s);
        q.next();
        return q.value(0).toInt();
    }
};

void TstDatabase::init()
{
    QString err;
    // Unlike missingFileIsNotCreated, which leaves out the last argument and expects no file, this
    // call passes true; the first init runs before t.db exists.
    QVERIFY2(openSqlite(u"t"_s, m_dir.filePath(u"t.db"_s), &err, true), qPrintable(err));
    // Dropping first empties t, even though the file already holds it from the previous test
    // function.
    QVERIFY(execScript(db(), u"DROP TABLE IF EXISTS t;\nCREATE TABLE t (n INTEGER, s TEXT);\n"_s, &err));
}

// Closes by name, so the read-only connection that lockedAndReadOnlyAreNamedInChinese registers
// under "t" is closed here too.
void TstDatabase::cleanup() { closeConnection(u"t"_s); }

void TstDatabase::guardRollsBackUncommittedWork()
{
    {
        TransactionGuard tx(db());
        // The guard must be active before the write, otherwise a count of 0 afterwards would not
        // show a rollback.
        QVERIFY(tx.isActive());
        QVERIFY(execBound(db(), u"INSERT INTO t VALUES (?, ?)"_s, {1, u"a"_s}, nullptr));
        // no commit: leaving the scope must undo the insert
    }
    QCOMPARE(count(), 0);
    {
        TransactionGuard tx(db());
        QVERIFY(execBound(db(), u"INSERT INTO t VALUES (?, ?)"_s, {1, u"a"_s}, nullptr));
        // Only the explicit commit keeps the row: count goes from 0 to 1.
        QVERIFY(tx.commit());
    }
    QCOMPARE(count(), 1);
}

void TstDatabase::nestedGuardRollsBackOnlyItsOwnPart()
{
    TransactionGuard outer(db());
    QVERIFY(execBound(db(), u"INSERT INTO t VALUES (1, 'a')"_s, {}, nullptr));
    {
        // Opened while outer is active, inner must still report active; leaving its scope undoes
        // row 2 only, so outer's commit keeps row 1 and count is 1.
        TransactionGuard inner(db());
        QVERIFY(inner.isActive());
        QVERIFY(execBound(db(), u"INSERT INTO t VALUES (2, 'b')"_s, {}, nullptr));
    }
    QVERIFY(outer.commit());
    QCOMPARE(count(), 1);
}

void TstDatabase::guardLocksWhatItWrites_data()
{
    QTest::addColumn<TransactionGuard::WriteLock>("lock");
    QTest::addColumn<bool>("otherFileFree");
    // AtStart is expected to lock other.db at BEGIN, so the writer's BEGIN IMMEDIATE fails;
    // AtFirstWrite locks only main, which the INSERT writes, leaving other.db free.
    QTest::newRow("every file from the start") << TransactionGuard::WriteLock::AtStart << false;
    QTest::newRow("each file at its first write") << TransactionGuard::WriteLock::AtFirstWrite << true;
}

// A transaction that reads an attached file and writes its main database: locked at its first
// write, it leaves the attached file free for another writer to begin; it is all-or-nothing either way.
void TstDatabase::guardLocksWhatItWrites()
{
    QFETCH(TransactionGuard::WriteLock, lock);
    QFETCH(bool, otherFileFree);
    // other.db gets table x with the single row 7 through its own connection, closed before the
    // attach so that connection holds no lock on the file.
    const QString other = m_dir.filePath(u"other.db"_s);
    QString err;
    QVERIFY2(openSqlite(u"o"_s, other, &err, true), qPrintable(err));
    QVERIFY(execScript(QSqlDatabase::database(u"o"_s, false),
                       u"DROP TABLE IF EXISTS x;\nCREATE TABLE x (n INTEGER);\nINSERT INTO x VALUES (7);\n"_s, &err));
    closeConnection(u"o"_s);
    // The path is bound as a value; after this main.t and other.x are both visible on connection
    // t.
    QVERIFY(execBound(db(), u"ATTACH DATABASE ? AS other"_s, {other}, &err));

    QSqlDatabase writer = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"writer"_s);
    writer.setDatabaseName(other);
    // A zero busy timeout makes BEGIN IMMEDIATE fail at once on a locked file instead of waiting,
    // so its result reads the lock state directly.
    writer.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=0"_s);
    QVERIFY(writer.open());
    // Each lock mode runs twice, first left to roll back and then committed; the rolled-back pass
    // adds nothing and the committed one copies 7 from other.x, so count ends at 1.
    for (bool commit : {false, true}) {
        TransactionGuard tx(db(), lock);
        QVERIFY(tx.isActive());
        QVERIFY(execBound(db(), u"INSERT INTO main.t SELECT n, 'x' FROM other.x"_s, {}, &err));
        {
            QSqlQuery q(writer);
            QCOMPARE(q.exec(u"BEGIN IMMEDIATE"_s), otherFileFree);
            // Releases the writer's lock when BEGIN IMMEDIATE succeeded, so the guard's commit is
            // not blocked; its result is not checked.
            q.exec(u"ROLLBACK"_s);
        }
        if (commit)
            QVERIFY(tx.commit());
    }
    // The handle is dropped before removeDatabase, since Qt warns when a connection is removed
    // while still in use.
    writer = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"writer"_s);
    // Detaching leaves connection t with its single file before count and cleanup.
    QVERIFY(execBound(db(), u"DETACH DATABASE other"_s, {}, &err));
    QCOMPARE(count(), 1);
}

void TstDatabase::boundValuesKeepQuotes()
{
    // Both kinds of quote, a semicolon and a comment marker: bound as a value the text must be
    // stored and found verbatim, with t still there.
    const QString name = u"O'Brien \"门窗\"; DROP TABLE t; --"_s;
    QVERIFY(execBound(db(), u"INSERT INTO t VALUES (?, ?)"_s, {1, name}, nullptr));
    QSqlQuery q(db());
    // The last argument receives the executed query, so its result rows are read here.
    QVERIFY(execBound(db(), u"SELECT s FROM t WHERE s = ?"_s, {name}, nullptr, &q));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), name);
}

void TstDatabase::bulkStatementStoresAsTheDriverDoes_data()
{
    QTest::addColumn<QVariant>("value");
    // Null and empty text are separate rows, so the bulk rows must store each exactly as the
    // driver does, NULL or empty alike.
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("empty text") << QVariant(u""_s);
    QTest::newRow("chinese") << QVariant(u"框料 上亮高"_s);
    QTest::newRow("beyond the basic plane") << QVariant(u"𠀀值 😀"_s);
    // The _s literal keeps the full length 3, so the zero sits inside the text rather than ending
    // it.
    QTest::newRow("embedded zero") << QVariant(QString(u"a\0b"_s));
    // U+0080 and U+07FF are the smallest and largest two-byte UTF-8 forms; U+0800 and U+FFFF the
    // ends of the three-byte range, with D7FF and E000 on each side of the surrogate gap.
    QTest::newRow("two-byte forms") << QVariant(u"é\u07ff\u0080"_s);
    QTest::newRow("edges of the three-byte forms") << QVariant(u"\u0800\ud7ff\ue000\uffff"_s);
    // 2 to the 40th needs more than 32 bits, so a narrowing to int would show in the stored value.
    QTest::newRow("whole number") << QVariant(qint64(1) << 40);
    QTest::newRow("int") << QVariant(-7);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("double") << QVariant(0.483333333333333);
    QTest::newRow("bytes") << QVariant(QByteArray("\x01\x00\xff", 3));
    QTest::newRow("null variant") << QVariant();
    // A date has no typed setter and goes through the default case to value().
    QTest::newRow("date") << QVariant(QDate(2026, 12, 10));
}

void TstDatabase::bulkStatementStoresAsTheDriverDoes()
{
    QFETCH(QVariant, value);
    QString err;
    // Row 1 is the reference, bound by execBound as the driver binds it.
    QVERIFY(execBound(db(), u"INSERT INTO t (n, s) VALUES (1, ?)"_s, {value}, &err));
    {
        BulkStatement bulk(db(), u"INSERT INTO t (n, s) VALUES (?, ?)"_s);
        // Row 2 binds the whole list through exec; row 3 queues the values one setter at a time
        // and runs them.
        QVERIFY2(bulk.exec({2, value}, &err), qPrintable(err));
        // The typed binding of the same value, where there is one.
        bulk.integer(3);
        switch (value.typeId()) {
        case QMetaType::QString:
            bulk.text(value.toString());
            break;
        case QMetaType::Double:
            bulk.real(value.toDouble());
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
            bulk.integer(value.toLongLong());
            break;
        // bool, bytes, date and null variant have no typed setter used here and take the generic
        // value().
        default:
            bulk.value(value);
        }
        QVERIFY2(bulk.run(&err), qPrintable(err));
    }
    QSqlQuery q(db());
    // typeof and quote record storage class and exact content; e.g. the int row gives "integer
    // -7", and rows 2 and 3 must equal row 1.
    QVERIFY(q.exec(u"SELECT n, typeof(s), quote(s) FROM t ORDER BY n"_s));
    QStringList stored;
    while (q.next())
        stored << q.value(1).toString() + u' ' + q.value(2).toString();
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(1), stored.at(0));
    QCOMPARE(stored.at(2), stored.at(0));
}

void TstDatabase::bulkStatementRowsEachKeepTheirTexts()
{
    // One statement for many rows: a short text after a long one, in two columns at once, each
    // stored as its UTF-8 bytes (a lone surrogate half as U+FFFD).
    const QStringList texts = {u"框料 上亮高 左右扇"_s, u"a"_s, u""_s, QString(), u"型材XC0001"_s,
                               QString(QChar(0xdbff)) + u"x"_s, u"𠀀"_s, u"中"_s + QChar(0xdc00)};
    QString err;
    QVERIFY(execScript(db(), u"CREATE TABLE u (n INTEGER, a TEXT, b TEXT);\n"_s, &err));
    {
        BulkStatement bulk(db(), u"INSERT INTO u VALUES (?, ?, ?)"_s);
        // Column a walks the texts forwards and b backwards, so in each column short texts follow
        // longer ones; bytes left from a previous row would show in hex.
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(bulk.integer(i).text(texts.at(i)).text(texts.at(texts.size() - 1 - i)).run(&err), qPrintable(err));
    }
    // Expected bytes: a valid pair is skipped whole, any other surrogate half becomes U+FFFD, then
    // UTF-8 as upper-case hex to match SQLite's hex(); e.g. QChar(0xdbff) + "x" gives EFBFBD78.
    const auto bytes = [](QString text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (text.at(i).isSurrogate())
                text[i] = QChar(0xFFFD);
        }
        return text.toUtf8().toHex().toUpper();
    };
    QSqlQuery q(db());
    QVERIFY(q.exec(u"SELECT a IS NULL, hex(a), b IS NULL, hex(b) FROM u ORDER BY n"_s));
    for (int i = 0; i < texts.size(); ++i) {
        QVERIFY(q.next());
        const QString &a = texts.at(i), &b = texts.at(texts.size() - 1 - i);
        // IS NULL must follow QString::isNull, so the null entry at index 3 stores NULL while the
        // empty one at index 2 stores empty text.
        QCOMPARE(q.value(0).toBool(), a.isNull());
        QCOMPARE(q.value(1).toByteArray(), bytes(a));
        QCOMPARE(q.value(2).toBool(), b.isNull());
        QCOMPARE(q.value(3).toByteArray(), bytes(b));
    }
}

void TstDatabase::bulkStatementFaultsAreReported_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("parameters"); // 0: the statement never runs
    // A missing table fails preparation, so no row ever runs, the follow-up row included.
    QTest::newRow("statement that does not prepare") << u"INSERT INTO missing VALUES (?, ?)"_s << 2 << 0;
    // Three values for two placeholders: the whole row fails rather than dropping the extra value.
    QTest::newRow("more values than parameters") << u"INSERT INTO t VALUES (?, ?)"_s << 3 << 2;
    QTest::newRow("a text beyond the parameters") << u"INSERT INTO t (s) VALUES (?)"_s << 2 << 1;
}

// A failure is reported for its row and nothing of that row is stored; the statement stays usable.
void TstDatabase::bulkStatementFaultsAreReported()
{
    QFETCH(QString, sql);
    QFETCH(int, values);
    QFETCH(int, parameters);
    BulkStatement bulk(db(), sql);
    for (int i = 0; i < values; ++i)
        bulk.text(u"值"_s);
    QString err;
    // The queued row has the wrong number of values, so run must fail with a message and store
    // nothing.
    QVERIFY(!bulk.run(&err));
    QVERIFY(!err.isEmpty());
    QCOMPARE(count(), 0);
    err.clear();
    // max(parameters, 1) queues one value even for the unprepared statement; e.g. with parameters
    // 2 two texts make run succeed and count reach 1, while parameters 0 keeps it false and 0.
    for (int i = 0; i < std::max(parameters, 1); ++i)
        bulk.text(u"值"_s);
    QCOMPARE(bulk.run(&err), parameters > 0);
    QCOMPARE(count(), parameters > 0 ? 1 : 0);
}

void TstDatabase::indexesSetAsideComeBackOrRollBack()
{
    QString err;
    // NOCASE puts a collation into the stored SQL, which must come back verbatim.
    QVERIFY(execScript(db(), u"CREATE INDEX ix_t_s ON t (s COLLATE NOCASE);\n"_s, &err));
    auto indexSql = [this] {
        QSqlQuery q(db());
        // The schema text of t's index, or an empty string when t has none.
        q.exec(u"SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 't'"_s);
        return q.next() ? q.value(0).toString() : QString();
    };
    const QString before = indexSql();
    QVERIFY(!before.isEmpty());
    {
        TransactionGuard tx(db());
        // The result is tested for success and must hold t's single index, which is then gone from
        // the schema.
        const auto set = dropIndexes(db(), u"t"_s, &err);
        QVERIFY2(set && set->size() == 1, qPrintable(err));
        QVERIFY(indexSql().isEmpty());
        QVERIFY(execBound(db(), u"INSERT INTO t VALUES (1, 'a')"_s, {}, &err));
        // no commit: the index comes back with the rollback
    }
    // The drop ran inside the guard, so the rollback restores the index with identical SQL.
    QCOMPARE(indexSql(), before);
    {
        TransactionGuard tx(db());
        const auto set = dropIndexes(db(), u"t"_s, &err);
        QVERIFY(set);
        QVERIFY(execBound(db(), u"INSERT INTO t VALUES (2, 'b')"_s, {}, &err));
        // Rebuilt from the set after the insert and before commit; the SQL matches before and the
        // single row n=2 remains.
        QVERIFY2(createIndexes(db(), *set, &err), qPrintable(err));
        QVERIFY(tx.commit());
    }
    QCOMPARE(indexSql(), before);
    QCOMPARE(count(), 1);
}

void TstDatabase::rowReaderYieldsWhatTheDriverYields_data()
{
    // An SQL expression stored in a column without affinity, in a REAL column and in a TEXT column.
    QTest::addColumn<QString>("stored");
    QTest::newRow("null") << u"NULL"_s;
    QTest::newRow("integer") << u"42"_s;
    // The most negative 64-bit integer, kept as an integer.
    QTest::newRow("smallest integer") << u"-9223372036854775808"_s;
    QTest::newRow("large double") << u"1.7976931348623157e308"_s;
    QTest::newRow("tiny double") << u"4.9e-324"_s;
    QTest::newRow("negative zero") << u"-0.0"_s;
    // SQLite evaluates this to 0.30000000000000004, so the reader must not round its doubles.
    QTest::newRow("noisy double") << u"0.1 + 0.2"_s;
    QTest::newRow("seven digits") << u"1234.568"_s;
    QTest::newRow("chinese") << u"'框料 上亮高'"_s;
    QTest::newRow("empty text") << u"''"_s;
    QTest::newRow("number-like text") << u"' 12abc'"_s;
    QTest::newRow("beyond the basic plane") << u"'𠀀值 😀'"_s;
    QTest::newRow("byte order mark") << u"char(65279) || 'a'"_s;
    QTest::newRow("noncharacters") << u"char(65534, 65535, 64976)"_s;
    QTest::newRow("embedded zero") << u"'a' || char(0) || 'b'"_s;
    // A blob cast to TEXT keeps its bytes unchanged, so these rows put bytes that are not valid
    // UTF-8 into text; the reader must decode them as the driver does.
    QTest::newRow("ill-formed bytes") << u"CAST(x'ff41c3' AS TEXT)"_s;
    QTest::newRow("overlong form") << u"CAST(x'c0afe080af' AS TEXT)"_s;
    QTest::newRow("encoded surrogate") << u"CAST(x'eda080' AS TEXT)"_s;
    QTest::newRow("cut sequence") << u"CAST(x'41e6a1' AS TEXT)"_s;
    QTest::newRow("beyond the last code point") << u"CAST(x'f4908080' AS TEXT)"_s;
    // Blob literals stay blobs in every column, since no affinity converts a blob.
    QTest::newRow("blob") << u"x'00ff41'"_s;
    QTest::newRow("empty blob") << u"x''"_s;
}

void TstDatabase::rowReaderYieldsWhatTheDriverYields()
{
    QFETCH(QString, stored);
    QString err;
    QVERIFY(execScript(db(), u"DROP TABLE IF EXISTS v;\nCREATE TABLE v (x, r REAL, s TEXT);\n"_s, &err));
    // The same expression fills all three columns, so each affinity converts it in its own way.
    QVERIFY2(execBound(db(), u"INSERT INTO v VALUES (%1, %1, %1)"_s.arg(stored), {}, &err), qPrintable(err));
    const QString select = u"SELECT x, r, s FROM v"_s;
    QSqlQuery q(db());
    QVERIFY(q.exec(select));
    QVERIFY(q.next());
    // The reader reads the same row on its own; the driver's QSqlQuery values are the expectation.
    RowReader reader(db(), select);
    QVERIFY2(reader.next(), qPrintable(reader.error()));
    QCOMPARE(reader.columnCount(), 3);
    for (int c = 0; c < 3; ++c) {
        const QVariant want = q.value(c);
        const QVariant got = reader.value(c);
        // Type and nullness are compared first, since QVariant equality may convert between
        // numeric types.
        QCOMPARE(got.typeId(), want.typeId());
        QCOMPARE(got.isNull(), want.isNull());
        if (want.typeId() == QMetaType::Double) {
            // Bit for bit: -0.0 and 0.0 compare equal.
            const double a = want.toDouble(), b = got.toDouble();
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&b), 8), QByteArray(reinterpret_cast<const char *>(&a), 8));
        } else if (want.typeId() == QMetaType::QString) {
            // A null and an empty QString compare equal, so null-ness is checked apart.
            QCOMPARE(got.toString().isNull(), want.toString().isNull());
            QCOMPARE(got.toString(), want.toString());
        } else {
            QCOMPARE(got, want);
        }
        // For columns reported as Text or Real, the typed accessors must agree with the variant.
        if (reader.type(c) == RowReader::Field::Text)
            QCOMPARE(reader.text(c), want.toString());
        if (reader.type(c) == RowReader::Field::Real)
            QCOMPARE(reader.real(c), want.toDouble());
    }
    // Both sides end together, and running past the end sets no error for the reader.
    QVERIFY(!q.next());
    QVERIFY(!reader.next());
    QVERIFY(reader.error().isEmpty());
}

void TstDatabase::rowReaderBindsAndReportsFailures()
{
    QString err;
    for (int n = 1; n <= 3; ++n)
        QVERIFY(execBound(db(), u"INSERT INTO t VALUES (?, ?)"_s, {n, u"门窗%1"_s.arg(n)}, &err));
    // Binds 2 and 门窗3 up front; of rows 1 to 3, only n=2 passes both conditions.
    RowReader reader(db(), u"SELECT n, s FROM t WHERE n >= ? AND s <> ? ORDER BY n"_s, {2, u"门窗3"_s});
    QVERIFY(reader.next());
    QCOMPARE(reader.value(0), QVariant(qint64(2)));
    QCOMPARE(reader.text(1), u"门窗2"_s);
    QVERIFY(!reader.next());
    QVERIFY(reader.error().isEmpty());
    // Run again with other values, also after a read left half done.
    QVERIFY(reader.rerun({1, u"门窗2"_s}));
    QVERIFY(reader.next());
    QCOMPARE(reader.value(0), QVariant(qint64(1)));
    // The previous read stopped after one of two matching rows; this rerun starts over from n=2
    // and reaches n=3.
    QVERIFY(reader.rerun({1, u"门窗1"_s}));
    QVERIFY(reader.next());
    QCOMPARE(reader.value(0), QVariant(qint64(2)));
    QVERIFY(reader.next());
    QCOMPARE(reader.text(1), u"门窗3"_s);
    QVERIFY(!reader.next());
    QVERIFY(reader.error().isEmpty());
    // A finished read holds no lock: the table can be written at once.
    QVERIFY(execBound(db(), u"DROP TABLE t"_s, {}, &err));
    // A value that cannot be bound ends the reader.
    RowReader numbers(db(), u"SELECT ?"_s, {1});
    // Infinity cannot be bound, so rerun fails, sets error() and the reader yields no rows.
    QVERIFY(!numbers.rerun({std::numeric_limits<double>::infinity()}));
    QVERIFY(!numbers.error().isEmpty());
    QVERIFY(!numbers.next());

    // A statement that does not prepare, a non-finite bound value and an unopened connection all
    // surface as a false first next() with error() set.
    RowReader broken(db(), u"SELECT nothing FROM nowhere"_s);
    QVERIFY(!broken.next());
    QVERIFY(!broken.error().isEmpty());
    RowReader infinite(db(), u"SELECT ?"_s, {std::numeric_limits<double>::infinity()});
    QVERIFY(!infinite.next());
    QVERIFY(!infinite.error().isEmpty());
    RowReader unopened(QSqlDatabase(), u"SELECT 1"_s);
    QVERIFY(!unopened.next());
    QVERIFY(!unopened.error().isEmpty());
}

void TstDatabase::loneSurrogatesBecomeReplacementCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // \xD800 in a u"" literal is the single code unit D800; the lone half becomes U+FFFD and the
    // letter after it stays.
    QTest::newRow("high before a letter") << u"\xD800lone"_s << u"\uFFFDlone"_s;
    QTest::newRow("high at the end") << u"ab\xDBFF"_s << u"ab\uFFFD"_s;
    QTest::newRow("low alone") << u"a\xDC00" u"b"_s << u"a\uFFFDb"_s;
    // Only the second high half pairs with the low one; the first, alone, is replaced.
    QTest::newRow("two highs then a low") << u"\xD800\xD83D\xDE00"_s << u"\uFFFD😀"_s;
    QTest::newRow("a pair stays") << u"😀x"_s << u"😀x"_s;
}

// The engine would pair a lone high surrogate with the next character ("\uD800lone" would be
// stored as "𐁬one"); every way of binding keeps the rest of the text.
void TstDatabase::loneSurrogatesBecomeReplacementCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QString err;
    QVERIFY2(execBound(db(), u"INSERT INTO t VALUES (1, ?)"_s, {text}, &err), qPrintable(err));
    // Rows 1 to 3 come from the three binding paths, and all must store the same replaced text.
    PreparedStatements prepared(db());
    QVERIFY2(prepared.exec(u"INSERT INTO t VALUES (2, ?)"_s, {text}, &err), qPrintable(err));
    {
        BulkStatement bulk(db(), u"INSERT INTO t VALUES (3, ?)"_s);
        QVERIFY2(bulk.exec({text}, &err), qPrintable(err));
    }
    QSqlQuery q(db());
    QVERIFY(q.exec(u"SELECT s FROM t ORDER BY n"_s));
    QStringList found;
    while (q.next())
        found << q.value(0).toString();
    QCOMPARE(found, QStringList(3, stored));
}

void TstDatabase::numbersThatAreNotFiniteAreRefused_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

void TstDatabase::numbersThatAreNotFiniteAreRefused()
{
    QFETCH(double, value);
    QString err;
    // The plain bound path must name the range in its message; the prepared and bulk paths need
    // only report something.
    QVERIFY(!execBound(db(), u"INSERT INTO t VALUES (?, 'a')"_s, {value}, &err));
    QVERIFY2(err.contains(u"超出可保存的范围"_s), qPrintable(err));
    err.clear();
    PreparedStatements prepared(db());
    QVERIFY(!prepared.exec(u"INSERT INTO t VALUES (?, 'b')"_s, {value}, &err));
    QVERIFY(!err.isEmpty());
    err.clear();
    BulkStatement bulk(db(), u"INSERT INTO t VALUES (?, 'c')"_s);
    QVERIFY(!bulk.exec({value}, &err));
    QVERIFY(!err.isEmpty());
    err.clear();
    // The typed real() setter refuses a non-finite value just as the variant path does.
    QVERIFY(!bulk.real(value).run(&err));
    QVERIFY2(err.contains(u"超出可保存的范围"_s), qPrintable(err));
    // The refusal is the row's alone: the next row runs.
    QVERIFY2(bulk.real(1).run(&err), qPrintable(err));
    // Only the row holding 1 is stored; the three refusals added nothing.
    QCOMPARE(count(), 1);
}

void TstDatabase::missingFileIsNotCreated()
{
    QString err;
    const QString path = m_dir.filePath(u"missing.db"_s);
    // Without the creation flag a missing path fails and leaves no file behind.
    QVERIFY(!openSqlite(u"m"_s, path, &err));
    QVERIFY(!err.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TstDatabase::fileThatIsNotADatabaseFails()
{
    const QString path = m_dir.filePath(u"junk.db"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' and no SQLite header, so opening must fail with a message.
    f.write(QByteArray(4096, 'x'));
    f.close();
    QString err;
    QVERIFY(!openSqlite(u"j"_s, path, &err));
    QVERIFY(!err.isEmpty());
}

void TstDatabase::fullDiskIsNamedInChinese_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("bound statement") << u"execBound"_s;
    QTest::newRow("prepared statements") << u"prepared"_s;
    QTest::newRow("bulk statement on the engine") << u"bulk"_s;
    QTest::newRow("script of statements") << u"script"_s;
    QTest::newRow("commit of a transaction") << u"commit"_s;
}

// The file may grow by no page: the engine answers SQLITE_FULL, as for a write that met ENOSPC.
// Every path tells it in one Chinese sentence, with no English and no statement text.
void TstDatabase::fullDiskIsNamedInChinese()
{
    QFETCH(QString, path);
    QString err;
    QVERIFY(execBound(db(), u"INSERT INTO t VALUES (1, 'x')"_s, {}, &err));
    // No free page left from earlier rows: every new table or row needs the file to grow.
    QVERIFY(execScript(db(), u"DROP TABLE IF EXISTS u;\nDROP TABLE IF EXISTS v;\nVACUUM;\n"_s, &err));
    QSqlQuery pages(db());
    QVERIFY(pages.exec(u"PRAGMA page_count"_s) && pages.next());
    // Capping max_page_count at the current count makes any write needing a new page fail with
    // SQLITE_FULL, without filling a real disk.
    const int used = pages.value(0).toInt();
    QVERIFY(pages.exec(u"PRAGMA max_page_count = %1"_s.arg(used)));
    // Within the transaction the pages stay in the cache; the commit must write them.
    if (path == u"commit"_s)
        QVERIFY(pages.exec(u"PRAGMA cache_size = 1"_s));
    QVERIFY(!writeBy(path, &err));
    // The message must be exactly diskFullText() and failedOnFullDisk must recognise it; row 1
    // remains, so count stays 1.
    QCOMPARE(err, diskFullText());
    QVERIFY(failedOnFullDisk(err));
    QCOMPARE(count(), 1);
}

void TstDatabase::lockedAndReadOnlyAreNamedInChinese_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("path");
    // Two faults times five paths gives ten rows, named like "locked, bulk".
    for (const QString &fault : {u"locked"_s, u"read-only"_s})
        for (const char *path : {"execBound", "prepared", "bulk", "script", "commit"})
            QTest::addRow("%s, %s", qPrintable(fault), path) << fault << QString::fromLatin1(path);
}

// Another program holds the file's write lock, or the file cannot be written: every path says so
// in one Chinese sentence with its cause, and the rows stay as they were.
void TstDatabase::lockedAndReadOnlyAreNamedInChinese()
{
    QFETCH(QString, fault);
    QFETCH(QString, path);
    QString err;
    QVERIFY(execBound(db(), u"INSERT INTO t VALUES (1, 'x')"_s, {}, &err));
    // A second connection to t.db, opened after row 1 is stored.
    QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
    other.setDatabaseName(m_dir.filePath(u"t.db"_s));
    QVERIFY(other.open());
    if (fault == u"locked"_s) {
        QSqlQuery hold(other);
        // BEGIN IMMEDIATE takes the write lock and keeps it until ROLLBACK, so every write through
        // t meets a locked file.
        QVERIFY(hold.exec(u"BEGIN IMMEDIATE"_s));
        // The wait for the lock is not what is tried here.
        QVERIFY(QSqlQuery(db()).exec(u"PRAGMA busy_timeout = 50"_s));
    } else {
        // Connection "t" is reopened read-only under the same name, so db() and writeBy use it
        // unchanged.
        closeConnection(u"t"_s);
        QSqlDatabase readOnly = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"t"_s);
        readOnly.setDatabaseName(m_dir.filePath(u"t.db"_s));
        readOnly.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        QVERIFY(readOnly.open());
    }
    QVERIFY(!writeBy(path, &err));
    // Each fault has its own exact text, and neither is taken for a full disk.
    QCOMPARE(err, fault == u"locked"_s ? lockedText() : readOnlyText());
    QVERIFY(!failedOnFullDisk(err));
    // Ends the hold in the locked case; in the read-only case no transaction is open and the
    // result is not checked.
    QSqlQuery(other).exec(u"ROLLBACK"_s);
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"other"_s);
    QCOMPARE(count(), 1);
}

bool TstDatabase::writeBy(const QString &path, QString *err)
{
    // 5000 characters of three UTF-8 bytes each, about 15000 bytes, so the row cannot fit in pages
    // the file already has.
    const QString big(5000, u'门');
    if (path == u"execBound"_s)
        return execBound(db(), u"INSERT INTO t VALUES (?, ?)"_s, {2, big}, err);
    if (path == u"prepared"_s) {
        PreparedStatements statements(db());
        // exec returns a pointer, null on failure.
        return statements.exec(u"INSERT INTO t VALUES (?, ?)"_s, {2, big}, err) != nullptr;
    }
    if (path == u"bulk"_s) {
        BulkStatement insert(db(), u"INSERT INTO t VALUES (?, ?)"_s);
        return insert.integer(2).text(big).run(err);
    }
    if (path == u"script"_s)
        return execScript(db(), u"CREATE TABLE u (a TEXT);\nCREATE TABLE v (b TEXT);\n"_s, err);
    // The commit path: up to 20 large rows in one guard, stopping at the first failure; with the
    // one-page cache set by fullDiskIsNamedInChinese the pages must be written by the commit.
    TransactionGuard tx(db());
    bool ok = tx.isActive();
    for (int i = 0; i < 20 && ok; ++i)
        ok = execBound(db(), u"INSERT INTO t VALUES (?, ?)"_s, {i, big}, err);
    if (ok)
        ok = tx.commit();
    // When the guard holds its own message, such as from a failed commit, that message replaces
    // the one in err.
    if (!ok && !tx.errorText().isEmpty())
        *err = tx.errorText();
    return ok;
}

// Runs the tests with a QCoreApplication only, no GUI.
QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
