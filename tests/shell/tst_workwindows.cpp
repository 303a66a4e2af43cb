// Work windows inside the main window: their keys win over the main window's while they are
// active, no key throws their work away, and none of them outlives a restore or an import that
// replaces the data it shows (nor saves its work over it first).
#include "../app/fixture.h"
#include "../design/billeditordata.h"
#include "../platform/privatehome.h"

#include "app/backupstore.h"
#include "catalogue/ui/frmdatabase.h"
#include "design/ui/frmdesign.h"
#include "design/typestore.h"
#include "design/ui/billlists.h"
#include "design/ui/frmmcgs.h"
#include "drawing/ui/frmdraw.h"
#include "optimise/ui/frmcreate.h"
#include "optimise/ui/frmhandup.h"
#include "optimise/ui/frmresult.h"
#include "optimise/ui/frmyhmain.h"
#include "platform/keys.h"
#include "platform/mdi.h"
#include "platform/showworkbook.h"
#include "project/ui/frmaddgcmc.h"
#include "project/ui/frmaddgczhmc.h"
#include "project/ui/frmmcgcgl.h"
#include "project/ui/frmopengc.h"
#include "shell/frmtools.h"
#include "shell/mdimain.h"
#include "warehouse/ui/frmenter.h"
#include "warehouse/ui/frmpost.h"
#include "warehouse/ui/frmquery.h"
#include "windcheck/ui/frmfy.h"
#include "app/maindb.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using testfixture::exec;

namespace {
// A work window whose user answered "cancel" to its unsaved-changes question.
class StubbornWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent *e) override { e->ignore(); }
};
} // namespace

class TstWorkWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }
    void designShortcutsWinInsideTheMainWindow();
    void accessKeysDifferFromTheMainMenus();
    void escapeOnTheSaveQuestionKeepsTheWork();
    void ctrlF4ClosesTheActiveWorkWindow();
    void quittingAsksEachWorkWindowFirst();
    void restoreDoesNotSaveWhatItReplaces_data();
    void restoreDoesNotSaveWhatItReplaces();
    void accessKeysDifferWithinAWindow_data();
    void accessKeysDifferWithinAWindow();
    void restoreClosesTheJobWindow_data();
    void restoreClosesTheJobWindow();
    void refusedSourceKeepsTheDrawing_data();
    void refusedSourceKeepsTheDrawing();
    void quittingKeepsAWorkbookTheUserSaved_data();
    void quittingKeepsAWorkbookTheUserSaved();

private:
    void showMain(shell::MDIMain &w);
    design::FrmMCGS *openDirtyEditor(shell::MDIMain &w, qint64 typeId);
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstWorkWindows::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp(false));
    app::CurUserAuth = u"111111111111"_s;
}

void TstWorkWindows::showMain(shell::MDIMain &w)
{
    w.load();
    w.resize(1100, 760);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// 剪切 and 复制 share Ctrl+X and Ctrl+C with 退出 and 更改背景: inside the design window they cut
// and copy; once it is closed, the main window's items have their keys again.
void TstWorkWindows::designShortcutsWinInsideTheMainWindow()
{
    shell::MDIMain w;
    showMain(w);
    QVERIFY(exec(app::mainDb(), u"INSERT INTO 门窗厂家 VALUES (1, '甲厂')"_s));
    QVERIFY(exec(app::mainDb(), u"INSERT INTO 门窗系列 VALUES (1, 2, '60系列')"_s));
    QVERIFY(exec(app::mainDb(), u"INSERT INTO 门窗 VALUES (2, 3, '平开窗', '', 0)"_s));
    w.ShowDesignWindow();
    auto *types = w.findChild<design::FrmDesign *>();
    QVERIFY(types);
    QTRY_VERIFY(types->isActiveWindow());
    types->tree()->expandAll();
    types->tree()->setCurrentItem(types->nodeByTag(u"33"_s));
    types->tree()->setFocus();

    QTest::keyClick(types->tree(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(types->isCut());
    QTest::keyClick(types->tree(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(types->isCopy());
    QVERIFY(types->menuAction(u"mnuParse"_s)->isEnabled());
    QVERIFY(w.isVisible()); // 退出 did not run
    QVERIFY(m_fx->msgs->fileNames.isEmpty());

    w.mdiArea()->closeAllSubWindows();
    QCOMPARE(w.findChild<QAction *>(u"mnuExit"_s)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(w.findChild<QAction *>(u"mnuChangeBackgroup"_s)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
}

namespace {
// The access keys of the main menu bar's menus.
QList<QKeySequence> menuAccessKeys(const shell::MDIMain &w)
{
    QList<QKeySequence> keys;
    for (const QAction *a : w.menuBar()->actions())
        if (const QKeySequence k = QKeySequence::mnemonic(a->text()); !k.isEmpty())
            keys << k;
    return keys;
}

design::Bill storedBill(qint64 typeId) { return design::TypeStore().loadBill(typeId).value_or(design::Bill{}); }

// Presses `key` in the message box that the next step opens (the real one, not the script); the
// text of the box it pressed it in is written to `seen`.
void pressInNextMessageBox(Qt::Key key, QString *seen)
{
    QTimer::singleShot(0, [key, seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *seen = box->text();
            QTest::keyClick(box, key);
        }
    });
}
} // namespace

// Whichever work window is active, Alt and a menu's letter open that menu: no control of a work
// window holds one of the menu bar's access keys (the job window's 构件表 once held Alt+O).
void TstWorkWindows::accessKeysDifferFromTheMainMenus()
{
    shell::MDIMain w;
    showMain(w);
    QSqlDatabase db = app::mainDb();
    QVERIFY(typedata::fillLibrary());
    QVERIFY(exec(db, u"INSERT INTO 工程 VALUES (5, 'HT-1', '南苑小区', '城南', '甲方')"_s));
    const QList<QKeySequence> menus = menuAccessKeys(w);
    QCOMPARE(menus.size(), 5);
    QStringList titles;
    for (const QAction *a : w.menuBar()->actions())
        titles << a->text();

    w.ShowDatabaseWindow();
    w.ShowDrawWindow();
    w.ShowDesignWindow();
    openDirtyEditor(w, 3);
    w.ShowProjectWindow();
    auto *jobs = w.findChild<project::ui::FrmMCGCGL *>();
    jobs->lvw->setCurrentItem(jobs->lvw->topLevelItem(0));
    QVERIFY(jobs->CmdOpen_Click());
    const QList<QMdiSubWindow *> open = w.mdiArea()->subWindowList();
    QCOMPARE(open.size(), 6);
    for (QMdiSubWindow *sub : open) {
        w.mdiArea()->setActiveSubWindow(sub);
        QCOMPARE(w.mdiArea()->activeSubWindow(), sub);
        for (const QKeySequence &k : platform::accessKeys(sub->widget()))
            QVERIFY2(!menus.contains(k), qPrintable(sub->widget()->objectName() + u' ' + k.toString()));
        QStringList now;
        for (const QAction *a : w.menuBar()->actions())
            now << a->text();
        QCOMPARE(now, titles);
    }
    m_fx->msgs->answers = {platform::MsgAnswer::No};
    w.mdiArea()->closeAllSubWindows();
}

design::FrmMCGS *TstWorkWindows::openDirtyEditor(shell::MDIMain &w, qint64 typeId)
{
    if (testfixture::rowCount(app::mainDb(), u"型材"_s) == 0 && !billeditordata::fillCatalogue(u"个"_s))
        return nullptr;
    auto *e = new design::FrmMCGS(typeId);
    if (!design::LoadMCBillLists(e->lists(), typeId)) {
        delete e;
        return nullptr;
    }
    e->setAttribute(Qt::WA_DeleteOnClose);
    platform::addSubWindow(w.mdiArea(), e);
    // One profile more than stored: unsaved work.
    if (!billeditordata::chooseMaterial(*e, u"51"_s))
        return nullptr;
    e->CmdSelect();
    e->list(design::BillKind::Profile)->setFocus();
    return e;
}

// Esc on "是否要保存？" answers 取消: the editor stays open with its rows and nothing is written.
void TstWorkWindows::escapeOnTheSaveQuestionKeepsTheWork()
{
    shell::MDIMain w;
    showMain(w);
    QVERIFY(typedata::fillLibrary());
    QPointer<design::FrmMCGS> e = openDirtyEditor(w, 3);
    QVERIFY(e);
    QTRY_VERIFY(e->isActiveWindow());
    const design::Bill shown = design::billFromLists(e->lists());
    const design::Bill stored = storedBill(3);
    QVERIFY(shown != stored);

    platform::installMessages(new platform::QtMessages);
    QString asked;
    pressInNextMessageBox(Qt::Key_Escape, &asked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    m_fx->msgs = platform::installScriptedMessages();
    QCOMPARE(asked, u"是否要保存？"_s);

    QVERIFY(e);
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(design::billFromLists(e->lists()), shown);
    QCOMPARE(storedBill(3), stored);
}

// Ctrl+F4 closes the active work window, and only that one; one with unsaved work asks first.
void TstWorkWindows::ctrlF4ClosesTheActiveWorkWindow()
{
    shell::MDIMain w;
    showMain(w);
    QVERIFY(typedata::fillLibrary());
    QPointer<design::FrmMCGS> e = openDirtyEditor(w, 3);
    w.ShowDatabaseWindow();
    QPointer<catalogue::FrmDatabase> catalogue = w.findChild<catalogue::FrmDatabase *>();
    QTRY_VERIFY(catalogue && catalogue->isActiveWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(!catalogue);
    QCOMPARE(m_fx->msgs->shown.size(), 0);

    QTRY_VERIFY(e && e->isActiveWindow());
    m_fx->msgs->answers = {platform::MsgAnswer::Cancel};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"是否要保存？"_s});
    QVERIFY(e);
    m_fx->msgs->answers = {platform::MsgAnswer::No};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(!e);
    QVERIFY(w.isVisible());
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
}

// 退出 (Ctrl+X) and closing the main window let each work window ask its save question first;
// 取消 there keeps the program, with the work and the windows opened before it that had none.
void TstWorkWindows::quittingAsksEachWorkWindowFirst()
{
    shell::MDIMain w;
    showMain(w);
    QVERIFY(typedata::fillLibrary());
    w.ShowDatabaseWindow();
    QPointer<catalogue::FrmDatabase> catalogue = w.findChild<catalogue::FrmDatabase *>();
    QVERIFY(catalogue);
    QPointer<design::FrmMCGS> e = openDirtyEditor(w, 3);
    QTRY_VERIFY(e && e->isActiveWindow());
    const design::Bill shown = design::billFromLists(e->lists());

    m_fx->msgs->answers = {platform::MsgAnswer::Cancel};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"是否要保存？"_s});
    QVERIFY(w.isVisible());
    QVERIFY(e);
    QCOMPARE(design::billFromLists(e->lists()), shown);
    QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
    QVERIFY(catalogue && catalogue->isVisible());

    // Alt+F4 reaches the main window as a close request.
    m_fx->msgs->clear();
    m_fx->msgs->answers = {platform::MsgAnswer::Cancel};
    QVERIFY(!w.close());
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"是否要保存？"_s});
    QVERIFY(w.isVisible() && e);

    m_fx->msgs->answers = {platform::MsgAnswer::Yes};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!w.isVisible());
    QCOMPARE(storedBill(3), shown);
}

void TstWorkWindows::restoreDoesNotSaveWhatItReplaces_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("restore") << false;
    QTest::newRow("import of an older database") << true;
}

// A restore (or an import) replaces the data: its own question names the work that closes unsaved,
// and after 是 the bill editor closes without its save question, writing nothing.
void TstWorkWindows::restoreDoesNotSaveWhatItReplaces()
{
    QFETCH(bool, import);
    shell::MDIMain w;
    showMain(w);
    QVERIFY(typedata::fillLibrary());
    const design::Bill stored = storedBill(3);
    const QString backup = m_fx->dir->filePath(u"备份.MBK"_s);
    QCOMPARE(app::BackupStore().backupTo(backup), app::StoreResult::Done);
    QPointer<design::FrmMCGS> e = openDirtyEditor(w, 3);
    QVERIFY(e && e->hasUnsavedChanges());

    // 否 keeps everything as it is.
    m_fx->msgs->onDialog = [import](QDialog *d) {
        auto *command = d->findChild<QPushButton *>(import ? u"CmdImport"_s : u"CmdRestore"_s);
        command->setFocus();
        QTest::keyClick(command, Qt::Key_Return);
        return int(QDialog::Rejected);
    };
    m_fx->msgs->fileNames = {backup};
    m_fx->msgs->answers = {platform::MsgAnswer::No};
    w.ShowToolsWindow();
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    const platform::ShownMessage question = m_fx->msgs->shown.first();
    QCOMPARE(question.defaultButton, platform::MsgDefault::No);
    QVERIFY2(question.text.contains(u"门窗公式设计："_s + platform::deletedName(u"T3"_s, u"3"_s)), qPrintable(question.text));
    QVERIFY(e && e->hasUnsavedChanges());

    m_fx->msgs->clear();
    m_fx->msgs->fileNames = {backup};
    m_fx->msgs->answers = {platform::MsgAnswer::Yes};
    w.ShowToolsWindow();
    QVERIFY(!m_fx->msgs->texts().contains(u"是否要保存？"_s));
    QTRY_VERIFY(!e);
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
    QCOMPARE(storedBill(3), stored);
    QVERIFY(m_fx->msgs->texts().contains(import ? u"数据库已导入完毕。"_s : u"数据恢复完毕！"_s));
}

namespace {
// Every window whose access keys are checked, by name.
QWidget *makeWindow(const QString &name)
{
    if (name == u"catalogue"_s)
        return new catalogue::FrmDatabase;
    if (name == u"type design"_s)
        return new design::FrmDesign;
    if (name == u"bill editor"_s)
        return new design::FrmMCGS(1);
    if (name == u"drawing editor"_s)
        return new drawing::ui::FrmDraw;
    if (name == u"job list"_s)
        return new project::ui::FrmMCGCGL;
    if (name == u"job window"_s)
        return new project::ui::FrmOpenGC(u"1"_s, u"J"_s);
    if (name == u"plain window"_s)
        return new project::ui::FrmAddGCMC;
    if (name == u"combined window"_s)
        return new project::ui::FrmAddGCZHMC;
    if (name == u"optimisation"_s)
        return new optimise::ui::FrmYHMain;
    if (name == u"wizard step 1"_s)
        return new optimise::ui::FrmCreate01({});
    if (name == u"wizard step 2"_s)
        return new optimise::ui::FrmCreate02(u"1"_s, {});
    if (name == u"wizard step 3"_s)
        return new optimise::ui::FrmCreate03({});
    if (name == u"piece list"_s)
        return new optimise::ui::FrmHandup({});
    if (name == u"optimisation result"_s)
        return new optimise::ui::FrmResult;
    if (name == u"receipt"_s)
        return new warehouse::ui::FrmEnter;
    if (name == u"issue"_s)
        return new warehouse::ui::FrmPost;
    if (name == u"query"_s)
        return new warehouse::ui::FrmQuery;
    if (name == u"wind check"_s)
        return new windcheck::ui::FrmFY;
    if (name == u"tools"_s)
        return new shell::FrmTools;
    return nullptr;
}
} // namespace

void TstWorkWindows::accessKeysDifferWithinAWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("catalogue") << u"catalogue"_s;
    QTest::newRow("type design") << u"type design"_s;
    QTest::newRow("bill editor") << u"bill editor"_s;
    QTest::newRow("drawing editor") << u"drawing editor"_s;
    QTest::newRow("job list") << u"job list"_s;
    QTest::newRow("job window") << u"job window"_s;
    QTest::newRow("plain window") << u"plain window"_s;
    QTest::newRow("combined window") << u"combined window"_s;
    QTest::newRow("optimisation") << u"optimisation"_s;
    QTest::newRow("wizard step 1") << u"wizard step 1"_s;
    QTest::newRow("wizard step 2") << u"wizard step 2"_s;
    QTest::newRow("wizard step 3") << u"wizard step 3"_s;
    QTest::newRow("piece list") << u"piece list"_s;
    QTest::newRow("optimisation result") << u"optimisation result"_s;
    QTest::newRow("receipt") << u"receipt"_s;
    QTest::newRow("issue") << u"issue"_s;
    QTest::newRow("query") << u"query"_s;
    QTest::newRow("wind check") << u"wind check"_s;
    QTest::newRow("tools") << u"tools"_s;
}

// Two controls of one window with one access key: Qt presses neither, it only moves the focus.
void TstWorkWindows::accessKeysDifferWithinAWindow()
{
    QFETCH(QString, name);
    shell::MDIMain main;
    main.load(); // opens the databases the windows read
    m_fx->msgs->onDialog = [](QDialog *) { return int(QDialog::Rejected); };
    std::unique_ptr<QWidget> window(makeWindow(name));
    QVERIFY(window);
    QList<QKeySequence> keys = platform::accessKeys(window.get());
    std::sort(keys.begin(), keys.end());
    const auto twice = std::adjacent_find(keys.begin(), keys.end());
    QVERIFY2(twice == keys.end(), qPrintable(twice == keys.end() ? QString() : twice->toString()));
}

void TstWorkWindows::restoreClosesTheJobWindow_data()
{
    QTest::addColumn<bool>("stubborn");
    QTest::newRow("every window closes") << false;
    QTest::newRow("a window stays open") << true;
}

// A backup holds a job with four lines; the job then has three, and its window is open. After the
// restore no window shows the three; a window that refuses to close stops the restore.
void TstWorkWindows::restoreClosesTheJobWindow()
{
    QFETCH(bool, stubborn);
    shell::MDIMain w;
    showMain(w);
    QSqlDatabase db = app::mainDb();
    QVERIFY(exec(db, u"INSERT INTO 工程 VALUES (5, 'HT-1', '南苑小区', '城南', '甲方')"_s));
    for (int i = 1; i <= 4; ++i)
        QVERIFY(exec(db, u"INSERT INTO 工程门窗 VALUES (5, 7, ?, ?, '平开窗', 1500, 1200, '1500*1200', 1, '')"_s,
                     {50 + i, u"C%1"_s.arg(i)}));
    const QString backup = m_fx->dir->filePath(u"四樘.MBK"_s);
    QCOMPARE(app::BackupStore().backupTo(backup), app::StoreResult::Done);
    QVERIFY(exec(db, u"DELETE FROM 工程门窗 WHERE 编号 = 54"_s));

    w.ShowProjectWindow();
    auto *jobs = w.findChild<project::ui::FrmMCGCGL *>();
    jobs->lvw->setCurrentItem(jobs->lvw->topLevelItem(0));
    project::ui::FrmOpenGC *job = jobs->CmdOpen_Click();
    QVERIFY(job);
    QCOMPARE(job->lvw->topLevelItemCount(), 3);
    if (stubborn)
        w.mdiArea()->addSubWindow(new StubbornWindow)->show();

    m_fx->msgs->fileNames = {backup};
    m_fx->msgs->answers = {platform::MsgAnswer::Yes};
    m_fx->msgs->onDialog = [](QDialog *d) {
        if (d->objectName() == u"frmTools"_s)
            d->findChild<QPushButton *>(u"CmdRestore"_s)->click();
        return int(QDialog::Rejected);
    };
    w.ShowToolsWindow();

    QCOMPARE(testfixture::rowCount(db, u"工程门窗"_s), stubborn ? 3 : 4);
    const QList<QMdiSubWindow *> open = w.mdiArea()->subWindowList();
    QCOMPARE(open.size(), stubborn ? 1 : 0);
    if (stubborn)
        QVERIFY(!qobject_cast<project::ui::FrmOpenGC *>(open.first()->widget()));
    QCOMPARE(m_fx->msgs->texts().contains(u"数据恢复完毕！"_s), !stubborn);
}

void TstWorkWindows::refusedSourceKeepsTheDrawing_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("reason");
    const QString notADatabase = u"此文件不是数据库，或已损坏。"_s;
    QTest::newRow("restore from a file that is not a database") << false << u"junk"_s << notADatabase;
    QTest::newRow("restore from a database that is not a backup")
        << false << u"foreign"_s << u"此文件不是备份文件，其中没有要还原的数据表。"_s;
    QTest::newRow("restore from a newer version's backup") << false << u"newer"_s << u"由较新版本的 Velmorra 写入"_s;
    QTest::newRow("import of the live cl.mdb") << true << u"live"_s
                                              << u"不能导入当前正在使用的数据库，请选择旧版的数据库文件。"_s;
    QTest::newRow("import of the live cl.mdb through a link") << true << u"link"_s
                                                              << u"不能导入当前正在使用的数据库，请选择旧版的数据库文件。"_s;
    QTest::newRow("import of a file that is not a database") << true << u"junk"_s << notADatabase;
}

// A drawing with unsaved work is open; the chosen file cannot be restored or imported. It is
// refused with its reason, in Chinese, before anything is asked: the drawing stays open with its
// work.
void TstWorkWindows::refusedSourceKeepsTheDrawing()
{
    QFETCH(bool, import);
    QFETCH(QString, source);
    QFETCH(QString, reason);
    shell::MDIMain w;
    showMain(w);
    w.ShowDrawWindow();
    auto *draw = w.findChild<drawing::ui::FrmDraw *>();
    QVERIFY(draw);
    for (const QString &typed : {u"l"_s, u"1000,1000"_s, u"4000,1000"_s}) {
        QTest::keyClicks(draw->TxtCommand, typed);
        QTest::keyClick(draw->TxtCommand, Qt::Key_Return);
    }
    QTest::keyClick(draw->TxtCommand, Qt::Key_Escape);
    QVERIFY(draw->hasUnsavedChanges());
    const drawing::DrawingLists drawn = draw->picture().lists();
    QCOMPARE(drawn.LineLast, qint16(0));

    QString path = m_fx->dir->filePath(u"坏.MBK"_s);
    if (source == u"junk"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else if (source == u"foreign"_s || source == u"newer"_s) {
        // A database of other tables; a backup marked by a later version.
        if (source == u"newer"_s)
            QCOMPARE(app::BackupStore().backupTo(path), app::StoreResult::Done);
        QString err;
        QVERIFY(platform::openSqlite(u"tst-source"_s, path, &err, true));
        QVERIFY(exec(QSqlDatabase::database(u"tst-source"_s),
                     source == u"newer"_s ? u"PRAGMA user_version = %1"_s.arg(app::kSchemaVersion + 1)
                                          : u"CREATE TABLE 账目 (a INTEGER)"_s));
        platform::closeConnection(u"tst-source"_s);
    } else if (source == u"live"_s) {
        path = platform::dataFile(app::kMainFile);
    } else if (source == u"link"_s) {
        path = m_fx->dir->filePath(u"CL.MDB"_s);
        QVERIFY(QFile::link(platform::dataFile(app::kMainFile), path));
    }

    m_fx->msgs->fileNames = {path};
    m_fx->msgs->answers = {platform::MsgAnswer::Yes, platform::MsgAnswer::Yes};
    m_fx->msgs->onDialog = [import](QDialog *d) {
        if (d->objectName() == u"frmTools"_s)
            d->findChild<QPushButton *>(import ? u"CmdImport"_s : u"CmdRestore"_s)->click();
        return int(QDialog::Rejected);
    };
    w.ShowToolsWindow();

    QVERIFY(m_fx->msgs->fileNames.isEmpty());
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    const QString said = m_fx->msgs->lastText();
    QVERIFY2(said.startsWith(import ? u"无法打开数据库！"_s : u"无法打开备份文件："_s) || said.startsWith(reason),
             qPrintable(said));
    QVERIFY2(said.contains(reason), qPrintable(said));
    QVERIFY2(!said.contains(u"database"_s, Qt::CaseInsensitive) && !said.contains(u"Unable"_s), qPrintable(said));
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(w.findChild<drawing::ui::FrmDraw *>(), draw);
    QVERIFY(draw->hasUnsavedChanges());
    QCOMPARE(draw->picture().lists().LineLast, drawn.LineLast);
    QCOMPARE(draw->picture().lists().LineArr[0], drawn.LineArr[0]);
}

void TstWorkWindows::quittingKeepsAWorkbookTheUserSaved_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("one of two saved into") << true;
    QTest::newRow("none saved into") << false;
}

// Two exported workbooks are open in the spreadsheet program; the user typed into one and saved it
// there. 退出 keeps that one, in the documents folder, and says where; the other goes. With nothing
// saved into, nothing is said.
void TstWorkWindows::quittingKeepsAWorkbookTheUserSaved()
{
    QFETCH(bool, saved);
    QTemporaryDir root;
    const testfixture::PrivateHome home(root.path());
    shell::MDIMain w;
    showMain(w);
    platform::Workbook book;
    book.addSheet(u"采购"_s).setText(0, 0, u"采购数量"_s);
    QString typedInto, untouched;
    QVERIFY(platform::showWorkbook(&w, book, u"材料统计"_s, &typedInto));
    QVERIFY(platform::showWorkbook(&w, book, u"材料优化"_s, &untouched));
    QFile f(typedInto);
    QByteArray bytes;
    if (saved) {
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes = f.readAll() + QByteArray(300, '5');
        f.close();
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
    }

    m_fx->msgs->clear();
    w.findChild<QAction *>(u"mnuExit"_s)->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(!QFileInfo::exists(untouched));
    const QString kept = root.filePath(u"home/Documents/"_s + QFileInfo(typedInto).fileName());
    if (!saved) {
        QVERIFY(m_fx->msgs->shown.isEmpty());
        QVERIFY(!QFileInfo::exists(typedInto) && !QFileInfo::exists(kept));
        return;
    }
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"以下导出的工作簿在导出后修改并保存过，已保留在：\n"_s + kept});
    QFile k(kept);
    QVERIFY(k.open(QIODevice::ReadOnly));
    QCOMPARE(k.readAll(), bytes);
}

QTEST_MAIN(TstWorkWindows)
#include "tst_workwindows.moc"
