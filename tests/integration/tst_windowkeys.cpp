// The windows by keys alone, inside the main window: Enter on a row does what a double click does,
// a second Enter in 添加门窗 stores nothing, windows are copied between jobs, a receipt and an issue
// are filled, Esc cancels the dialogs and answers 取消 to a save question, the type tree keeps the
// focus after its commands, and Tab reads each window in order.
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
#include "platform/lists.h"
#include "platform/mdi.h"
#include "shell/mdimain.h"
#include "warehouse/billstore.h"
#include "warehouse/warehousestore.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

using namespace Qt::StringLiterals;
using design::BillKind;
using testfixture::exec;
using platform::MsgAnswer;

namespace {

// The window the keys are typed into: a modal dialog shown over the main window takes them even
// where the platform keeps the main window's focus widget as the application's.
QPointer<QWidget> g_keysTo;

QWidget *focused() { return g_keysTo ? g_keysTo->focusWidget() : QApplication::focusWidget(); }

// The keys go to `dialog` until it is done; then to the window they went to before, which is
// active again as it is when a modal dialog closes (a dialog opened from another dialog hands the
// keys back to it).
struct KeysTo
{
    explicit KeysTo(QWidget *dialog) : before(g_keysTo), active(QApplication::activeWindow()) { g_keysTo = dialog; }
    ~KeysTo()
    {
        g_keysTo = before;
        if (active && active->isVisible()) {
            active->activateWindow();
            // A window that stays inactive fails the next step that sends it keys, not this one.
            (void)QTest::qWaitFor([this] { return QApplication::activeWindow() == active; });
        }
    }
    QPointer<QWidget> before;
    QPointer<QWidget> active;
};

// A dialog handed to the seam becomes the active window, as exec makes it: the keys of its window,
// its access keys among them, reach it (and it alone).
bool activate(QDialog *d)
{
    d->setWindowModality(Qt::ApplicationModal);
    d->show();
    d->activateWindow();
    return QTest::qWaitFor([d] { return QApplication::activeWindow() == d; });
}

// Down a tree by the arrow keys, opening each node on the way, until `reached` holds for the current
// node; false when it never does.
bool walkTreeTo(QTreeWidget *tree, const std::function<bool(const QTreeWidgetItem *)> &reached)
{
    for (int i = 0; i < 12 && !(tree->currentItem() && reached(tree->currentItem())); ++i) {
        const QTreeWidgetItem *node = tree->currentItem();
        QTest::keyClick(tree, node && node->childCount() > 0 && !node->isExpanded() ? Qt::Key_Right : Qt::Key_Down);
    }
    return tree->currentItem() && reached(tree->currentItem());
}

// Where a key for the main window goes: its focused control, or the window itself.
QWidget *keysIn(QWidget *main) { return focused() ? focused() : main; }

// Alt and the menu's letter open a menu of the main window; Down `steps` times and Enter run an item.
void runMenuItem(QWidget *main, Qt::Key letter, int steps)
{
    QTest::keyClick(keysIn(main), letter, Qt::AltModifier);
    QWidget *menu = QApplication::activePopupWidget();
    if (!menu)
        return;
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
}

// Presses `key` in the message box that the next step opens (the real one, not the script); the
// box's text is written to `seen`.
void pressInNextMessageBox(Qt::Key key, QString *seen)
{
    QTimer::singleShot(0, [key, seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *seen = box->text();
            QTest::keyClick(box, key);
        }
    });
}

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
    void escapeClosesEachDialog_data();
    void escapeClosesEachDialog();
    void warehouseBillsByKeys();
    void escapeOnTheSaveQuestionKeepsTheRows_data();
    void escapeOnTheSaveQuestionKeepsTheRows();
    void typedBillAsksOnCtrlF4_data();
    void typedBillAsksOnCtrlF4();
    void typeTreeKeepsTheFocus();

private:
    void showMain(shell::MDIMain &w);
    // F4 opens 门窗设计; the arrow keys reach the node tagged `tag`. Null when they did not.
    design::FrmDesign *openTypeTree(shell::MDIMain &w, const QString &tag);
    // 门窗设计 and Enter on the type open its bill editor. Null when they did not.
    design::FrmMCGS *openBillEditor(shell::MDIMain &w, qint64 type);
    // The dialogs the next steps open, each the active window with the keys going to it, are driven
    // by `steps`; their names go to `opened` as they open.
    void driveDialogs(const std::function<void(QDialog *)> &steps, QStringList *opened = nullptr);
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

design::FrmDesign *TstWindowKeys::openTypeTree(shell::MDIMain &w, const QString &tag)
{
    QTest::keyClick(keysIn(&w), Qt::Key_F4);
    auto *types = w.findChild<design::FrmDesign *>();
    if (!types || !QTest::qWaitFor([types] { return types->isActiveWindow(); }) || focused() != types->tree())
        return nullptr;
    const bool reached = walkTreeTo(types->tree(), [&tag](const QTreeWidgetItem *node) {
        return design::FrmDesign::nodeTag(node) == tag;
    });
    return reached ? types : nullptr;
}

design::FrmMCGS *TstWindowKeys::openBillEditor(shell::MDIMain &w, qint64 type)
{
    design::FrmDesign *types = openTypeTree(w, u"3"_s + QString::number(type));
    if (!types)
        return nullptr;
    QTest::keyClick(types->tree(), Qt::Key_Return);
    auto *editor = w.findChild<design::FrmMCGS *>();
    if (!editor || !QTest::qWaitFor([editor] { return editor->isActiveWindow(); }))
        return nullptr;
    return editor;
}

void TstWindowKeys::driveDialogs(const std::function<void(QDialog *)> &steps, QStringList *opened)
{
    m_fx->msgs->onDialog = [steps, opened](QDialog *d) {
        const KeysTo keys(d);
        if (opened)
            *opened << d->objectName();
        [&] {
            QVERIFY(activate(d));
            steps(d);
        }();
        return d->result();
    };
}

project::ui::FrmMCGCGL *TstWindowKeys::openJobList(shell::MDIMain &w)
{
    QTest::keyClick(keysIn(&w), Qt::Key_F5);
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
    // The work goes on in the list, on the row; 取消 (Alt+C) of another edit brings it back there too.
    QCOMPARE(focused(), profiles);
    QTest::keyClick(profiles, Qt::Key_Return);
    QTest::keyClicks(focused(), u"9"_s);
    QTest::keyClick(focused(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!editor->editedBillRow());
    QCOMPARE(focused(), profiles);
    QCOMPARE(profiles->topLevelItem(0)->text(0), u"框"_s);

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
    QTest::newRow("门窗设计 in the main window") << u"design main"_s;
    QTest::newRow("门窗公式设计 in the main window") << u"bill main"_s;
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
    if (window.endsWith(u" main")) {
        // A work window as the user has it: maximised in the main window, its menus and toolbar
        // about it.
        shell::MDIMain main;
        showMain(main);
        QWidget *work = w.release();
        work->setAttribute(Qt::WA_DeleteOnClose);
        platform::addSubWindow(main.mdiArea(), work)->showMaximized();
        QTRY_VERIFY(work->isActiveWindow());
        start->setFocus(Qt::TabFocusReason);
        checkTabOrder(work);
        return;
    }
    w->resize(1100, 680);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    start->setFocus(Qt::TabFocusReason);
    checkTabOrder(w.get());
}

void TstWindowKeys::escapeClosesEachDialog_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("设置") << u"frmSetting"_s;
    QTest::newRow("备份/恢复") << u"frmTools"_s;
    QTest::newRow("用户管理") << u"frmUserMng"_s;
    QTest::newRow("更改密码") << u"frmUserChangPwd"_s;
    QTest::newRow("入库单的一行") << u"frmEnterData"_s;
    QTest::newRow("选取出库材料") << u"FrmPostData"_s;
    QTest::newRow("打开门窗图") << u"frmOpenPicture"_s;
    QTest::newRow("复制工程门窗") << u"frmCopyGC"_s;
    QTest::newRow("复制公式") << u"frmCopyGS"_s;
}

// Each dialog, opened by keys from the main window, closes on Esc from the control that has the
// focus when it opens, as its cancel or close command does: nothing is asked or written, and the
// window it was opened from stays open.
void TstWindowKeys::escapeClosesEachDialog()
{
    QFETCH(QString, dialog);
    const qint64 type = addType();
    QVERIFY(type > 0);
    QVERIFY(addJob(u"J"_s) > 0);
    shell::MDIMain w;
    showMain(w);

    QStringList opened;
    bool closed = false;
    driveDialogs([&](QDialog *d) {
        const QString name = d->objectName();
        if (name == dialog) {
            QTest::keyClick(focused() ? focused() : d, Qt::Key_Escape);
            closed = !d->isVisible() && d->result() == QDialog::Rejected;
            return;
        }
        // A dialog on the way: its access key opens the next one, and it stays open until its own
        // 取消.
        const Qt::Key next = name == u"frmInputMC" ? Qt::Key_O : Qt::Key_A;
        QTest::keyClick(focused(), next, Qt::AltModifier);
        QTRY_VERIFY(opened.contains(dialog));
        QVERIFY(d->isVisible());
        QVERIFY(activate(d));
        QTest::keyClick(focused(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!d->isVisible());
    }, &opened);

    if (dialog == u"frmSetting") {
        QTest::keyClick(keysIn(&w), Qt::Key_S, Qt::ControlModifier);
    } else if (dialog == u"frmTools") {
        QTest::keyClick(keysIn(&w), Qt::Key_M, Qt::ControlModifier);
    } else if (dialog == u"frmUserMng" || dialog == u"frmUserChangPwd") {
        runMenuItem(&w, Qt::Key_U, dialog == u"frmUserMng" ? 0 : 1);
    } else if (dialog == u"frmEnterData") {
        QTest::keyClick(keysIn(&w), Qt::Key_I, Qt::ControlModifier);
    } else if (dialog == u"FrmPostData") {
        QTest::keyClick(keysIn(&w), Qt::Key_O, Qt::ControlModifier);
    } else if (dialog == u"frmOpenPicture") {
        // 新建门窗 under the series, and there 打开门窗图 (Alt+O).
        design::FrmDesign *types = openTypeTree(w, u"2"_s + QString::number(design::TypeStore().type(type)->seriesId));
        QVERIFY(types);
        QVERIFY(tabTo(types, u"CmdAddMC"_s));
        QTest::keyClick(focused(), Qt::Key_Return);
    } else if (dialog == u"frmCopyGC") {
        project::ui::FrmMCGCGL *jobs = openJobList(w);
        QVERIFY(jobs);
        QVERIFY(tabTo(jobs, u"CmdCopyGCMC"_s));
        QTest::keyClick(focused(), Qt::Key_Return);
    } else {
        design::FrmMCGS *editor = openBillEditor(w, type);
        QVERIFY(editor);
        QVERIFY(tabTo(editor, u"CmdCopy"_s));
        QTest::keyClick(focused(), Qt::Key_Return);
    }
    QVERIFY2(opened.contains(dialog), qPrintable(opened.join(u", "_s)));
    QVERIFY(closed);
    QCOMPARE(m_fx->msgs->texts(), QStringList());
    QVERIFY(w.isVisible());
}

// A receipt and an issue from the main window by keys: Ctrl+I, the header by its Enter chain, a line
// typed into 添加 (Alt+A), 确定 (Alt+Y); Ctrl+O, 添加, the stock kind and row by the arrow keys and
// Enter, the quantity and 添加, Esc back to the bill, its header and 确定.
void TstWindowKeys::warehouseBillsByKeys()
{
    shell::MDIMain w;
    showMain(w);
    QStringList opened;
    driveDialogs([&](QDialog *d) {
        const QString name = d->objectName();
        const auto typeAlong = [](const QStringList &texts) {
            for (const QString &text : texts) {
                QTest::keyClicks(focused(), text);
                QTest::keyClick(focused(), Qt::Key_Return);
            }
        };
        if (name == u"FrmEnter" || name == u"FrmPost") {
            const bool receipt = name == u"FrmEnter";
            QCOMPARE(focused()->objectName(), receipt ? u"TxtLLLY"_s : u"TxtYT"_s);
            typeAlong(receipt ? QStringList{u"Mill"_s, u"B2"_s, u"A-7"_s, u"Li"_s} : QStringList{u"B2"_s, u"W5"_s, u"Z6"_s});
            QCOMPARE(focused()->objectName(), u"TxtRQ"_s);
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(focused()->objectName(), u"OKButton"_s);
            const qsizetype before = opened.size();
            QTest::keyClick(focused(), Qt::Key_A, Qt::AltModifier);
            QTRY_COMPARE(opened.size(), before + 1);
            QVERIFY(activate(d));
            QCOMPARE(d->findChild<QTreeWidget *>(u"lvw"_s)->topLevelItemCount(), 1);
            QTest::keyClick(focused(), Qt::Key_Y, Qt::AltModifier);
            QTRY_VERIFY(!d->isVisible());
            QCOMPARE(d->result(), int(QDialog::Accepted));
        } else if (name == u"frmEnterData") {
            QCOMPARE(focused()->objectName(), u"TxtMC"_s);
            typeAlong({u"KL"_s, u"A60"_s, u"m"_s, u"12.5"_s, u"20"_s});
            QCOMPARE(focused()->objectName(), u"CmbZL"_s);
            QTest::keyClick(focused(), Qt::Key_Down); // 型材, the first kind
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(focused()->objectName(), u"OKButton"_s);
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(d->result(), int(QDialog::Accepted));
        } else if (name == u"FrmPostData") {
            auto *kinds = d->findChild<QComboBox *>(u"CmbZL"_s);
            QCOMPARE(focused(), kinds);
            QTest::keyClick(kinds, Qt::Key_Down);
            QCOMPARE(kinds->currentText(), u"型材"_s);
            QTest::keyClick(kinds, Qt::Key_Tab);
            auto *stock = d->findChild<QTreeWidget *>(u"LvwR"_s);
            QCOMPARE(focused(), stock);
            QCOMPARE(platform::selectedItem(stock), stock->topLevelItem(0));
            QTest::keyClick(stock, Qt::Key_Return);
            QCOMPARE(focused()->objectName(), u"TxtSL"_s);
            typeAlong({u"8"_s});
            QCOMPARE(focused()->objectName(), u"OKButton"_s);
            QTest::keyClick(focused(), Qt::Key_Return);
            QTest::keyClick(focused(), Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        }
    }, &opened);
    QTest::keyClick(keysIn(&w), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(opened, (QStringList{u"FrmEnter"_s, u"frmEnterData"_s}));
    QTest::keyClick(keysIn(&w), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(opened, (QStringList{u"FrmEnter"_s, u"frmEnterData"_s, u"FrmPost"_s, u"FrmPostData"_s}));
    QCOMPARE(m_fx->msgs->texts(), QStringList());

    const std::optional<QList<warehouse::StockItem>> stock = warehouse::BillStore().StockItems(u"型材"_s);
    QVERIFY(stock);
    QCOMPARE(stock->size(), 1);
    QCOMPARE(stock->at(0).name, u"KL"_s);
    QCOMPARE(stock->at(0).stock, 12.0);
}

void TstWindowKeys::escapeOnTheSaveQuestionKeepsTheRows_data()
{
    QTest::addColumn<QString>("close");
    QTest::newRow("退出") << u"CmdExit"_s;
    QTest::newRow("Ctrl+F4") << u"Ctrl+F4"_s;
    QTest::newRow("退出 of the program, Ctrl+X") << u"Ctrl+X"_s;
}

// A profile picked into the bill by keys is unsaved work: Esc on "是否要保存？" is 取消, whichever
// way the window was being closed. The editor stays open with its rows, the program too, and
// nothing is written.
void TstWindowKeys::escapeOnTheSaveQuestionKeepsTheRows()
{
    QFETCH(QString, close);
    const qint64 type = addType();
    QVERIFY(type > 0);
    QVERIFY(exec(app::mainDb(), u"INSERT INTO 材料厂家 (编号, 厂家名称, 厂家类别) VALUES (1, 'Mill', 1)"_s));
    QVERIFY(exec(app::mainDb(), u"INSERT INTO 型材系列 VALUES (1, 1, 'S60')"_s));
    QVERIFY(exec(app::mainDb(), u"INSERT INTO 型材 (系列编号, 编号, 型材名称, 型材型号) VALUES (1, 1, 'KL', '60-01')"_s));
    shell::MDIMain w;
    showMain(w);
    QPointer<design::FrmMCGS> editor = openBillEditor(w, type);
    QVERIFY(editor);

    // The catalogue tree down to the series, Tab to its list, Enter on the profile: 选入.
    QTreeWidget *catalogue = editor->browser()->tree();
    QCOMPARE(focused(), catalogue);
    QVERIFY(walkTreeTo(catalogue, [](const QTreeWidgetItem *node) { return node->text(0) == u"S60"_s; }));
    QVERIFY(tabTo(editor->browser()->list()));
    QTest::keyClick(focused(), Qt::Key_Return);
    QTreeWidget *profiles = editor->list(BillKind::Profile);
    QCOMPARE(profiles->topLevelItemCount(), 2);
    QCOMPARE(profiles->topLevelItem(1)->text(1), u"60-01"_s);

    platform::installMessages(new platform::QtMessages);
    QString asked;
    pressInNextMessageBox(Qt::Key_Escape, &asked);
    if (close == u"CmdExit") {
        QVERIFY(tabTo(editor, close));
        QTest::keyClick(focused(), Qt::Key_Return);
    } else {
        QTest::keyClick(focused(), close == u"Ctrl+X" ? Qt::Key_X : Qt::Key_F4, Qt::ControlModifier);
    }
    m_fx->msgs = platform::installScriptedMessages();
    QCOMPARE(asked, u"是否要保存？"_s);
    QVERIFY(editor);
    QVERIFY(w.isVisible());
    QCOMPARE(profiles->topLevelItemCount(), 2);
    QCOMPARE(design::TypeStore().loadBill(type)->of(BillKind::Profile).size(), 1);
    m_fx->msgs->answers = {MsgAnswer::No};
}

void TstWindowKeys::typedBillAsksOnCtrlF4_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::newRow("入库单") << true;
    QTest::newRow("出库单") << false;
}

// A bill opened from the main window holds its first typed box: Ctrl+F4, the key that closes a work
// window, asks "是否要保存？"; 取消 keeps the bill with what was typed, 否 closes it and stores nothing.
void TstWindowKeys::typedBillAsksOnCtrlF4()
{
    QFETCH(bool, receipt);
    shell::MDIMain w;
    showMain(w);
    bool checked = false;
    driveDialogs([&](QDialog *d) {
        QTest::keyClicks(focused(), u"B2"_s);
        auto *typed = qobject_cast<QLineEdit *>(focused());
        QVERIFY(typed);
        m_fx->msgs->answers = {MsgAnswer::Cancel};
        QTest::keyClick(focused(), Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(m_fx->msgs->texts(), QStringList{u"是否要保存？"_s});
        QCOMPARE(m_fx->msgs->shown[0].buttons, platform::MsgButtons::YesNoCancel);
        QVERIFY(d->isVisible());
        QCOMPARE(typed->text(), u"B2"_s);
        m_fx->msgs->answers = {MsgAnswer::No};
        QTest::keyClick(focused(), Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(m_fx->msgs->shown.size(), 2);
        QVERIFY(!d->isVisible());
        checked = true;
    });
    QTest::keyClick(keysIn(&w), receipt ? Qt::Key_I : Qt::Key_O, Qt::ControlModifier);
    QVERIFY(checked);
    QVERIFY(w.isVisible());
    QCOMPARE(testfixture::rowCount(warehouse::ckDb(), receipt ? u"入库单"_s : u"出库单"_s), 0);
}

// In 门窗设计 the work goes on in the tree: after a type is deleted by its button the tree has the
// focus again, not a button further down (at last 返回); after a series is added (its dialog by
// Enter) the new node is current and the tree has the focus; Delete there asks, No the default,
// and leaves the focus in the tree.
void TstWindowKeys::typeTreeKeepsTheFocus()
{
    const qint64 type = addType();
    QVERIFY(type > 0);
    const qint64 series = design::TypeStore().type(type)->seriesId;
    shell::MDIMain w;
    showMain(w);
    design::FrmDesign *types = openTypeTree(w, u"3"_s + QString::number(type));
    QVERIFY(types);

    m_fx->msgs->answers = {MsgAnswer::Yes};
    QVERIFY(tabTo(types, u"CmdDelMC"_s));
    QTest::keyClick(focused(), Qt::Key_Return);
    QVERIFY(!types->nodeByTag(u"3"_s + QString::number(type)));
    QCOMPARE(focused(), types->tree());

    types->tree()->setCurrentItem(types->nodeByTag(u"2"_s + QString::number(series)));
    driveDialogs([&](QDialog *) {
        QTest::keyClicks(focused(), u"S70"_s);
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused()->objectName(), u"OKButton"_s);
        QTest::keyClick(focused(), Qt::Key_Return);
    });
    QVERIFY(tabTo(types, u"CmdAddXL"_s));
    QTest::keyClick(focused(), Qt::Key_Return);
    QTreeWidgetItem *added = types->selectedNode();
    QVERIFY(added);
    QCOMPARE(added->text(0), u"S70"_s);
    QCOMPARE(focused(), types->tree());

    const QString addedTag = design::FrmDesign::nodeTag(added);
    m_fx->msgs->answers = {MsgAnswer::Yes};
    QTest::keyClick(types->tree(), Qt::Key_Delete);
    QCOMPARE(m_fx->msgs->shown.constLast().defaultButton, platform::MsgDefault::No);
    QVERIFY(!types->nodeByTag(addedTag));
    QCOMPARE(types->selectedNode(), nullptr);
    QCOMPARE(focused(), types->tree());
}

QTEST_MAIN(TstWindowKeys)
#include "tst_windowkeys.moc"
