/*
 * Keeps the accounts of the user database on a connection of each store's own. open() attaches the
 * file, and every query then goes through database(), which clears m_error and returns an invalid
 * handle while the connection is closed. Look-ups return Lookup or an optional, so a failing
 * database is told apart from a missing account, with m_error holding the reason. Passwords are
 * stored and compared only in enciphered form, and add and changePassword run passwordRefusal
 * first. Rights travel as a string of '1' and '0' that rightsToBoxes and boxesToRights map to
 * check boxes.
 */
#include "accountstore.h"

#include "cipher.h"
#include "schema.h"

#include "platform/ansicodes.h"
#include "platform/database.h"
#include "platform/datafolder.h"

#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace app {

void rightsToBoxes(const QString &rights, RightsBoxes &boxes)
{
    // Stops at the shorter of the two lengths. For example, "101" checks boxes 0 and 2, clears box
    // 1 and leaves boxes 3 to 11 as they were; characters past kRightsCount are ignored.
    for (int i = 0; i < kRightsCount && i < rights.size(); ++i) {
        if (rights.at(i) == u'1')
            boxes[size_t(i)] = true;
        else if (rights.at(i) == u'0')
            boxes[size_t(i)] = false;
    }
}

QString boxesToRights(const RightsBoxes &boxes)
{
    // The result always has exactly kRightsCount characters, because RightsBoxes is a fixed-size
    // array.
    QString rights;
    for (bool b : boxes)
        rights += b ? u'1' : u'0';
    return rights;
}

QString passwordRefusal(const QString &clear)
{
    // The empty-cipher test runs before the encoding test, so a short password gets the too-short
    // message even if it also has an unkeepable character.
    if (encipherPassword(clear).isEmpty())
        return kPasswordTooShort;
    // A failed conversion between GBK and UTF-8 of the password's UTF-8 bytes refuses it.
    if (!platform::convertEncoding("GBK", "UTF-8", clear.toUtf8()))
        return kPasswordUnkeepable;
    return {};
}

QString encipherPassword(const QString &clear)
{
    // checkLogin matches this output against UserPwd, so add, changePassword and checkLogin must
    // all encipher through this one function.
    return KeyEncBuf(clear, kPasswordKey);
}

namespace {
Account accountFrom(const QSqlQuery &q)
{
    // Rights are trimmed so that leading blanks cannot shift the positions that rightsToBoxes
    // reads.
    return {q.value(u"UserNm"_s).toString(), q.value(u"UserPwd"_s).toString(),
            q.value(u"UserAuth"_s).toString().trimmed()};
}
} // namespace

AccountStore::AccountStore()
{
    // Each store gets a distinct connection name (UserConn1, UserConn2, …), so two stores alive at
    // once never close each other's connection.
    static int serial = 0;
    m_conn = u"UserConn%1"_s.arg(++serial);
}

AccountStore::~AccountStore()
{
    platform::closeConnection(m_conn);
}

bool AccountStore::open()
{
    m_error.clear();
    // Clearing first means a successful open leaves no stale reason behind; openSqlite fills
    // m_error when it fails.
    return platform::openSqlite(m_conn, platform::dataFile(kUserFile), &m_error);
}

bool AccountStore::isOpen() const
{
    // contains() is tested first, so an unknown name answers false; the false argument keeps the
    // connection from being opened here.
    return QSqlDatabase::contains(m_conn) && QSqlDatabase::database(m_conn, false).isOpen();
}

// Every call that reaches the database starts here, so lastError() is the reason of this call's failure.
QSqlDatabase AccountStore::database() const
{
    m_error.clear();
    if (!isOpen()) {
        m_error = u"用户数据库未打开：%1"_s.arg(platform::dataFile(kUserFile));
        // The invalid handle is what callers test with isValid() before running any statement.
        return {};
    }
    return QSqlDatabase::database(m_conn, false);
}

std::optional<QStringList> AccountStore::userNames() const
{
    const QSqlDatabase db = database();
    QSqlQuery q;
    if (!db.isValid() || !platform::execBound(db, u"SELECT UserNm FROM \"User\" ORDER BY rowid"_s, {}, &m_error, &q))
        return std::nullopt;
    QStringList names;
    // Names come in rowid order. An empty table gives an empty list, which differs from nullopt on
    // failure.
    while (q.next())
        names << q.value(0).toString();
    return names;
}

Lookup AccountStore::loadAccount(const QString &name, Account *account) const
{
    const QSqlDatabase db = database();
    QSqlQuery q;
    if (!db.isValid()
        || !platform::execBound(db, u"SELECT * FROM \"User\" WHERE UserNm = ? ORDER BY rowid"_s, {name}, &m_error, &q))
        return Lookup::Failed;
    if (!q.next())
        return Lookup::NotFound;
    if (account)
        *account = accountFrom(q);
    return Lookup::Found;
}

std::optional<bool> AccountStore::exists(const QString &name) const
{
    // Failed becomes nullopt, and m_error keeps the reason the look-up set.
    switch (loadAccount(name, nullptr)) {
    case Lookup::Found: return true;
    case Lookup::NotFound: return false;
    case Lookup::Failed: break;
    }
    return std::nullopt;
}

AddResult AccountStore::add(const QString &name, const QString &clearPassword, const QString &rights)
{
    // A refused password fails before any database work, with the refusal text left in m_error.
    m_error = passwordRefusal(clearPassword);
    if (!m_error.isEmpty())
        return AddResult::Failed;
    const QSqlDatabase db = database();
    if (!db.isValid())
        return AddResult::Failed;
    // The test and the insert in one transaction, so no duplicate can slip in between.
    platform::TransactionGuard tx(db);
    if (!tx.isActive()) {
        m_error = tx.errorText();
        return AddResult::Failed;
    }
    // The test runs on the same connection, inside the open transaction. Each early return below
    // leaves that transaction uncommitted.
    const std::optional<bool> found = exists(name);
    if (!found)
        return AddResult::Failed;
    if (*found)
        return AddResult::Exists;
    if (!platform::execBound(db, u"INSERT INTO \"User\" (UserNm, UserPwd, UserAuth) VALUES (?, ?, ?)"_s,
                             {name, encipherPassword(clearPassword), rights}, &m_error))
        return AddResult::Failed;
    if (!tx.commit()) {
        m_error = tx.errorText();
        return AddResult::Failed;
    }
    return AddResult::Added;
}

namespace {
// One UPDATE/DELETE that must hit at least one row.
bool changeRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values, const QString &name,
                QString *error)
{
    QSqlQuery q;
    if (!db.isValid() || !platform::execBound(db, sql, values, error, &q))
        return false;
    // No affected row means no account has that name, which is reported as a missing user rather
    // than as success.
    if (q.numRowsAffected() < 1) {
        platform::setError(error, u"用户不存在：%1"_s.arg(name));
        return false;
    }
    return true;
}
} // namespace

bool AccountStore::updateRights(const QString &name, const QString &rights)
{
    return changeRows(database(), u"UPDATE \"User\" SET UserAuth = ? WHERE UserNm = ?"_s, {rights, name},
                      name, &m_error);
}

bool AccountStore::remove(const QString &name)
{
    const QSqlDatabase db = database();
    // remove does not go through changeRows, so deleting a name that is not there still returns
    // true. COLLATE BINARY makes the name match exactly.
    return db.isValid()
           && platform::execBound(db, u"DELETE FROM \"User\" WHERE UserNm = ? COLLATE BINARY"_s, {name}, &m_error);
}

bool AccountStore::changePassword(const QString &name, const QString &newClear)
{
    m_error = passwordRefusal(newClear);
    if (!m_error.isEmpty())
        return false;
    return changeRows(database(), u"UPDATE \"User\" SET UserPwd = ? WHERE UserNm = ?"_s,
                      {encipherPassword(newClear), name}, name, &m_error);
}

Lookup AccountStore::checkLogin(const QString &name, const QString &clearPassword, Account *match) const
{
    const QSqlDatabase db = database();
    QSqlQuery q;
    // Only the enciphered form is sent, so the clear password is never compared with the stored
    // one.
    if (!db.isValid()
        || !platform::execBound(db, u"SELECT * FROM \"User\" WHERE UserNm = ? AND UserPwd = ? ORDER BY rowid"_s,
                                {name, encipherPassword(clearPassword)}, &m_error, &q))
        return Lookup::Failed;
    if (!q.next())
        return Lookup::NotFound;
    if (match)
        *match = accountFrom(q);
    return Lookup::Found;
}

} // namespace app
