/*
 * Qt Test suite for the app's data layer: the hex cipher, id allocation, record lookups, and the
 * start-up routine that builds, completes, refuses or version-marks the SQLite files in the data
 * folder. Each test runs against a fresh data folder that init builds through the fixture and
 * cleanup discards, so no test sees another's files. Data-driven slots pair a _data method that
 * adds rows with a body that fetches them. Tests that damage or reopen files first close the main
 * connection, then call ensureDataFolder or OpenMainDatabase on the closed files.
 */
#include "fixture.h"

#include "app/cipher.h"

using namespace Qt::StringLiterals;
using namespace app;

// QTest runs init before and cleanup after each private slot other than those two and the _data
// methods, which feed rows to the slot of the same stem.
class TstDataAccess : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }

    void cipherExamples_data();
    void cipherExamples();
    void cipherRoundTrip_data();
    void cipherRoundTrip();
    void decipherRefusesBadForms_data();
    void decipherRefusesBadForms();

    void nextIdFollowsLargest();
    void nextIdFailsLoudly();
    void tagHelpers_data();
    void tagHelpers();
    void loadRecordById();
    void loadRecordByField();
    void recordExists();
    void firstStartMakesAllFiles();
    void cutShortFirstStartIsCompleted_data();
    void cutShortFirstStartIsCompleted();
    void unreadableFileIsLeftAlone_data();
    void unreadableFileIsLeftAlone();
    void filesAreMarkedWithTheirVersion();
    void templateHoldsTheBackupTables();
    void olderFileLosesThePiecesCodeIndex();

private:
    // Owns the temporary data folder of the running test; cleanup resets it, so each test gets its
    // own folder.
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstDataAccess::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    // A failed setUp aborts the test here, so no test body runs on a half-made folder.
    QVERIFY(m_fx->setUp());
}

void TstDataAccess::cipherExamples_data()
{
    QTest::addColumn<QString>("clear");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<QString>("expected");
    // Inputs shorter than two characters encode to an empty string, keyed or not.
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("one character") << u"a"_s << false << QString();
    QTest::newRow("one character keyed") << u"a"_s << true << QString();
    // Each character becomes four uppercase hex digits, so "ab" gives 8 digits and "abc" gives 12.
    QTest::newRow("two") << u"ab"_s << false << u"00210066"_s;
    QTest::newRow("three") << u"abc"_s << false << u"002100360066"_s;
    // key -17923 = 0xB9FD: 0021 ^ B9FD = B9DC, 0036 ^ B9FD = B9CB, 0066 ^ B9FD = B99B
    QTest::newRow("three keyed") << u"abc"_s << true << u"B9DCB9CBB99B"_s;
}

void TstDataAccess::cipherExamples()
{
    QFETCH(QString, clear);
    QFETCH(bool, keyed);
    QFETCH(QString, expected);
    // One expected column serves both encoders; the keyed flag picks which one the row checks.
    QCOMPARE(keyed ? EncDecrypt::KeyEncBuf(clear, kPasswordKey) : EncDecrypt::EncBuf(clear), expected);
}

void TstDataAccess::cipherRoundTrip_data()
{
    QTest::addColumn<QString>("clear");
    QTest::newRow("latin") << u"admin"_s;
    QTest::newRow("quote") << u"it's"_s;
    QTest::newRow("chinese") << u"门窗密码"_s;
    QTest::newRow("mixed") << u"塑钢ab12"_s;
}

void TstDataAccess::cipherRoundTrip()
{
    QFETCH(QString, clear);
    const QString enc = EncDecrypt::KeyEncBuf(clear, kPasswordKey);
    // Four hex digits per QChar: "门窗密码" is four QChars, so its encoded form has 16 digits.
    QCOMPARE(enc.size(), 4 * clear.size());
    QVERIFY(QRegularExpression(u"^[0-9A-F]+$"_s).match(enc).hasMatch());
    QCOMPARE(EncDecrypt::KeyDecBuf(enc, kPasswordKey), clear);
    // The unkeyed pair must round-trip as well as the keyed one.
    QCOMPARE(EncDecrypt::DecBuf(EncDecrypt::EncBuf(clear)), clear);
    // Deterministic, so the stored form can be matched in a query.
    QCOMPARE(EncDecrypt::KeyEncBuf(clear, kPasswordKey), enc);
}

void TstDataAccess::decipherRefusesBadForms_data()
{
    QTest::addColumn<QString>("hex");
    // A single four-digit group is shorter than the two-character minimum the encoder ever
    // produces.
    QTest::newRow("one group") << u"0061"_s;
    // Ten digits is not a multiple of four, so the last group is cut short.
    QTest::newRow("length 10") << u"0061006200"_s;
    QTest::newRow("not hex") << u"00ZZ0062"_s;
}

void TstDataAccess::decipherRefusesBadForms()
{
    QFETCH(QString, hex);
    // Every decoder must return an empty string for each bad form rather than a partial result.
    QCOMPARE(EncDecrypt::DecBuf(hex), QString());
    QCOMPARE(EncDecrypt::CmprEncBuf(hex), QString());
    QCOMPARE(EncDecrypt::KeyDecBuf(hex, kPasswordKey), QString());
}

void TstDataAccess::nextIdFollowsLargest()
{
    // An empty table starts at 1. After rows 41 and 7 the next id is 42, so it follows the largest
    // id, not the row count or the last insert.
    QCOMPARE(GetNextId(u"工程"_s).value_or(-1), 1);
    QVERIFY(testfixture::exec(mainDb(), u"INSERT INTO 工程 (编号, 工程名称) VALUES (41, 'a'), (7, 'b')"_s));
    QCOMPARE(GetNextId(u"工程"_s).value_or(-1), 42);
}

void TstDataAccess::nextIdFailsLoudly()
{
    QString err;
    // An unknown table gives no value and fills the error text.
    QVERIFY(!GetNextId(u"NoSuchTable"_s, &err).has_value());
    QVERIFY(!err.isEmpty());
    // At INT_MAX the next id would overflow int, so GetNextId must return no value instead of
    // wrapping.
    QVERIFY(testfixture::exec(mainDb(), u"INSERT INTO 工程 (编号) VALUES (2147483647)"_s));
    QVERIFY(!GetNextId(u"工程"_s).has_value());
}

void TstDataAccess::tagHelpers_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("rest");
    // JoinTrimmed trims each part and joins them; FirstChar and AfterFirstChar split the tag back
    // into its pieces.
    QTest::newRow("series 17") << u"3"_s << u"17"_s << u"317"_s << u"3"_s << u"17"_s;
    QTest::newRow("blanks trimmed") << u" 2 "_s << u" 15"_s << u"215"_s << u"2"_s << u"15"_s;
    // With an empty second part the tag is the first part alone and the rest is empty.
    QTest::newRow("kind only") << u"5"_s << QString() << u"5"_s << u"5"_s << QString();
}

void TstDataAccess::tagHelpers()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, tag);
    QCOMPARE(JoinTrimmed(a, b), tag);
    // QTEST compares against the named column of the current row without a QFETCH.
    QTEST(FirstChar(tag), "first");
    QTEST(AfterFirstChar(tag), "rest");
}

void TstDataAccess::loadRecordById()
{
    // The name is bound as a parameter and holds a quote, which must come back unchanged.
    QVERIFY(testfixture::exec(mainDb(), u"INSERT INTO 型材 VALUES (3, 9, ?, NULL, 6000, 1.5, 'white', .85, 9000)"_s,
                              {u"名'称"_s}));
    // Sixteen "old" entries against a table of nine columns: the result keeps the list's length
    // and replaces only the columns the table has.
    const QStringList old(16, u"old"_s);
    const std::optional<QStringList> row = LoadRecordById(u"型材"_s, 9, old);
    QVERIFY(row);
    // Here a NULL column comes back as an empty string, and .85 is read back as "0.85".
    const QStringList expected = {u"3"_s, u"9"_s, u"名'称"_s, QString(), u"6000"_s, u"1.5"_s, u"white"_s, u"0.85"_s, u"9000"_s};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(row->at(i), expected.at(i));
    QCOMPARE(row->at(9), u"old"_s); // beyond the table's columns
    QString error;
    // A missing id gives nullopt and fills the error with the not-found text.
    QCOMPARE(LoadRecordById(u"型材"_s, 10, old, &error), std::nullopt);
    QCOMPARE(error, u"记录不存在"_s);
}

void TstDataAccess::loadRecordByField()
{
    QVERIFY(testfixture::exec(mainDb(), u"INSERT INTO 材料厂家 VALUES (4, 'Maker', NULL, 'x', NULL, 1)"_s));
    const QStringList old(16, u"old"_s);
    // No matching row gives nullopt.
    QCOMPARE(LoadRecordByField(u"材料厂家"_s, u"厂家名称"_s, u"nobody"_s, old), std::nullopt);
    const std::optional<QStringList> row =
        LoadRecordByField(u"材料厂家"_s, u"厂家名称"_s, u"MAKER"_s, old); // text compares without case
    QVERIFY(row);
    QCOMPARE(row->at(0), u"4"_s);
    // Unlike LoadRecordById above, a NULL column here keeps the value from the old list.
    QCOMPARE(row->at(2), u"old"_s); // null keeps the old value
    QCOMPARE(row->at(3), u"x"_s);
}

void TstDataAccess::recordExists()
{
    QVERIFY(testfixture::exec(mainDb(), u"INSERT INTO 门窗厂家 VALUES (5, ?)"_s, {u"a'b"_s}));
    // The stored "a'b" matches "A'B": the comparison ignores case and the quote in the value does
    // not break the lookup.
    QCOMPARE(RecordExists(u"门窗厂家"_s, u"名称"_s, u"A'B"_s), std::optional<bool>(true));
    // An absent row is a definite false, unlike the empty optional that a failed query gives
    // below.
    QCOMPARE(RecordExists(u"门窗厂家"_s, u"编号"_s, 6), std::optional<bool>(false));
    QVERIFY(!RecordExists(u"NoSuch"_s, u"x"_s, 1).has_value());
}

void TstDataAccess::firstStartMakesAllFiles()
{
    // The fixture's first start has already made all four files.
    for (const QString &f : {kMainFile, kWarehouseFile, kUserFile, kTemplateFile})
        QVERIFY2(QFile::exists(platform::dataFile(f)), qPrintable(f));
    QString err;
    // The user file is seeded with one Admin row whose password is stored in keyed-encrypted form
    // and whose auth string is twelve ones.
    QVERIFY(platform::openSqlite(u"u"_s, platform::dataFile(kUserFile), &err));
    QSqlQuery q(QSqlDatabase::database(u"u"_s));
    QVERIFY(q.exec(u"SELECT * FROM User"_s));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), u"Admin"_s);
    QCOMPARE(q.value(1).toString(), KeyEncBuf(u"admin"_s, kPasswordKey));
    QCOMPARE(q.value(2).toString(), u"111111111111"_s);
    // The query is released before its connection is closed, so nothing still uses the connection
    // when it is removed.
    q = QSqlQuery();
    platform::closeConnection(u"u"_s);
    // A second start finds the folder and leaves it alone.
    bool created = true;
    // The folder already exists, so a second start must report that it created nothing.
    QVERIFY(ensureDataFolder(&err, &created));
    QVERIFY(!created);
}

namespace {
// Opens the file under the connection name "look", lists its tables and closes it again; a file
// that cannot be opened gives an empty list.
QStringList tablesOf(const QString &path)
{
    QString err;
    if (!platform::openSqlite(u"look"_s, path, &err))
        return {};
    const QStringList t = platform::tableNames(QSqlDatabase::database(u"look"_s));
    platform::closeConnection(u"look"_s);
    return t;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written; empty bytes leave a zero-length
    // file.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
} // namespace

void TstDataAccess::cutShortFirstStartIsCompleted_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shape");
    // Eight rows, each file either removed or truncated to zero; three special shapes of the main
    // and user files follow.
    for (const QString &file : {kMainFile, kWarehouseFile, kUserFile, kTemplateFile})
        for (const QString &shape : {u"missing"_s, u"zero-length"_s})
            QTest::addRow("%s %s", qPrintable(file), qPrintable(shape)) << file << shape;
    QTest::newRow("cl.mdb without a table") << kMainFile << u"no table"_s;
    QTest::newRow("user.mdb half-made under its temporary name") << kUserFile << u"temporary left"_s;
    QTest::newRow("cl.mdb a link to a zero-length file on another disk") << kMainFile << u"link to zero-length"_s;
}

// A first start cut short leaves the folder with a file missing or empty; the next start builds it.
void TstDataAccess::cutShortFirstStartIsCompleted()
{
    QFETCH(QString, file);
    QFETCH(QString, shape);
    // The main file must be closed before it can be removed or rewritten.
    platform::closeConnection(kMainConn);
    const QString path = platform::dataFile(file);
    // Records the intact table list, which the rebuilt file must match exactly.
    const QStringList tables = tablesOf(path);
    QVERIFY(!tables.isEmpty());
    // Snapshot of the folder's files: the start must leave no extra file behind, such as the
    // temporary ".new" one.
    const QStringList files = QDir(platform::dataFolder()).entryList(QDir::Files, QDir::Name);
    // The other files keep what they hold.
    const QString keeper = file == kMainFile ? kWarehouseFile : kMainFile;
    QVERIFY(platform::openSqlite(u"keep"_s, platform::dataFile(keeper), nullptr));
    QVERIFY(testfixture::exec(QSqlDatabase::database(u"keep"_s), u"CREATE TABLE kept (a INTEGER)"_s));
    platform::closeConnection(u"keep"_s);

    if (shape == u"missing")
        QVERIFY(QFile::remove(path));
    else if (shape == u"zero-length")
        QVERIFY(writeFile(path, {}));
    else if (shape == u"no table") {
        QVERIFY(QFile::remove(path));
        // The bare file has a header and a user_version but no tables, and its size is above zero,
        // so the start must judge it by its tables, not its size.
        QVERIFY(platform::openSqlite(u"bare"_s, path, nullptr, true));
        QVERIFY(testfixture::exec(QSqlDatabase::database(u"bare"_s), u"PRAGMA user_version = 3"_s));
        platform::closeConnection(u"bare"_s);
        QVERIFY(QFileInfo(path).size() > 0);
    } else if (shape == u"link to zero-length") {
        // Followed to its file, which is built in its place; the link stays.
        const QString target = m_fx->dir->filePath(u"disk/"_s + file);
        // The link target lives outside the data folder under disk/, standing for a file on
        // another disk.
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        QVERIFY(writeFile(target, {}));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(target, path));
    } else {
        // Temporary case: the real file is gone and a 5000-byte junk file sits under the ".new"
        // name; after the start the file list must equal the snapshot, so the leftover is gone
        // too.
        QVERIFY(QFile::remove(path));
        QVERIFY(writeFile(path + u".new"_s, QByteArray(5000, 'x')));
    }

    QString err;
    bool created = true;
    // Success with created false: an existing folder with a rebuilt file still counts as not newly
    // created.
    QVERIFY2(ensureDataFolder(&err, &created), qPrintable(err));
    QVERIFY(!created);
    QCOMPARE(tablesOf(path), tables);
    // The path stays a link only in the link shape; every other shape leaves a regular file.
    QCOMPARE(QFileInfo(path).isSymLink(), shape == u"link to zero-length");
    QVERIFY(tablesOf(platform::dataFile(keeper)).contains(u"kept"_s));
    QCOMPARE(QDir(platform::dataFolder()).entryList(QDir::Files, QDir::Name), files);
    if (file == kUserFile) {
        // A rebuilt user file must again hold exactly one Admin row with the seed auth string.
        QVERIFY(platform::openSqlite(u"u"_s, path, &err));
        {
            QSqlQuery q(QSqlDatabase::database(u"u"_s));
            QVERIFY(q.exec(u"SELECT UserNm, UserAuth FROM User"_s));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), u"Admin"_s);
            QCOMPARE(q.value(1).toString(), u"111111111111"_s);
            QVERIFY(!q.next());
        }
        platform::closeConnection(u"u"_s);
    }
}

namespace {
// Every entry of the folder with its bytes, links as links: what a refused start must leave as it was.
QStringList folderBytes(const QString &folder)
{
    QStringList out;
    for (const QFileInfo &e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot, QDir::Name)) {
        // Links are recorded by their target and never followed, so a dangling link still
        // compares.
        if (e.isSymLink()) {
            out << e.fileName() + u" -> "_s + e.symLinkTarget();
            continue;
        }
        // File bytes go in as Base64 so binary content fits a string; an entry that cannot be
        // opened is recorded as "?".
        QFile f(e.filePath());
        out << e.fileName() + u" "_s
                   + QString::fromLatin1((f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?")).toBase64());
    }
    return out;
}

// A table of the file that holds rows, so that each damage hides real data.
QString tableWithRows(const QString &file)
{
    // Maps each file to a table that holds a row before damage; the user file already has its
    // Admin row.
    return file == kUserFile ? u"User"_s : file == kWarehouseFile ? u"入库单"_s : u"工程"_s;
}
} // namespace

void TstDataAccess::unreadableFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("said");
    // Five damages for each of the three user-data files, plus three rows for the main file alone;
    // "said" is the reason text the error must contain.
    for (const QString &file : {kMainFile, kWarehouseFile, kUserFile}) {
        const QByteArray f = file.toUtf8();
        QTest::addRow("%s of another kind", f.constData()) << file << u"junk"_s << u"不能使用：文件不是数据库"_s;
        QTest::addRow("%s with page 1 damaged, header intact", f.constData()) << file << u"page 1"_s << u"不能使用：文件已损坏"_s;
        QTest::addRow("%s with an unreadable schema entry", f.constData()) << file << u"schema entry"_s
                                                                           << u"不能使用：文件已损坏"_s;
        QTest::addRow("%s reached through a link to a missing disk", f.constData()) << file << u"dangling link"_s
                                                                                    << u"不存在"_s;
        QTest::addRow("%s of a newer version", f.constData()) << file << u"newer"_s << u"较新版本"_s;
    }
    QTest::newRow("cl.mdb is a folder") << kMainFile << u"folder"_s << u"不是数据库文件"_s;
    QTest::newRow("cl.mdb of a newer file format") << kMainFile << u"format"_s << u"格式比本程序新"_s;
    // Taken for a file without tables, it would be built over: its pages of rows show it is not.
    QTest::newRow("cl.mdb whose table list reads empty") << kMainFile << u"empty list"_s << u"不能使用：文件已损坏"_s;
}

// A file that exists but cannot be used may hold the user's data: the start names it and why,
// and leaves the whole folder as it was, the other files unmarked and unbuilt too.
void TstDataAccess::unreadableFileIsLeftAlone()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(QString, said);
    const QString path = platform::dataFile(file);
    const QString table = tableWithRows(file);
    // A row is added before the damage so that each damaged file hides real data.
    QVERIFY(platform::openSqlite(u"d"_s, path, nullptr));
    {
        QSqlDatabase db = QSqlDatabase::database(u"d"_s);
        if (file == kWarehouseFile)
            QVERIFY(testfixture::exec(db, u"INSERT INTO \"入库单\" (\"单据编号\", \"用途\") VALUES (1, ?)"_s, {u"门窗"_s}));
        else if (file == kMainFile)
            QVERIFY(testfixture::exec(db, u"INSERT INTO \"工程\" (\"编号\", \"工程名称\") VALUES (1, ?)"_s, {u"东厂"_s}));
        QVERIFY(testfixture::rowCount(db, table) > 0);
        if (damage == u"newer"_s)
            QVERIFY(testfixture::exec(db, u"PRAGMA user_version = %1"_s.arg(kSchemaVersion + 1)));
        if (damage == u"schema entry"_s) {
            // writable_schema lets the table's stored SQL be replaced by a statement that cannot
            // be parsed.
            QVERIFY(testfixture::exec(db, u"PRAGMA writable_schema = ON"_s));
            QVERIFY(testfixture::exec(db, u"UPDATE sqlite_master SET sql = 'CREATE TABLE (' WHERE name = ?"_s, {table}));
        }
    }
    platform::closeConnection(u"d"_s);
    platform::closeConnection(kMainConn);
    // Another file still of the time before the version mark: a refused start does not mark it.
    const QString other = platform::dataFile(file == kMainFile ? kWarehouseFile : kMainFile);
    QString err;
    QVERIFY(platform::writeVersionMark(other, 0, &err));

    QString target = path;
    if (damage == u"junk"_s) {
        // 3000 bytes of 'z' leave no SQLite header at all.
        QVERIFY(writeFile(path, QByteArray(3000, 'z')));
    } else if (damage == u"page 1"_s) {
        // 1 KB of page 1 after the 100-byte header: the table list cannot be read.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(100));
        QCOMPARE(f.write(QByteArray(1024, '\x5a')), 1024);
    } else if (damage == u"empty list"_s) {
        // Page 1 made a well-formed leaf without a cell: the table list reads without a fault.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(16));
        const QByteArray size = f.read(2);
        // The page size is a big-endian value at offset 16, where 1 stands for 65536; bytes 0x10
        // 0x00 give 4096.
        const int stored = uchar(size[0]) << 8 | uchar(size[1]);
        const int pageSize = stored == 1 ? 65536 : stored;
        QByteArray page(pageSize - 100, '\0');
        // 0x0D is the leaf table b-tree page type. The cell count stays zero and the content start
        // is set to the page end: for 4096 that is 0x10 0x00, and for 65536 both bytes are 0.
        page[0] = '\x0d';
        page[5] = char(pageSize >> 8 & 0xff);
        page[6] = char(pageSize & 0xff);
        QVERIFY(f.seek(100));
        QCOMPARE(f.write(page), page.size());
    } else if (damage == u"format"_s) {
        // The header's write version: the engine reads such a file but does not write it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(18));
        QCOMPARE(f.write("\x03"), 1);
    } else if (damage == u"dangling link"_s) {
        // The removable/ folder is never created, so the link dangles.
        target = m_fx->dir->filePath(u"removable/"_s + file);
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(target, path));
    } else if (damage == u"folder"_s) {
        QVERIFY(QFile::remove(path));
        // The file's path becomes a directory with a subfolder inside it.
        QVERIFY(QDir().mkpath(path + u"/工程"_s));
    }
    // Snapshot taken after the damage: the refused start must change nothing from here on.
    const QStringList before = folderBytes(platform::dataFolder());

    bool created = true;
    // The error must name the file by its native path, give the reason and carry the not-started
    // text.
    QVERIFY(!ensureDataFolder(&err, &created));
    QVERIFY2(err.contains(QDir::toNativeSeparators(path)) && err.contains(said) && err.contains(u"没有启动"_s),
             qPrintable(err));
    QCOMPARE(folderBytes(platform::dataFolder()), before);
    // The start must not create the folder of a missing link target.
    if (damage == u"dangling link"_s)
        QVERIFY(!QFileInfo::exists(QFileInfo(target).absolutePath()));
    // The same again: nothing was changed on the way.
    QVERIFY(!ensureDataFolder(&err));
    QCOMPARE(folderBytes(platform::dataFolder()), before);
}

void TstDataAccess::filesAreMarkedWithTheirVersion()
{
    const auto markOf = [](const QString &file) {
        // Reads the version mark that checkDatabaseFile reports for the file.
        return platform::checkDatabaseFile(platform::dataFile(file)).versionMark;
    };
    const QStringList files = {kMainFile, kWarehouseFile, kUserFile, kTemplateFile};
    // Made by this program: marked from the first commit.
    for (const QString &f : files)
        QCOMPARE(markOf(f), kSchemaVersion);
    // Files of this program from before the mark are marked at the next start and keep their rows.
    QVERIFY(testfixture::exec(mainDb(), u"INSERT INTO \"工程\" (\"编号\", \"工程名称\") VALUES (1, ?)"_s, {u"东厂"_s}));
    platform::closeConnection(kMainConn);
    QString err;
    for (const QString &f : files)
        QVERIFY(platform::writeVersionMark(platform::dataFile(f), 0, &err));
    QVERIFY2(ensureDataFolder(&err), qPrintable(err));
    for (const QString &f : files)
        QCOMPARE(markOf(f), kSchemaVersion);
    // The main connection was closed above, so the database is reopened before counting rows.
    QCOMPARE(OpenMainDatabase(nullptr, &err), OpenStatus::Opened);
    QCOMPARE(testfixture::rowCount(mainDb(), u"工程"_s), 1);
}

void TstDataAccess::templateHoldsTheBackupTables()
{
    QString err;
    QVERIFY(platform::openSqlite(u"bak"_s, platform::dataFile(kTemplateFile), &err));
    {
        QSqlDatabase bak = QSqlDatabase::database(u"bak"_s);
        // Exactly 25 tables, one per backup index from 1 to 25, each with the same non-empty
        // column list as in the main file.
        QCOMPARE(platform::tableNames(bak).size(), 25);
        for (int i = 1; i <= 25; ++i) {
            const QString t = BackupTableName(i);
            QCOMPARE(platform::columnNames(bak, t), platform::columnNames(mainDb(), t));
            QVERIFY(!platform::columnNames(bak, t).isEmpty());
        }
    }
    // Indexes outside 1 to 25 give an empty name.
    QCOMPARE(BackupTableName(0), QString());
    QCOMPARE(BackupTableName(26), QString());
    platform::closeConnection(u"bak"_s);
}

// Files from before kept an index on the pieces' code, which each write of the pieces paid for;
// opening one drops it and keeps the rows.
void TstDataAccess::olderFileLosesThePiecesCodeIndex()
{
    QVERIFY(testfixture::exec(mainDb(), u"INSERT INTO \"优化数据\" (\"规格\", \"长度\", \"数量\") VALUES ('A', 1000, 2)"_s));
    QVERIFY(testfixture::exec(mainDb(), u"CREATE INDEX \"ix_优化数据_规格\" ON \"优化数据\" (\"规格\")"_s));
    platform::closeConnection(kMainConn);
    QString err;
    QCOMPARE(OpenMainDatabase(nullptr, &err), OpenStatus::Opened);
    QSqlQuery q(mainDb());
    // Counts every index on the table; zero shows the created index was dropped, and the row count
    // shows the rows were kept.
    QVERIFY(q.exec(u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = '优化数据'"_s) && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(testfixture::rowCount(mainDb(), u"优化数据"_s), 1);
}

QTEST_MAIN(TstDataAccess)
#include "tst_dataaccess.moc"
