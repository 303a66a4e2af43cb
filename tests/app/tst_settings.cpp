/*
 * Qt Test suite for three things: how start-up settings become the OutPutFileTypeFlag and
 * FYOptionFlag globals, the FrmSetting dialog, and the FrmInputBox count box. Qt runs init before
 * each test and cleanup after it, so every test gets a new testfixture::DataFolder, and init sets
 * both flags to 7. Tests seed keys with SettingsStore::set and call LoadStartupSettings. They
 * drive dialogs with synthetic mouse, key and input-method events, then read back through stored()
 * and the fixture's msgs record of shown messages and dialogs. Modal input boxes are answered
 * through msgs->onDialog, whose return value stands in for the dialog's result.
 */
#include "fixture.h"

#include "app/generalsettings.h"
#include "app/dialogs/frminputbox.h"
#include "app/ui/frmsetting.h"

#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace app;
using platform::SettingsStore;

namespace {
// Finds a descendant by object name. A missing control stops the whole run through qFatal, instead
// of letting the test dereference null.
template<typename T>
T *child(QWidget *parent, const QString &name)
{
    auto *w = parent->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// The "<absent>" default tells a missing key apart from one stored as an empty string. For
// example, an empty telephone saved by OK reads back as "", not "<absent>".
QString stored(const QString &key) { return SettingsStore::get(kSettingsGeneral, key, u"<absent>"_s); }

void click(QWidget *dialog, const QString &button)
{
    // Goes through child(), so a misnamed button aborts the run instead of silently clicking
    // nothing.
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

// Enters text as an input method commits it (QTest types only Latin-1 keys).
void enterText(QLineEdit *e, const QString &text)
{
    // A commit-only event inserts the whole string in one step at the cursor, as a finished
    // input-method composition would.
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QCoreApplication::sendEvent(e, &ev);
}

// Types into the focused box: "\b" is Backspace, "\r" Enter, anything else the character itself.
void typeKeys(QLineEdit *e, const QString &keys)
{
    // Each character is sent on its own, so edits apply in order. For example, "45\b" types 4,
    // then 5, then removes the 5, leaving "4".
    for (const QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(e, Qt::Key_Backspace);
        else if (c == u'\r')
            QTest::keyClick(e, Qt::Key_Return);
        else
            QTest::keyClicks(e, QString(c));
    }
}
} // namespace

// Each private slot is a Qt Test case. A slot with a "_data" suffix supplies the rows that its
// namesake runs once per row.
class TstSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Destroying the fixture here means the next init starts from an empty folder, with no
    // settings left over from the previous test.
    void cleanup() { m_fx.reset(); }

    void startupFlags_data();
    void startupFlags();
    void dialogShowsStoredSettings_data();
    void dialogShowsStoredSettings();
    void okStoresAndApplies_data();
    void okStoresAndApplies();
    void cancelStoresNothing();
    void okReportsUnwritableSettings();
    void settingsFileIsTheUsersOwn_data();
    void settingsFileIsTheUsersOwn();
    void inputBox_data();
    void inputBox();
    void inputBoxRefusesEmpty();

private:
    // Owned by the test object. It is non-null only between init and cleanup.
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstSettings::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    // The test stops here if the data folder could not be prepared, so later steps never run on a
    // half-built fixture.
    QVERIFY(m_fx->setUp(false));
    // 7 is a value that no row expects. A later comparison can pass only if LoadStartupSettings or
    // the dialog actually wrote the flag.
    OutPutFileTypeFlag = 7;
    FYOptionFlag = 7;
}

void TstSettings::startupFlags_data()
{
    // Both keys are seeded as text so that non-numbers and out-of-range numbers can be stored. The
    // int columns are the flags expected after loading.
    QTest::addColumn<QString>("outputType"); // "<absent>" leaves the key out
    QTest::addColumn<QString>("windCheck");
    QTest::addColumn<int>("outputFlag");
    QTest::addColumn<int>("windFlag");
    // With neither key present, the output flag loads as 0 and the wind flag as 1.
    QTest::newRow("nothing stored") << u"<absent>"_s << u"<absent>"_s << 0 << 1;
    QTest::newRow("stored choices") << u"1"_s << u"0"_s << 1 << 0;
    // Text that does not parse as a number gives the same flags as a missing key.
    QTest::newRow("not numbers take defaults") << u"text"_s << u"x1"_s << 0 << 1;
    // 70000 and -40000 lie outside qint16's range of -32768..32767, which is the flags' type (see
    // the qint16 copies in dialogShowsStoredSettings). They fall back to the defaults instead of
    // wrapping.
    QTest::newRow("too wide takes defaults") << u"70000"_s << u"-40000"_s << 0 << 1;
}

void TstSettings::startupFlags()
{
    QFETCH(QString, outputType);
    QFETCH(QString, windCheck);
    QFETCH(int, outputFlag);
    QFETCH(int, windFlag);
    // The literal "<absent>" is never written. Skipping the set leaves the key missing, which is
    // the case this row covers.
    if (outputType != u"<absent>")
        SettingsStore::set(kSettingsGeneral, kKeyOutputFileType, outputType);
    if (windCheck != u"<absent>")
        SettingsStore::set(kSettingsGeneral, kKeyWindCheck, windCheck);
    LoadStartupSettings();
    QCOMPARE(int(OutPutFileTypeFlag), outputFlag);
    QCOMPARE(int(FYOptionFlag), windFlag);
    // Loading reports nothing to the user, even for unreadable or out-of-range values.
    QVERIFY(m_fx->msgs->shown.isEmpty());
}

void TstSettings::dialogShowsStoredSettings_data()
{
    // The order of this list matches the keys array in the test body, which pairs each entry with
    // the key it seeds.
    QTest::addColumn<QStringList>("stored"); // DW, TEL, ADDRESS, OutPutFileType, FYOPTION; "<absent>" left out
    QTest::addColumn<QStringList>("texts");  // txtCompany, txtTelnum, txtAddress
    QTest::addColumn<QString>("exportChoice");
    QTest::addColumn<QString>("modelChoice");
    const QString absent = u"<absent>"_s;
    // With nothing stored F7 opens the simple check, so that is the model shown.
    QTest::newRow("nothing stored") << QStringList{absent, absent, absent, absent, absent}
                                    << QStringList{QString(), QString(), QString()} << u"OptExcel"_s
                                    << u"optEasy"_s;
    // Quotes, an apostrophe and non-Latin text must come back in the boxes unchanged. Both flags
    // at 1 select OptText and optEasy.
    QTest::newRow("stored values") << QStringList{u"O'Neil 门窗厂"_s, u"0571-88"_s, u"\"东路\" 1号"_s, u"1"_s, u"1"_s}
                                   << QStringList{u"O'Neil 门窗厂"_s, u"0571-88"_s, u"\"东路\" 1号"_s} << u"OptText"_s
                                   << u"optEasy"_s;
    // 2 for the output type and -1 for the wind check are both non-zero, so each selects the same
    // option as 1.
    QTest::newRow("any other number chooses the second")
        << QStringList{absent, absent, absent, u"2"_s, u"-1"_s} << QStringList{QString(), QString(), QString()}
        << u"OptText"_s << u"optEasy"_s;
    QTest::newRow("not numbers read as the defaults") << QStringList{absent, absent, absent, u"txt"_s, u"easy"_s}
                                                     << QStringList{QString(), QString(), QString()} << u"OptExcel"_s
                                                     << u"optEasy"_s;
    // Only a stored 0 for the wind check selects optStandard. The absent and non-numeric rows both
    // load it as 1.
    QTest::newRow("stored standard") << QStringList{absent, absent, absent, u"0"_s, u"0"_s}
                                     << QStringList{QString(), QString(), QString()} << u"OptExcel"_s
                                     << u"optStandard"_s;
}

void TstSettings::dialogShowsStoredSettings()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, texts);
    QFETCH(QString, exportChoice);
    QFETCH(QString, modelChoice);
    const QStringList keys = {kKeyCompany, kKeyTelephone, kKeyAddress, kKeyOutputFileType, kKeyWindCheck};
    for (int i = 0; i < keys.size(); ++i)
        if (stored[i] != u"<absent>")
            SettingsStore::set(kSettingsGeneral, keys[i], stored[i]);
    LoadStartupSettings();
    // The flags are copied after loading so the test can show that merely constructing and showing
    // the dialog leaves them untouched.
    const qint16 outputFlag = OutPutFileTypeFlag;
    const qint16 windFlag = FYOptionFlag;

    // The dialog is built after LoadStartupSettings, so its radio buttons reflect the flags that
    // loading produced.
    FrmSetting dlg;
    dlg.show();
    QCOMPARE(dlg.windowTitle(), u"设置用户"_s);
    QCOMPARE(child<QLineEdit>(&dlg, u"txtCompany"_s)->text(), texts[0]);
    QCOMPARE(child<QLineEdit>(&dlg, u"txtTelnum"_s)->text(), texts[1]);
    QCOMPARE(child<QLineEdit>(&dlg, u"txtAddress"_s)->text(), texts[2]);
    QVERIFY(child<QRadioButton>(&dlg, exportChoice)->isChecked());
    QVERIFY(child<QRadioButton>(&dlg, modelChoice)->isChecked());
    // Opening changes nothing in effect.
    QCOMPARE(OutPutFileTypeFlag, outputFlag);
    QCOMPARE(FYOptionFlag, windFlag);
    // The choices shown are the ones in effect, so saving after typing only a name keeps them.
    QCOMPARE(child<QRadioButton>(&dlg, u"optEasy"_s)->isChecked(), windFlag != 0);
    QCOMPARE(child<QRadioButton>(&dlg, u"OptText"_s)->isChecked(), outputFlag != 0);
    // Only the company box changes. The radio buttons are left as the dialog set them.
    enterText(child<QLineEdit>(&dlg, u"txtCompany"_s), u"新公司"_s);
    click(&dlg, u"cmdOK"_s);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Compared as truth values. In the row that loaded 2 and -1, only the chosen option, not the
    // original number, is expected to survive OK.
    QCOMPARE(FYOptionFlag != 0, windFlag != 0);
    QCOMPARE(OutPutFileTypeFlag != 0, outputFlag != 0);
}

void TstSettings::okStoresAndApplies_data()
{
    // One entry per box, in the order of the boxes list in the test body.
    QTest::addColumn<QStringList>("typed"); // company, telephone, address
    QTest::addColumn<QString>("exportChoice");
    QTest::addColumn<QString>("modelChoice");
    // The strings expected in the store after OK, and also the flags' values once printed as
    // numbers.
    QTest::addColumn<QString>("outputType");
    QTest::addColumn<QString>("windCheck");

    QTest::newRow("text file and simple check")
        << QStringList{u"塑钢门窗厂"_s, u"123"_s, u"北路 8号"_s} << u"OptText"_s << u"optEasy"_s << u"1"_s << u"1"_s;
    // The empty telephone and address must be stored as empty strings, distinct from "<absent>".
    // The quotes in the company name must be kept as typed.
    QTest::newRow("excel and standard check")
        << QStringList{u"It's \"ours\""_s, QString(), QString()} << u"OptExcel"_s << u"optStandard"_s << u"0"_s
        << u"0"_s;
}

void TstSettings::okStoresAndApplies()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, exportChoice);
    QFETCH(QString, modelChoice);
    QFETCH(QString, outputType);
    QFETCH(QString, windCheck);

    // The store is empty here, so the dialog opens with its defaults before the row's choices are
    // clicked.
    FrmSetting dlg;
    dlg.show();
    const QStringList boxes = {u"txtCompany"_s, u"txtTelnum"_s, u"txtAddress"_s};
    for (int i = 0; i < boxes.size(); ++i)
        enterText(child<QLineEdit>(&dlg, boxes[i]), typed[i]);
    QTest::mouseClick(child<QRadioButton>(&dlg, exportChoice), Qt::LeftButton);
    QTest::mouseClick(child<QRadioButton>(&dlg, modelChoice), Qt::LeftButton);
    click(&dlg, u"cmdOK"_s);

    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(stored(kKeyCompany), typed[0]);
    QCOMPARE(stored(kKeyTelephone), typed[1]);
    QCOMPARE(stored(kKeyAddress), typed[2]);
    QCOMPARE(stored(kKeyOutputFileType), outputType);
    QCOMPARE(stored(kKeyWindCheck), windCheck);
    // In effect at once, and at the next start.
    QCOMPARE(QString::number(OutPutFileTypeFlag), outputType);
    QCOMPARE(QString::number(FYOptionFlag), windCheck);
    // Resetting to 7 and reloading shows that the values come from the store, not from the globals
    // left by OK.
    OutPutFileTypeFlag = FYOptionFlag = 7;
    LoadStartupSettings();
    QCOMPARE(QString::number(OutPutFileTypeFlag), outputType);
    QCOMPARE(QString::number(FYOptionFlag), windCheck);
}

void TstSettings::cancelStoresNothing()
{
    // Nothing stored: start-up chose the simple check, and the dialog shows it.
    LoadStartupSettings();
    QCOMPARE(int(FYOptionFlag), 1);

    FrmSetting dlg;
    dlg.show();
    QVERIFY(child<QRadioButton>(&dlg, u"optEasy"_s)->isChecked());
    enterText(child<QLineEdit>(&dlg, u"txtCompany"_s), u"新厂"_s);
    // Both a text box and a radio button are changed, so Cancel is checked against edits of each
    // kind.
    QTest::mouseClick(child<QRadioButton>(&dlg, u"OptText"_s), Qt::LeftButton);
    click(&dlg, u"cmdCancel"_s);

    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // No key is written on Cancel, not even one whose value was left unchanged.
    for (const QString &key : {kKeyCompany, kKeyTelephone, kKeyAddress, kKeyOutputFileType, kKeyWindCheck})
        QCOMPARE(stored(key), u"<absent>"_s);
    QCOMPARE(int(FYOptionFlag), 1);
    // The flags keep the values from start-up, not the OptText choice clicked before Cancel.
    QCOMPARE(int(OutPutFileTypeFlag), 0);
}

void TstSettings::okReportsUnwritableSettings()
{
    // The settings file's folder is a file: nothing can be written there.
    const QString blocker = m_fx->dir->filePath(u"blocker"_s);
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The store is redirected into the blocked path for the rest of this test only, since the
    // fixture is rebuilt for the next one.
    SettingsStore::useFile(blocker + u"/settings.ini"_s);
    FrmSetting dlg;
    dlg.show();
    enterText(child<QLineEdit>(&dlg, u"txtCompany"_s), u"新厂"_s);
    click(&dlg, u"cmdOK"_s);
    // Exactly one message appears, even though several keys are saved on OK.
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    // QVERIFY2 prints the actual message text when the prefix does not match.
    QVERIFY2(m_fx->msgs->lastText().startsWith(u"设置无法保存到 "_s), qPrintable(m_fx->msgs->lastText()));
    QVERIFY(m_fx->msgs->lastText().contains(u"只在本次运行中有效"_s));
}

void TstSettings::settingsFileIsTheUsersOwn_data()
{
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("a new file") << false;
    QTest::newRow("a file an earlier version left open to all (0644)") << true;
}

// The file holds the company's name, address and telephone: no other local user may read it.
void TstSettings::settingsFileIsTheUsersOwn()
{
    QFETCH(bool, earlierFile);
    const QString path = m_fx->dir->filePath(u"settings.ini"_s);
    if (earlierFile) {
        QFile f(path);
        // An INI-style group holding a DW key is written first, so that a later check can show the
        // existing content survives the permission change.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("[TANDRIKE]\nDW=东厂\n") > 0);
        f.close();
        // Owner read/write plus group and other read, which is 0644.
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                 | QFileDevice::ReadOther));
    }
    QVERIFY(SettingsStore::set(kSettingsGeneral, u"TEL"_s, u"0571-1234567"_s));
    // ReadUser and WriteUser are masked out because Qt derives them from the current user rather
    // than from the mode. What remains must be exactly owner read/write, with every group and
    // other bit cleared.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The earlier DW value is still readable, so narrowing the permissions did not discard the
    // existing contents.
    QCOMPARE(stored(u"DW"_s), earlierFile ? u"东厂"_s : u"<absent>"_s);
}

void TstSettings::inputBox_data()
{
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("keys");     // typed right after the box opens
    QTest::addColumn<QString>("button");   // "" when the keys closed it
    QTest::addColumn<QString>("shown");    // box text before the button
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("ok");

    // An empty default shows "1", and OK returns that "1".
    QTest::newRow("empty default shows 1") << QString() << QString() << u"OKButton"_s << u"1"_s << u"1"_s << true;
    QTest::newRow("typing replaces default") << u"3"_s << u"12"_s << u"OKButton"_s << u"12"_s << u"12"_s << true;
    // Only digits reach the box: from "1a-.+ 2" the 1 and 2 remain. They replace the selected
    // default "3".
    QTest::newRow("only digits pass") << u"3"_s << u"1a-.+ 2"_s << u"OKButton"_s << u"12"_s << u"12"_s << true;
    QTest::newRow("backspace passes") << u"3"_s << u"45\b"_s << u"OKButton"_s << u"4"_s << u"4"_s << true;
    // Return closes the box by itself. No button is clicked, so the text before closing is not
    // compared.
    QTest::newRow("enter acts as OK") << u"3"_s << u"5\r"_s << QString() << QString() << u"5"_s << true;
    // After Cancel, ask returns no value. value_or then yields the default "4", not the typed "9".
    QTest::newRow("cancel keeps default") << u"4"_s << u"9"_s << u"CancelButton"_s << u"9"_s << u"4"_s << false;
    // The default is put in place without key filtering, so a non-digit character in it is shown
    // and returned as is.
    QTest::newRow("text that reaches the box is accepted")
        << u"2樘"_s << QString() << u"OKButton"_s << u"2樘"_s << u"2樘"_s << true;
}

void TstSettings::inputBox()
{
    QFETCH(QString, defaultText);
    QFETCH(QString, keys);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, result);
    QFETCH(bool, ok);

    QString seen;
    // The fixture hands each input box it opens to this handler, and the handler's return value
    // becomes the box's result.
    m_fx->msgs->onDialog = [&](QDialog *d) {
        d->show();
        auto *box = child<QLineEdit>(d, u"TxtCount"_s);
        // QCOMPARE returns with no value on failure, which cannot compile inside the outer handler
        // because it returns an int. The checks therefore sit in an immediately called void
        // lambda.
        [&] {
            QCOMPARE(d->windowTitle(), u"输入框"_s);
            QCOMPARE(d->focusWidget(), box);
            // The whole default is selected when the box opens, so the first key typed replaces it
            // rather than adding to it.
            QCOMPARE(box->selectedText(), box->text());
        }();
        typeKeys(box, keys);
        seen = box->text();
        if (!button.isEmpty())
            click(d, button);
        return d->result();
    };
    const std::optional<QString> count = FrmInputBox::ask(nullptr, defaultText);
    QCOMPARE(count.value_or(defaultText), result);
    // Exactly one box was opened, and the fixture recorded it under the name frmInputBox.
    QCOMPARE(m_fx->msgs->dialogNames, QStringList{u"frmInputBox"_s});
    if (!button.isEmpty())
        QCOMPARE(seen, shown);
    QCOMPARE(count.has_value(), ok);
    // The opener the job windows use: the count, or the default when cancelled.
    QCOMPARE(InputBoxText(u"标题"_s, u"提示"_s, defaultText), ok ? result : defaultText);
    QVERIFY(m_fx->msgs->shown.isEmpty());
}

void TstSettings::inputBoxRefusesEmpty()
{
    bool stayedOpen = false;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        d->show();
        auto *box = child<QLineEdit>(d, u"TxtCount"_s);
        // Backspace clears the selected default "5", leaving the box empty.
        typeKeys(box, u"\b"_s);
        click(d, u"OKButton"_s);
        // OK with an empty box shows a message and leaves the dialog visible, with its result
        // still Rejected.
        stayedOpen = d->isVisible() && d->result() == QDialog::Rejected;
        // The second attempt types 2 and presses Return, which closes the box with "2".
        typeKeys(box, u"2\r"_s);
        return d->result();
    };
    const std::optional<QString> count = FrmInputBox::ask(nullptr, u"5"_s);
    QCOMPARE(count.value_or(u"5"_s), u"2"_s);
    QVERIFY(stayedOpen);
    // Only the empty-box message appears, shown once.
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"樘数不能为空！"_s});
    QCOMPARE(m_fx->msgs->shown.first().title, u"提示！"_s);
    QVERIFY(m_fx->msgs->shown.first().icon == platform::MsgIcon::Information);
    QVERIFY(count.has_value());
}

QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
