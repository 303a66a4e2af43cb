// The project, design, drawing and catalogue windows by keys alone, inside the main window: Enter
// on a row does what a double click does, a second Enter in 添加门窗 stores nothing, windows are
// copied between jobs, Esc cancels the choosers and copy windows, and Tab reads each window in order.
#include "../app/fixture.h"

#include "app/shared.h"
#include "catalogue/ui/browser.h"
#include "design/typestore.h"
#include "design/ui/frmcopygs.h"
#include "design/ui/frmdesign.h"
#include "design/ui/frmmcgs.h"
#include "design/ui/billlists.h"
#include "drawing/ui/frmopenpicture.h"
#include "project/projectstore.h"
#include "project/ui/common.h"
#include "project/ui/frmaddgcmc.h"
#include "project/ui/frmaddgczhmc.h"
#include "project/ui/frmcopygc.h"
#include "project/ui/frmmcgcgl.h"
#include "project/ui/frmopengc.h"
#include "shell/mdimain.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using design::BillKind;
using platform::MsgAnswer;

namespace {

// The window the keys are typed into: a modal dialog shown over the main window takes them even
// where the platform keeps the main window's focus widget as the application's.
QPointer<QWidget> g_keysTo;

QWidget *focused() { return g_keysTo ? g_keysTo->focusWidget() : QApplication::focusWidget(); }

struct KeysTo
{
    explicit KeysTo(QWidget *dialog) { g_keysTo = dialog; }
    ~KeysTo() { g_keysTo = nullptr; }
};

QString nameOf(const QWidget *w)
{
    return w ? QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() : u"none"_s;
}

// Tab until the focus is on `target`; false when it never comes.
bool tabTo(QWidget *target)
{
    for (int i = 0; i < 60 && focused() != target; ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    return focused() == target;
}

bool tabTo(QWidget *window, const QString &name) { return tabTo(window->findChild<QWidget *>(name)); }

// `b` reads after `a`: in a column further right, lower down, or to the right on the same row.
bool readsAfter(const QRect &a, const QRect &b)
{
    constexpr int slack = 4;
    if (b.left() >= a.right() - slack || b.top() >= a.bottom() - slack)
        return true;
    const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
    return sameRow && b.center().x() > a.center().x();
}

// Walks the Tab stops of `window` from the focused widget round to it again; every step reads
// forward except the one that wraps from the last stop back to the first.
void checkTabOrder(QWidget *window)
{
    QWidget *start = focused();
    QVERIFY2(start && window->isAncestorOf(start), qPrintable(nameOf(start)));
    QList<QWidget *> stops{start};
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(stops.constLast(), Qt::Key_Tab);
        QWidget *next = focused();
        QVERIFY2(next && window->isAncestorOf(next), qPrintable(nameOf(next)));
        if (next == start)
            break;
        QVERIFY2(!stops.contains(next), qPrintable(u"Tab never comes back to "_s + nameOf(start)));
        stops << next;
    }
    QVERIFY(stops.size() > 2);
    QStringList backward;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget *a = stops.at(i);
        QWidget *b = stops.at((i + 1) % stops.size());
        const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
        if (!readsAfter(ra, rb))
            backward << nameOf(a) + u" -> "_s + nameOf(b);
    }
    QVERIFY2(backward.size() <= 1, qPrintable(backward.join(u"; "_s)));
}

} // namespace

class TstWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void billRowByEnter();
    void secondEnterInAddStoresNothing();
    void copyWindowsBetweenJobs();
    void escapeCancelsChoosersAndCopies_data();
    void escapeCancelsChoosersAndCopies();
    void tabReadsTheWindow_data();
    void tabReadsTheWindow();

private:
    void showMain(shell::MDIMain &w);
    // Maker 本厂, series 60, type 推拉窗 (no drawing) with one profile row; returns the type.
    qint64 addType();
    qint64 addJob(const QString &name);
    // F5 opens the job list; Tab reaches its list. Null when it did not.
    project::ui::FrmMCGCGL *openJobList(shell::MDIMain &w);

    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstWindowKeys::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp());
    app::CurUserAuth = u"111111111111"_s;
}

void TstWindowKeys::cleanup() { m_fx.reset(); }

void TstWindowKeys::showMain(shell::MDIMain &w)
{
    w.load();
    w.resize(1366, 740);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

qint64 TstWindowKeys::addType()
{
    design::TypeStore types;
    const auto maker = types.addMaker(u"本厂"_s);
    const auto series = maker ? types.addSeries(*maker, u"60"_s) : std::nullopt;
    const auto type = series ? types.addType(*series, u"推拉窗"_s, 0) : std::nullopt;
    if (!type)
        return 0;
    design::Bill bill;
    bill.of(BillKind::Profile) = {{u"框"_s, u"KL60"_s, u"2"_s, u"B"_s}};
    return types.saveBill(*type, bill) ? *type : 0;
}

qint64 TstWindowKeys::addJob(const QString &name)
{
    return project::ProjectStore().addJob({0, u"HT"_s, name, u"地点"_s, u"甲方"_s}).value_or(0);
}

project::ui::FrmMCGCGL *TstWindowKeys::openJobList(shell::MDIMain &w)
{
    QTest::keyClick(&w, Qt::Key_F5);
    auto *jobs = w.findChild<project::ui::FrmMCGCGL *>();
    if (!jobs || !QTest::qWaitFor([jobs] { return jobs->isActiveWindow(); }) || !tabTo(jobs->lvw))
        return nullptr;
    return jobs;
}

// 门窗设计 opens the bill editor of the type Enter is pressed on; the editor starts in the
// catalogue; Enter on a bill row opens the row editor, where a formula is typed and kept, and
// 保存退出 stores it.
void TstWindowKeys::billRowByEnter()
{
    const qint64 type = addType();
    QVERIFY(type > 0);
    shell::MDIMain w;
    showMain(w);
    QTest::keyClick(&w, Qt::Key_F4);
    auto *types = w.findChild<design::FrmDesign *>();
    QVERIFY(types);
    QTRY_VERIFY(types->isActiveWindow());
    QCOMPARE(focused(), types->tree());
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(types->tree(), key);
    QCOMPARE(design::FrmDesign::nodeTag(types->selectedNode()), u"3"_s + QString::number(type));
    QTest::keyClick(types->tree(), Qt::Key_Return);
    auto *editor = w.findChild<design::FrmMCGS *>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isActiveWindow());
    QCOMPARE(focused(), editor->browser()->tree());

    QTreeWidget *profiles = editor->list(BillKind::Profile);
    QVERIFY(tabTo(profiles));
    QCOMPARE(profiles->currentItem(), profiles->topLevelItem(0));
    QTest::keyClick(profiles, Qt::Key_Return);
    QVERIFY(editor->editedBillRow());
    QCOMPARE(focused()->objectName(), u"Text10"_s);
    // 型材规格 names the catalogue item and is passed over: Enter reaches 数量公式, then 长度公式.
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(focused()->objectName(), u"Text12"_s);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(focused()->objectName(), u"Text13"_s);
    QTest::keyClicks(focused(), u"B-2*50"_s);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(focused()->objectName(), u"cmdOK"_s);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(profiles->topLevelItem(0)->text(3), u"B-2*50"_s);

    // Delete on the row removes it from the list, as 移除 does; the stored bill keeps it until saved.
    profiles->setFocus();
    QTest::keyClick(profiles, Qt::Key_Delete);
    QCOMPARE(profiles->topLevelItemCount(), 0);
    QCOMPARE(design::TypeStore().loadBill(type)->of(BillKind::Profile).size(), 1);
    m_fx->msgs->answers = {MsgAnswer::No}; // 是否要保存？ answered 否
    QVERIFY(tabTo(editor, u"CmdExit"_s));
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_VERIFY(!w.findChild<design::FrmMCGS *>());

    QTest::keyClick(types->tree(), Qt::Key_Return);
    editor = w.findChild<design::FrmMCGS *>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isActiveWindow());
    profiles = editor->list(BillKind::Profile);
    QCOMPARE(profiles->topLevelItem(0)->text(3), u"B"_s);
    QVERIFY(tabTo(profiles));
    QTest::keyClick(profiles, Qt::Key_Return);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClicks(focused(), u"B/2"_s);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(focused(), Qt::Key_Return);
    QVERIFY(tabTo(editor, u"CmdSave"_s));
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_VERIFY(!w.findChild<design::FrmMCGS *>());
    QCOMPARE(design::TypeStore().loadBill(type)->of(BillKind::Profile).at(0)[3], u"B/2"_s);
}

// From the job list to a job's window and its 添加门窗, all by keys: the line is stored once; the
// second Enter on 添加 is refused and names the width, which takes the focus. Enter on the job
// window's row opens 编辑门窗, Delete asks before deleting.
void TstWindowKeys::secondEnterInAddStoresNothing()
{
    QVERIFY(addType() > 0);
    const qint64 job = addJob(u"滨江"_s);
    shell::MDIMain w;
    showMain(w);
    project::ui::FrmMCGCGL *jobs = openJobList(w);
    QVERIFY(jobs);
    QCOMPARE(jobs->lvw->currentItem()->text(4), QString::number(job));
    QTest::keyClick(jobs->lvw, Qt::Key_Return);
    auto *lines = w.findChild<project::ui::FrmOpenGC *>();
    QVERIFY(lines);
    QTRY_VERIFY(lines->isActiveWindow());

    QStringList titles;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        auto *dlg = static_cast<project::ui::FrmAddGCMC *>(d);
        const KeysTo keys(dlg);
        titles << dlg->windowTitle();
        dlg->show();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            if (dlg->Tag == u"2"_s)
                return;
            dlg->Tvw->setFocus();
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down})
                QTest::keyClick(dlg->Tvw, key);
            QCOMPARE(dlg->Text1[0]->text(), u"推拉窗"_s);
            QVERIFY(tabTo(dlg->Text1[1]));
            for (const QString &text : {u"F1"_s, u"1500"_s, u"1200"_s, u"2"_s, u"-"_s}) {
                QTest::keyClicks(focused(), text);
                QTest::keyClick(focused(), Qt::Key_Return);
            }
            QCOMPARE(focused(), dlg->CmdAdd);
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(project::ProjectStore().loadLines(job)->size(), 1);
            QCOMPARE(focused(), dlg->CmdAdd);
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(m_fx->msgs->lastText(), u"制作尺寸宽必须大于0！"_s);
            QCOMPARE(focused(), dlg->Text1[2]);
            QCOMPARE(project::ProjectStore().loadLines(job)->size(), 1);
        }();
        QTest::keyClick(focused(), Qt::Key_E, Qt::AltModifier); // 退出 [&E]
        return dlg->result();
    };
    QVERIFY(tabTo(lines, u"CmdAdd"_s));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(titles, QStringList{u"添加门窗"_s});
    QCOMPARE(lines->lvw->topLevelItemCount(), 1);

    QVERIFY(tabTo(lines->lvw));
    QTest::keyClick(lines->lvw, Qt::Key_Return);
    QCOMPARE(titles, (QStringList{u"添加门窗"_s, u"编辑门窗"_s}));
    m_fx->msgs->answers = {MsgAnswer::No};
    QTest::keyClick(lines->lvw, Qt::Key_Delete);
    QCOMPARE(m_fx->msgs->shown.constLast().defaultButton, platform::MsgDefault::No);
    QCOMPARE(lines->lvw->topLevelItemCount(), 1);
    QCOMPARE(project::ProjectStore().loadLines(job)->size(), 1);
}

// 复制工程门窗 by keys: the source job's lines follow the job row moved to with the arrows, two
// lines are chosen and saved into the target job; Esc leaves a second copy window without writing.
void TstWindowKeys::copyWindowsBetweenJobs()
{
    const qint64 source = addJob(u"源"_s);
    const qint64 target = addJob(u"目标"_s);
    project::ProjectStore store;
    for (const QString &name : {u"C1"_s, u"C2"_s})
        QVERIFY(store.addPlainLine(source, 1, {name, u"一层"_s, u"1500"_s, u"1200"_s, u"1"_s, u"-"_s}, {}));
    shell::MDIMain w;
    showMain(w);
    project::ui::FrmMCGCGL *jobs = openJobList(w);
    QVERIFY(jobs);
    QTest::keyClick(jobs->lvw, Qt::Key_Down);
    QCOMPARE(jobs->lvw->currentItem()->text(4), QString::number(target));

    int opened = 0;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        auto *dlg = static_cast<project::ui::FrmCopyGC *>(d);
        const KeysTo keys(dlg);
        ++opened;
        dlg->show();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            QCOMPARE(focused(), dlg->Lvw1);
            QTest::keyClick(dlg->Lvw1, Qt::Key_Home);
            QCOMPARE(dlg->Lvw2->topLevelItemCount(), 2);
            QTest::keyClick(dlg->Lvw1, Qt::Key_Down); // the target job: no lines until the copy
            QCOMPARE(dlg->Lvw2->topLevelItemCount(), opened == 1 ? 0 : 2);
            QTest::keyClick(dlg->Lvw1, Qt::Key_Up);
            QCOMPARE(dlg->Lvw2->topLevelItemCount(), 2);
            if (opened > 1)
                return;
            QTest::keyClick(focused(), Qt::Key_Tab);
            QCOMPARE(focused(), dlg->Lvw2);
            QTest::keyClick(dlg->Lvw2, Qt::Key_Home);
            QVERIFY(dlg->Lvw2->topLevelItem(0)->isSelected());
            QTest::keyClick(focused(), Qt::Key_Tab);
            QCOMPARE(focused(), dlg->CmdSelect);
            QTest::keyClick(focused(), Qt::Key_Return);
            QTest::keyClick(focused(), Qt::Key_Backtab);
            QTest::keyClick(dlg->Lvw2, Qt::Key_Down);
            QTest::keyClick(dlg->Lvw2, Qt::Key_Tab);
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(dlg->Lvw3->topLevelItemCount(), 2);
            QVERIFY(tabTo(dlg->CmdSave));
            QTest::keyClick(focused(), Qt::Key_Return);
        }();
        if (dlg->isVisible())
            QTest::keyClick(focused(), Qt::Key_Escape);
        return dlg->result();
    };
    QVERIFY(tabTo(jobs, u"CmdCopyGCMC"_s));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(opened, 1);
    const std::optional<QList<project::JobLine>> copied = project::ProjectStore().loadLines(target);
    QVERIFY(copied);
    QCOMPARE(copied->size(), 2);
    QCOMPARE(copied->at(0).fields.name, u"C1"_s);
    QCOMPARE(copied->at(1).fields.name, u"C2"_s);

    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(opened, 2);
    QCOMPARE(project::ProjectStore().loadLines(target)->size(), 2);
}

void TstWindowKeys::escapeCancelsChoosersAndCopies_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("打开门窗图") << u"frmOpenPicture"_s;
    QTest::newRow("复制工程门窗") << u"frmCopyGC"_s;
    QTest::newRow("复制公式") << u"frmCopyGS"_s;
}

void TstWindowKeys::escapeCancelsChoosersAndCopies()
{
    QFETCH(QString, dialog);
    std::unique_ptr<QDialog> d;
    if (dialog == u"frmOpenPicture")
        d = std::make_unique<drawing::ui::frmOpenPicture>();
    else if (dialog == u"frmCopyGC")
        d = std::make_unique<project::ui::FrmCopyGC>(QString::number(addJob(u"J"_s)));
    else
        d = std::make_unique<design::FrmCopyGS>();
    d->show();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QTest::keyClick(focused() ? focused() : d.get(), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

void TstWindowKeys::tabReadsTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("添加门窗") << u"plain add"_s;
    QTest::newRow("编辑门窗") << u"plain edit"_s;
    QTest::newRow("组合窗 添加") << u"combined add"_s;
    QTest::newRow("门窗设计") << u"design"_s;
    QTest::newRow("门窗设计, a type selected") << u"design type"_s;
    QTest::newRow("门窗公式设计") << u"bill"_s;
    QTest::newRow("门窗公式设计, a row open") << u"bill row"_s;
}

// Every Tab goes right on the same row or down, whichever controls are switched off.
void TstWindowKeys::tabReadsTheWindow()
{
    QFETCH(QString, window);
    const qint64 type = addType();
    QVERIFY(type > 0);
    const qint64 job = addJob(u"J"_s);
    QTreeWidget list;
    std::unique_ptr<QWidget> w;
    QWidget *start = nullptr;
    if (window.startsWith(u"plain")) {
        auto dlg = std::make_unique<project::ui::FrmAddGCMC>();
        if (window == u"plain add") {
            QVERIFY(dlg->prepareAdd(QString::number(job), &list));
            start = dlg->Tvw;
        } else {
            QVERIFY(project::ProjectStore().addPlainLine(job, type, {u"C1"_s, u"一层"_s, u"1500"_s, u"1200"_s, u"1"_s, u"-"_s}, {}));
            const std::optional<QList<project::JobLine>> lines = project::ProjectStore().loadLines(job);
            QVERIFY(lines);
            for (const project::JobLine &line : *lines)
                list.addTopLevelItem(project::ui::lineItem(line));
            QVERIFY(dlg->prepareEdit(&list, list.topLevelItem(0)));
            start = dlg->Text1[0];
        }
        w = std::move(dlg);
    } else if (window == u"combined add") {
        auto dlg = std::make_unique<project::ui::FrmAddGCZHMC>();
        QVERIFY(dlg->prepareAdd(QString::number(job), &list));
        start = dlg->Tvw;
        w = std::move(dlg);
    } else if (window.startsWith(u"design")) {
        auto design = std::make_unique<design::FrmDesign>();
        if (window == u"design type") {
            design->tree()->expandAll();
            design->tree()->setCurrentItem(design->nodeByTag(u"3"_s + QString::number(type)));
        }
        start = design->tree();
        w = std::move(design);
    } else {
        auto editor = std::make_unique<design::FrmMCGS>(type);
        QVERIFY(design::LoadMCBillLists(editor->lists(), type));
        if (window == u"bill row") {
            editor->list(BillKind::Profile)->setCurrentItem(editor->list(BillKind::Profile)->topLevelItem(0));
            editor->editSelectedRow(editor->list(BillKind::Profile));
        }
        start = editor->browser()->tree();
        w = std::move(editor);
    }
    w->resize(1100, 680);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    start->setFocus(Qt::TabFocusReason);
    checkTabOrder(w.get());
}

QTEST_MAIN(TstWindowKeys)
#include "tst_windowkeys.moc"
