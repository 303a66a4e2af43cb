/*
 * Tests the login dialog against a fresh data folder that holds the user database: logins with
 * plain, quoted and Chinese names and passwords, the empty-field messages, the lockout after three
 * wrong passwords, Enter as OK, cancel, where the window and its account list appear, and a
 * missing or broken user table. Before each test, init clears the globals LoginOK, CurUserName,
 * CurUserAuth and CurUserPwd, so whatever they hold afterwards was set by the dialog under test.
 * The fixture's msgs records each message the dialog raises with its title, icon and text, and the
 * tests compare against that record.
 */
#include "../app/fixture.h"

#include "app/accountstore.h"
#include "app/cipher.h"
#include "app/shared.h"
#include "shell/frmlogin.h"

#include <QComboBox>
#include <QTimer>
#include <QScreen>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace app;
using platform::MsgIcon;
using shell::FrmLogin;

namespace {
// The title expected on every message from a login attempt.
const QString kTitle = u"提示！"_s;

// Returns null when the child is missing, after logging its name, so a renamed widget shows up in
// the log by name.
template<typename T>
T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning("no child %s", qPrintable(name));
    return c;
}

QPushButton *button(QWidget *w, const QString &name) { return child<QPushButton>(w, name); }
QLineEdit *edit(QWidget *w, const QString &name) { return child<QLineEdit>(w, name); }

// Opens the account store and runs the SQL on that store's own connection. It returns false if
// either step fails.
bool runOnUsers(const QString &sql)
{
    AccountStore store;
    return store.open() && testfixture::exec(QSqlDatabase::database(store.connectionName()), sql);
}
} // namespace

class TstLogin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }

    void loginSucceeds_data();
    void loginSucceeds();
    void loginValidation();
    void fourthWrongPasswordEndsLogin();
    void enterTriesOnce();
    void loginCancel();
    void accountListOpensUnderItsBox();
    void loginWithoutUserDatabase();
    void loginDatabaseErrorKeepsDialog();

private:
    std::unique_ptr<testfixture::DataFolder> m_fx;
    platform::ScriptedMessages *msgs() { return m_fx->msgs; }
};

void TstLogin::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp(false));
    // LoginOK and the current-user globals outlive each dialog, so they are reset here.
    LoginOK = false;
    CurUserName.clear();
    CurUserAuth.clear();
    CurUserPwd.clear();
}

void TstLogin::loginSucceeds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("rights");
    QTest::newRow("admin") << u"Admin"_s << u"admin"_s << u"111111111111"_s;
    // Admin already exists in a fresh folder. The other accounts are added with their rights, and
    // the third row's spaces must be trimmed away in CurUserAuth.
    QTest::newRow("quote in name and password") << u"O'Neil"_s << u"it's"_s << u"100000000001"_s;
    QTest::newRow("chinese password, rights trimmed") << u"张三"_s << u"门窗密码"_s << u" 010000000000 "_s;
}

void TstLogin::loginSucceeds()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, rights);
    if (name != u"Admin"_s) {
        AccountStore store;
        QVERIFY(store.open());
        QCOMPARE(store.add(name, password, rights), AddResult::Added);
    }
    // Set before the dialog is built, so the check just after it shows that building the dialog
    // logs the user out.
    LoginOK = true; // the dialog starts logged out
    FrmLogin dlg;
    QVERIFY(dlg.isReady());
    QVERIFY(!LoginOK);
    auto *cbo = child<QComboBox>(&dlg, u"cboUsrNm"_s);
    QVERIFY(!cbo->isEditable());
    QCOMPARE(cbo->currentText(), u"Admin"_s); // first entry selected
    // On a non-editable combo, setCurrentText can only select a matching entry, so the next check
    // confirms the new account is listed.
    cbo->setCurrentText(name);
    QCOMPARE(cbo->currentText(), name);
    edit(&dlg, u"txtPassword"_s)->setText(password);
    button(&dlg, u"cmdOK"_s)->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(msgs()->shown.isEmpty());
    QVERIFY(LoginOK);
    QCOMPARE(CurUserName, name);
    QCOMPARE(CurUserAuth, rights.trimmed());
    // The stored password is the KeyEncBuf encryption of the typed one under kPasswordKey, not the
    // plain text.
    QCOMPARE(CurUserPwd, KeyEncBuf(password, kPasswordKey));
}

void TstLogin::loginValidation()
{
    {
        FrmLogin dlg;
        dlg.show();
        button(&dlg, u"cmdOK"_s)->click(); // password empty
        QCOMPARE(msgs()->texts(), QStringList{u"密码不能为空！请输入"_s});
        QCOMPARE(msgs()->shown.constLast().title, kTitle);
        QCOMPARE(msgs()->shown.constLast().icon, MsgIcon::Information);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.wrongCount(), 0);
    }
    msgs()->clear();
    // With the User table emptied, the combo has nothing to choose, so a typed password alone must
    // give the choose-user message.
    QVERIFY(runOnUsers(u"DELETE FROM \"User\""_s));
    FrmLogin dlg;
    dlg.show();
    edit(&dlg, u"txtPassword"_s)->setText(u"admin"_s);
    button(&dlg, u"cmdOK"_s)->click(); // no name to choose
    QCOMPARE(msgs()->texts(), QStringList{u"请选择要登陆的用户"_s});
    QCOMPARE(msgs()->shown.constLast().title, kTitle);
    QVERIFY(dlg.isVisible());
    QVERIFY(!LoginOK);
}

void TstLogin::fourthWrongPasswordEndsLogin()
{
    FrmLogin dlg;
    dlg.show();
    auto *pwd = edit(&dlg, u"txtPassword"_s);
    for (int i = 1; i <= 3; ++i) {
        // Three wrong tries each show the message, select the wrong text for retyping, add one to
        // wrongCount and keep the dialog open.
        pwd->setText(u"ADMIN"_s); // the password's letter case counts
        button(&dlg, u"cmdOK"_s)->click();
        QCOMPARE(msgs()->lastText(), u"输入的密码不正确！"_s);
        QCOMPARE(msgs()->shown.constLast().title, kTitle);
        QCOMPARE(msgs()->shown.constLast().icon, MsgIcon::Information);
        QCOMPARE(pwd->selectedText(), u"ADMIN"_s);
        QCOMPARE(dlg.wrongCount(), i);
        QVERIFY(dlg.isVisible());
    }
    msgs()->clear();
    // The fourth wrong try shows the usual message and then a Critical one, and the dialog closes
    // Rejected with nobody logged in.
    pwd->setText(u"guess"_s);
    button(&dlg, u"cmdOK"_s)->click();
    QCOMPARE(msgs()->texts(), QStringList({u"输入的密码不正确！"_s, u"你输入已超过三次了！"_s}));
    QCOMPARE(msgs()->shown.constLast().title, kTitle);
    QCOMPARE(msgs()->shown.constLast().icon, MsgIcon::Critical);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!LoginOK);
    QVERIFY(CurUserName.isEmpty());
}

void TstLogin::enterTriesOnce()
{
    FrmLogin dlg;
    dlg.show();
    auto *pwd = edit(&dlg, u"txtPassword"_s);
    pwd->setText(u"wrong"_s);
    // Return in the password box makes exactly one attempt. Keypad Enter with the right password
    // then logs in.
    QTest::keyClick(pwd, Qt::Key_Return);
    QCOMPARE(dlg.wrongCount(), 1);
    QCOMPARE(msgs()->texts(), QStringList{u"输入的密码不正确！"_s});
    pwd->setText(u"admin"_s);
    QTest::keyClick(pwd, Qt::Key_Enter);
    QVERIFY(LoginOK);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TstLogin::loginCancel()
{
    FrmLogin dlg;
    dlg.show();
    edit(&dlg, u"txtPassword"_s)->setText(u"admin"_s);
    button(&dlg, u"cmdCancel"_s)->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
    QVERIFY(!LoginOK);
}

// A frameless window that the window manager places itself is placed without Qt learning where,
// and the account list opened at the screen's corner: the dialog asks for its place itself.
void TstLogin::accountListOpensUnderItsBox()
{
    FrmLogin dlg;
    bool askedForItsPlace = false;
    QPoint centre, screenCentre;
    QRect popupAt, underTheBox;
    // Runs from exec's event loop once the dialog is shown. It records whether the dialog set its
    // own position (WA_Moved) and where the dialog and the account popup ended up, then rejects to
    // end exec.
    QTimer::singleShot(0, &dlg, [&] {
        askedForItsPlace = dlg.testAttribute(Qt::WA_Moved);
        centre = dlg.frameGeometry().center();
        screenCentre = dlg.screen()->availableGeometry().center();
        auto *combo = dlg.findChild<QComboBox *>(u"cboUsrNm"_s);
        combo->showPopup();
        popupAt = combo->view()->window()->geometry();
        underTheBox = QRect(combo->mapToGlobal(QPoint(0, 0)), QSize(combo->width(), 2 * combo->height()));
        combo->hidePopup();
        dlg.reject();
    });
    dlg.exec();
    QVERIFY(askedForItsPlace);
    // The dialog's centre must lie within 2 pixels of the centre of the screen's available area.
    QVERIFY((centre - screenCentre).manhattanLength() <= 2);
    // The popup must overlap a strip as wide as the box and twice its height, starting at the
    // box's top-left corner, which covers the box and the space just below it.
    QVERIFY(popupAt.intersects(underTheBox));
}

void TstLogin::loginWithoutUserDatabase()
{
    // With the user database file removed, building the dialog shows one message titled 出错,
    // isReady is false, and exec returns Rejected.
    QVERIFY(QFile::remove(platform::dataFile(kUserFile)));
    FrmLogin dlg;
    QVERIFY(!dlg.isReady());
    QCOMPARE(msgs()->shown.size(), 1);
    QCOMPARE(msgs()->shown.constFirst().title, u"出错"_s);
    QVERIFY(!msgs()->shown.constFirst().text.isEmpty());
    QCOMPARE(dlg.exec(), int(QDialog::Rejected)); // returns at once
    QVERIFY(!LoginOK);
}

void TstLogin::loginDatabaseErrorKeepsDialog()
{
    FrmLogin dlg;
    dlg.show();
    // The table is dropped after the dialog is built, so only the OK attempt meets the error. It
    // must show one information message, count no wrong try and keep the dialog open.
    QVERIFY(runOnUsers(u"DROP TABLE \"User\""_s));
    edit(&dlg, u"txtPassword"_s)->setText(u"admin"_s);
    button(&dlg, u"cmdOK"_s)->click();
    QCOMPARE(msgs()->shown.size(), 1);
    QCOMPARE(msgs()->shown.constFirst().title, kTitle);
    QCOMPARE(msgs()->shown.constFirst().icon, MsgIcon::Information);
    QVERIFY(!msgs()->shown.constFirst().text.isEmpty());
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.wrongCount(), 0);
    QVERIFY(!LoginOK);
}

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
