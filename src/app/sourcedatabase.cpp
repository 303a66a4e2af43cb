/*
 * Builds a SourceDatabase in steps. It refuses the program's own files, takes a private copy of
 * the chosen file and vets that copy: an Access file, a file that is not SQLite, a newer version
 * mark or a failed quick check each set the problem text. The copy is kept only when no problem
 * was found, so copyPath() is empty otherwise.
 */
#include "sourcedatabase.h"

#include "maindb.h"
#include "schema.h"
#include "platform/database.h"
#include "platform/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace app {

namespace {

QString notADatabase() { return u"此文件不是数据库，或已损坏。"_s; }

// What the copy itself shows: a database file of this version or an older one, sound. `name`: the
// chosen file's, as the user knows it.
QString copyProblem(const QString &copy, const QString &name)
{
    {
        QFile file(copy);
        // An empty file or any other would open as a new, empty database.
        if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
            return notADatabase();
    }
    // A unique connection name keeps the check apart from any open connection. It is closed only
    // after the query and database handles have left their inner scope.
    const QString conn = u"SourceCheck-"_s + QUuid::createUuid().toString(QUuid::Id128);
    QString err;
    if (!platform::openSqlite(conn, copy, &err))
        return notADatabase();
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        QSqlQuery q(db);
        if (!q.exec(u"PRAGMA user_version"_s) || !q.next()) {
            problem = notADatabase();
        } else if (const qint64 version = q.value(0).toLongLong(); version > kSchemaVersion) {
            problem = u"“%1”由较新版本的 Velmorra 写入（版本 %2，本程序为版本 %3），本程序不能读取。请使用较新版本的程序。"_s
                          .arg(name)
                          .arg(version)
                          .arg(kSchemaVersion);
        } else if (!q.exec(u"PRAGMA quick_check"_s) || !q.next() || q.value(0).toString() != u"ok"_s) {
            problem = u"此文件已损坏，无法读取其中的数据。"_s;
        }
    }
    platform::closeConnection(conn);
    return problem;
}

} // namespace

SourceDatabase::SourceDatabase(const QString &path)
{
    if (isProgramDatabase(path)) {
        m_own = true;
        m_problem = u"这是程序自己正在使用的数据库文件。"_s;
        return;
    }
    // Each check runs only while m_problem is still empty. A copy with any problem is dropped with
    // the unique_ptr when the constructor ends.
    auto copy = std::make_unique<platform::PrivateCopy>(path);
    if (copy->path().isEmpty())
        m_problem = copy->error();
    else if (m_problem = accessDatabaseProblem(copy->path()); m_problem.isEmpty())
        m_problem = copyProblem(copy->path(), QFileInfo(path).fileName());
    if (m_problem.isEmpty())
        m_copy = std::move(copy);
}

SourceDatabase::~SourceDatabase() = default;

QString SourceDatabase::copyPath() const { return m_copy ? m_copy->path() : QString(); }

} // namespace app
