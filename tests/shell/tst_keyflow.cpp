// The keyboard across windows: Enter presses a focused button, Enter in a box moves on without
// closing the dialog and selects the box it reaches, Esc closes only dialogs with a cancel key,
// Delete on a row is the window's delete command, and the login starts in the password box.
#include "../app/fixture.h"

#include "app/accountstore.h"
#include "app/ui/frmabort.h"
#include "app/ui/frmhelp.h"
#include "app/ui/frmsetting.h"
#include "app/ui/frmuserchangpwd.h"
#include "app/ui/frmusermng.h"
#include "shell/frmtools.h"
#include "catalogue/ui/dialogs.h"
#include "drawing/ui/frmdraw.h"
#include "drawing/ui/frmopenpicture.h"
#include "drawing/ui/frmsavepicex.h"
#include "drawing/ui/frmviewmc.h"
#include "optimise/ui/frmhandup.h"
#include "optimise/ui/frmoption.h"
#include "optimise/ui/frmresult.h"
#include "optimise/ui/frmyhmain.h"
#include "optimise/yhoption.h"
#include "platform/keys.h"
#include "platform/lists.h"
#include "shell/frmlogin.h"
#include "shell/frmsavefile.h"
#include "sheets/simplebuy.h"
#include "sheets/ui/frmeasygjbreport.h"
#include "stats/ui/pricedialogs.h"
#include "warehouse/ui/frmenter.h"
#include "warehouse/ui/frmpost.h"
#include "warehouse/ui/frmquery.h"
#include "warehouse/warehousestore.h"
#include "windcheck/ui/frmfm01.h"
#include "windcheck/ui/frmfy.h"
#include "windcheck/ui/frmfy01.h"
#include "windcheck/ui/frmmainfy01.h"
#include "windcheck/ui/frmresultfy01.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace keyflow {
// A dialog of ours, for the application-wide rules.
class PlainDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};
} // namespace keyflow

namespace {
// Builds one of two dialogs by name and hands ownership to the caller. Any name other than
// "settings" gives the optimisation options dialog, so the rows that pass "options" depend on that
// fall-through.
QDialog *makeDialog(const QString &name)
{
    if (name == u"settings"_s)
        return new app::FrmSetting;
    return new optimise::FrmOption;
}

// A dialog under test and whatever must outlive it (the window a later step came from).
struct Opened
{
    // Deleted with the Opened value at the end of a test. For a chained form it holds the window
    // the dialog was built from, not the dialog itself, so that window lives as long as the
    // dialog.
    std::unique_ptr<QWidget> owner;
    // The dialog under test. It stays null when openDialog does not know the name, and every
    // caller checks it with QVERIFY before use.
    QDialog *dialog = nullptr;
};

// Builds the dialog that a data row names, together with whatever it needs. An unknown name
// returns an Opened with both fields empty rather than failing here.
Opened openDialog(const QString &name)
{
    Opened o;
    // Captures the result by reference, so one call fills both fields for a dialog that is its own
    // owner.
    auto own = [&o](QDialog *d) {
        o.owner.reset(d);
        o.dialog = d;
    };
    // The baseline rows of keysInDialogBoxes expect Enter and Esc in this box to press nothing and
    // leave the focus in place, even though Qt would make this button the default.
    if (name == u"plain"_s) {
        // Qt makes the first auto-default button the default one when a dialog is shown.
        auto *d = new keyflow::PlainDialog;
        auto *layout = new QVBoxLayout(d);
        layout->addWidget(platform::namedLineEdit(u"box"_s, d));
        auto *button = new QPushButton(u"确定"_s, d);
        button->setObjectName(u"button"_s);
        layout->addWidget(button);
        own(d);
    } else if (name == u"frmOpenPicture"_s) {
        own(new drawing::ui::frmOpenPicture);
    } else if (name == u"frmSavePicEX"_s) {
        own(new drawing::ui::frmSavePicEX);
    } else if (name == u"frmInput"_s) {
        own(new drawing::ui::frmInput);
    } else if (name == u"frmViewMC"_s) {
        own(new drawing::ui::frmViewMC);
    } else if (name == u"frmSaveFile"_s) {
        own(new shell::FrmSaveFile);
    } else if (name == u"frmFY"_s) {
        own(new windcheck::ui::FrmFY);
        // An empty required field: the check stops at its message.
        auto *shape = o.dialog->findChild<QComboBox *>(u"cmbFHZTXXS"_s);
        // Clearing both the selection and the edit text leaves the combo blank, which is what
        // makes Command1's check stop at a message.
        shape->setCurrentIndex(-1);
        shape->clearEditText();
    } else if (name == u"FrmMainFY01"_s) {
        own(new windcheck::ui::FrmMainFY01);
    } else if (name == u"frmFY01"_s || name == u"frmFM01"_s || name == u"FrmResultFY01"_s) {
        // The two-step main window owns every later form in the chain. FrmResultFY01 is given both
        // the glass form and the main window.
        auto *chain = new windcheck::ui::FrmMainFY01;
        o.owner.reset(chain);
        if (name == u"frmFM01"_s) {
            o.dialog = new windcheck::ui::FrmFM01(chain);
        } else {
            auto *glass = new windcheck::ui::FrmFY01(chain);
            // The cast gives both branches of the conditional the common type QDialog*; the
            // FrmResultFY01 pointer then converts to it implicitly.
            o.dialog = name == u"frmFY01"_s ? static_cast<QDialog *>(glass) : new windcheck::ui::FrmResultFY01(glass, chain);
        }
    } else if (name == u"frmEnter"_s) {
        own(new warehouse::ui::FrmEnter);
    } else if (name == u"frmEnterData"_s) {
        // QStringList(6) is a list of six empty strings.
        own(new warehouse::ui::FrmEnterData(QStringList(6)));
    } else if (name == u"frmPost"_s || name == u"frmPostData"_s) {
        // For frmPostData the issue window stays the owner and the dialog pointer is replaced by
        // the data form built on it.
        auto *issue = new warehouse::ui::FrmPost;
        own(issue);
        if (name == u"frmPostData"_s)
            o.dialog = new warehouse::ui::FrmPostData(issue);
    } else if (name == u"frmQuery"_s) {
        own(new warehouse::ui::FrmQuery);
    } else if (name == u"frmHandup"_s) {
        own(new optimise::ui::FrmHandup(optimise::currentCutSettings()));
    } else if (name == u"frmSZZJ"_s) {
        own(new stats::ui::FrmSZZJ);
    } else if (name == u"frmJSJE"_s) {
        own(new stats::ui::FrmJSJE);
    } else if (name == u"frmInputCJ"_s) {
        own(new catalogue::FrmInputCJ);
    } else if (name == u"frmPrice"_s) {
        own(new catalogue::FrmPrice);
    }
    // Returned by value; the unique_ptr inside moves out with it.
    return o;
}

// Typing a character that QTest cannot type (it knows only ASCII).
void typeText(QWidget *w, const QString &text)
{
    // With Key_unknown and the text set, a line edit inserts the text as if it were typed. Like
    // any typing, it replaces a selection, which enterSelectsTheBoxItReaches relies on.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}
} // namespace

// Each private slot is a QtTest case. QtTest runs init before each case and cleanup after it, and
// it runs each *_data slot to give its case one run per row.
class TstKeyFlow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each case gets a fresh data folder, so accounts added or rows deleted in one case never
        // reach the next.
        m_fx = std::make_unique<testfixture::DataFolder>();
        QVERIFY(m_fx->setUp(false));
    }
    void cleanup()
    {
        // Cases that call OpenCKDatabase leave this connection open. It is closed before the
        // fixture is released, so the next case opens it anew.
        platform::closeConnection(warehouse::kCKConn);
        m_fx.reset();
    }

    void focusedButtonTakesEnterAndSpace_data();
    void focusedButtonTakesEnterAndSpace();
    void escapeFollowsTheCancelKey();
    void escapeClosesDialogsWithACancel_data();
    void escapeClosesDialogsWithACancel();
    void escapeInUserManagementCancelsTheEditFirst();
    void settingsDialogsCloseOnlyOnOk_data();
    void settingsDialogsCloseOnlyOnOk();
    void enterSelectsTheBoxItReaches();
    void catalogueDialogKeys();
    void keysInDialogBoxes_data();
    void keysInDialogBoxes();
    void selectionNotCurrentItem();
    void deleteOnARowIsTheDeleteCommand_data();
    void deleteOnARowIsTheDeleteCommand();
    void theDefaultButtonIsTheEnterButton_data();
    void theDefaultButtonIsTheEnterButton();
    void loginStartsInThePasswordBox();

private:
    // Holds the fixture. Its msgs records every message shown (texts, shown, lastText) and
    // supplies scripted answers and a hook for modal dialogs.
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

// Covers a plain QWidget window and a dialog of ours. Keypad Enter is sent with KeypadModifier, as
// a real keypad sends it.
void TstKeyFlow::focusedButtonTakesEnterAndSpace_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("window, Return") << false << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("window, keypad Enter") << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("window, Space") << false << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("dialog, Return") << true << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("dialog, Space") << true << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void TstKeyFlow::focusedButtonTakesEnterAndSpace()
{
    QFETCH(bool, inDialog);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    std::unique_ptr<QWidget> window(inDialog ? new keyflow::PlainDialog : new QWidget);
    auto *layout = new QVBoxLayout(window.get());
    auto *box = new QLineEdit(window.get());
    auto *button = new QPushButton(u"确定"_s, window.get());
    // With autoDefault off, the button is never a dialog default, so the one counted click must
    // come from the focused button taking the key itself.
    button->setAutoDefault(false); // as the work windows make their buttons
    layout->addWidget(box);
    layout->addWidget(button);
    int clicks = 0;
    // The lambda counts by reference, so clicks holds the total after each keyClick.
    connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicks, 1);
    // A switched-off button stays unpressed.
    button->setEnabled(false);
    // The same key on the now disabled button must add no click and must leave the window open.
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicks, 1);
    QVERIFY(window->isVisible());
}

void TstKeyFlow::escapeFollowsTheCancelKey()
{
    // A dialog of ours ignores Esc until platform::cancelOnEscape is applied to it. After that,
    // Esc hides it with the Rejected result.
    keyflow::PlainDialog ours;
    ours.show();
    QVERIFY(QTest::qWaitForWindowActive(&ours));
    QTest::keyClick(&ours, Qt::Key_Escape);
    QVERIFY(ours.isVisible());
    platform::cancelOnEscape(&ours);
    QTest::keyClick(&ours, Qt::Key_Escape);
    QVERIFY(!ours.isVisible());
    QCOMPARE(ours.result(), int(QDialog::Rejected));

    // Qt's own dialogs keep their keys.
    QInputDialog qts;
    qts.show();
    QVERIFY(QTest::qWaitForWindowActive(&qts));
    // The key goes to the focus widget, the input box, so Esc is tested from inside the dialog as
    // a user would press it.
    QTest::keyClick(qts.focusWidget(), Qt::Key_Escape);
    QVERIFY(!qts.isVisible());

    // The price dialog has a cancel key, the maker dialog none; About closes on any key.
    catalogue::FrmPrice price;
    catalogue::FrmInputCJ maker;
    app::FrmAbort about;
    for (QDialog *d : std::initializer_list<QDialog *>{&price, &maker, &about}) {
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d));
        // Falls back to the dialog itself when no control inside has the focus.
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
    }
    QVERIFY(!price.isVisible());
    QVERIFY(maker.isVisible());
    QVERIFY(!about.isVisible());

    // About closes on Enter too; 帮助 on Esc, from its text box.
    app::FrmAbort aboutAgain;
    aboutAgain.show();
    QVERIFY(QTest::qWaitForWindowActive(&aboutAgain));
    QTest::keyClick(aboutAgain.focusWidget() ? aboutAgain.focusWidget() : &aboutAgain, Qt::Key_Return);
    QVERIFY(!aboutAgain.isVisible());
    app::FrmHelp help;
    help.show();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    // The focus is moved into the rich text box first, so the Esc comes from a control that may
    // consume keys itself.
    help.findChild<QWidget *>(u"rtf"_s)->setFocus();
    QTest::keyClick(help.focusWidget(), Qt::Key_Escape);
    QVERIFY(!help.isVisible());
}

void TstKeyFlow::escapeClosesDialogsWithACancel_data()
{
    // Each row only names a dialog. The test picks how to build it and which database must be open
    // first.
    QTest::addColumn<QString>("name");
    for (const char *name : {"frmTools", "settings", "options", "frmUserMng", "frmUserChangPwd", "frmSaveFile",
                             "frmEnterData", "frmPostData", "frmQuery", "frmResult", "frmYHMain", "FrmEasyGJBReport"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Esc is the cancel or close command of these dialogs, from whichever control has the focus.
void TstKeyFlow::escapeClosesDialogsWithACancel()
{
    QFETCH(QString, name);
    Opened o;
    if (name == u"settings"_s || name == u"options"_s) {
        // These dialogs are built directly rather than through openDialog, which does not know the
        // names "settings" and "options".
        o.owner.reset(o.dialog = makeDialog(name));
    } else if (name == u"frmTools"_s) {
        o.owner.reset(o.dialog = new shell::FrmTools);
    } else if (name == u"frmUserMng"_s) {
        o.owner.reset(o.dialog = new app::FrmUserMng);
    } else if (name == u"frmUserChangPwd"_s) {
        o.owner.reset(o.dialog = new app::FrmUserChangPwd);
    } else if (name == u"frmResult"_s || name == u"frmYHMain"_s) {
        QString err;
        // The enums are compared as ints so a failing QCOMPARE prints numbers. Both optimisation
        // windows need the main database open before they are built.
        QCOMPARE(int(app::OpenMainDatabase(nullptr, &err)), int(app::OpenStatus::Opened));
        if (name == u"frmResult"_s)
            o.owner.reset(o.dialog = new optimise::ui::FrmResult);
        else
            o.owner.reset(o.dialog = new optimise::ui::FrmYHMain);
    } else if (name == u"FrmEasyGJBReport"_s) {
        // A table with a single record, ended with AddRecordEnd, is what the report dialog is
        // built from.
        sheets::SimpleBuyTable table;
        sheets::SimpleBuyInput line;
        line.record[0] = u"S1"_s;
        line.typeKey = u"1"_s;
        table.AddRecord(line);
        table.AddRecordEnd();
        o.owner.reset(o.dialog = new sheets::ui::FrmEasyGJBReport(table, QSizeF(11906, 16838)));
    } else {
        if (name == u"frmPostData"_s || name == u"frmQuery"_s)
            QVERIFY(warehouse::OpenCKDatabase().status == app::OpenStatus::Opened);
        o = openDialog(name);
    }
    QVERIFY(o.dialog);
    o.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(o.dialog));
    // Esc is sent where a user's key would go: the focused control, or the dialog when none has
    // the focus.
    QWidget *focus = o.dialog->focusWidget() ? o.dialog->focusWidget() : o.dialog;
    QTest::keyClick(focus, Qt::Key_Escape);
    QVERIFY(!o.dialog->isVisible());
    QCOMPARE(o.dialog->result(), int(QDialog::Rejected));
    // An empty message list means Esc closed the dialog without asking a question or warning
    // first.
    QCOMPARE(m_fx->msgs->texts(), QStringList());
}

// In 用户管理 Enter moves from 用户名 to 密码; Esc while an account is being added is 取消 (nothing
// was written), and only then closes the window.
void TstKeyFlow::escapeInUserManagementCancelsTheEditFirst()
{
    app::FrmUserMng users;
    users.show();
    QVERIFY(QTest::qWaitForWindowActive(&users));
    // cmdOpr0 is the add command. Return on it, while focused, starts an add and puts the focus in
    // the name box.
    auto *add = users.findChild<QPushButton *>(u"cmdOpr0"_s);
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    auto *name = users.findChild<QLineEdit *>(u"txtUsrNm"_s);
    QCOMPARE(users.focusWidget(), name);
    QTest::keyClicks(name, u"clerk"_s);
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(users.focusWidget(), users.findChild<QLineEdit *>(u"txtUsrPwd"_s));
    QVERIFY(users.isVisible());
    // The first Esc only cancels the add: the window stays open, add is enabled again, and the
    // edit frame Frame2 is switched off.
    QTest::keyClick(users.focusWidget(), Qt::Key_Escape);
    QVERIFY(users.isVisible());
    QVERIFY(add->isEnabled());
    QVERIFY(!users.findChild<QWidget *>(u"Frame2"_s)->isEnabled());
    // With no edit in progress, the second Esc closes the window.
    QTest::keyClick(users.focusWidget() ? users.focusWidget() : &users, Qt::Key_Escape);
    QVERIFY(!users.isVisible());
    QCOMPARE(m_fx->msgs->texts(), QStringList());
}

void TstKeyFlow::settingsDialogsCloseOnlyOnOk_data()
{
    // Each row gives the boxes in the order Enter must visit them, then the button the chain ends
    // on.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("ok");
    QTest::newRow("settings") << u"settings"_s << QStringList{u"txtCompany"_s, u"txtTelnum"_s, u"txtAddress"_s}
                              << u"cmdOK"_s;
    QTest::newRow("optimisation options")
        << u"options"_s << QStringList{u"TxtCLC"_s, u"TxtLTC"_s, u"TxtCKK"_s, u"TxtCount"_s, u"TxtYHBL"_s}
        << u"OKButton"_s;
}

void TstKeyFlow::settingsDialogsCloseOnlyOnOk()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, boxes);
    QFETCH(QString, ok);
    std::unique_ptr<QDialog> d(makeDialog(dialog));
    d->show();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    // The chain starts at the first box. Each Return must reach the next named box without closing
    // the dialog.
    d->findChild<QLineEdit *>(boxes.first())->setFocus();
    for (const QString &name : boxes) {
        // The focus is checked before each key, so a failure names the box where the chain left
        // the expected order.
        QCOMPARE(d->focusWidget()->objectName(), name);
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        QVERIFY(d->isVisible());
    }
    QCOMPARE(d->focusWidget()->objectName(), ok);
    // Return on the OK button the chain reached must close the dialog with Accepted and show no
    // message.
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(m_fx->msgs->texts(), QStringList());
}

void TstKeyFlow::enterSelectsTheBoxItReaches()
{
    // The colour box of a profile holds "-": Enter into it, then typing, replaces the dash.
    std::unique_ptr<catalogue::FrmInputItem> item = catalogue::makeItemDialog(catalogue::ItemKind::Profile, nullptr);
    // Fills the boxes of a profile dialog. The colour box Text14 gets "-".
    item->setTexts({u"型材"_s, u"60"_s, u"6000"_s, u"2"_s, u"-"_s, u"1.2"_s, u"8000"_s});
    item->show();
    QVERIFY(QTest::qWaitForWindowActive(item.get()));
    auto *thickness = item->findChild<QLineEdit *>(u"Text13"_s);
    auto *colour = item->findChild<QLineEdit *>(u"Text14"_s);
    thickness->setFocus();
    // Return moves to Text14 and selects its whole text, so the typed 白 replaces the dash; without
    // the selection the box would read "-白" or "白-".
    QTest::keyClick(thickness, Qt::Key_Return);
    QCOMPARE(item->focusWidget(), colour);
    typeText(colour, u"白"_s);
    QCOMPARE(colour->text(), u"白"_s);
}

void TstKeyFlow::catalogueDialogKeys()
{
    // The last box leads to OK, whose Enter runs OK's checks.
    std::unique_ptr<catalogue::FrmInputItem> item = catalogue::makeItemDialog(catalogue::ItemKind::Fitting, nullptr);
    item->show();
    QVERIFY(QTest::qWaitForWindowActive(item.get()));
    auto *last = item->findChild<QLineEdit *>(u"Text13"_s);
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    QCOMPARE(item->focusWidget()->objectName(), u"OKButton"_s);
    QVERIFY(item->isVisible());
    QTest::keyClick(item->focusWidget(), Qt::Key_Return);
    QCOMPARE(m_fx->msgs->lastText(), catalogue::kEmptyMessage);

    // The price dialog's OK is its default button: Enter in its box confirms.
    catalogue::FrmPrice price;
    price.show();
    QVERIFY(QTest::qWaitForWindowActive(&price));
    // Nothing is typed, yet entered() is "10000", so the box opens holding that value and Return
    // accepts it.
    QTest::keyClick(price.focusWidget(), Qt::Key_Return);
    QCOMPARE(price.result(), int(QDialog::Accepted));
    QCOMPARE(price.entered(), std::optional<QString>(u"10000"_s));
}

void TstKeyFlow::keysInDialogBoxes_data()
{
    // Enter in a box moves to `focus` (empty: the focus stays) and presses `pressed` (empty:
    // nothing); a box on no chain does nothing and the dialog stays open. With `pressEnd`, Enter
    // on the button the chain reached presses it.
    QTest::addColumn<QString>("dialog");
    // The columns name the box to start in and the key to press. They also give the expected focus
    // afterwards, the button expected to be pressed at once, and whether Enter on the reached
    // button must press it.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("pressEnd");
    const int enter = Qt::Key_Return;
    const int esc = Qt::Key_Escape;
    // Names each row "<dialog> <box> Enter|Esc". For example, row("frmSavePicEX", "Text1", enter,
    // "OKButton", "", true) expects the focus on OKButton, no click, and then one click of
    // OKButton on a second Enter.
    auto row = [](const char *dialog, const char *box, int key, const char *focus, const char *pressed = "",
                  bool pressEnd = false) {
        QTest::addRow("%s %s %s", dialog, box, key == Qt::Key_Escape ? "Esc" : "Enter")
            << QString::fromLatin1(dialog) << QString::fromLatin1(box) << key << QString::fromLatin1(focus)
            << QString::fromLatin1(pressed) << pressEnd;
    };
    row("plain", "box", enter, "");
    row("plain", "box", esc, "");
    // drawing library and text dialogs
    row("frmOpenPicture", "txtCBN", enter, "OKButton", "", true);
    row("frmOpenPicture", "lvw", enter, "");
    row("frmSavePicEX", "Text2", enter, "Text1");
    row("frmSavePicEX", "Text1", enter, "OKButton", "", true);
    row("frmSavePicEX", "Text1", esc, "");
    row("frmInput", "Text1", enter, "OKButton", "", true);
    row("frmInput", "Text1", esc, "");
    row("frmViewMC", "File1", enter, "");
    // backup target
    row("frmSaveFile", "Dir1", enter, "TxtFileName");
    row("frmSaveFile", "TxtFileName", enter, "OKButton", "", true);
    // wind checks: the simple one checks on Enter, the two-step chain moves down its forms
    row("frmFY", "txtCS", enter, "", "Command1");
    row("frmFY", "cmbJZGD", enter, "", "Command1");
    row("frmFY", "txtCS", esc, "");
    row("FrmMainFY01", "Text3", enter, "Combo1");
    row("FrmMainFY01", "Combo3", enter, "Text4");
    row("FrmMainFY01", "Text8", enter, "CmdNext");
    row("frmFY01", "Text1", enter, "Text2");
    row("frmFY01", "Text13", enter, "OKButton");
    row("frmFY01", "Text1", esc, "");
    row("frmFM01", "Text5", enter, "OKButton");
    row("FrmResultFY01", "RTB", enter, "");
    row("FrmResultFY01", "RTB", esc, "");
    // warehouse bills
    row("frmEnter", "TxtLLLY", enter, "TxtYT");
    row("frmEnter", "TxtRQ", enter, "OKButton", "", true);
    row("frmEnter", "lvw", enter, "");
    row("frmEnterData", "TxtMC", enter, "TxtGG");
    row("frmEnterData", "CmbZL", enter, "OKButton", "", true);
    row("frmPost", "TxtRQ", enter, "OKButton", "", true);
    row("frmPost", "lvw", enter, "");
    row("frmPostData", "TxtSL", enter, "OKButton", "", true);
    // TxtZL is on no chain, so Enter leaves the focus there and presses nothing.
    row("frmPostData", "TxtZL", enter, "");
    row("frmPostData", "LvwR", enter, "");
    row("frmQuery", "TxtZDZ", enter, "CmdQuery");
    // optimisation piece list, statistics price dialogs, catalogue
    row("frmHandup", "TxtName", enter, "TxtCD");
    row("frmHandup", "TxtCD", enter, "TxtSL");
    row("frmHandup", "TxtSL", enter, "cmdAdd", "", true);
    row("frmSZZJ", "Text10", enter, "Text11");
    row("frmSZZJ", "Text13", enter, "OKButton", "", true);
    row("frmJSJE", "Text11", enter, "OKButton", "", true);
    row("frmInputCJ", "Combo1", enter, "OKButton", "", true);
    row("frmPrice", "Text1", enter, "", "OKButton");
}

void TstKeyFlow::keysInDialogBoxes()
{
    // Both databases are opened for every row, because some of these forms read them while being
    // built.
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(QString, pressed);
    QFETCH(bool, pressEnd);
    QString err;
    QCOMPARE(int(app::OpenMainDatabase(nullptr, &err)), int(app::OpenStatus::Opened));
    QCOMPARE(int(warehouse::OpenCKDatabase().status), int(app::OpenStatus::Opened));
    Opened o = openDialog(dialog);
    QVERIFY(o.dialog);
    QStringList clicks;
    // Every button's click is logged by object name, in order, before the key is sent, so a click
    // during the key is always seen.
    const auto buttons = o.dialog->findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        connect(b, &QPushButton::clicked, this, [&clicks, b] { clicks << b->objectName(); });
    o.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(o.dialog));
    auto *target = o.dialog->findChild<QWidget *>(box);
    QVERIFY(target);
    target->setFocus();
    QWidget *start = o.dialog->focusWidget();
    // A combo or list may pass its focus to an inner widget or take it through a focus proxy, so
    // the key goes to whatever really holds the focus.
    QVERIFY(start == target || target->isAncestorOf(start) || start->focusProxy() == target);
    QTest::keyClick(start, Qt::Key(key));

    if (!pressed.isEmpty()) {
        QCOMPARE(clicks, QStringList{pressed});
        return;
    }
    QCOMPARE(clicks, QStringList());
    QVERIFY(o.dialog->isVisible());
    QWidget *now = o.dialog->focusWidget();
    // An empty focus column means the focus stayed, compared by the start widget's name because
    // that may be an inner widget of the box.
    QCOMPARE(now->objectName(), focus.isEmpty() ? start->objectName() : focus);
    // A line edit reached by Enter must have all its text selected. For an empty box this holds
    // trivially, since "" equals "".
    if (auto *edit = qobject_cast<QLineEdit *>(now); edit && !focus.isEmpty())
        QCOMPARE(edit->selectedText(), edit->text());
    // For pressEnd rows, the clicks list is still empty here, so after this one Return it must
    // hold exactly the reached button.
    if (pressEnd) {
        QTest::keyClick(now, Qt::Key_Return);
        QCOMPARE(clicks, QStringList{focus});
    }
}

void TstKeyFlow::selectionNotCurrentItem()
{
    // platform::selectedItem reports only a selected item, never just the current one. In
    // single-selection mode setCurrentItem selects a, while clearSelection keeps a current but
    // leaves nothing selected.
    QTreeWidget list;
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    auto *a = new QTreeWidgetItem(&list, {u"a"_s});
    new QTreeWidgetItem(&list, {u"b"_s});
    QCOMPARE(platform::selectedItem(&list), nullptr);
    list.setCurrentItem(a);
    QCOMPARE(platform::selectedItem(&list), a);
    list.clearSelection();
    QCOMPARE(list.currentItem(), a);
    QCOMPARE(platform::selectedItem(&list), nullptr);

    // Where the current row is the selected one, neither is left without the other.
    QTreeWidget chosen;
    // After currentIsSelected, the current item and the selection move together. Setting d current
    // with NoUpdate still selects it, clearing the selection clears the current item, and making c
    // current deselects d.
    platform::currentIsSelected(&chosen);
    auto *c = new QTreeWidgetItem(&chosen, {u"c"_s});
    auto *d = new QTreeWidgetItem(&chosen, {u"d"_s});
    chosen.selectionModel()->setCurrentIndex(chosen.indexFromItem(d), QItemSelectionModel::NoUpdate);
    QCOMPARE(platform::selectedItem(&chosen), d);
    chosen.clearSelection();
    QCOMPARE(chosen.currentItem(), nullptr);
    chosen.setCurrentItem(c);
    QCOMPARE(platform::selectedItem(&chosen), c);
    QVERIFY(!d->isSelected());
}

void TstKeyFlow::deleteOnARowIsTheDeleteCommand_data()
{
    // Two rows; Delete on the row `at` (Home or End); `answer` to a question; the rows left.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    const int ok = int(platform::MsgAnswer::Ok);
    const int cancel = int(platform::MsgAnswer::Cancel);
    QTest::newRow("入库单") << u"frmEnter"_s << false << int(Qt::Key_Home) << ok << QStringList{u"B"_s};
    QTest::newRow("入库单预览") << u"frmEnter"_s << true << int(Qt::Key_Home) << ok << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("出库单") << u"frmPost"_s << false << int(Qt::Key_End) << ok << QStringList{u"A"_s};
    QTest::newRow("出库单预览") << u"frmPost"_s << true << int(Qt::Key_End) << ok << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("手工优化") << u"frmHandup"_s << false << int(Qt::Key_Home) << ok << QStringList{u"200"_s};
    QTest::newRow("用户管理, 确定") << u"frmUserMng"_s << false << int(Qt::Key_End) << ok << QStringList{u"Admin"_s};
    QTest::newRow("用户管理, 取消") << u"frmUserMng"_s << false << int(Qt::Key_End) << cancel
                                  << QStringList{u"Admin"_s, u"clerk"_s};
}

// Delete on a row runs the window's delete command, with its question where it has one; where the
// command is switched off (a stored bill shown as a preview) the key does nothing.
void TstKeyFlow::deleteOnARowIsTheDeleteCommand()
{
    QFETCH(QString, dialog);
    QFETCH(bool, preview);
    QFETCH(int, at);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QString err;
    QCOMPARE(int(app::OpenMainDatabase(nullptr, &err)), int(app::OpenStatus::Opened));
    QCOMPARE(int(warehouse::OpenCKDatabase().status), int(app::OpenStatus::Opened));
    // Each line has six texts. The receipt's entry dialog takes the first five into boxes and the
    // sixth into its kind combo; the issue lines take texts 0, 1, 2, 4 and 5.
    const QList<QStringList> lines = {{u"A"_s, u"60"_s, u"支"_s, u"1"_s, u"2"_s, u"型材"_s},
                                      {u"B"_s, u"70"_s, u"支"_s, u"1"_s, u"3"_s, u"型材"_s}};
    Opened o;
    if (dialog == u"frmUserMng"_s) {
        app::AccountStore accounts;
        QVERIFY(accounts.open());
        // The clerk account is added before the window is built, so its list holds Admin then
        // clerk, and End selects clerk.
        QCOMPARE(accounts.add(u"clerk"_s, u"pw"_s, u"000000000000"_s), app::AddResult::Added);
        o.owner.reset(o.dialog = new app::FrmUserMng);
    } else if (dialog == u"frmHandup"_s) {
        optimise::CutSettings bars;
        bars.clc = 6000;
        o.owner.reset(o.dialog = new optimise::ui::FrmHandup(bars));
    } else {
        o = openDialog(dialog);
    }
    QVERIFY(o.dialog);
    if (dialog == u"frmEnter"_s) {
        auto *receipt = static_cast<warehouse::ui::FrmEnter *>(o.dialog);
        if (preview) {
            receipt->setPreview({u"1"_s}, lines);
        } else {
            // Runs each time the receipt opens its entry dialog. The row count of the receipt's
            // list picks the line, so the first CmdAdd adds A (count 0) and the second adds B
            // (count 1); the hook then presses OK and returns the result.
            m_fx->msgs->onDialog = [&lines](QDialog *d) {
                const QStringList line = lines.at(d->parentWidget()->findChild<QTreeWidget *>(u"lvw"_s)->topLevelItemCount());
                const QStringList boxes = {u"TxtMC"_s, u"TxtGG"_s, u"TxtDW"_s, u"TxtDJ"_s, u"TxtSL"_s};
                for (int i = 0; i < boxes.size(); ++i)
                    d->findChild<QLineEdit *>(boxes.at(i))->setText(line.at(i));
                d->findChild<QComboBox *>(u"CmbZL"_s)->setEditText(line.at(5));
                d->findChild<QPushButton *>(u"OKButton"_s)->click();
                return d->result();
            };
            for (int i = 0; i < 2; ++i)
                o.dialog->findChild<QPushButton *>(u"CmdAdd"_s)->click();
        }
    } else if (dialog == u"frmPost"_s) {
        auto *issue = static_cast<warehouse::ui::FrmPost *>(o.dialog);
        QList<QStringList> issued;
        for (const QStringList &line : lines)
            issued << QStringList{line.at(0), line.at(1), line.at(2), line.at(4), line.at(5)};
        if (preview) {
            issue->setPreview({u"1"_s}, issued);
        } else {
            for (const QStringList &line : issued)
                issue->appendLine(warehouse::IssueLine::fromTexts(line));
        }
    } else if (dialog == u"frmHandup"_s) {
        // Adds two pieces, 100 and 200 long, one of each. Home selects the 100 row, so deleting it
        // leaves "200".
        for (const QString &length : {u"100"_s, u"200"_s}) {
            o.dialog->findChild<QLineEdit *>(u"TxtCD"_s)->setText(length);
            o.dialog->findChild<QLineEdit *>(u"TxtSL"_s)->setText(u"1"_s);
            o.dialog->findChild<QPushButton *>(u"cmdAdd"_s)->click();
        }
    }
    // Every window here names its row list lvw, and each must hold the two rows before any key is
    // sent.
    auto *list = o.dialog->findChild<QTreeWidget *>(u"lvw"_s);
    QCOMPARE(list->topLevelItemCount(), 2);
    o.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(o.dialog));
    list->setFocus();
    QTest::keyClick(list, Qt::Key(at));
    // Home and End must select the row they reach, not just make it current, or Delete would have
    // no row to act on.
    QVERIFY(platform::selectedItem(list));
    // Earlier messages are cleared so that only what the Delete shows is counted.
    m_fx->msgs->clear();
    m_fx->msgs->answers = {platform::MsgAnswer(answer)};
    QTest::keyClick(list, Qt::Key_Delete);
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0);
    QCOMPARE(rows, left);
    // Only user management asks before deleting. The other windows delete at once, or, in preview,
    // do nothing.
    QCOMPARE(m_fx->msgs->shown.size(), dialog == u"frmUserMng"_s ? 1 : 0);
    QVERIFY(o.dialog->isVisible());
}

void TstKeyFlow::theDefaultButtonIsTheEnterButton_data()
{
    // The buttons drawn as default while `box` has the focus, when the dialog opens and after Tab
    // has been through every control and back.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("drawn");
    QTest::newRow("打开门窗图") << u"frmOpenPicture"_s << u"txtCBN"_s << QStringList{u"OKButton"_s};
    QTest::newRow("价格输入") << u"frmPrice"_s << u"Text1"_s << QStringList{u"OKButton"_s};
    QTest::newRow("厂家") << u"frmInputCJ"_s << u"Text10"_s << QStringList();
    QTest::newRow("保存文件名") << u"frmSavePicEX"_s << u"Text2"_s << QStringList();
    QTest::newRow("输入文字") << u"frmInput"_s << u"Text1"_s << QStringList();
    QTest::newRow("设置") << u"settings"_s << u"txtCompany"_s << QStringList();
}

// The button drawn as default is the one Enter presses: the dialog's Enter button, or none where
// Enter in a box only moves on.
void TstKeyFlow::theDefaultButtonIsTheEnterButton()
{
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(QStringList, drawn);
    QString err;
    QCOMPARE(int(app::OpenMainDatabase(nullptr, &err)), int(app::OpenStatus::Opened));
    Opened o;
    if (dialog == u"settings"_s)
        o.owner.reset(o.dialog = makeDialog(dialog));
    else
        o = openDialog(dialog);
    QVERIFY(o.dialog);
    o.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(o.dialog));
    // Collects the names of every button whose isDefault() is true at the moment it is called.
    const auto drawnAsDefault = [&o] {
        QStringList names;
        for (const QPushButton *b : o.dialog->findChildren<QPushButton *>())
            if (b->isDefault())
                names << b->objectName();
        return names;
    };
    auto *target = o.dialog->findChild<QWidget *>(box);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(drawnAsDefault(), drawn);
    // Twelve Tab presses move the focus across the dialog's controls. Back in the box, the default
    // set must be as before, so a button that took the focus does not stay drawn as default.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(o.dialog->focusWidget(), Qt::Key_Tab);
    target->setFocus();
    QCOMPARE(drawnAsDefault(), drawn);
}

void TstKeyFlow::loginStartsInThePasswordBox()
{
    shell::FrmLogin dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The password box has the focus once the login is shown and active.
    QCOMPARE(dlg.focusWidget()->objectName(), u"txtPassword"_s);
}

QTEST_MAIN(TstKeyFlow)
#include "tst_keyflow.moc"
