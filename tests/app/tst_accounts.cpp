/*
 * Qt Test cases for AccountStore and the rights-string helpers. Each case gets a fresh data folder
 * whose User table holds only the Admin row, and an AccountStore opened on it. Stored rows are
 * read back through a separate SQLite connection, so the checks see what is in the file rather
 * than what the store reports. The cases cover name lookups in any case beside exact deletion,
 * passwords kept enciphered with KeyEncBuf, refusal of passwords that are too short or cannot be
 * kept, trimming of rights, and failure results once the file or the table is gone.
 */
#include "fixture.h"

#include "app/accountstore.h"
#include "app/cipher.h"

using namespace Qt::StringLiterals;
using namespace app;

namespace {
RightsBoxes boxesFrom(const QString &pattern)
{
    RightsBoxes b{};
    for (int i = 0; i < kRightsCount; ++i)
        b[size_t(i)] = pattern.at(i) == u'1';
    return b;
}

// The User table as rows "name|enciphered|rights", read on a connection of the test's own.
QStringList userRows()
{
    QStringList rows;
    {
        // The block ends the QSqlDatabase and QSqlQuery objects before removeDatabase, which Qt
        // warns about if a connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"tst-user-read"_s);
        db.setDatabaseName(platform::dataFile(kUserFile));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(u"SELECT UserNm, UserPwd, UserAuth FROM \"User\" ORDER BY rowid"_s);
            while (q.next())
                rows << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"tst-user-read"_s);
    return rows;
}

QString row(const QString &name, const QString &clear, const QString &rights)
{
    // Expected rows hold the enciphered password, made with the same KeyEncBuf call and key as the
    // store.
    return name + u'|' + KeyEncBuf(clear, kPasswordKey) + u'|' + rights;
}

// The one row a freshly set-up folder holds.
const QString kAdminRow = row(u"Admin"_s, u"admin"_s, u"111111111111"_s);
} // namespace

class TstAccounts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rightsToBoxes_data();
    void rightsToBoxes();
    void boxesToRights();

    void addStoresAsTyped_data();
    void addStoresAsTyped();
    void addRefusesExistingNameInAnyCase_data();
    void addRefusesExistingNameInAnyCase();
    void unkeepablePasswordsAreRefused_data();
    void unkeepablePasswordsAreRefused();
    void loadAccountTrimsRights();
    void updateRightsLeavesPassword();
    void updateOfUnknownAccountFails();
    void removeIsExact();
    void changePassword();

    void checkLogin_data();
    void checkLogin();

    void storesHaveTheirOwnConnections();
    void missingFileIsReported();
    void databaseErrorsAreReported();

private:
    std::unique_ptr<testfixture::DataFolder> m_fx;
    std::unique_ptr<AccountStore> m_store;
};

void TstAccounts::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp(false));
    m_store = std::make_unique<AccountStore>();
    // A store that fails to open stops the case here, with the store's own error as the message.
    QVERIFY2(m_store->open(), qPrintable(m_store->lastError()));
}

void TstAccounts::cleanup()
{
    // The store, and with it its connection, is released before the data folder.
    m_store.reset();
    m_fx.reset();
}

void TstAccounts::rightsToBoxes_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("after");
    QTest::newRow("all granted") << u"000000000000"_s << u"111111111111"_s << u"111111111111"_s;
    QTest::newRow("all taken") << u"111111111111"_s << u"000000000000"_s << u"000000000000"_s;
    // Only the first four boxes are set from "0100"; boxes 5 to 12 keep their 1s, giving
    // "010011111111".
    QTest::newRow("short string leaves the rest") << u"111111111111"_s << u"0100"_s << u"010011111111"_s;
    QTest::newRow("empty leaves all") << u"101010101010"_s << QString() << u"101010101010"_s;
    // Worked trace: '1','x','0',' ','1','1' over "011000…" gives box 1 = 1, box 2 kept at 1, box 3
    // = 0, box 4 kept at 0, boxes 5 and 6 = 1, and the rest kept, which makes "110011000000".
    QTest::newRow("non-numeric leaves that box") << u"011000000000"_s << u"1x0 11"_s << u"110011000000"_s;
    QTest::newRow("thirteenth ignored") << u"000000000000"_s << u"1111111111110"_s << u"111111111111"_s;
}

void TstAccounts::rightsToBoxes()
{
    QFETCH(QString, before);
    QFETCH(QString, rights);
    QFETCH(QString, after);
    RightsBoxes boxes = boxesFrom(before);
    app::rightsToBoxes(rights, boxes);
    QCOMPARE(app::boxesToRights(boxes), after);
}

void TstAccounts::boxesToRights()
{
    QCOMPARE(app::boxesToRights(RightsBoxes{}), u"000000000000"_s);
    QCOMPARE(app::boxesToRights(boxesFrom(u"100000000001"_s)), u"100000000001"_s);
}

void TstAccounts::addStoresAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << u"Bob"_s << u"secret"_s;
    QTest::newRow("quotes") << u"O'Neil"_s << u"it's 'x'"_s;
    QTest::newRow("chinese") << u"张三"_s << u"门窗密码"_s;
}

void TstAccounts::addStoresAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    // Names and passwords with quotes or Chinese are stored and read back unchanged.
    QCOMPARE(m_store->add(name, password, u"101000000000"_s), AddResult::Added);
    QCOMPARE(userRows(), QStringList({kAdminRow, row(name, password, u"101000000000"_s)}));
    // userNames lists in insertion order, Admin first.
    QCOMPARE(m_store->userNames(), std::optional<QStringList>({u"Admin"_s, name}));
    QCOMPARE(m_store->exists(name), std::optional<bool>(true));
    QCOMPARE(m_store->exists(name + u'x'), std::optional<bool>(false));
}

void TstAccounts::addRefusesExistingNameInAnyCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("same") << u"Admin"_s;
    QTest::newRow("lower") << u"admin"_s;
    QTest::newRow("upper") << u"ADMIN"_s;
}

void TstAccounts::addRefusesExistingNameInAnyCase()
{
    QFETCH(QString, name);
    // exists matches names in any case, so every spelling of Admin counts as taken and nothing is
    // written.
    QCOMPARE(m_store->exists(name), std::optional<bool>(true));
    QCOMPARE(m_store->add(name, u"other"_s, u"000000000000"_s), AddResult::Exists);
    QCOMPARE(userRows(), QStringList{kAdminRow});
}

void TstAccounts::unkeepablePasswordsAreRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << QString() << kPasswordTooShort;
    QTest::newRow("one latin") << u"a"_s << kPasswordTooShort;
    QTest::newRow("one chinese") << u"门"_s << kPasswordTooShort;
    // Each would be enciphered as "????", so any of them would open the others' accounts.
    QTest::newRow("hangul") << u"비밀번호"_s << kPasswordUnkeepable;
    QTest::newRow("emoji among latin") << u"pw\U0001F600"_s << kPasswordUnkeepable;
}

void TstAccounts::unkeepablePasswordsAreRefused()
{
    QFETCH(QString, password);
    QFETCH(QString, why);
    // The same refusal text comes from passwordRefusal and, through lastError, from both add and
    // changePassword.
    QCOMPARE(passwordRefusal(password), why);
    QCOMPARE(m_store->add(u"Bob"_s, password, u"000000000000"_s), AddResult::Failed);
    QCOMPARE(m_store->lastError(), why);
    QVERIFY(!m_store->changePassword(u"Admin"_s, password));
    QCOMPARE(m_store->lastError(), why);
    QCOMPARE(userRows(), QStringList{kAdminRow});
    // Two characters are accepted, and so is a literal '?' among Chinese; only characters the
    // enciphering cannot keep are refused.
    QCOMPARE(passwordRefusal(u"ab"_s), QString());
    QCOMPARE(passwordRefusal(u"门窗?"_s), QString());
}

void TstAccounts::loadAccountTrimsRights()
{
    // The rights are stored with their blanks. loadAccount finds "BOB", gives back the stored
    // spelling "Bob", the enciphered password and the rights trimmed to "1100".
    QCOMPARE(m_store->add(u"Bob"_s, u"pw12"_s, u" 1100 "_s), AddResult::Added);
    Account a;
    QCOMPARE(m_store->loadAccount(u"BOB"_s, &a), Lookup::Found);
    QCOMPARE(a.name, u"Bob"_s);
    QCOMPARE(a.password, KeyEncBuf(u"pw12"_s, kPasswordKey));
    QCOMPARE(a.rights, u"1100"_s);
    QCOMPARE(m_store->loadAccount(u"Nobody"_s, &a), Lookup::NotFound);
}

void TstAccounts::updateRightsLeavesPassword()
{
    QCOMPARE(m_store->add(u"Bob"_s, u"pw12"_s, u"111111111111"_s), AddResult::Added);
    // updateRights finds the account in any case and rewrites only the rights column.
    QVERIFY2(m_store->updateRights(u"bob"_s, u"000000000001"_s), qPrintable(m_store->lastError()));
    QCOMPARE(userRows(), QStringList({kAdminRow, row(u"Bob"_s, u"pw12"_s, u"000000000001"_s)}));
}

void TstAccounts::updateOfUnknownAccountFails()
{
    QVERIFY(!m_store->updateRights(u"Nobody"_s, u"000000000000"_s));
    // The error names the account that was not found.
    QVERIFY(m_store->lastError().contains(u"Nobody"_s));
    QVERIFY(!m_store->changePassword(u"Nobody"_s, u"pw12"_s));
    QVERIFY(m_store->lastError().contains(u"Nobody"_s));
    QCOMPARE(userRows(), QStringList{kAdminRow});
}

void TstAccounts::removeIsExact()
{
    // Only old data can hold two names that differ in case; deleting one must not take the other.
    QVERIFY(testfixture::exec(QSqlDatabase::database(m_store->connectionName()),
                              u"INSERT INTO \"User\" VALUES ('admin', 'x', '0')"_s));
    QCOMPARE(m_store->add(u"Bob"_s, u"pw12"_s, u"000000000000"_s), AddResult::Added);
    // Removal matches the exact case: "admin" goes and "Admin" stays.
    QVERIFY(m_store->remove(u"admin"_s));
    QVERIFY(m_store->remove(u"Bob"_s));
    QCOMPARE(userRows(), QStringList{kAdminRow});
}

void TstAccounts::changePassword()
{
    // The account is found by "ADMIN", and the new password with a quote and Chinese is stored
    // enciphered.
    QVERIFY2(m_store->changePassword(u"ADMIN"_s, u"新'pw"_s), qPrintable(m_store->lastError()));
    QCOMPARE(userRows(), QStringList{row(u"Admin"_s, u"新'pw"_s, u"111111111111"_s)});
    // After the change the old password no longer logs in. A null Account pointer asks for no copy
    // of the match.
    QCOMPARE(m_store->checkLogin(u"Admin"_s, u"admin"_s, nullptr), Lookup::NotFound);
    QCOMPARE(m_store->checkLogin(u"Admin"_s, u"新'pw"_s, nullptr), Lookup::Found);
}

void TstAccounts::checkLogin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("found");
    QTest::newRow("admin") << u"Admin"_s << u"admin"_s << true;
    // The name is matched in any case, the password exactly.
    QTest::newRow("name in another case") << u"aDMIN"_s << u"admin"_s << true;
    QTest::newRow("password case matters") << u"Admin"_s << u"ADMIN"_s << false;
    // A quote in the name matches no account and does not widen the lookup.
    QTest::newRow("quote in name") << u"Admin' --"_s << u"admin"_s << false;
    QTest::newRow("quote in password") << u"Quote"_s << u"it's"_s << true;
    QTest::newRow("quote, wrong") << u"Quote"_s << u"its"_s << false;
    QTest::newRow("chinese password") << u"张三"_s << u"门窗密码"_s << true;
    QTest::newRow("chinese, one character off") << u"张三"_s << u"门窗密吗"_s << false;
    QTest::newRow("unknown name") << u"Nobody"_s << u"admin"_s << false;
}

void TstAccounts::checkLogin()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, found);
    QCOMPARE(m_store->add(u"Quote"_s, u"it's"_s, u" 010000000000 "_s), AddResult::Added);
    QCOMPARE(m_store->add(u"张三"_s, u"门窗密码"_s, u"001000000000"_s), AddResult::Added);
    Account match;
    QCOMPARE(m_store->checkLogin(name, password, &match), found ? Lookup::Found : Lookup::NotFound);
    if (found) {
        QCOMPARE(match.password, KeyEncBuf(password, kPasswordKey));
        QCOMPARE(match.rights.size(), kRightsCount); // trimmed
    }
}

// Two stores use different connection names, and each sees the other's writes. Releasing one
// leaves the other open.
void TstAccounts::storesHaveTheirOwnConnections()
{
    auto other = std::make_unique<AccountStore>();
    QVERIFY(other->open());
    QVERIFY(other->connectionName() != m_store->connectionName());
    QCOMPARE(other->add(u"Bob"_s, u"pw12"_s, u"000000000000"_s), AddResult::Added);
    QCOMPARE(m_store->exists(u"Bob"_s), std::optional<bool>(true));
    other.reset();
    QVERIFY(m_store->isOpen());
    QVERIFY(m_store->remove(u"Bob"_s));
}

void TstAccounts::missingFileIsReported()
{
    m_store.reset();
    // With the user file gone, open fails and every later call fails with an error.
    QVERIFY(QFile::remove(platform::dataFile(kUserFile)));
    AccountStore store;
    QVERIFY(!store.open());
    QVERIFY(!store.lastError().isEmpty());
    QVERIFY(!store.isOpen());
    QVERIFY(!store.userNames().has_value());
    QVERIFY(!store.lastError().isEmpty());
    QCOMPARE(store.checkLogin(u"Admin"_s, u"admin"_s, nullptr), Lookup::Failed);
    QCOMPARE(store.add(u"Bob"_s, u"pw12"_s, u"0"_s), AddResult::Failed);
    QVERIFY(!store.changePassword(u"Admin"_s, u"pw12"_s));
    // A failed open must not leave a new, empty database file behind.
    QVERIFY(!QFile::exists(platform::dataFile(kUserFile))); // not created by the attempt
}

void TstAccounts::databaseErrorsAreReported()
{
    // Dropping the table makes every query fail: optionals come back empty, lookups give Failed
    // and the bool calls give false.
    QVERIFY(testfixture::exec(QSqlDatabase::database(m_store->connectionName()), u"DROP TABLE \"User\""_s));
    QVERIFY(!m_store->userNames().has_value());
    QVERIFY(!m_store->lastError().isEmpty());
    QVERIFY(!m_store->exists(u"Admin"_s).has_value());
    QCOMPARE(m_store->loadAccount(u"Admin"_s, nullptr), Lookup::Failed);
    QCOMPARE(m_store->add(u"Bob"_s, u"pw12"_s, u"0"_s), AddResult::Failed);
    QVERIFY(!m_store->updateRights(u"Admin"_s, u"0"_s));
    QVERIFY(!m_store->remove(u"Admin"_s));
    QCOMPARE(m_store->checkLogin(u"Admin"_s, u"admin"_s, nullptr), Lookup::Failed);
}

QTEST_MAIN(TstAccounts)
#include "tst_accounts.moc"
