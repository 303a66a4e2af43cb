// The login name and password with the password cipher: the first line is the name, the second the
// password as typed at the login; a third line, when there is one, is the password of an account
// that is added under that name, logged into, given the typed password and removed again. Every
// text goes through the cipher and back; a login never fails in the engine and succeeds exactly when
// an account of that name (letter case ignored) holds the enciphered password; the accounts are as
// they were afterwards.
#include "fuzzdata.h"

#include "app/accountstore.h"
#include "app/cipher.h"
#include "platform/ansicodes.h"
#include "platform/database.h"

#include <QSqlQuery>

#include <algorithm>

using namespace app;
using namespace Qt::StringLiterals;

namespace {

struct Row
{
    QString name, password, rights;
    friend bool operator==(const Row &, const Row &) = default;
};

QList<Row> g_accounts;
AccountStore *g_store = nullptr; // one connection for the whole run, as a login window holds one

QList<Row> readAccounts(const AccountStore &store)
{
    QSqlQuery q(QSqlDatabase::database(store.connectionName(), false));
    if (!q.exec(u"SELECT UserNm, UserPwd, UserAuth FROM \"User\" ORDER BY rowid"_s))
        std::abort();
    QList<Row> rows;
    while (q.next())
        rows << Row{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return rows;
}

// The first account the login should find, or none.
std::optional<Row> expectedLogin(const QList<Row> &accounts, const QString &name, const QString &password)
{
    const QString enciphered = encipherPassword(password);
    for (const Row &r : accounts)
        if (fuzz::equalNoCase(r.name, name) && fuzz::equalNoCase(r.password, enciphered))
            return r;
    return std::nullopt;
}

void requireLogin(const AccountStore &store, const QList<Row> &accounts, const QString &name, const QString &password)
{
    Account match;
    const Lookup found = store.checkLogin(name, password, &match);
    fuzz::require(found != Lookup::Failed, "a login never fails in the engine");
    const std::optional<Row> expected = expectedLogin(accounts, name, password);
    fuzz::require((found == Lookup::Found) == expected.has_value(),
                  "a login succeeds exactly when an account of that name holds the enciphered password");
    if (expected)
        fuzz::require(match.name == expected->name && match.password == expected->password
                          && match.rights == expected->rights.trimmed(),
                      "a login takes the first account that matches");
}

void requireCipher(const QString &text)
{
    const QVector<qint16> codes = platform::ansiCodes(text);
    const QString kept = platform::fromAnsiCodes(codes);
    for (const bool keyed : {false, true}) {
        const QString hex = keyed ? EncDecrypt::KeyEncBuf(text, kPasswordKey) : EncDecrypt::EncBuf(text);
        if (text.size() < 2) {
            fuzz::require(hex.isEmpty(), "a text of fewer than two characters enciphers to nothing");
            continue;
        }
        fuzz::require(hex.size() == 4 * codes.size(), "each character code enciphers to four hex digits");
        for (const QChar c : hex)
            fuzz::require((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'), "a cipher text is upper-case hex");
        const QString back = keyed ? EncDecrypt::KeyDecBuf(hex, kPasswordKey) : EncDecrypt::DecBuf(hex);
        if (codes.size() >= 2)
            fuzz::require(back == kept, "a cipher text deciphers to the text it was made of");
    }
    // Any text where a cipher text is expected.
    (void)EncDecrypt::DecBuf(text);
    (void)EncDecrypt::KeyDecBuf(text, kPasswordKey);
    (void)EncDecrypt::CmprEncBuf(text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::openDataFolder();
    g_store = new AccountStore;
    AccountStore &store = *g_store;
    if (!store.open())
        std::abort();
    const std::pair<QString, QString> more[] = {
        {u"张三"_s, u"密码12"_s}, {u"O'Neil"_s, u"x' OR '1'='1"_s}, {u"admin2"_s, u"admin"_s}, {u"Ä"_s, u"ab"_s}};
    for (const auto &[name, password] : more)
        if (store.add(name, password, u"100000000000"_s) != AddResult::Added)
            std::abort();
    g_accounts = readAccounts(store);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzz::lines(data, size);
    const QString name = lines.first();
    const QString password = lines.value(1);
    requireCipher(name);
    requireCipher(password);

    AccountStore &store = *g_store;
    // The login window refuses an empty name or password before it looks.
    if (!name.isEmpty() && !password.isEmpty())
        requireLogin(store, g_accounts, name, password);

    if (lines.size() > 2) {
        const QString own = lines[2];
        const AddResult added = store.add(name, own, u"111111111111"_s);
        if (!passwordRefusal(own).isEmpty()) {
            fuzz::require(added == AddResult::Failed, "a password the cipher cannot hold is refused");
        } else if (std::any_of(g_accounts.cbegin(), g_accounts.cend(),
                               [&](const Row &r) { return fuzz::equalNoCase(r.name, name); })) {
            fuzz::require(added == AddResult::Exists, "a name that exists in any letter case is refused");
        } else {
            fuzz::require(added == AddResult::Added, "an account with a new name is added");
            QList<Row> now = readAccounts(store);
            fuzz::require(now.size() == g_accounts.size() + 1, "an add adds one account");
            requireLogin(store, now, name, own);
            if (passwordRefusal(password).isEmpty()) {
                fuzz::require(store.changePassword(name, password), "an account's password is changed");
                requireLogin(store, readAccounts(store), name, password);
            }
            fuzz::require(store.remove(name), "an account is removed");
        }
        fuzz::require(readAccounts(store) == g_accounts, "the other accounts stay as they were");
    }
    return 0;
}
