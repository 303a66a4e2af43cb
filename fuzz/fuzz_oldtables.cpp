// Backups and older databases that are sound database files with hostile content. The input is a
// text that builds the file, a line at a time:
//   !utf16  !utf16be  !page N  !wal  !vacuum  !trigger  !index   file-wide settings and extras
//   <table> [shape]     a table by name, or by its place (1-25) in the backup's list; the shape is
//                       same, extra (one more column), fewer (one less), mistyped, renamed, view,
//                       norowid, case (the name in other letter case), generated, one (one column),
//                       strict or check
//   |cell|cell|...      a row of the last table: ~ null, #n whole number, %x real (nan, inf, -inf),
//                       *n:text the text n times, ^hex a blob, !hex bytes stored as text, @k the k-th
//                       of the drawing-file paths below (files beside the built one among them: a
//                       drawing, a file that is none, a pipe), anything else a text
// The restore and the older-database import are run on the file. Either leaves the main database
// open, sound and with nothing attached; a failure leaves it as it was; a success brings every row
// of the file's tables, and the import gives every type its drawing.
#include "fuzzdata.h"

#include "app/backupstore.h"
#include "drawing/cpictire.h"
#include "drawing/import.h"
#include "drawing/notice.h"
#include "platform/database.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString kBuild = u"fuzzbuild"_s;
constexpr qsizetype kMaxCell = 1 << 20;  // characters of one repeated text
constexpr qsizetype kMaxFile = 8 << 20;  // characters of all repeated texts of a file

struct Column
{
    QString name;
    QString type;
};

QHash<QString, QList<Column>> g_schema; // the main database's backup tables
QString g_pristine;                     // a backup of the main database as each run starts
QByteArray g_pristineDigest;
QByteArray g_lastDigest;                // of the main database as the last run left it
QString g_folder;                       // where the built file and its drawing files lie
QStringList g_paths;

QString folderFile(const QString &name) { return QDir(g_folder).filePath(name); }

QStringList drawingPaths()
{
    return {u"win.MC"_s,
            u"WIN.mc"_s,
            u"bad.MC"_s,
            folderFile(u"win.MC"_s),
            u"C:\\DOORS\\win.MC"_s,
            u"\\\\server\\share\\WIN.MC"_s,
            u"../old/win.MC"_s,
            u"../../../../../../../etc/passwd"_s,
            u"/etc/passwd"_s,
            u"/proc/self/status"_s,
            u"/proc/self/maps"_s,
            u"/proc/self/mem"_s,
            u"/dev/zero"_s,
            u"/dev/urandom"_s,
            u"/dev/null"_s,
            u"/"_s,
            u"."_s,
            u".."_s,
            platform::dataFile(app::kMainFile),
            folderFile(u"old.MBK"_s),
            QString(5000, u'a') + u".MC"_s,
            u"win\0.MC"_s,
            u"/proc/self/fd/0"_s,
            u"/proc/self/cwd"_s,
            u"/proc/self/environ"_s,
            u"*"_s,
            u"~/win.MC"_s,
            u"file:///etc/passwd"_s,
            g_folder,
            u"   "_s,
            u"C:\\old\\pipe.MC"_s,
            u"PIPE.mc"_s};
}

bool exec(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// --- the file built from the input

struct Cell
{
    QString sql = u"?"_s;
    QVariant value;
};

// Each read of an endless file of /proc or /dev costs the drawing reader's whole bound (seconds
// under the sanitizers); the listed paths name such files and tests cover the bound, so a typed
// one is read as an empty device instead of timing the run out.
QString tamed(const QString &text)
{
    if (text.size() > 4096 || !(text.contains(u"proc"_s) || text.contains(u"dev"_s)) || g_paths.contains(text))
        return text;
    const QString real = QFileInfo(QDir(g_folder).filePath(text)).canonicalFilePath();
    return real.startsWith(u"/proc/"_s) || real.startsWith(u"/dev/"_s) ? u"/dev/null"_s : text;
}

Cell cell(const QString &text, qsizetype &budget)
{
    const QChar kind = text.isEmpty() ? QChar() : text.front();
    const QString rest = text.mid(1);
    if (kind == u'~')
        return {u"NULL"_s, {}};
    if (kind == u'#')
        return {u"?"_s, rest.toLongLong()};
    if (kind == u'%') {
        if (rest == u"nan")
            return {u"?"_s, std::numeric_limits<double>::quiet_NaN()};
        if (rest == u"inf" || rest == u"-inf")
            return {rest == u"inf" ? u"1e999"_s : u"-1e999"_s, {}};
        return {u"?"_s, rest.toDouble()};
    }
    if (kind == u'*') {
        const qsizetype colon = rest.indexOf(u':');
        const QString unit = rest.mid(colon + 1);
        qsizetype times = colon > 0 ? rest.left(colon).toLongLong() : 0;
        times = unit.isEmpty() ? 0 : std::clamp<qsizetype>(times, 0, std::min(kMaxCell, budget) / unit.size());
        budget -= times * unit.size();
        return {u"?"_s, tamed(unit.repeated(times))};
    }
    if (kind == u'^')
        return {u"?"_s, QByteArray::fromHex(rest.toLatin1())};
    if (kind == u'!')
        return {u"CAST(? AS TEXT)"_s, QByteArray::fromHex(rest.toLatin1())};
    if (kind == u'@')
        return {u"?"_s, g_paths.value(rest.toInt() % g_paths.size())};
    return {u"?"_s, tamed(text)};
}

struct Built
{
    QString name;   // as created
    QString backing; // the table a view shows, where the rows go
    int columns = 0;
};

QString columnList(const QList<Column> &columns, const QString &shape)
{
    QStringList defs;
    const QStringList types = {u"TEXT"_s, u"INTEGER"_s, u"REAL"_s, u"BLOB"_s, QString(), u"VARCHAR(5)"_s, u"NUMERIC"_s};
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QString name = shape == u"renamed" ? u"c%1"_s.arg(i) : columns[i].name;
        QString type = shape == u"mistyped" ? types[(i * 3 + 1) % types.size()] : columns[i].type;
        if (shape == u"strict" && type != u"INTEGER" && type != u"REAL" && type != u"TEXT" && type != u"BLOB")
            type = u"ANY"_s;
        QString def = platform::ident(name) + u' ' + type;
        if (shape == u"check" && i == 0)
            def += u" CHECK (length("_s + platform::ident(name) + u") < 1000000)"_s;
        if (shape == u"norowid" && i == 0)
            def += u" PRIMARY KEY"_s;
        defs << def;
    }
    if (shape == u"generated")
        defs << u"\"gen\" TEXT GENERATED ALWAYS AS (upper("_s + platform::ident(columns.first().name) + u"))"_s;
    return u"("_s + defs.join(u", "_s) + u")"_s;
}

std::optional<Built> createTable(QSqlDatabase db, const QString &table, const QString &shape)
{
    QList<Column> columns = g_schema.value(table);
    if (columns.isEmpty())
        columns = {{u"a"_s, u"TEXT"_s}, {u"b"_s, u"INTEGER"_s}};
    if (shape == u"extra")
        columns << Column{u"额外"_s, u"TEXT"_s};
    else if (shape == u"fewer" && columns.size() > 1)
        columns.removeLast();
    else if (shape == u"one")
        columns = columns.mid(0, 1);
    Built b{table, table, int(columns.size())};
    if (shape == u"case")
        b.name = b.backing = table.toUpper() == table ? table.toLower() : table.toUpper();
    if (shape == u"view")
        b.backing = table + u"_rows"_s;
    QString sql = u"CREATE TABLE "_s + platform::ident(b.backing) + u' ' + columnList(columns, shape);
    if (shape == u"norowid")
        sql += u" WITHOUT ROWID"_s;
    else if (shape == u"strict")
        sql += u" STRICT"_s;
    if (!exec(db, sql))
        return std::nullopt;
    if (shape == u"view"
        && !exec(db, u"CREATE VIEW "_s + platform::ident(b.name) + u" AS SELECT * FROM "_s + platform::ident(b.backing)))
        return std::nullopt;
    return b;
}

void insertRow(QSqlDatabase db, const Built &table, const QStringList &texts, qsizetype &budget)
{
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < table.columns; ++i) {
        const Cell c = i < texts.size() ? cell(texts[i], budget) : Cell{u"NULL"_s, {}};
        marks << c.sql;
        if (c.sql.contains(u'?'))
            values << c.value;
    }
    (void)exec(db, u"INSERT INTO "_s + platform::ident(table.backing) + u" VALUES ("_s + marks.join(u", "_s) + u')',
               values);
}

// Builds the file; returns the rows of each backup table it holds as a table (not a view), by the
// table's name in lower case.
QHash<QString, qint64> build(const QString &path, const QStringList &lines)
{
    for (const QString &suffix : {u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(path + suffix);
    QHash<QString, qint64> rows;
    QString error;
    if (!platform::openSqlite(kBuild, path, &error, true))
        std::abort();
    {
        QSqlDatabase db = QSqlDatabase::database(kBuild, false);
        bool begun = false; // the file's settings come before its first table, the tables in one transaction
        std::optional<Built> current;
        QStringList made;
        qsizetype budget = kMaxFile;
        bool wal = false;
        for (const QString &line : lines) {
            if (line.startsWith(u'|')) {
                if (current)
                    insertRow(db, *current, line.mid(1).split(u'|'), budget);
            } else if (line.startsWith(u'!')) {
                const QStringList words = line.mid(1).split(u' ');
                const QString &w = words.first();
                if (w == u"utf16" || w == u"utf16be")
                    exec(db, w == u"utf16" ? u"PRAGMA encoding = 'UTF-16le'"_s : u"PRAGMA encoding = 'UTF-16be'"_s);
                else if (w == u"page")
                    exec(db, u"PRAGMA page_size = %1"_s.arg(words.value(1).toInt()));
                else if (w == u"vacuum")
                    exec(db, u"PRAGMA auto_vacuum = FULL"_s);
                else if (w == u"wal")
                    wal = true;
                else if (w == u"trigger" && current)
                    exec(db, u"CREATE TRIGGER IF NOT EXISTS \"t_%1\" AFTER INSERT ON %2 BEGIN DELETE FROM %2; END"_s
                                 .arg(made.size())
                                 .arg(platform::ident(current->backing)));
                else if (w == u"index" && current)
                    exec(db, u"CREATE INDEX IF NOT EXISTS \"i_%1\" ON %2 (length(%3))"_s.arg(made.size())
                                 .arg(platform::ident(current->backing),
                                      platform::ident(g_schema.value(current->name).value(0).name)));
            } else if (!line.trimmed().isEmpty()) {
                const QStringList words = line.trimmed().split(u' ', Qt::SkipEmptyParts);
                bool number = false;
                const int place = words.first().toInt(&number);
                const QString table = number ? app::BackupTableName(place) : words.first();
                if (!begun)
                    begun = db.transaction();
                current = table.isEmpty() ? std::nullopt : createTable(db, table, words.value(1));
                if (current)
                    made << current->name;
            }
        }
        if (begun && !db.commit())
            std::abort();
        if (wal)
            exec(db, u"PRAGMA journal_mode = WAL"_s);
        for (const QString &table : app::backupTables()) {
            QSqlQuery q(db);
            q.prepare(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s);
            q.addBindValue(table);
            if (q.exec() && q.next() && q.value(0).toInt() > 0
                && q.exec(u"SELECT count(*) FROM "_s + platform::ident(table)) && q.next())
                rows.insert(table.toLower(), q.value(0).toLongLong());
        }
    }
    platform::closeConnection(kBuild);
    return rows;
}

// --- the main database

QSqlDatabase mainDb() { return app::mainDb(); }

QByteArray digest()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QSqlQuery q(mainDb());
    const QStringList tables = platform::tableNames(mainDb());
    for (const QString &table : tables) {
        if (!q.exec(u"SELECT * FROM "_s + platform::ident(table) + u" ORDER BY rowid"_s))
            std::abort();
        hash.addData(table.toUtf8());
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i) {
                const QVariant v = q.value(i);
                hash.addData(QByteArray::number(v.isNull() ? -1 : v.typeId()));
                hash.addData(v.toByteArray());
                hash.addData("\x1f");
            }
    }
    if (!q.exec(u"SELECT type, name, sql FROM sqlite_master ORDER BY rowid"_s))
        std::abort();
    while (q.next())
        hash.addData((q.value(0).toString() + q.value(1).toString() + q.value(2).toString()).toUtf8());
    return hash.result();
}

qint64 count(const QString &table)
{
    QSqlQuery q(mainDb());
    if (!q.exec(u"SELECT count(*) FROM "_s + platform::ident(table)) || !q.next())
        std::abort();
    return q.value(0).toLongLong();
}

// A main database that changed has sound pages. (One left as it was is as sound as it was.)
void requireSound()
{
    QSqlQuery q(mainDb());
    fuzz::require(q.exec(u"PRAGMA integrity_check"_s) && q.next() && q.value(0).toString() == u"ok",
                  "the main database stays sound");
}

void requireOpenAlone()
{
    fuzz::require(mainDb().isOpen(), "the main database stays open");
    QSqlQuery q(mainDb());
    fuzz::require(q.exec(u"SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')"_s) && q.next()
                      && q.value(0).toInt() == 0,
                  "nothing stays attached to the main database");
}

void fillMain()
{
    QSqlDatabase db = mainDb();
    const bool filled = exec(db, u"INSERT INTO \"材料厂家\" VALUES (1, '厂', '', '', '', 1)"_s)
                     && exec(db, u"INSERT INTO \"门窗系列\" VALUES (1, 1, '系列')"_s)
                     && exec(db, u"INSERT INTO \"门窗\" VALUES (1, 1, '窗', 'win.MC', 1)"_s)
                     && exec(db, u"INSERT INTO \"窗型材\" VALUES (1, 1, '框', 'K1', '2', 'B*2')"_s)
                     && exec(db, u"INSERT INTO \"图\" VALUES (1, '窗')"_s)
                     && exec(db, u"INSERT INTO \"Line\" VALUES (0, 0, 100, 100, 1)"_s);
    if (!filled)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::openDataFolder();
    drawing::setNoticeHandler([](const QString &, const QString &, drawing::NoticeIcon) {});
    g_folder = fuzz::scratch().filePath(u"old"_s);
    if (!QDir().mkpath(g_folder))
        std::abort();
    g_paths = drawingPaths();
    for (const QString &table : app::backupTables()) {
        QSqlQuery q(mainDb());
        q.prepare(u"SELECT name, type FROM pragma_table_info(?)"_s);
        q.addBindValue(table);
        if (!q.exec())
            std::abort();
        while (q.next())
            g_schema[table] << Column{q.value(0).toString(), q.value(1).toString()};
    }
    drawing::CPictire win;
    win.AddLine({0, 0}, {9000, 7000});
    win.AddString({100, 100}, u"B"_s);
    QFile bad(folderFile(u"bad.MC"_s));
    if (!win.SavePicture(folderFile(u"win.MC"_s)) || !bad.open(QIODevice::WriteOnly) || bad.write("Line\nnot a number\n") < 0)
        std::abort();
    bad.close();
    if (mkfifo(QFile::encodeName(folderFile(u"pipe.MC"_s)).constData(), 0600) != 0)
        std::abort();
    fillMain();
    g_pristine = fuzz::scratch().filePath(u"pristine.MBK"_s);
    if (app::BackupStore().backupTo(g_pristine) != app::StoreResult::Done)
        std::abort();
    g_pristineDigest = g_lastDigest = digest();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    app::BackupStore backups;
    if (g_lastDigest != g_pristineDigest)
        fuzz::require(backups.restoreFrom(g_pristine) == app::StoreResult::Done, "a sound backup restores");
    const QString path = folderFile(u"old.MBK"_s);
    const QHash<QString, qint64> rows = build(path, fuzz::lines(data, size));

    const QByteArray before = digest();
    const app::StoreResult restored = backups.restoreFrom(path);
    requireOpenAlone();
    if (restored != app::StoreResult::Done) {
        fuzz::require(!backups.lastError().isEmpty(), "a failed restore says why");
        fuzz::require(digest() == before, "a failed restore leaves the main database as it was");
    } else {
        requireSound();
        for (const QString &table : app::backupTables())
            fuzz::require(count(table) == rows.value(table.toLower(), -1), "a restore brings every row of the backup");
    }

    const QByteArray restoredDigest = digest();
    QString error;
    drawing::DrawingFileGaps gaps;
    const drawing::ImportStatus imported = drawing::ImportOldDatabase(path, &error, &gaps);
    requireOpenAlone();
    g_lastDigest = digest();
    if (imported != drawing::ImportStatus::Done) {
        fuzz::require(!error.isEmpty(), "a failed import says why");
        fuzz::require(g_lastDigest == restoredDigest, "a failed import leaves the main database as it was");
    } else {
        requireSound();
        for (const QString &table : drawing::importTables())
            if (rows.contains(table.toLower()))
                fuzz::require(count(table) == rows.value(table.toLower()), "an import brings every row of a table");
        fuzz::require(count(u"图"_s) == count(u"门窗"_s), "an import gives every type its drawing");
    }
    return 0;
}
