#include "schema.h"

#include "cipher.h"
#include "platform/database.h"
#include "platform/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

// Resources of a static library are only linked in when initialised explicitly.
static void initAppResources() { Q_INIT_RESOURCE(app); }

namespace app {

void initResources() { initAppResources(); }

namespace {
QString schemaText()
{
    static const QString text = [] {
        initResources();
        QFile f(u":/app/schema.sql"_s);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }();
    return text;
}

QString statementTable(const QString &statement)
{
    static const QRegularExpression re(
        uR"re((?:CREATE\s+TABLE(?:\s+IF\s+NOT\s+EXISTS)?|\sON)\s+"([^"]+)")re"_s,
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}
} // namespace

QString schemaScript(const QString &file, const QStringList &onlyTables)
{
    QString out, statement;
    bool inSection = false;
    const QStringList lines = schemaText().split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u"-- database:")) {
            inSection = line.mid(12).trimmed().compare(file, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.isEmpty() || line.startsWith(u"--"))
            continue;
        statement += raw + u'\n';
        if (line.endsWith(u';')) {
            if (onlyTables.isEmpty() || onlyTables.contains(statementTable(statement), Qt::CaseInsensitive))
                out += statement;
            statement.clear();
        }
    }
    return out;
}

bool applySchema(QSqlDatabase db, const QString &file, QString *error, const QStringList &onlyTables)
{
    platform::TransactionGuard tx(db);
    if (!platform::execScript(db, schemaScript(file, onlyTables), error))
        return false;
    if (!tx.commit()) {
        if (error)
            *error = tx.errorText();
        return false;
    }
    return true;
}

bool createDatabaseFile(const QString &path, const QString &file, QString *error, const QStringList &onlyTables)
{
    const QString conn = u"create-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!platform::openSqlite(conn, path, error, true))
        return false;
    bool ok = false;
    {
        const QSqlDatabase db = QSqlDatabase::database(conn, false);
        platform::TransactionGuard tx(db);
        // The tables and the version mark in one commit. The mark is the program's own number; a
        // pragma takes no parameter.
        ok = applySchema(db, file, error, onlyTables)
            && platform::execBound(db, u"PRAGMA user_version = %1"_s.arg(kSchemaVersion), {}, error);
        if (ok && !tx.commit()) {
            platform::setError(error, tx.errorText());
            ok = false;
        }
    }
    platform::closeConnection(conn);
    return ok;
}

const QStringList &backupTables()
{
    static const QStringList tables = {
        u"arc"_s,  u"Arrow"_s,   u"Dim"_s,   u"Line"_s,     u"Rectangle"_s, u"Strings"_s, u"标注"_s,
        u"标注2"_s, u"玻璃"_s,    u"材料厂家"_s, u"窗板材"_s,    u"窗配件"_s,      u"窗型钢"_s,   u"工程"_s,
        u"工程合同"_s, u"工程门窗"_s, u"门窗"_s,   u"门窗厂家"_s,  u"门窗系列"_s,    u"配件"_s,     u"图"_s,
        u"型材"_s,  u"型材系列"_s, u"型钢"_s,   u"窗型材"_s,
    };
    return tables;
}

QString BackupTableName(int index)
{
    return index >= 1 && index <= backupTables().size() ? backupTables().at(index - 1) : QString();
}

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// What a start found of one data file: built when it does not exist at all, or when it exists and
// reads without a fault but holds no table (a creation that died before its first commit, or an
// empty file of 0 bytes, which the engine reads as such). Anything else that cannot be read is
// refused: it may hold the user's data. A link is followed to its file, never replaced.
struct DataFileState
{
    QString path; // where the file is (a link's target), and where it is built
    bool build = false;
    QString refusal;                   // why the start cannot go on, in the user's words
    platform::DatabaseFileCheck check; // of a file that exists
};

DataFileState examine(const QString &name)
{
    DataFileState f;
    f.path = platform::dataFile(name);
    const QFileInfo info(f.path);
    if (info.isSymLink()) {
        if (!info.exists()) {
            f.refusal = u"数据库文件 %1 是一个链接，它指向的 %2 不存在（也许在没有连接的磁盘上）。"_s
                            .arg(shown(f.path), shown(info.symLinkTarget()));
            return f;
        }
        f.path = info.canonicalFilePath();
    } else if (!info.exists()) {
        f.build = true;
        return f;
    }
    if (!QFileInfo(f.path).isFile()) {
        f.refusal = u"%1 不是数据库文件，而是文件夹或其他特殊文件。"_s.arg(shown(f.path));
        return f;
    }
    f.check = platform::checkDatabaseFile(f.path);
    using State = platform::DatabaseFileCheck::State;
    using Writing = platform::DatabaseFileCheck::Writing;
    const bool locked = f.check.state == State::Locked || f.check.writing == Writing::Locked;
    if (f.check.state == State::Unreadable)
        f.refusal = u"数据库文件 %1 不能使用：%2。"_s.arg(shown(f.path), f.check.cause);
    else if (f.check.state == State::Sound && f.check.versionMark > kSchemaVersion)
        f.refusal = u"数据库文件 %1 是较新版本的 Velmorra 写的（版本标记 %2，本程序的是 %3），本程序不能使用它。"_s
                        .arg(shown(f.path))
                        .arg(f.check.versionMark)
                        .arg(kSchemaVersion);
    else if (locked)
        f.refusal = u"数据库文件 %1 正被另一个程序使用，请关闭那个程序后再启动。"_s.arg(shown(f.path));
    else
        f.build = f.check.state == State::NoTables && f.check.writing == Writing::Possible;
    return f;
}

void removeJournals(const QString &path)
{
    for (const QString &suffix : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(path + suffix);
}

bool addAdmin(const QString &path, QString *error)
{
    const QString conn = u"first-start"_s;
    if (!platform::openSqlite(conn, path, error))
        return false;
    const bool ok = platform::execBound(QSqlDatabase::database(conn, false),
                                        u"INSERT INTO \"User\" VALUES (?, ?, ?)"_s,
                                        {u"Admin"_s, KeyEncBuf(u"admin"_s, kPasswordKey), u"111111111111"_s},
                                        error);
    platform::closeConnection(conn);
    return ok;
}

// The file is built under a temporary name and moved into place only when complete, so that a
// start that dies here leaves nothing half-made under the real name.
bool buildDataFile(const QString &target, const QString &section, const QStringList &onlyTables, bool withAdmin,
                   QString *error)
{
    const QString temp = target + u".new"_s;
    QFile::remove(temp); // left by a start that died here
    removeJournals(temp);
    bool ok = createDatabaseFile(temp, section, error, onlyTables) && (!withAdmin || addAdmin(temp, error));
    if (ok) {
        // A journal of the empty file (played back by its check already) must not be played back
        // into the new one.
        removeJournals(target);
        ok = platform::replaceFile(temp, target, error);
    }
    if (!ok) {
        QFile::remove(temp);
        removeJournals(temp);
    }
    return ok;
}

} // namespace

bool ensureDataFolder(QString *error, bool *created, QString *notice)
{
    if (created)
        *created = false;
    if (notice)
        notice->clear();
    const QString folder = platform::dataFolder();
    const QFileInfo folderInfo(folder);
    if (folderInfo.isSymLink() && !folderInfo.exists()) {
        platform::setError(error, u"数据文件夹 %1 是一个链接，它指向的 %2 不存在（也许在没有连接的磁盘上）。"
                                  "Velmorra 没有启动，也没有在那里建立新的数据。"_s
                                      .arg(shown(folder), shown(folderInfo.symLinkTarget())));
        return false;
    }
    const bool existed = folderInfo.exists();
    if (!existed && !QDir().mkpath(folder)) {
        if (error)
            *error = (platform::diskIsFull(QFileInfo(folder).absolutePath()) ? u"磁盘已满，无法创建数据文件夹：%1"_s
                                                                             : u"无法创建数据文件夹：%1"_s)
                         .arg(folder);
        return false;
    }
    // Homes are often open to every local user: the folder keeps them out, a folder made by an
    // earlier version (0755) included.
    platform::keepToOwner(folder);
    struct DataFile
    {
        QString name, section;
        QStringList onlyTables;
        bool withAdmin;
    };
    const DataFile files[] = {
        {kMainFile, kMainFile, {}, false},
        {kWarehouseFile, kWarehouseFile, {}, false},
        {kTemplateFile, kMainFile, backupTables(), false},
        {kUserFile, kUserFile, {}, true},
    };
    // Every file is looked at before any is built or marked: a start that is refused changes
    // nothing.
    QList<DataFileState> states;
    for (const DataFile &f : files) {
        states << examine(f.name);
        if (!states.last().refusal.isEmpty()) {
            platform::setError(error, states.last().refusal + u"\nVelmorra 没有启动，这个文件保持原样，没有改动。"_s);
            return false;
        }
    }
    const bool folderWritable = platform::canWrite(folder);
    bool readOnly = !folderWritable;
    QStringList unmarked;
    QString markFailure;
    for (qsizetype i = 0; i < states.size(); ++i) {
        const DataFile &f = files[i];
        const DataFileState &state = states.at(i);
        if (state.build) {
            if (!buildDataFile(state.path, f.section, f.onlyTables, f.withAdmin, error)) {
                if (error)
                    *error = u"无法创建数据库文件 %1：%2"_s.arg(state.path, folderWritable ? *error
                                                                                          : platform::readOnlyText());
                return false;
            }
        } else if (state.check.writing != platform::DatabaseFileCheck::Writing::Possible) {
            readOnly = true;
        } else if (state.check.versionMark < kSchemaVersion) {
            // A file of this program from before the mark. One write of the file's header: a
            // start killed here leaves the file with the old mark or the new. One left unmarked
            // (a full disk) is the same file as before, marked at a later start; the user hears
            // of it now.
            if (QString why; !platform::writeVersionMark(state.path, kSchemaVersion, &why)) {
                unmarked << shown(state.path);
                markFailure = why;
            }
        }
        // The engine makes its journals with the database's own mode.
        platform::keepToOwner(state.path);
    }
    QStringList told;
    if (readOnly)
        told << u"数据文件夹 %1 中的数据无法写入（只读）：可以查看和打印，所做的改动都不能保存。"_s.arg(shown(folder));
    if (!unmarked.isEmpty())
        told << u"无法在数据库文件 %1 中写入版本标记：%2"_s.arg(unmarked.join(u"、"_s), markFailure);
    if (notice)
        *notice = told.join(u'\n');
    if (created)
        *created = !existed;
    return true;
}

} // namespace app
