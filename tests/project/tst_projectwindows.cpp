// The project windows: the job list with its dialog, the job window list, the plain and combined
// window dialogs, copying and the contract sheet, driven through their controls with scripted
// messages and dialogs.
#include "projectdata.h"

#include "app/icons.h"
#include "platform/surface_widget.h"
#include "platform/report.h"
#include "project/contractreport.h"
#include "project/projectstate.h"
#include "project/ui/common.h"
#include "project/ui/frmaddgcmc.h"
#include "project/ui/frmaddgczhmc.h"
#include "project/ui/frmcopygc.h"
#include "project/ui/frmgcht.h"
#include "project/ui/frmmcgcgl.h"
#include "project/ui/frmopengc.h"
#include "project/ui/linedialog.h"

#include <cmath>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace project;
using namespace project::ui;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

// Dialog handlers by objectName; a dialog without one is rejected unseen.
struct Dialogs
{
    // Maps a dialog's objectName to a function that drives the dialog and returns its result code.
    // The map is read at the moment each dialog opens, so a test can add or replace handlers after
    // install and between the commands it triggers.
    QHash<QString, std::function<int(QDialog *)>> handlers;
    void install(platform::ScriptedMessages *msgs)
    {
        msgs->onDialog = [this](QDialog *d) {
            // value() returns an empty std::function for an unknown name, which tests false, so an
            // unregistered dialog goes on to be rejected.
            const auto handler = handlers.value(d->objectName());
            if (handler)
                return handler(d);
            // Rejecting rather than leaving the dialog open lets the code under test see an
            // ordinary cancel and return, so a test never hangs on a dialog it did not expect.
            d->reject();
            return int(QDialog::Rejected);
        };
    }
};

// Looks a widget up by objectName among all descendants, not only direct children. On a miss it
// logs the name and returns null, so a renamed control shows up in the log by the name the test
// used.
template <class T>
T *child(QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qWarning("no child %s", qPrintable(name));
    return w;
}

// Text typed into a box as a keyboard (or an input method's commit) delivers it.
void typeText(QWidget *box, const QString &text)
{
    // QLineEdit inserts the event's text whatever the key code, so Key_unknown carries any string,
    // including Chinese text. sendEvent delivers it at once without needing focus. Unlike setText,
    // this goes through the widget's editing path and emits textEdited, which is what the dialogs'
    // unsaved-work tracking can observe.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
}

// MatchRecursive also searches child items, so a type node such as T1 is found under its series
// node. When several items share the text, the first in tree order is returned; null if there is
// none.
QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Reads only top-level rows, in display order, which is how every list checked here is laid out.
QStringList columnTexts(QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// The snapshot is converted to RGB32 so that pixelColor reads every pixel in one format. A pixel
// counts as red only when strongly red and weak in green and blue: (255, 0, 0) or (200, 40, 40)
// count, (200, 100, 100) does not, so grey antialiasing is not taken for the red mark.
bool hasRedPixels(platform::WidgetSurface *box)
{
    const QImage image = box->snapshot().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}


// Compares against pure white exactly, so any antialiased grey counts as ink. QColor built from a
// QRgb ignores alpha, so only the colour channels decide.
bool isWhite(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y)) == QColor(Qt::white);
}

// Every pixel must be white. A snapshot with no pixels passes, because the loops never run.
bool isBlank(platform::WidgetSurface *box)
{
    const QImage image = box->snapshot();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!isWhite(image, x, y))
                return false;
    return true;
}

// The combined dialog shows no node: no labels, no value being edited, an empty drawing box.
bool showsNoNode(FrmAddGCZHMC *dlg)
{
    // "标注：" is the editor caption when no label is open. All five conditions must hold together:
    // labels, caption, edit box, the disabled 修改 button, and a white drawing box.
    return dlg->LvwBZ->topLevelItemCount() == 0 && dlg->LblBZ->text() == u"标注："_s && dlg->TxtBZ->text().isEmpty()
           && !dlg->CmdChange->isEnabled() && isBlank(dlg->PicMC);
}

// Drawing 950: a diagonal from (1000, 1000) to (8000, 7000) of the drawing area, with two labels
// away from it.
bool saveFramedDrawing()
{
    // Coordinates are in the same units that diagonalFillsBox divides by 9495 and 7935. The two
    // strings sit well off the diagonal, so they do not land on the points that helper probes.
    drawing::CPictire pic;
    pic.AddLine({1000, 1000}, {8000, 7000});
    pic.AddString({8200, 800}, u"B"_s);
    pic.AddString({600, 7300}, u"H"_s);
    drawing::DrawingStore drawings;
    // Returns whether the store accepted drawing 950. Tests then reach it through pickMainDrawing
    // or by setting a type's 图号 to 950.
    return drawings.saveNew(950, u"框图"_s, pic.lists());
}

// The diagonal of drawing 950 is stretched over the whole box as it is now: drawn at both ends of
// its mapped place and not beyond them.
bool diagonalFillsBox(platform::WidgetSurface *box)
{
    // The snapshot is taken once, so every probe reads the same rendering of the box as it is
    // shown now.
    const QImage image = box->snapshot();
    const double w = image.width(), h = image.height();
    // Probes a 3×3 square around the truncated point, clipped to the image, so a line that lands
    // one pixel off through rounding still counts. A point outside the image finds nothing.
    const auto near = [&](double x, double y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = int(x) + dx, py = int(y) + dy;
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() && !isWhite(image, px, py))
                    return true;
            }
        return false;
    };
    // Maps the diagonal's ends to pixels with the box's current size. For a 300×240 box, (1000,
    // 1000) becomes about (31.6, 30.2) and (8000, 7000) about (252.8, 211.7).
    const double x0 = 1000 * w / 9495, y0 = 1000 * h / 7935, x1 = 8000 * w / 9495, y1 = 7000 * h / 7935;
    // The unit vector along the line is used to step six pixels past each end. For 300×240 the
    // length is about 286 px, giving a step of about (0.77, 0.63) per pixel.
    const double len = std::hypot(x1 - x0, y1 - y0);
    const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    // Ink must be present at both ends and the midpoint, and absent six pixels beyond each end.
    // The second pair fails if the drawing is scaled larger or shifted, not only if it is missing.
    return near(x0, y0) && near((x0 + x1) / 2, (y0 + y1) / 2) && near(x1, y1) && !near(x1 + 6 * ux, y1 + 6 * uy)
           && !near(x0 - 6 * ux, y0 - 6 * uy);
}

// Each value of the label list is written from its label's place on the drawing as the box maps
// it now: ink right of and below the anchor, none just above and left of it.
bool valuesAtTheirLabels(platform::WidgetSurface *box, const QTreeWidget *labels)
{
    // Each label is checked against the same snapshot, so resizes between calls are judged on the
    // box as it is at call time.
    const QImage image = box->snapshot();
    // Clips the probe rectangle to the image first, so anchors near the edges read only existing
    // pixels. A rectangle wholly outside counts as empty.
    const auto inked = [&](QRect r) {
        r = r.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (!isWhite(image, x, y))
                    return true;
        return false;
    };
    for (int i = 0; i < labels->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = labels->topLevelItem(i);
        // Columns 2 and 3 of a label row hold its drawing coordinates, scaled here like the
        // diagonal. In a 300×240 box, B at (8200, 800) maps to (259, 24).
        const int x = int(row->text(2).toDouble() * image.width() / 9495);
        const int y = int(row->text(3).toDouble() * image.height() / 7935);
        // A 40×20 area right of and below the anchor must hold ink, and the 20×20 area ending four
        // pixels above and left of it must not. For B at (259, 24) that blank area is x 235–254, y
        // 0–19.
        if (!inked(QRect(x, y, 40, 20)) || inked(QRect(x - 24, y - 24, 20, 20))) {
            // Names the value, its anchor and the box size, so a failure shows which label moved
            // and at what scale.
            qWarning("value %s not at (%d, %d) of %dx%d", qPrintable(row->text(1)), x, y, image.width(),
                     image.height());
            return false;
        }
    }
    return true;
}
} // namespace

// Each slot runs against a fresh data folder from init. Dialog handlers scripted per test drive
// any modal dialog that opens. The fixture's message object records each message box shown and
// answers from a queue the test fills in advance.
class TestProjectWindows : public QObject
{
    Q_OBJECT

private:
    // Created in init and destroyed in cleanup, so no stored job, setting or recorded message
    // carries over between slots.
    std::unique_ptr<testfixture::DataFolder> fx;
    // Outlives every fixture. Its handlers are cleared in init and its hook is attached to each
    // new fixture's message object.
    Dialogs dialogs;

    // The Job is built in the same column order the stored row shows (number, contract, name,
    // place, client). The result is 0 when the store returns nothing.
    qint64 addJob(const QString &name)
    {
        return ProjectStore().addJob({0, u"HT"_s, name, u"地点"_s, u"甲方"_s}).value_or(0);
    }

    // A job window of a job, filled from the store.
    std::unique_ptr<FrmOpenGC> openJob(qint64 job, const QString &name)
    {
        // The job number is passed as text, the form every window here keys jobs by.
        auto w = std::make_unique<FrmOpenGC>(QString::number(job), name);
        // The unique_ptr owns the window. Without this, close() would delete it under the pointer
        // and the later reset would delete it again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Fills the list from the store once, so lines added afterwards only appear in a window
        // opened after them, as jobWindowButtons does by reopening.
        w->LoadGCMCList();
        return w;
    }

    // Opens the combined dialog from job window `w` (adding, or editing its selected line), shown,
    // and runs `work` in it. A dialog still open afterwards is closed without saving.
    void inCombinedDialog(FrmOpenGC *w, bool editing, const std::function<void(FrmAddGCZHMC *)> &work)
    {
        // Set only when the dialog actually became active. If it never did, work is skipped and
        // the check after the click fails with a named reason instead of an error inside work.
        bool seen = false;
        // The handler captures this call's locals by reference. It is valid only for the dialog
        // opened by the click below, which runs modally and returns before this function does.
        dialogs.handlers[u"frmAddGCZHMC"_s] = [&](QDialog *d) {
            auto *dlg = static_cast<FrmAddGCZHMC *>(d);
            // Showing and waiting for activation lets work use real key clicks and focus, as a
            // user would, instead of only calling slots.
            dlg->show();
            seen = QTest::qWaitForWindowActive(dlg);
            if (seen)
                work(dlg);
            // When work left the dialog open, an unsaved-changes question is pre-answered No, so
            // the reject below closes without storing and without an unanswered question.
            if (dlg->isVisible()) {
                if (dlg->hasUnsavedChanges())
                    fx->msgs->answers << MsgAnswer::No;
                dlg->reject();
            }
            // Returns the dialog's own result, so the job window reacts to an accept or reject
            // exactly as it would for a user.
            return dlg->result();
        };
        // Editing acts on the job window's current row, which the caller sets first; adding starts
        // an empty combined window.
        if (editing)
            w->CmdEdit_Click();
        else
            w->CmcZHMC_Click();
        QVERIFY2(seen, "the combined dialog was not shown");
    }

    // 打开主图 chooses library drawing `number`.
    void pickMainDrawing(const QString &number)
    {
        // Stays registered for the rest of the test, so every 打开主图 in it picks the same drawing.
        // The number is typed into the picker's box and confirmed with its OK button.
        dialogs.handlers[u"frmOpenPicture"_s] = [number](QDialog *d) {
            d->findChild<QLineEdit *>(u"txtCBN"_s)->setText(number);
            d->findChild<QPushButton *>(u"OKButton"_s)->click();
            return d->result();
        };
    }

private slots:
    void init()
    {
        // The data folder must be ready before the library types and drawings are written into it.
        fx = std::make_unique<testfixture::DataFolder>();
        QVERIFY(fx->setUp());
        QVERIFY(projectdata::fillLibrary());
        // Handlers are cleared before the hook is attached to the new fixture's messages, so no
        // handler from an earlier slot can answer a dialog here.
        dialogs.handlers.clear();
        dialogs.install(fx->msgs);
        // The current job and the job-window hooks are process-wide. Resetting them stops a job
        // number or a hook lambda capturing an earlier slot's locals from reaching this one.
        setCurrentJob({}, {});
        jobWindowHooks() = {};
    }
    void cleanup() { fx.reset(); }

    // --- job list

    void jobDialogAddsJobsAndCancelTakesNoNumber()
    {
        FrmMCGCGL list;
        // Counts dialogs opened. The second one, round 1, is cancelled, which must not use up a
        // job number.
        int round = 0;
        dialogs.handlers[u"frmInputGC"_s] = [&](QDialog *d) {
            auto *dlg = static_cast<FrmInputGC *>(d);
            if (round++ == 1) {
                dlg->CancelButton->click();
                return dlg->result();
            }
            // QCOMPARE returns from the function it is in, and this handler must return an int, so
            // the check runs inside a void lambda; a failure is still recorded.
            [&] { QCOMPARE(dlg->windowTitle(), u"添加->工程"_s); }();
            // The apostrophe in the name checks that quoting survives into storage and back.
            const QStringList texts = {u"新'工程"_s, u"地点"_s, u"甲方"_s, u"HT-1"_s};
            for (int i = 0; i < 4; ++i)
                dlg->Text1[size_t(i)]->setText(texts.at(i));
            dlg->OKButton->click();
            return dlg->result();
        };
        list.CmdAdd_Click();
        list.CmdAdd_Click(); // cancelled
        list.CmdAdd_Click();
        // Column 4 holds the job number. The cancelled dialog left no gap, so the numbers read 1
        // and 2.
        QCOMPARE(columnTexts(list.lvw, 4), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(list.lvw->topLevelItem(0)->text(0), u"新'工程"_s);
        QCOMPARE(list.lvw->topLevelItem(0)->text(3), u"HT-1"_s);
        // The stored row joins its fields with '|' in the order number, contract, name, place,
        // client.
        QCOMPARE(projectdata::rows(u"工程"_s).at(0), u"1|HT-1|新'工程|地点|甲方"_s);
    }

    void jobDialogChecksBoxesInOrder()
    {
        FrmInputGC dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.Text1[0]->setText(u"a"_s);
        dlg.Text1[1]->setText(u"b"_s);
        dlg.Text1[3]->setText(u"d"_s);
        dlg.OKButton->click();
        // Box 2 is the only empty one. The refusal names no box but moves the focus to it, as the
        // next checks show.
        QCOMPARE(fx->msgs->lastText(), u"数据不能为空！"_s);
        QVERIFY(!dlg.entered());
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.focusWidget(), dlg.Text1[2]);
        // Enter in the last box goes to OK without closing; blanks count as filled.
        dlg.Text1[2]->setText(u"  "_s);
        dlg.Text1[3]->setFocus();
        // Return in the last box only moves the focus to OK, so a user confirms with a second key.
        QTest::keyClick(dlg.Text1[3], Qt::Key_Return);
        QCOMPARE(dlg.focusWidget(), dlg.OKButton);
        QVERIFY(dlg.isVisible());
        // Escape must not close the dialog; it stays open until OK.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        dlg.OKButton->click();
        // entered() is empty until a check-passing OK, and after one it holds the typed job;
        // Text1[2] becomes the client and Text1[3] the contract number.
        const std::optional<Job> job = dlg.entered();
        QVERIFY(job);
        QCOMPARE(job->client, u"  "_s);
        QCOMPARE(job->contractNo, u"d"_s);
    }

    void jobListEditDeleteAndOrder()
    {
        addJob(u"甲"_s);
        // Rows inserted by SQL with only number and name check the list's ordering and empty
        // columns. The numbers 10 and 9 are chosen so that text order differs from numeric order.
        QVERIFY(typedata::run(u"INSERT INTO 工程 (编号, 工程名称) VALUES (10, '十')"_s));
        QVERIFY(typedata::run(u"INSERT INTO 工程 (编号, 工程名称) VALUES (9, '九')"_s));
        // Gives job 1 a line with one label, so the delete further down must remove rows from 工程门窗
        // and 标注 as well.
        ProjectStore().addPlainLine(1, 1, projectdata::fields(u"C"_s), {{u"B"_s, u"1"_s, 0, 0}});
        FrmMCGCGL list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // 编号 in text order, 10 before 9; an empty field lists as an empty cell.
        QCOMPARE(columnTexts(list.lvw, 4), (QStringList{u"1"_s, u"10"_s, u"9"_s}));
        QCOMPARE(list.lvw->topLevelItem(1)->text(1), QString());

        // With no current row, edit, delete and open-contract each refuse with their own message,
        // and open returns null.
        list.lvw->setCurrentItem(nullptr);
        list.CmdEdit_Click();
        list.CmdDel_Click();
        list.CmdOpenHT_Click();
        QCOMPARE(fx->msgs->texts(), (QStringList{u"无选取所需编辑的对象！"_s, u"无选取所需删除的对象！"_s,
                                                 u"无存在工程无法打开工程合同！"_s}));
        QVERIFY(list.CmdOpen_Click() == nullptr);
        QCOMPARE(fx->msgs->lastText(), u"无打开的工程！"_s);

        dialogs.handlers[u"frmInputGC"_s] = [](QDialog *d) {
            auto *dlg = static_cast<FrmInputGC *>(d);
            dlg->Text1[0]->setText(u"改名"_s);
            dlg->OKButton->click();
            return dlg->result();
        };
        list.lvw->setCurrentItem(list.lvw->topLevelItem(0));
        list.CmdEdit_Click();
        QCOMPARE(list.lvw->topLevelItem(0)->text(0), u"改名"_s);
        QCOMPARE(ProjectStore().loadJobs()->at(0).name, u"改名"_s);

        // The first delete is answered No, so the list keeps all three rows. The question names
        // the job and its number, and defaults to No.
        fx->msgs->answers << MsgAnswer::No;
        list.CmdDel_Click();
        QCOMPARE(fx->msgs->lastText(), u"确认要删除工程：改名（编号 "_s + list.lvw->topLevelItem(0)->text(4) + u"）吗？"_s);
        QVERIFY(fx->msgs->shown.constLast().defaultButton == platform::MsgDefault::No);
        QCOMPARE(list.lvw->topLevelItemCount(), 3);
        fx->msgs->answers << MsgAnswer::Yes;
        // Yes deletes job 1 together with its line and that line's labels, leaving the two
        // SQL-inserted jobs.
        list.CmdDel_Click();
        QCOMPARE(columnTexts(list.lvw, 4), (QStringList{u"10"_s, u"9"_s}));
        QCOMPARE(projectdata::rows(u"工程门窗"_s).size(), 0);
        QCOMPARE(projectdata::rows(u"标注"_s).size(), 0);
    }

    void failedJobDeleteKeepsTheItem()
    {
        addJob(u"甲"_s);
        FrmMCGCGL list;
        // From here deletes from 工程 fail. The delete must show an error titled 出错 and keep both
        // the list row and the stored job.
        QVERIFY(typedata::breakTable(u"工程"_s, u"DELETE"_s));
        list.lvw->setCurrentItem(list.lvw->topLevelItem(0));
        fx->msgs->answers << MsgAnswer::Yes;
        list.CmdDel_Click();
        QCOMPARE(fx->msgs->shown.last().title, u"出错"_s);
        QCOMPARE(list.lvw->topLevelItemCount(), 1);
        QCOMPARE(projectdata::rows(u"工程"_s).size(), 1);
    }

    void openingJobsAndTheCurrentJob()
    {
        const qint64 a = addJob(u"A"_s);
        const qint64 b = addJob(u"B"_s);
        ProjectStore().addPlainLine(a, 1, projectdata::fields(u"C1"_s), {});
        QMdiArea area;
        // A second call returns the same list window instead of opening another.
        FrmMCGCGL *list = showProjectWindow(&area);
        QCOMPARE(showProjectWindow(&area), list);
        list->lvw->setCurrentItem(list->lvw->topLevelItem(0));
        // Opening the same job twice gives two separate windows. The MDI area then holds the list
        // plus both job windows, and opening makes that job current.
        FrmOpenGC *first = list->CmdOpen_Click();
        FrmOpenGC *second = list->CmdOpen_Click();
        QVERIFY(first && second && first != second);
        QCOMPARE(area.subWindowList().size(), 3);
        QCOMPARE(first->windowTitle(), u"工程->A"_s);
        QCOMPARE(columnTexts(first->lvw, 0), QStringList{u"C1"_s});
        QCOMPARE(CurGCNum, QString::number(a));
        // Choosing B for copying makes B current.
        list->lvw->setCurrentItem(list->lvw->topLevelItem(1));
        // Copying also makes the chosen row's job current, even though no copy is made here; the
        // copy dialog is rejected by the default handler.
        list->CmdCopyGCMC_Click();
        QCOMPARE(fx->msgs->dialogNames.last(), u"frmCopyGC"_s);
        QCOMPARE(CurGCNum, QString::number(b));
        QCOMPARE(CurGCName, u"B"_s);
        // A job window makes its own job current before it starts anything.
        QString optimised;
        // The hook records the job it was opened for. cmdYH runs after B became current, so A in
        // both places shows the window made its own job current first.
        jobWindowHooks().openOptimisation = [&](QWidget *, const QString &id, const QString &) { optimised = id; };
        first->cmdYH_Click();
        QCOMPARE(optimised, QString::number(a));
        QCOMPARE(CurGCNum, QString::number(a));
    }

    // --- job window list

    void jobWindowButtons()
    {
        const qint64 job = addJob(u"J"_s);
        auto w = openJob(job, u"J"_s);
        // The hooks stand in for the sheet, statistics and optimisation windows and record what
        // the job window passes to them.
        int sheets = 0, stats = 0, optimisations = 0;
        QList<JobLine> sheetLines, statLines;
        int sheetSelected = -1;
        JobRef sheetJob, statJob;
        jobWindowHooks().openSheets = [&](QWidget *, const JobRef &j, const QList<JobLine> &l, int selected) {
            ++sheets;
            sheetJob = j;
            sheetLines = l;
            sheetSelected = selected;
        };
        jobWindowHooks().openStatistics = [&](QWidget *, const JobRef &j, const QList<JobLine> &l) {
            ++stats;
            statJob = j;
            statLines = l;
        };
        jobWindowHooks().openOptimisation = [&](QWidget *, const QString &, const QString &) { ++optimisations; };
        // With no lines, four commands refuse with messages, while optimisation still opens, once
        // and silently.
        w->CmdTotal_Click();
        w->CmdPrint_Click();
        w->cmdYH_Click();
        w->CmdDel_Click();
        w->CmdEdit_Click();
        QCOMPARE(fx->msgs->texts(), (QStringList{u"当前工程中无门窗！"_s, u"当前工程中没有可打印的门窗！"_s,
                                                 u"在当前工程中无删除的门窗！"_s, u"无选取所要编辑的门窗！"_s}));
        QCOMPARE(sheets + stats, 0);
        QCOMPARE(optimisations, 1);

        ProjectStore store;
        store.addPlainLine(job, 1, projectdata::fields(u"C1"_s), {{u"B"_s, u"1"_s, 0, 0}});
        store.addPlainLine(job, 2, projectdata::fields(u"C2"_s), {});
        // Reopening reloads the list with the two lines just stored; the earlier window is
        // destroyed when the pointer is replaced.
        w = openJob(job, u"J"_s);
        // Lines exist but none is current, so printing still refuses.
        w->CmdPrint_Click();
        QCOMPARE(fx->msgs->lastText(), u"当前工程中没有可打印的门窗！"_s);
        w->lvw->setCurrentItem(w->lvw->topLevelItem(1));
        w->CmdPrint_Click();
        QCOMPARE(sheets, 1);
        QCOMPARE(sheetLines, w->lines());
        // The sheets hook gets every line of the window together with the index of the selected
        // one, not only that line.
        QCOMPARE(sheetSelected, 1);
        QCOMPARE(sheetJob, (JobRef{QString::number(job), u"J"_s}));
        w->CmdTotal_Click();
        QCOMPARE(statJob, (JobRef{QString::number(job), u"J"_s}));
        // Statistics take all lines in list order, with their stored ids, and need no selection.
        QCOMPARE(statLines.size(), 2);
        QCOMPARE(statLines.at(0).fields.name, u"C1"_s);
        QCOMPARE(statLines.at(0).id, u"1"_s);
    }

    void deletingALine()
    {
        const qint64 job = addJob(u"J"_s);
        ProjectStore store;
        // Row 0 is the plain line C1 and row 1 the combined line Z1.
        const Sample s = sample(job);
        auto w = openJob(job, u"J"_s);
        QCOMPARE(w->lvw->topLevelItemCount(), 2);
        w->lvw->setCurrentItem(w->lvw->topLevelItem(1));
        fx->msgs->answers << MsgAnswer::No;
        w->CmdDel_Click();
        // Column 8 holds the line's number. As with jobs, the question names the line and defaults
        // to No, and No keeps both rows.
        QCOMPARE(fx->msgs->lastText(), u"确认要删除门窗：Z1（编号 "_s + w->lvw->topLevelItem(1)->text(8) + u"）吗？"_s);
        QVERIFY(fx->msgs->shown.constLast().defaultButton == platform::MsgDefault::No);
        QCOMPARE(w->lvw->topLevelItemCount(), 2);
        fx->msgs->answers << MsgAnswer::Yes;
        w->CmdDel_Click();
        QCOMPARE(columnTexts(w->lvw, 0), QStringList{u"C1"_s});
        // Deleting Z1 removes its 标注 rows and every 标注2 row, which in this sample all belong to
        // Z1, while C1's two labels stay.
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注 WHERE MCNUM=?"_s, {s.combined}), 0);
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注2"_s), 0);
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注 WHERE MCNUM=?"_s, {s.plain}), 2);
    }

    void componentSheetStartNumber()
    {
        auto w = openJob(addJob(u"J"_s), u"J"_s);
        QStringList offered;
        QString answer;
        // Records the start number offered each time. A null answer rejects the box; any other
        // answer replaces the offered text and accepts.
        dialogs.handlers[u"InputBox"_s] = [&](QDialog *d) {
            auto *dlg = static_cast<QInputDialog *>(d);
            offered << dlg->textValue();
            if (answer.isNull()) {
                dlg->reject();
                return int(QDialog::Rejected);
            }
            dlg->setTextValue(answer);
            dlg->accept();
            return int(QDialog::Accepted);
        };
        // "abc" is accepted as it is, so the command does not require a number.
        answer = u"abc"_s;
        w->CmdAutoNum_Click();
        answer = QString();
        w->CmdAutoNum_Click();
        w->CmdAutoNum_Click();
        // "1" is offered while nothing is stored. Afterwards the accepted "abc" is offered;
        // rejecting leaves it stored, so the third call offers it again.
        QCOMPARE(offered, (QStringList{u"1"_s, u"abc"_s, u"abc"_s}));
        QCOMPARE(platform::SettingsStore::get(u"TANDRIKE"_s, u"AUTONUM"_s, {}), u"abc"_s);
    }

    // --- plain window dialog

    void plainDialogTypeChoiceAndLabels()
    {
        const qint64 job = addJob(u"J"_s);
        FrmAddGCMC dlg;
        QTreeWidget list;
        // prepareAdd binds the dialog to the job and to the list that receives added lines. It
        // starts Text1[5] at "0" with an empty name.
        QVERIFY(dlg.prepareAdd(QString::number(job), &list));
        QCOMPARE(dlg.Text1[5]->text(), u"0"_s);
        QCOMPARE(dlg.Text1[0]->text(), QString());
        // Choosing a type copies its name and lists its drawing's labels in order, each with value
        // 0 and its x position in column 2.
        dlg.Tvw_NodeClick(findNode(dlg.Tvw, u"T1"_s));
        QCOMPARE(dlg.Text1[0]->text(), u"T1"_s);
        QCOMPARE(columnTexts(dlg.LvwBZ, 0), (QStringList{u"B"_s, u"H"_s, u"H1"_s}));
        QCOMPARE(columnTexts(dlg.LvwBZ, 1), (QStringList{u"0"_s, u"0"_s, u"0"_s}));
        QCOMPARE(columnTexts(dlg.LvwBZ, 2), (QStringList{u"100"_s, u"4747.5"_s, u"9000"_s}));
        QCOMPARE(dlg.chosenType(), 1);
        // A drawing without labels leaves the list empty, not the rows of the type before.
        dlg.Tvw_NodeClick(findNode(dlg.Tvw, u"T3"_s));
        QCOMPARE(dlg.LvwBZ->topLevelItemCount(), 0);
        // A type without a drawing can be chosen; its line has no named dimensions.
        QVERIFY(typedata::run(u"UPDATE 门窗 SET 图号=NULL WHERE 编号=4"_s));
        dlg.Tvw_NodeClick(findNode(dlg.Tvw, u"T4"_s));
        QCOMPARE(dlg.chosenType(), 4);
        QCOMPARE(dlg.LvwBZ->topLevelItemCount(), 0);
        // A type that is gone leaves nothing to store.
        QVERIFY(typedata::run(u"DELETE FROM 门窗 WHERE 编号=5"_s));
        dlg.Tvw_NodeClick(findNode(dlg.Tvw, u"T5"_s));
        QCOMPARE(dlg.chosenType(), 0);
        dlg.Tvw_NodeClick(findNode(dlg.Tvw, u"T2"_s));
        // Label names are kept with their spaces, as " b " shows.
        QCOMPARE(columnTexts(dlg.LvwBZ, 0), QStringList{u" b "_s});
        // A series node empties the list, keeps the name and leaves no type to store.
        dlg.Tvw_NodeClick(findNode(dlg.Tvw, u"S1"_s));
        QCOMPARE(dlg.LvwBZ->topLevelItemCount(), 0);
        QCOMPARE(dlg.Text1[0]->text(), u"T2"_s);
        for (int i = 2; i <= 4; ++i)
            dlg.Text1[size_t(i)]->setText(u"1"_s);
        dlg.CmdAdd_Click();
        QCOMPARE(fx->msgs->lastText(), u"当前所选的结点非门窗结点！"_s);
        QCOMPARE(projectdata::rows(u"工程门窗"_s).size(), 0);
        QCOMPARE(list.topLevelItemCount(), 0);
    }

    void plainDialogWalksLabelsAndCopiesSizes()
    {
        FrmAddGCMC dlg;
        QTreeWidget list;
        QVERIFY(dlg.prepareAdd(QString::number(addJob(u"J"_s)), &list));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.Tvw_NodeClick(findNode(dlg.Tvw, u"T1"_s));
        // Until a label is opened, 修改 is disabled and no red mark is drawn.
        QVERIFY(!dlg.CmdChange->isEnabled());
        QVERIFY(!hasRedPixels(dlg.PicMC));
        dlg.LvwBZ->setCurrentItem(dlg.LvwBZ->topLevelItem(0));
        // Double-clicking the current label opens it in the editor: the caption becomes "B=" and
        // 修改 is enabled.
        dlg.LvwBZ_DblClick();
        QCOMPARE(dlg.LblBZ->text(), u"B="_s);
        QVERIFY(dlg.CmdChange->isEnabled());
        dlg.TxtBZ->setText(u"1500"_s);
        // Return stores the value like 修改 does. Being B, it also fills the width box; the editor
        // then opens the next label, H, and the red mark appears.
        QTest::keyClick(dlg.TxtBZ, Qt::Key_Return);
        QCOMPARE(dlg.Text1[2]->text(), u"1500"_s);
        QCOMPARE(dlg.LblBZ->text(), u"H="_s);
        QVERIFY(hasRedPixels(dlg.PicMC));
        dlg.TxtBZ->setText(u"1200"_s);
        // H fills the height box, and the editor moves to H1.
        dlg.CmdChange_Click();
        QCOMPARE(dlg.Text1[3]->text(), u"1200"_s);
        QCOMPARE(dlg.LblBZ->text(), u"H1="_s);
        dlg.TxtBZ->setText(u"123456789012"_s);
        // Opening the label again discards what was typed and reloads the stored "0", selected so
        // typing replaces it.
        dlg.LvwBZ_DblClick();
        QCOMPARE(dlg.TxtBZ->selectedText(), u"0"_s);
        dlg.TxtBZ->setText(u"123456789012"_s);
        // H1 has no size box, so the 12-digit value goes only to the label. As the last label, it
        // moves the focus to Text1[1] and disables 修改.
        dlg.CmdChange_Click();
        QCOMPARE(columnTexts(dlg.LvwBZ, 1), (QStringList{u"1500"_s, u"1200"_s, u"123456789012"_s}));
        QCOMPARE(dlg.focusWidget(), dlg.Text1[1]);
        QVERIFY(!dlg.CmdChange->isEnabled());
        // The width box does not feed back into the label.
        dlg.Text1[2]->setText(u"1600"_s);
        QCOMPARE(dlg.LvwBZ->topLevelItem(0)->text(1), u"1500"_s);
        // Opening a long value selects its first ten characters.
        dlg.LvwBZ->setCurrentItem(dlg.LvwBZ->topLevelItem(2));
        // Only the first ten characters are selected: typing then replaces those and keeps the
        // rest.
        dlg.LvwBZ_DblClick();
        QCOMPARE(dlg.TxtBZ->selectedText(), u"1234567890"_s);
        // With the selection gone the row is only current: the change takes nothing.
        dlg.LvwBZ->clearSelection();
        dlg.TxtBZ->setText(u"77"_s);
        dlg.CmdChange_Click();
        QCOMPARE(dlg.LvwBZ->topLevelItem(2)->text(1), u"123456789012"_s);
        QVERIFY(dlg.CmdChange->isEnabled());
    }

    void plainDialogKeys()
    {
        FrmAddGCMC dlg;
        // keyClicks goes through the key path: the size boxes drop every non-digit, so "1.5a2"
        // becomes "152", while the name box keeps dots and quotes.
        QTest::keyClicks(dlg.Text1[2], u"1.5a2"_s);
        QCOMPARE(dlg.Text1[2]->text(), u"152"_s);
        QTest::keyClicks(dlg.Text1[1], u"a.'b"_s);
        QCOMPARE(dlg.Text1[1]->text(), u"a.'b"_s);
    }

    void plainDialogSavesLines()
    {
        const qint64 job = addJob(u"J"_s);
        FrmAddGCMC dlg;
        QTreeWidget list;
        QVERIFY(dlg.prepareAdd(QString::number(job), &list));
        dlg.Tvw_NodeClick(findNode(dlg.Tvw, u"T1"_s));
        // The label value is set straight on the list row, so it reaches storage without passing
        // the editor or the width box.
        dlg.LvwBZ->topLevelItem(0)->setText(1, u"1'500"_s);
        // An empty Text1[5] is refused with "数据不能为空！" and no icon, before anything is written.
        dlg.Text1[5]->clear();
        dlg.CmdAdd_Click();
        QCOMPARE(fx->msgs->shown.last().text, u"数据不能为空！"_s);
        QCOMPARE(fx->msgs->shown.last().icon, MsgIcon::None);
        QCOMPARE(projectdata::rows(u"工程门窗"_s).size(), 0);
        // A size that a B label put in and that is no number is refused before anything is written.
        dlg.Text1[5]->setText(u" "_s);
        dlg.Text1[2]->setText(u"12a"_s);
        dlg.CmdAdd_Click();
        QCOMPARE(fx->msgs->lastText(), u"制作尺寸和樘数必须是数字！"_s);
        QCOMPARE(projectdata::rows(u"工程门窗"_s).size(), 0);

        dlg.Text1[2]->setText(u"1500"_s);
        dlg.Text1[3]->setText(u"1200"_s);
        dlg.Text1[4]->setText(u"2"_s);
        // A successful add resets Text1[1]–[5] to "0" but keeps the type's name, ready for another
        // line of the same type.
        dlg.CmdAdd_Click();
        for (int i = 1; i < 6; ++i)
            QCOMPARE(dlg.Text1[size_t(i)]->text(), u"0"_s);
        QCOMPARE(dlg.Text1[0]->text(), u"T1"_s);
        dlg.Text1[2]->setText(u"900"_s);
        dlg.Text1[3]->setText(u"600"_s);
        dlg.Text1[4]->setText(u"1"_s);
        dlg.CmdAdd_Click();
        // Each added line is appended to the target list, with its number in column 8.
        QCOMPARE(columnTexts(&list, 8), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(itemLine(list.topLevelItem(0)),
                 (JobLine{{u"T1"_s, u"0"_s, u"1500"_s, u"1200"_s, u"2"_s, u" "_s}, QString::number(job), u"1"_s, u"1"_s}));
        QCOMPARE(ProjectStore().loadLines(job)->at(0), itemLine(list.topLevelItem(0)));
        QCOMPARE(ProjectStore().loadDimensions(2)->at(0).value, u"1'500"_s);

        // A failed save shows an error and adds no row.
        QVERIFY(typedata::breakTable(u"标注"_s, u"INSERT"_s));
        for (int i = 2; i <= 4; ++i)
            dlg.Text1[size_t(i)]->setText(u"1"_s);
        dlg.CmdAdd_Click();
        QCOMPARE(fx->msgs->shown.last().title, u"出错"_s);
        QCOMPARE(list.topLevelItemCount(), 2);
        QCOMPARE(projectdata::rows(u"工程门窗"_s).size(), 2);
    }

    void lineSizesMustBeAboveZero_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString width = u"制作尺寸宽必须大于0！"_s;
        const QString height = u"制作尺寸高必须大于0！"_s;
        const QString count = u"樘数必须大于0！"_s;
        // Field 2 is the width, 3 the height and 4 the count. "00" must count as zero, and a
        // negative width as below zero.
        QTest::newRow("添加门窗, width 0") << u"plain add"_s << 2 << u"0"_s << width;
        QTest::newRow("添加门窗, height 0") << u"plain add"_s << 3 << u"0"_s << height;
        QTest::newRow("添加门窗, count 0") << u"plain add"_s << 4 << u"0"_s << count;
        QTest::newRow("添加门窗, count 00") << u"plain add"_s << 4 << u"00"_s << count;
        // The negative width in this row is set straight into the box, as a label value would put
        // it there.
        QTest::newRow("添加门窗, width below 0 from a label") << u"plain add"_s << 2 << u"-1500"_s << width;
        QTest::newRow("编辑门窗, height 0") << u"plain edit"_s << 3 << u"0"_s << height;
        QTest::newRow("编辑门窗, count 0") << u"plain edit"_s << 4 << u"0"_s << count;
        QTest::newRow("组合窗, width 0") << u"combined add"_s << 2 << u"0"_s << width;
        QTest::newRow("组合窗, count 0") << u"combined add"_s << 4 << u"0"_s << count;
    }

    // A window line of no width, height or units is a window that does not exist: it is refused
    // with a message naming the field, which takes the focus, and nothing is written.
    void lineSizesMustBeAboveZero()
    {
        QFETCH(QString, dialog);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const qint64 job = addJob(u"J"_s);
        QTreeWidget list;
        std::unique_ptr<LineDialog> dlg;
        // Each branch builds a different LineDialog ready to save: an add with T1 chosen, an edit
        // of a stored line, or a combined add.
        if (dialog == u"plain add"_s) {
            auto plain = std::make_unique<FrmAddGCMC>();
            QVERIFY(plain->prepareAdd(QString::number(job), &list));
            plain->Tvw_NodeClick(findNode(plain->Tvw, u"T1"_s));
            dlg = std::move(plain);
        } else if (dialog == u"plain edit"_s) {
            QVERIFY(ProjectStore().addPlainLine(job, 1, projectdata::fields(u"C1"_s), {}));
            list.addTopLevelItem(lineItem(ProjectStore().loadLines(job)->at(0)));
            auto plain = std::make_unique<FrmAddGCMC>();
            QVERIFY(plain->prepareEdit(&list, list.topLevelItem(0)));
            dlg = std::move(plain);
        } else {
            auto combined = std::make_unique<FrmAddGCZHMC>();
            QVERIFY(combined->prepareAdd(QString::number(job), &list));
            // TxtTH is set by hand so that the combined dialog's main drawing number is present
            // and the size check is the one that refuses.
            combined->TxtTH->setText(u"900"_s);
            dlg = std::move(combined);
        }
        // Valid values for all six fields; only the field under test is then spoiled, so exactly
        // one check can fail.
        const std::array<QString, 6> fields = {u"W1"_s, u"一层"_s, u"1500"_s, u"1200"_s, u"2"_s, u"-"_s};
        for (int i = 0; i < 6; ++i)
            dlg->Text1[size_t(i)]->setText(fields[size_t(i)]);
        dlg->Text1[size_t(field)]->setText(value);
        // A snapshot of the whole table, so the comparison after the refused save also catches a
        // row being updated, not only one being added.
        const QStringList before = projectdata::rows(u"工程门窗"_s);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        dlg->CmdAdd->setFocus();
        // Return on the focused 确定 button saves exactly as a click would, through the dialog's key
        // handling.
        QTest::keyClick(dlg->CmdAdd, Qt::Key_Return);
        QCOMPARE(fx->msgs->lastText(), message);
        QCOMPARE(dlg->focusWidget(), dlg->Text1[size_t(field)]);
        QVERIFY(dlg->isVisible());
        QCOMPARE(projectdata::rows(u"工程门窗"_s), before);
    }

    void plainDialogEditsThroughTheJobWindow()
    {
        const qint64 job = addJob(u"J"_s);
        ProjectStore store;
        store.addPlainLine(job, 1, projectdata::fields(u"C1"_s), {{u"B"_s, u"1500"_s, 100, 200}, {u"H"_s, u"1200"_s, 3, 4}});
        store.addPlainLine(job, 99, projectdata::fields(u"Gone"_s), {});
        auto w = openJob(job, u"J"_s);
        bool seen = false;
        dialogs.handlers[u"frmAddGCMC"_s] = [&](QDialog *d) {
            auto *dlg = static_cast<FrmAddGCMC *>(d);
            seen = true;
            // For Gone the dialog must still open, with no labels, and is simply rejected.
            if (dlg->Text1[0]->text() == u"Gone"_s) {
                // A type that is gone opens without drawing and labels.
                [&] { QCOMPARE(dlg->LvwBZ->topLevelItemCount(), 0); }();
                dlg->reject();
                return dlg->result();
            }
            [&] {
                QCOMPARE(dlg->windowTitle(), u"编辑门窗"_s);
                QCOMPARE(dlg->CmdAdd->text(), u"确定 &Y"_s);
                // In edit mode the type tree is disabled and empty, so the type cannot change. The
                // boxes and labels come from the stored line, and the line's number becomes
                // CurMCNum.
                QVERIFY(!dlg->Tvw->isEnabled());
                QCOMPARE(dlg->Tvw->topLevelItemCount(), 0);
                QCOMPARE(dlg->Text1[2]->text(), u"1500"_s);
                QCOMPARE(columnTexts(dlg->LvwBZ, 1), (QStringList{u"1500"_s, u"1200"_s}));
                QCOMPARE(CurMCNum, u"1"_s);
            }();
            dlg->Text1[0]->setText(u"改"_s);
            // The H value is changed on the list row itself, to check that labels are saved with
            // the edit.
            dlg->LvwBZ->topLevelItem(1)->setText(1, u"1300"_s);
            dlg->CmdAdd_Click();
            return dlg->result();
        };
        w->lvw->setCurrentItem(w->lvw->topLevelItem(0));
        w->CmdEdit_Click();
        QVERIFY(seen);
        // The row is updated in place: the new name appears, column 7 keeps "1", the stored line
        // equals the row, and the order of rows is unchanged.
        QCOMPARE(w->lvw->topLevelItem(0)->text(0), u"改"_s);
        QCOMPARE(w->lvw->topLevelItem(0)->text(7), u"1"_s);
        QCOMPARE(store.loadLines(job)->at(0), itemLine(w->lvw->topLevelItem(0)));
        QCOMPARE(columnTexts(w->lvw, 0), (QStringList{u"改"_s, u"Gone"_s}));
        QCOMPARE(store.loadDimensions(1)->at(1).value, u"1300"_s);
        w->lvw->setCurrentItem(w->lvw->topLevelItem(1));
        // Opens the Gone line through the same handler, which checks it shows no labels.
        w->CmdEdit_Click();
    }

    // --- combined window dialog

    void combinedDialogBuildsAndSavesAWindow()
    {
        const qint64 job = addJob(u"J"_s);
        auto w = openJob(job, u"J"_s);
        // Work rows left from before do not join the new window.
        QVERIFY(ProjectStore().addComponentWorkRows(5, u"stale"_s, {{u"X"_s, u"0"_s, 0, 0}}));
        dialogs.handlers[u"frmOpenPicture"_s] = [](QDialog *d) {
            // The picker opened for a main drawing must not offer its delete button.
            [&] { QVERIFY(!d->findChild<QPushButton *>(u"CmdDel"_s)->isVisibleTo(d)); }();
            d->findChild<QLineEdit *>(u"txtCBN"_s)->setText(u"900"_s); // the library's 组合主图
            d->findChild<QPushButton *>(u"OKButton"_s)->click();
            return d->result();
        };
        QStringList countOffers;
        dialogs.handlers[u"frmInputBox"_s] = [&](QDialog *d) {
            auto *box = d->findChild<QLineEdit *>(u"TxtCount"_s);
            countOffers << box->text();
            box->setText(u"4"_s);
            d->findChild<QPushButton *>(u"OKButton"_s)->click();
            return d->result();
        };
        int workRowsWhileOpen = -1;
        dialogs.handlers[u"frmAddGCZHMC"_s] = [&](QDialog *d) {
            auto *dlg = static_cast<FrmAddGCZHMC *>(d);
            [&] {
                QCOMPARE(dlg->windowTitle(), u"添加门窗"_s);
                QCOMPARE(dlg->Tag, u"1"_s);
                // Select refuses both with no current node and on M1, which is not a type node.
                dlg->CmdSelect_Click();
                QCOMPARE(fx->msgs->lastText(), u"当前无选取结点！"_s);
                dlg->Tvw->setCurrentItem(findNode(dlg->Tvw, u"M1"_s));
                dlg->CmdSelect_Click();
                QCOMPARE(fx->msgs->lastText(), u"当前所选的结点非门窗结点！"_s);

                // Choosing the main drawing shows its number in TxtTH, adds one main node to the
                // node tree, and lists that drawing's labels.
                dlg->CmdOpenPic_Click();
                QCOMPARE(dlg->TxtTH->text(), u"900"_s);
                QCOMPARE(columnTexts(dlg->Tvw1, 0), QStringList{u"组合主图10"_s});
                QCOMPARE(columnTexts(dlg->LvwBZ, 0), (QStringList{u"B"_s, u"H"_s}));
                // Choosing the main drawing again replaces its node.
                dlg->CmdOpenPic_Click();
                QCOMPARE(columnTexts(dlg->Tvw1, 0), QStringList{u"组合主图10"_s});

                dlg->Tvw->setCurrentItem(findNode(dlg->Tvw, u"T2"_s));
                // Each select adds a new component, so T2 twice gives two nodes with different
                // suffixes. Names carry a running suffix, as T211, T212 and T113 show.
                dlg->CmdSelect_Click();
                dlg->CmdSelect_Click();
                dlg->Tvw->setCurrentItem(findNode(dlg->Tvw, u"T1"_s));
                dlg->CmdSelect_Click();
                QCOMPARE(columnTexts(dlg->Tvw1, 0), (QStringList{u"组合主图10"_s, u"T211"_s, u"T212"_s, u"T113"_s}));
                // The main drawing and its components carry images of their own.
                QCOMPARE(dlg->Tvw1->topLevelItem(0)->icon(0).cacheKey(), app::mainDrawingIcon().cacheKey());
                for (int i = 1; i < 4; ++i)
                    QCOMPARE(dlg->Tvw1->topLevelItem(i)->icon(0).cacheKey(), app::componentIcon().cacheKey());
                QVERIFY(app::mainDrawingIcon().cacheKey() != app::componentIcon().cacheKey());
                // Removing one of two components of a type leaves the other.
                dlg->Tvw1->setCurrentItem(dlg->Tvw1->topLevelItem(2));
                dlg->CmdRemove_Click();
                QCOMPARE(columnTexts(dlg->Tvw1, 0), (QStringList{u"组合主图10"_s, u"T211"_s, u"T113"_s}));

                // The main drawing's B fills the width; a component's b does not.
                dlg->Tvw1_NodeClick(dlg->Tvw1->topLevelItem(0));
                dlg->LvwBZ->setCurrentItem(dlg->LvwBZ->topLevelItem(0));
                dlg->LvwBZ_DblClick();
                dlg->TxtBZ->setText(u"3000"_s);
                dlg->CmdChange_Click();
                dlg->TxtBZ->setText(u"2000"_s);
                // Finishing the main drawing's last label stores the values without asking for a
                // count; the count box is never shown.
                dlg->CmdChange_Click(); // last label: stored at once, no count asked
                QCOMPARE(dlg->Text1[2]->text(), u"3000"_s);
                QCOMPARE(dlg->Text1[3]->text(), u"2000"_s);
                QVERIFY(countOffers.isEmpty());

                dlg->Tvw1_NodeClick(dlg->Tvw1->topLevelItem(1));
                QCOMPARE(columnTexts(dlg->LvwBZ, 0), QStringList{u" b "_s});
                dlg->LvwBZ->setCurrentItem(dlg->LvwBZ->topLevelItem(0));
                dlg->LvwBZ_DblClick();
                dlg->TxtBZ->setText(u"800"_s);
                // A component's " b " fills no box, so the width stays 3000. Finishing its single
                // label asks for a count, offering 1.
                dlg->CmdChange_Click();
                QCOMPARE(dlg->Text1[2]->text(), u"3000"_s);
                QCOMPARE(countOffers, QStringList{u"1"_s});
                // 存储标注 asks for the count again, and now offers the 4 given last time.
                dlg->CmdSaveBZ_Click();
                QCOMPARE(countOffers, (QStringList{u"1"_s, u"4"_s}));

                dlg->Text1[0]->setText(u"组合窗"_s);
                // Only empty boxes get "1", so the width and height taken from labels are kept for
                // the save.
                for (int i = 1; i < 6; ++i)
                    if (dlg->Text1[size_t(i)]->text().isEmpty())
                        dlg->Text1[size_t(i)]->setText(u"1"_s);
                QVERIFY(!showsNoNode(dlg));
                // A successful add clears the main number and every node, leaving no label or
                // drawing on screen; the work rows are already moved to the saved window, none
                // left at MCBN -1.
                dlg->CmdAdd_Click();
                QCOMPARE(dlg->TxtTH->text(), QString());
                // The nodes' rows now belong to the saved window: no node, label or drawing is left
                // that stands for them.
                QCOMPARE(dlg->Tvw1->topLevelItemCount(), 0);
                QVERIFY(showsNoNode(dlg));
                workRowsWhileOpen = projectdata::count(u"SELECT count(*) FROM 标注2 WHERE MCBN=-1"_s);
                // Another save needs a main drawing first.
                dlg->CmdAdd_Click();
                QCOMPARE(fx->msgs->lastText(), u"数据不能为空！"_s);
            }();
            // Command2 is the dialog's exit button; closing with nothing typed leaves nothing to
            // ask.
            dlg->Command2->click();
            return dlg->result();
        };
        w->CmcZHMC_Click();
        QCOMPARE(workRowsWhileOpen, 0);
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注2 WHERE MCBN=-1"_s), 0);
        QCOMPARE(w->lvw->topLevelItemCount(), 1);
        const JobLine line = itemLine(w->lvw->topLevelItem(0));
        // A combined line stores its main drawing's number negated as its type, -900 for drawing
        // 900. The width comes from the main B.
        QCOMPARE(line.typeNo, u"-900"_s);
        QCOMPARE(line.fields.width, u"3000"_s);
        QCOMPARE(ProjectStore().loadLines(job)->at(0), line);
        ProjectStore store;
        const qint64 id = line.id.toLongLong();
        QCOMPARE(columnTexts(w->lvw, 0), QStringList{u"组合窗"_s});
        // Dimensions keep the main drawing's label positions, 10, 20 and 30, 40, with the values
        // typed.
        QCOMPARE(*store.loadDimensions(id),
                 (QList<NamedDimension>{{u"B"_s, u"3000"_s, 10, 20}, {u"H"_s, u"2000"_s, 30, 40}}));
        // Component keys are listed by type number, T113 (type 1) before T211 (type 2), whatever
        // the order chosen.
        QCOMPARE(*store.componentKeys(id), (QList<ComponentKey>{{1, u"T113"_s}, {2, u"T211"_s}}));
        // T211 keeps its one label with the value 800 and the last count given, 4.
        const auto t2 = store.OpenZHMCPartRs(id, u"T211"_s, 2);
        QCOMPARE(t2->size(), 1);
        QCOMPARE(t2->at(0).dim.value, u"800"_s);
        QCOMPARE(t2->at(0).count.toInt(), 4);
        // T113 stores a row for each of T1's three labels, with count 1 since no count was given
        // for it.
        QCOMPARE(store.OpenZHMCPartRs(id, u"T113"_s, 1)->size(), 3);
        QCOMPARE(store.OpenZHMCPartRs(id, u"T113"_s, 1)->at(0).count.toInt(), 1);
    }

    void combinedDialogEditsThroughTheJobWindow()
    {
        const qint64 job = addJob(u"J"_s);
        // Row 1 is the combined line Z1, built in sample from main 900 and one component T211.
        const Sample s = sample(job);
        auto w = openJob(job, u"J"_s);
        w->lvw->setCurrentItem(w->lvw->topLevelItem(1));
        bool cancelled = false;
        dialogs.handlers[u"frmAddGCZHMC"_s] = [&](QDialog *d) {
            auto *dlg = static_cast<FrmAddGCZHMC *>(d);
            [&] {
                // Editing shows a different title and button. The type tree and select button are
                // hidden, so no component can be added, and the main number and both nodes are
                // loaded.
                QCOMPARE(dlg->windowTitle(), u"组合窗编辑"_s);
                QCOMPARE(dlg->CmdAdd->text(), u"确定"_s);
                QVERIFY(!dlg->Tvw->isVisibleTo(dlg));
                QVERIFY(!dlg->CmdSelect->isVisibleTo(dlg));
                QCOMPARE(dlg->TxtTH->text(), u"900"_s);
                QCOMPARE(columnTexts(dlg->Tvw1, 0), (QStringList{u"Z1"_s, u"T211"_s}));
                QCOMPARE(CurMCNum, QString::number(s.combined));
            }();
            // The first opening changes B and stores the labels, then exits answering No. The
            // whole database dump must be unchanged, so the label save was only work in progress.
            if (!cancelled) {
                cancelled = true;
                dlg->Tvw1_NodeClick(dlg->Tvw1->topLevelItem(0));
                dlg->LvwBZ->topLevelItem(0)->setText(1, u"9999"_s);
                dlg->CmdSaveBZ_Click();
                fx->msgs->answers << MsgAnswer::No;
                dlg->Command2->click();
                [&] { QCOMPARE(fx->msgs->lastText(), u"是否要保存？"_s); }();
                return dlg->result();
            }
            // The second opening saves B 3100 and a new name. The line keeps its number and job,
            // and the component keeps count 3 from sample.
            dlg->Tvw1_NodeClick(dlg->Tvw1->topLevelItem(0));
            dlg->LvwBZ->topLevelItem(0)->setText(1, u"3100"_s);
            dlg->CmdSaveBZ_Click();
            dlg->Text1[0]->setText(u"Z2"_s);
            dlg->CmdAdd_Click();
            return dlg->result();
        };
        // Cancelling leaves the stored line as it was.
        const QStringList before = projectdata::dump();
        w->CmdEdit_Click();
        QCOMPARE(projectdata::dump(), before);
        w->CmdEdit_Click();
        QCOMPARE(columnTexts(w->lvw, 0), (QStringList{u"C1"_s, u"Z2"_s}));
        QCOMPARE(w->lvw->topLevelItem(1)->text(8), QString::number(s.combined));
        ProjectStore store;
        QCOMPARE(store.loadDimensions(s.combined)->at(0).value, u"3100"_s);
        QCOMPARE(store.OpenZHMCPartRs(s.combined, u"T211"_s, 2)->at(0).count.toInt(), 3);
        // After the edit no row is left in 标注2 at MCBN -1, nor with a negative CBN.
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注2 WHERE MCBN=-1 OR CBN<0"_s), 0);
        QCOMPARE(store.loadLines(job)->at(1).jobId, QString::number(job));
    }

    // --- copying

    void copyDialog()
    {
        const qint64 source = addJob(u"源"_s);
        const qint64 target = addJob(u"目标"_s);
        const Sample s = sample(source);
        // The dialog copies into the target job. Its job list offers every job, the target
        // included.
        FrmCopyGC dlg(QString::number(target));
        QCOMPARE(columnTexts(dlg.Lvw1, 0), (QStringList{u"源"_s, u"目标"_s}));
        // With nothing offered or chosen, each command refuses, and saving with no chosen lines is
        // a critical message.
        dlg.CmdSelect_Click();
        dlg.CmdSelectAll_Click();
        dlg.CmdRemove_Click();
        dlg.CmdRemoveAll_Click();
        QCOMPARE(fx->msgs->texts(), (QStringList{u"无可选入对象！"_s, u"无可选入对象！"_s, u"无可移除对象！"_s,
                                                 u"无可选入对象！"_s}));
        dlg.CmdSave_Click();
        QCOMPARE(fx->msgs->shown.last().text, u"无当前工程的门窗！"_s);
        QCOMPARE(fx->msgs->shown.last().icon, MsgIcon::Critical);

        dlg.Lvw1->setCurrentItem(dlg.Lvw1->topLevelItem(0));
        // Clicking a job offers that job's lines in Lvw2.
        dlg.Lvw1_ItemClick();
        QCOMPARE(columnTexts(dlg.Lvw2, 0), (QStringList{u"C1"_s, u"Z1"_s}));
        dlg.CmdSelectAll_Click();
        dlg.Lvw2->setCurrentItem(dlg.Lvw2->topLevelItem(0));
        dlg.CmdSelect_Click();
        dlg.Lvw3->setCurrentItem(dlg.Lvw3->topLevelItem(0));
        dlg.CmdRemove_Click();
        // After choosing all, choosing C1 and removing the first chosen row, Lvw3 holds Z1 then
        // C1, and the save copies them in that order.
        QCOMPARE(columnTexts(dlg.Lvw3, 0), (QStringList{u"Z1"_s, u"C1"_s}));
        // Clicking another job changes only the offered lines.
        dlg.Lvw1->setCurrentItem(dlg.Lvw1->topLevelItem(1));
        // Switching to another job replaces only the offered lines; lines already chosen from the
        // first job stay.
        dlg.Lvw1_ItemClick();
        QCOMPARE(dlg.Lvw2->topLevelItemCount(), 0);
        QCOMPARE(dlg.Lvw3->topLevelItemCount(), 2);

        // With inserts into 标注2 failing, the save shows an error, changes nothing and keeps the
        // chosen lines for another try.
        QVERIFY(typedata::breakTable(u"标注2"_s, u"INSERT"_s));
        const QStringList before = projectdata::dump();
        dlg.CmdSave_Click();
        QCOMPARE(fx->msgs->shown.last().title, u"出错"_s);
        QCOMPARE(projectdata::dump(), before);
        QCOMPARE(dlg.Lvw3->topLevelItemCount(), 2);
        // Dropping the trigger that breakTable added for 标注2 lets the next save succeed.
        QVERIFY(typedata::run(u"DROP TRIGGER \"fail_标注2INSERT\""_s));
        auto targetWindow = openJob(target, u"目标"_s);
        auto sourceWindow = openJob(source, u"源"_s);
        dlg.CmdSave_Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const auto copied = ProjectStore().loadLines(target);
        QCOMPARE(copied->size(), 2);
        QCOMPARE(copied->at(0).fields.name, u"Z1"_s);
        // The copies get new numbers following the highest line number, which sample set in
        // s.other.
        QCOMPARE(copied->at(0).id, QString::number(s.other + 1));
        QCOMPARE(copied->at(1).id, QString::number(s.other + 2));
        // An open window of the target job shows the copies; the source's window is unchanged.
        QCOMPARE(targetWindow->lines(), *copied);
        QCOMPARE(sourceWindow->lvw->topLevelItemCount(), 2);
    }

    // --- contract sheet

    void contractSheet()
    {
        const qint64 job = addJob(u"J"_s);
        {
            // The sheet is scoped so that it is destroyed before the stored contract is read back.
            FrmGCHT sheet(job);
            for (int i = 0; i < 13; ++i)
                QCOMPARE(sheet.text(i), QString());
            platform::SettingsStore::set(u"TANDRIKE"_s, u"ADDRESS"_s, u"厂址"_s);
            sheet.setText(0, u"旧"_s);
            // Filling takes the factory address from the TANDRIKE/ADDRESS setting into box 2 and
            // clears box 0.
            sheet.cmdFill_Click();
            QCOMPARE(sheet.text(0), QString());
            QCOMPARE(sheet.text(2), u"厂址"_s);
            // Printing without a stored sheet prints nothing.
            sheet.CmdPrint_Click();
            QCOMPARE(fx->msgs->lastText(), u"工程合同尚未保存，无法打印！"_s);
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            for (int i = 0; i < 13; ++i)
                sheet.setText(i, u"内容%1"_s.arg(i));
            // Boxes 1 and 5 are emptied. The save shows one message, not one per box, focuses box
            // 1, the first empty one, and stores nothing.
            sheet.setText(1, {});
            sheet.setText(5, {});
            sheet.CmdSave_Click();
            QCOMPARE(fx->msgs->texts().count(u"数据不能为空！"_s), 1);
            QCOMPARE(sheet.focusWidget(), sheet.Text1[1]);
            QCOMPARE(projectdata::rows(u"工程合同"_s).size(), 0);
            sheet.setText(1, u"需方'"_s);
            sheet.setText(5, u"电话"_s);
            // Box 12 may be empty; the second save passes with it blank and accepts the dialog.
            sheet.setText(12, {});
            sheet.CmdSave_Click();
            QCOMPARE(sheet.result(), int(QDialog::Accepted));
        }
        const auto stored = ProjectStore().loadContract(job)->value();
        QCOMPARE(stored[1], u"需方'"_s);
        QCOMPARE(stored[12], QString());
        // The row's fields from the fourteenth onward are the sheet title and a trailing field 1,
        // after the thirteen boxes.
        QCOMPARE(projectdata::rows(u"工程合同"_s).at(0).section(u'|', 13), u"塑钢公司订货单|1"_s);

        // The job list loads the stored sheet; printing shows what is stored, not what is typed.
        FrmMCGCGL list;
        list.lvw->setCurrentItem(list.lvw->topLevelItem(0));
        QString loaded;
        // The handler reads what the sheet loaded, types over box 1, prints, and then closes
        // answering No to saving what was typed.
        dialogs.handlers[u"frmGCHT"_s] = [&](QDialog *d) {
            auto *sheet = static_cast<FrmGCHT *>(d);
            loaded = sheet->text(1);
            sheet->setText(1, u"未保存"_s);
            sheet->CmdPrint_Click();
            fx->msgs->answers << MsgAnswer::No; // the typed text is not to be saved
            sheet->reject();
            return sheet->result();
        };
        QString previewTitle;
        // The print preview is a dialog too. Only its title is read, to see which report was
        // printed.
        dialogs.handlers[u"reportPreview"_s] = [&](QDialog *d) {
            previewTitle = d->windowTitle();
            d->reject();
            return int(QDialog::Rejected);
        };
        list.CmdOpenHT_Click();
        QCOMPARE(loaded, u"需方'"_s);
        // Printing used the stored sheet, not the typed "未保存", which is also never stored.
        QCOMPARE(previewTitle, u"塑钢公司订货单"_s);
        QCOMPARE(ProjectStore().loadContract(job)->value()[1], u"需方'"_s);
    }

    // Every clause caption of the sheet's window is printed as it stands, on one line of its own.
    void contractClausesReadTheSameOnPaper()
    {
        FrmGCHT sheet(addJob(u"J"_s));
        const QStringList parties = {u"供方："_s, u"需方："_s, u"地址："_s, u"电话："_s};
        QStringList screen;
        // Every label except the four party captions is a clause caption; the count of seven
        // guards against a caption being lost or split.
        for (const QLabel *label : sheet.findChildren<QLabel *>())
            if (!parties.contains(label->text()))
                screen << label->text();
        QCOMPARE(screen.size(), 7);
        QStringList fields;
        for (int i = 1; i <= 13; ++i)
            fields << u"T%1"_s.arg(i);
        // Thirteen box values, then the title and trailing field, the same shape as the stored
        // row.
        fields << u"塑钢公司订货单"_s << u"1"_s;
        // Each caption must be one whole line of the report's first page, so a caption broken over
        // two lines fails.
        const QStringList paper = platform::reportPageTexts(contractReport(fields)).value(0);
        for (const QString &clause : std::as_const(screen))
            QVERIFY2(paper.contains(clause), qPrintable(clause));
    }

    // 编辑门窗 and 工程合同 with typed work ask "是否要保存？" whichever way they are closed: 取消
    // keeps the window with its texts, 否 closes storing nothing, 是 stores and closes, or keeps
    // the window open when its own checks refuse the save. Untouched, they close without a word.
    void closingTypedWorkAsks_data()
    {
        QTest::addColumn<bool>("contract"); // else 编辑门窗
        QTest::addColumn<bool>("byButton"); // its 退出 button, else the title bar's ×
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        // Only decides what 是 leads to for the contract; the line rows set it true without using
        // it.
        QTest::addColumn<bool>("complete"); // the sheet's every required box filled
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("stored");
        const int cancel = int(MsgAnswer::Cancel), no = int(MsgAnswer::No), yes = int(MsgAnswer::Yes);
        QTest::newRow("line, ×, 取消") << false << false << true << cancel << true << false << false;
        QTest::newRow("line, 退出, 取消") << false << true << true << cancel << true << false << false;
        QTest::newRow("line, ×, 否") << false << false << true << no << true << true << false;
        QTest::newRow("line, 退出, 是") << false << true << true << yes << true << true << true;
        QTest::newRow("line, ×, untouched") << false << false << false << cancel << true << true << false;
        QTest::newRow("contract, ×, 取消") << true << false << true << cancel << false << false << false;
        QTest::newRow("contract, 退出, 取消") << true << true << true << cancel << false << false << false;
        QTest::newRow("contract, 退出, 否") << true << true << true << no << false << true << false;
        QTest::newRow("contract, ×, 是, refused") << true << false << true << yes << false << false << false;
        QTest::newRow("contract, 退出, 是") << true << true << true << yes << true << true << true;
        QTest::newRow("contract, 退出, untouched") << true << true << false << cancel << true << true << false;
    }
    void closingTypedWorkAsks()
    {
        QFETCH(bool, contract);
        QFETCH(bool, byButton);
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(bool, complete);
        QFETCH(bool, closes);
        QFETCH(bool, stored);
        const qint64 job = addJob(u"J"_s);
        ProjectStore().addPlainLine(job, 1, projectdata::fields(u"C1"_s, u"1500"_s, u"1200"_s, u"3"_s),
                                    {{u"B"_s, u"1500"_s, 100, 200}, {u"H"_s, u"1200"_s, 3, 4}});
        auto w = openJob(job, u"J"_s);
        // Both dialogs have the job window as parent; only the one chosen below is shown and
        // closed.
        FrmAddGCMC line(w.get());
        FrmGCHT sheet(job, u"J"_s, w.get());
        QDialog *dialog = &sheet;
        QPushButton *exit = sheet.CmdExit;
        if (!contract) {
            QVERIFY(line.prepareEdit(w->lvw, w->lvw->topLevelItem(0)));
            dialog = &line;
            exit = line.Command2;
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        if (typed && contract) {
            // typeText goes through the edit path, so the sheet sees typed work. setText fills the
            // other boxes only when the row wants a complete sheet.
            typeText(sheet.Text1[0], u"供方甲"_s);
            typeText(sheet.Text1[1], u"需方乙"_s);
            for (int i = 2; complete && i < 12; ++i)
                sheet.setText(i, u"内容"_s);
        } else if (typed) {
            // Selecting first makes the typed "5" replace the stored count of 3 instead of being
            // appended.
            line.Text1[4]->selectAll();
            QTest::keyClicks(line.Text1[4], u"5"_s);
        }
        // The answer is queued before closing, because the question is asked synchronously inside
        // the close.
        fx->msgs->answers << MsgAnswer(answer);
        if (byButton)
            exit->click();
        else
            dialog->close();

        // The question appears only when something was typed, and always offers 是, 否 and 取消.
        QCOMPARE(fx->msgs->texts().contains(u"是否要保存？"_s), typed);
        if (typed)
            QVERIFY(fx->msgs->shown.constFirst().buttons == platform::MsgButtons::YesNoCancel);
        QCOMPARE(dialog->isVisible(), !closes);
        if (closes && typed)
            QCOMPARE(dialog->result(), int(stored ? QDialog::Accepted : QDialog::Rejected));
        if (contract) {
            QCOMPARE(ProjectStore().loadContract(job)->has_value(), stored);
            if (typed && !closes) {
                QCOMPARE(sheet.text(0), u"供方甲"_s);
                QCOMPARE(sheet.text(1), u"需方乙"_s);
            }
            // 是 on an incomplete sheet runs the save's checks, which refuse it with the
            // empty-field message and keep the sheet open.
            if (answer == int(MsgAnswer::Yes) && !complete)
                QCOMPARE(fx->msgs->lastText(), u"数据不能为空！"_s);
        } else {
            // After 是 the line holds 5 both in the store and in the job window's row; otherwise
            // both still hold 3.
            const QString count = stored ? u"5"_s : u"3"_s;
            QCOMPARE(ProjectStore().loadLines(job)->at(0).fields.count, count);
            QCOMPARE(w->lvw->topLevelItem(0)->text(4), count);
            if (typed && !closes)
                QCOMPARE(line.Text1[4]->text(), u"5"_s);
        }
    }

    // 添加门窗 asks only for what was typed: choosing a type, and a line just added, are no unsaved
    // work; typed fields are, and 是 adds them as a line before the dialog closes.
    void addingDialogAsksOnlyForTypedWork()
    {
        const qint64 job = addJob(u"J"_s);
        auto w = openJob(job, u"J"_s);
        // Every opening chooses T1, so the tests below can tell choosing a type apart from typing.
        auto open = [&](FrmAddGCMC &dlg) {
            QVERIFY(dlg.prepareAdd(QString::number(job), w->lvw));
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            dlg.Tvw_NodeClick(findNode(dlg.Tvw, u"T1"_s));
        };
        auto typeSizes = [](FrmAddGCMC &dlg) {
            for (int i = 2; i <= 4; ++i) {
                dlg.Text1[size_t(i)]->selectAll();
                QTest::keyClicks(dlg.Text1[size_t(i)], i == 4 ? u"5"_s : u"900"_s);
            }
        };
        {
            FrmAddGCMC dlg(w.get());
            open(dlg);
            // Choosing a type alone leaves unsavedWork empty, and closing asks nothing.
            QCOMPARE(dlg.unsavedWork(), QString());
            dlg.close();
            QVERIFY(!dlg.isVisible());
            QVERIFY(fx->msgs->shown.isEmpty());
        }
        {
            FrmAddGCMC dlg(w.get());
            open(dlg);
            typeSizes(dlg);
            // A line just added is no unsaved work, so exit closes without a question.
            dlg.CmdAdd_Click();
            QCOMPARE(w->lvw->topLevelItemCount(), 1);
            dlg.Command2->click();
            QVERIFY(!dlg.isVisible());
            QVERIFY(fx->msgs->shown.isEmpty());
        }
        FrmAddGCMC dlg(w.get());
        open(dlg);
        typeSizes(dlg);
        QCOMPARE(dlg.unsavedWork(), u"添加门窗：T1"_s);
        fx->msgs->answers << MsgAnswer::Yes;
        // 是 adds the typed sizes as a second line before the dialog closes.
        dlg.close();
        QCOMPARE(fx->msgs->texts(), QStringList{u"是否要保存？"_s});
        QVERIFY(!dlg.isVisible());
        QCOMPARE(columnTexts(w->lvw, 4), (QStringList{u"5"_s, u"5"_s}));
        QCOMPARE(ProjectStore().loadLines(job)->size(), 2);
    }

    // Deleting a job closes its windows, so nothing more is added to it; a line saved from a
    // window whose job was deleted meanwhile is refused, and nothing is stored.
    void deletedJobTakesNoMoreLines()
    {
        const qint64 kept = addJob(u"J1"_s);
        const qint64 gone = addJob(u"J2"_s);
        QMdiArea area;
        FrmMCGCGL list;
        list.setMdiArea(&area);
        auto choose = [&list](qint64 job) {
            // Finds a job's row by its number in column 4, so the choice does not depend on list
            // order.
            list.lvw->setCurrentItem(list.lvw->findItems(QString::number(job), Qt::MatchExactly, 4).value(0));
        };
        choose(gone);
        const QPointer<FrmOpenGC> first = list.CmdOpen_Click();
        const QPointer<FrmOpenGC> second = list.CmdOpen_Click();
        choose(kept);
        const QPointer<FrmOpenGC> other = list.CmdOpen_Click();
        QCOMPARE(area.subWindowList().size(), 3);
        choose(gone);
        fx->msgs->answers << MsgAnswer::No;
        list.CmdDel_Click();
        // Answering No keeps the job and all three windows.
        QCOMPARE(area.subWindowList().size(), 3);
        fx->msgs->answers << MsgAnswer::Yes;
        list.CmdDel_Click();
        // The deleted job's windows are disposed of through deferred deletion; flushing it lets
        // the QPointers show whether they are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first && !second);
        QVERIFY(other);
        QCOMPARE(area.subWindowList().size(), 1);
        QCOMPARE(projectdata::rows(u"工程"_s).size(), 1);

        // J1 goes while a line is being added in its window.
        dialogs.handlers[u"frmAddGCMC"_s] = [&](QDialog *d) {
            auto *dlg = static_cast<FrmAddGCMC *>(d);
            dlg->Tvw_NodeClick(findNode(dlg->Tvw, u"T1"_s));
            for (int i = 2; i <= 4; ++i)
                dlg->Text1[size_t(i)]->setText(u"900"_s);
            // The job is deleted from the store between the typing and the save, as a delete from
            // another window would.
            ProjectStore().deleteJob(kept);
            dlg->CmdAdd_Click();
            return dlg->result();
        };
        other->CmdAdd_Click();
        // The save names the missing job, and writes neither a list row, nor a line, nor labels.
        QCOMPARE(fx->msgs->lastText(), u"保存门窗出错！\n工程不存在，可能已被删除。"_s);
        QCOMPARE(other->lvw->topLevelItemCount(), 0);
        QCOMPARE(projectdata::rows(u"工程门窗"_s).size(), 0);
        QCOMPARE(projectdata::rows(u"标注"_s).size(), 0);
    }

private:
    // Numbers of the lines sample creates. other is the highest line number so far, from which
    // copies are numbered.
    struct Sample
    {
        qint64 plain = 0, combined = 0, other = 0;
    };
    // A plain line C1 (type 1, labels B and H) and a combined line Z1 (main 900 with B, one
    // component T211 of type 2 with count 3) in the job.
    Sample sample(qint64 job)
    {
        // Builds the combined line from work rows: they are cleared first, then the main node's
        // rows, a component's rows and its count of 3, and the save turns them into line Z1.
        ProjectStore store;
        Sample s;
        s.plain = store.addPlainLine(job, 1, projectdata::fields(u"C1"_s),
                                     {{u"B"_s, u"1500"_s, 1, 2}, {u"H"_s, u"1200"_s, 3, 4}})
                      .value_or(0);
        store.clearWorkRows();
        store.replaceMainWorkRows(-900, u"组合主图10"_s, {{u"B"_s, u"3000"_s, 10, 20}});
        store.addComponentWorkRows(2, u"T211"_s, {{u" b "_s, u"900"_s, 50, 60}});
        store.storeWorkNode({2, u"T211"_s}, {{u" b "_s, u"900"_s, 50, 60}}, 3);
        s.combined = store.saveCombinedLine(0, job, 900, projectdata::fields(u"Z1"_s)).value_or(0);
        // Z1 is made last, so its number is the highest and the copy test counts on from it.
        s.other = s.combined;
        return s;
    }

private slots:
    // --- keys and selection

    // With a current row that is not selected, each command refuses with its own message and
    // opens nothing.
    void commandsNeedASelectedRow_data()
    {
        QTest::addColumn<bool>("jobWindow");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("编辑工程") << false << u"CmdEdit"_s << u"无选取所需编辑的对象！"_s;
        QTest::newRow("删除工程") << false << u"CmdDel"_s << u"无选取所需删除的对象！"_s;
        QTest::newRow("打开工程") << false << u"CmdOpen"_s << u"无打开的工程！"_s;
        QTest::newRow("打开合同") << false << u"CmdOpenHT"_s << u"无存在工程无法打开工程合同！"_s;
        QTest::newRow("复制") << false << u"CmdCopyGCMC"_s << u"无打开的工程！"_s;
        QTest::newRow("编辑门窗") << true << u"CmdEdit"_s << u"无选取所要编辑的门窗！"_s;
        QTest::newRow("删除门窗") << true << u"CmdDel"_s << u"在当前工程中无删除的门窗！"_s;
        QTest::newRow("构件表") << true << u"CmdPrint"_s << u"当前工程中没有可打印的门窗！"_s;
    }
    void commandsNeedASelectedRow()
    {
        QFETCH(bool, jobWindow);
        QFETCH(QString, button);
        QFETCH(QString, message);
        const qint64 job = addJob(u"J"_s);
        sample(job);
        FrmMCGCGL jobs;
        auto lines = openJob(job, u"J"_s);
        // The same data row drives both windows: the job list or a job window, with that window's
        // list.
        QWidget *window = jobWindow ? static_cast<QWidget *>(lines.get()) : &jobs;
        QTreeWidget *list = jobWindow ? lines->lvw : jobs.lvw;
        QVERIFY(list->topLevelItemCount() > 0);
        list->setCurrentItem(list->topLevelItem(0));
        // The row stays current but unselected, the state in which each command must refuse.
        list->clearSelection();
        int sheets = 0;
        jobWindowHooks().openSheets = [&](QWidget *, const JobRef &, const QList<JobLine> &, int) { ++sheets; };
        // A Yes is queued so that any confirmation asked would go ahead. The single expected
        // message and the unchanged store show that none was asked.
        fx->msgs->answers << MsgAnswer::Yes;
        child<QPushButton>(window, button)->click();
        QCOMPARE(fx->msgs->texts(), QStringList{message});
        QCOMPARE(fx->msgs->dialogNames, QStringList());
        QCOMPARE(sheets, 0);
        QCOMPARE(ProjectStore().loadJobs()->size(), 1);
        QCOMPARE(ProjectStore().loadLines(job)->size(), 2);
    }

    // Enter walks each dialog's fields, selecting what it reaches, and then presses the button
    // that ends the chain.
    void enterEndsOnTheChainButton()
    {
        FrmInputGC job;
        job.show();
        QVERIFY(QTest::qWaitForWindowActive(&job));
        // Return in each box moves the focus to the next one, so the loop can assert where the
        // focus is before typing.
        for (QLineEdit *box : job.Text1) {
            QCOMPARE(job.focusWidget(), box);
            QTest::keyClicks(box, u"x"_s);
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(job.focusWidget(), job.OKButton);
        // Return on OK accepts, with every box filled by the loop.
        QTest::keyClick(job.OKButton, Qt::Key_Return);
        QVERIFY(job.entered());
        QCOMPARE(job.result(), int(QDialog::Accepted));

        FrmAddGCMC plain;
        QTreeWidget list;
        QVERIFY(plain.prepareAdd(QString::number(addJob(u"J"_s)), &list));
        plain.show();
        QVERIFY(QTest::qWaitForWindowActive(&plain));
        plain.Tvw_NodeClick(findNode(plain.Tvw, u"T3"_s));
        plain.Text1[0]->setFocus();
        // Return moves from the name box to Text1[1], whose "0" is selected.
        QTest::keyClick(plain.Text1[0], Qt::Key_Return);
        // The "0" the box holds is selected: typing replaces it.
        QTest::keyClicks(plain.focusWidget(), u"F2"_s);
        QCOMPARE(plain.Text1[1]->text(), u"F2"_s);
        // The sizes get a 9 each. Return walks Text1[1] to Text1[5] and ends on the add button.
        for (int i = 1; i < 6; ++i) {
            if (i >= 2 && i <= 4)
                QTest::keyClicks(plain.Text1[size_t(i)], u"9"_s);
            QTest::keyClick(plain.Text1[size_t(i)], Qt::Key_Return);
        }
        QCOMPARE(plain.focusWidget(), plain.CmdAdd);
        // Return on the add button saves without a message and keeps the dialog open for another
        // line.
        QTest::keyClick(plain.CmdAdd, Qt::Key_Return);
        QCOMPARE(fx->msgs->texts(), QStringList());
        QCOMPARE(columnTexts(&list, 0), QStringList{u"T3"_s});
        QVERIFY(plain.isVisible());

        FrmAddGCZHMC combined;
        QVERIFY(combined.prepareAdd(QString::number(addJob(u"K"_s)), &list));
        combined.show();
        QVERIFY(QTest::qWaitForWindowActive(&combined));
        combined.Text1[5]->setFocus();
        // In the combined dialog the chain from Text1[5] ends on 打开主图, and Return there opens the
        // picture picker, rejected here by the default handler.
        QTest::keyClick(combined.Text1[5], Qt::Key_Return);
        QCOMPARE(combined.focusWidget(), combined.CmdOpenPic);
        QTest::keyClick(combined.CmdOpenPic, Qt::Key_Return);
        QCOMPARE(fx->msgs->dialogNames, QStringList{u"frmOpenPicture"_s});
        combined.CmdAdd->setFocus();
        // With no main drawing, the save is refused and the focus goes back to the first box.
        QTest::keyClick(combined.CmdAdd, Qt::Key_Return);
        QCOMPARE(fx->msgs->lastText(), u"数据不能为空！"_s);
        QCOMPARE(combined.focusWidget(), combined.Text1[0]);
    }

    // None of the three dialogs has a cancel key.
    void escapeClosesNoWindowDialog()
    {
        QTreeWidget list;
        FrmInputGC job;
        FrmAddGCMC plain;
        FrmAddGCZHMC combined;
        QVERIFY(plain.prepareAdd(QString::number(addJob(u"J"_s)), &list));
        QVERIFY(combined.prepareAdd(QString::number(addJob(u"K"_s)), &list));
        for (QDialog *dialog : std::initializer_list<QDialog *>{&job, &plain, &combined}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // Escape goes to the focused widget when there is one, as a real key would, and
            // otherwise to the dialog itself.
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
            QVERIFY2(dialog->isVisible(), qPrintable(dialog->objectName()));
            dialog->hide();
        }
    }

    // Moving through the type tree with the arrow keys chooses as a click does.
    void typeTreesFollowTheKeyboard()
    {
        FrmAddGCMC plain;
        QTreeWidget list;
        QVERIFY(plain.prepareAdd(QString::number(addJob(u"J"_s)), &list));
        FrmAddGCZHMC combined;
        QVERIFY(combined.prepareAdd(QString::number(addJob(u"K"_s)), &list));
        for (LineDialog *dlg : std::initializer_list<LineDialog *>{&plain, &combined}) {
            dlg->show();
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            dlg->Tvw->expandAll();
            dlg->Tvw->setFocus();
            // S1 is made current while focused, so Down reaches T1 as a keyboard user would.
            dlg->Tvw->setCurrentItem(findNode(dlg->Tvw, u"S1"_s));
            QTest::keyClick(dlg->Tvw, Qt::Key_Down);
            QCOMPARE(dlg->Tvw->currentItem()->text(0), u"T1"_s);
            QCOMPARE(dlg->Text1[0]->text(), u"T1"_s);
            // Choosing by key also draws the type, so the snapshot is not null.
            QVERIFY(!dlg->PicMC->snapshot().isNull());
            QTest::keyClick(dlg->Tvw, Qt::Key_Down);
            QCOMPARE(dlg->Text1[0]->text(), u"T2"_s);
            dlg->hide();
        }
        // The plain dialog lists the chosen type's labels; the combined one only previews.
        QCOMPARE(columnTexts(plain.LvwBZ, 0), QStringList{u" b "_s});
        QCOMPARE(plain.chosenType(), 2);
        QCOMPARE(combined.LvwBZ->topLevelItemCount(), 0);
        // A click on the current node chooses it again.
        plain.Text1[0]->setText(u"改"_s);
        const QTreeWidgetItem *t2 = plain.Tvw->currentItem();
        plain.show();
        QVERIFY(QTest::qWaitForWindowActive(&plain));
        // Clicking the already-current node fires the choice again and puts back the name typed
        // over.
        QTest::mouseClick(plain.Tvw->viewport(), Qt::LeftButton, {}, plain.Tvw->visualItemRect(t2).center());
        QCOMPARE(plain.Text1[0]->text(), u"T2"_s);
    }

    // --- the drawing and its values on one box

    void valuesStayOnTheDrawing_data()
    {
        QTest::addColumn<bool>("combined");
        QTest::newRow("编辑门窗") << false;
        QTest::newRow("组合窗编辑") << true;
    }

    // The edit dialogs draw the drawing over the box at the size it is shown with, write each value
    // where its label is on that drawing, and draw both anew when the dialog is resized.
    void valuesStayOnTheDrawing()
    {
        QFETCH(bool, combined);
        QVERIFY(saveFramedDrawing());
        const qint64 job = addJob(u"J"_s);
        ProjectStore store;
        // Positions match the strings in drawing 950, so each value is written where its label is
        // drawn.
        const QList<NamedDimension> dims = {{u"B"_s, u"1500"_s, 8200, 800}, {u"H"_s, u"1200"_s, 600, 7300}};
        if (combined) {
            QVERIFY(store.clearWorkRows());
            // The combined case stores drawing 950 as the main node of a saved line; the plain
            // case adds type 50 that uses it.
            QVERIFY(store.replaceMainWorkRows(-950, u"框图10"_s, dims));
            QVERIFY(store.saveCombinedLine(0, job, 950, projectdata::fields(u"Z1"_s)));
        } else {
            QVERIFY(typedata::run(u"INSERT INTO 门窗 (系列编号, 编号, 名称, 图号) VALUES (1, 50, 'F', 950)"_s));
            QVERIFY(store.addPlainLine(job, 50, projectdata::fields(u"C1"_s), dims));
        }
        auto w = openJob(job, u"J"_s);
        bool seen = false;
        const auto check = [&](QDialog *d) {
            auto *dlg = static_cast<LineDialog *>(d);
            seen = true;
            dlg->show();
            [&] {
                QVERIFY(QTest::qWaitForWindowExposed(dlg));
                QVERIFY(diagonalFillsBox(dlg->PicMC));
                if (combined) {
                    // The main node, made current by the keyboard, shows its labels.
                    auto *tree = static_cast<FrmAddGCZHMC *>(dlg)->Tvw1;
                    tree->setFocus();
                    // The combined dialog lists labels only for a node made current, so Home on
                    // the node tree brings up the main node's labels.
                    QTest::keyClick(tree, Qt::Key_Home);
                }
                QCOMPARE(columnTexts(dlg->LvwBZ, 1), (QStringList{u"1500"_s, u"1200"_s}));
                dlg->LvwBZ->setFocus();
                QTest::keyClick(dlg->LvwBZ, Qt::Key_Home);
                // Opening the first label redraws the box with the values. The drawing and the
                // values are then checked again after each resize.
                QTest::keyClick(dlg->LvwBZ, Qt::Key_Return);
                QVERIFY(diagonalFillsBox(dlg->PicMC));
                QVERIFY(valuesAtTheirLabels(dlg->PicMC, dlg->LvwBZ));
                const QSize before = dlg->PicMC->size();
                // Growing the dialog must grow the box; the checks then hold at the new size, not
                // only at the first.
                dlg->resize(dlg->size() + QSize(260, 140));
                // Lets the resize and repaint happen before the snapshot is taken.
                QCoreApplication::processEvents();
                QVERIFY(dlg->PicMC->size() != before);
                QVERIFY(diagonalFillsBox(dlg->PicMC));
                QVERIFY(valuesAtTheirLabels(dlg->PicMC, dlg->LvwBZ));
                dlg->showMaximized();
                QCoreApplication::processEvents();
                QVERIFY(diagonalFillsBox(dlg->PicMC));
                QVERIFY(valuesAtTheirLabels(dlg->PicMC, dlg->LvwBZ));
            }();
            dlg->reject();
            return dlg->result();
        };
        dialogs.handlers[u"frmAddGCMC"_s] = check;
        dialogs.handlers[u"frmAddGCZHMC"_s] = check;
        w->lvw->setCurrentItem(w->lvw->topLevelItem(0));
        w->CmdEdit_Click();
        QVERIFY(seen);
    }

    // A value whose label sits at the drawing's right or bottom edge is drawn whole inside the box,
    // moved back just far enough, not cut off by it.
    void valueAtTheEdgeIsShownWhole_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("right edge") << 9400.0 << 3900.0;
        QTest::newRow("bottom edge") << 4700.0 << 7900.0;
        QTest::newRow("corner") << 9495.0 << 7935.0;
        QTest::newRow("inside") << 600.0 << 600.0;
    }

    void valueAtTheEdgeIsShownWhole()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        // Draws one value on a white 300×240 box and returns the bounding rectangle of its ink
        // together with the box's rectangle.
        const auto inkedBounds = [](double lx, double ly) {
            platform::WidgetSurface box;
            box.resize(300, 240);
            box.clear();
            QTreeWidget labels;
            setupLabelList(&labels);
            fillLabelList(&labels, {{u"H"_s, u"1500"_s, lx, ly}});
            DrawBZValues(&box, &labels, -1);
            const QImage image = box.snapshot();
            QRect ink;
            for (int j = 0; j < image.height(); ++j)
                for (int i = 0; i < image.width(); ++i)
                    if (!isWhite(image, i, j))
                        ink |= QRect(i, j, 1, 1);
            return std::pair{ink, image.rect()};
        };
        // A value at (3000, 3000) is drawn in the open, away from every edge, which gives its full
        // size.
        const auto [free, room] = inkedBounds(3000, 3000);
        const auto [placed, box] = inkedBounds(x, y);
        QVERIFY(!free.isEmpty());
        // Whole: as wide and as high as the value drawn in the open, give or take the pixel a
        // fractional position smears.
        QVERIFY2(std::abs(placed.width() - free.width()) <= 1 && std::abs(placed.height() - free.height()) <= 1,
                 qPrintable(u"%1x%2 against %3x%4"_s.arg(placed.width()).arg(placed.height()).arg(free.width()).arg(free.height())));
        QVERIFY(box.contains(placed));
        // Moved no further than needed: the value still ends at the box's edge it was cut by.
        if (x > 9000)
            QVERIFY(placed.right() >= box.right() - 3);
        if (y > 7500)
            QVERIFY(placed.bottom() >= box.bottom() - 6);
    }

    // In the combined dialog the arrow keys choose the node: its labels are listed, and 存储标注
    // stores them for that node.
    void combinedTreeFollowsTheKeyboard()
    {
        const qint64 job = addJob(u"J"_s);
        const Sample s = sample(job);
        auto w = openJob(job, u"J"_s);
        bool seen = false;
        // Every count question gets 5.
        dialogs.handlers[u"frmInputBox"_s] = [](QDialog *d) {
            d->findChild<QLineEdit *>(u"TxtCount"_s)->setText(u"5"_s);
            d->findChild<QPushButton *>(u"OKButton"_s)->click();
            return d->result();
        };
        dialogs.handlers[u"frmAddGCZHMC"_s] = [&](QDialog *d) {
            auto *dlg = static_cast<FrmAddGCZHMC *>(d);
            seen = true;
            dlg->show();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(dlg));
                dlg->Tvw1->setFocus();
                // Home makes the main node current and lists its B; Down moves to T211 and lists
                // its " b " with value 900.
                QTest::keyClick(dlg->Tvw1, Qt::Key_Home);
                QCOMPARE(columnTexts(dlg->LvwBZ, 0), QStringList{u"B"_s});
                QTest::keyClick(dlg->Tvw1, Qt::Key_Down);
                QCOMPARE(dlg->Tvw1->currentItem()->text(0), u"T211"_s);
                QCOMPARE(columnTexts(dlg->LvwBZ, 0), QStringList{u" b "_s});
                QCOMPARE(columnTexts(dlg->LvwBZ, 1), QStringList{u"900"_s});
                // The value typed for the node's label is stored for the node the keys chose.
                dlg->LvwBZ->setFocus();
                QTest::keyClick(dlg->LvwBZ, Qt::Key_Home);
                QTest::keyClick(dlg->LvwBZ, Qt::Key_Return);
                QTest::keyClicks(dlg->TxtBZ, u"777"_s);
                QTest::keyClick(dlg->TxtBZ, Qt::Key_Return);
                // Finishing the label stores it in the work rows of T211, type 2, with the count
                // given, before anything is saved.
                const std::optional<QList<ComponentRow>> rows = ProjectStore().OpenZHMCPartRs(kWorkMcbn, u"T211"_s, 2);
                QVERIFY(rows && rows->size() == 1);
                QCOMPARE(rows->at(0).dim.value, u"777"_s);
                QCOMPARE(rows->at(0).count.toInt(), 5);
                // Going back to the main node relists its labels and clears the editor, so T211's
                // label is no longer open.
                QTest::keyClick(dlg->Tvw1, Qt::Key_Up);
                QCOMPARE(columnTexts(dlg->LvwBZ, 1), QStringList{u"3000"_s});
                // The value editor no longer shows the other node's label.
                QCOMPARE(dlg->LblBZ->text(), u"标注："_s);
                QCOMPARE(dlg->TxtBZ->text(), QString());
                // 移除 is not offered while a window is edited, nor is it on Delete.
                const QStringList components = columnTexts(dlg->Tvw1, 0);
                // During an edit, Delete on the node tree leaves its components unchanged.
                QTest::keyClick(dlg->Tvw1, Qt::Key_Delete);
                QCOMPARE(columnTexts(dlg->Tvw1, 0), components);
            }();
            dlg->reject();
            return dlg->result();
        };
        w->lvw->setCurrentItem(w->lvw->topLevelItem(1));
        QCOMPARE(w->lvw->currentItem()->text(8), QString::number(s.combined));
        w->CmdEdit_Click();
        QVERIFY(seen);
    }

    // While a combined window is built, Delete on a component is 移除 once the user says so: the
    // question's default keeps the component with its rows.
    void deleteKeyRemovesAComponent()
    {
        auto w = openJob(addJob(u"J"_s), u"J"_s);
        inCombinedDialog(w.get(), false, [&](FrmAddGCZHMC *dlg) {
            dlg->Tvw->setCurrentItem(findNode(dlg->Tvw, u"T2"_s));
            dlg->CmdSelect_Click();
            dlg->CmdSelect_Click();
            const QStringList two = columnTexts(dlg->Tvw1, 0);
            QCOMPARE(two.size(), 2);
            dlg->Tvw1->setFocus();
            QTest::keyClick(dlg->Tvw1, Qt::Key_Home);
            // The queue of answers is empty, so the question is answered with its default button,
            // No, and both the node and its work row stay.
            fx->msgs->clear();
            QTest::keyClick(dlg->Tvw1, Qt::Key_Delete); // unanswered: the default button
            QCOMPARE(fx->msgs->texts(), QStringList{u"确认要移除："_s + two.at(0) + u"吗？"_s});
            QCOMPARE(fx->msgs->shown.at(0).defaultButton, platform::MsgDefault::No);
            QCOMPARE(columnTexts(dlg->Tvw1, 0), two);
            QCOMPARE(ProjectStore().OpenZHMCPartRs(kWorkMcbn, two.at(0), 2)->size(), 1);
            fx->msgs->answers << MsgAnswer::Yes;
            // With Yes the current component, the first, is removed along with its work rows.
            QTest::keyClick(dlg->Tvw1, Qt::Key_Delete);
            QCOMPARE(columnTexts(dlg->Tvw1, 0), QStringList{two.at(1)});
            QCOMPARE(ProjectStore().OpenZHMCPartRs(kWorkMcbn, two.at(0), 2)->size(), 0);
        });
    }

    // --- what the combined dialog stores is what it shows

    void typedLabelValuesOutliveFocusMoves_data()
    {
        QTest::addColumn<bool>("componentFirst");
        QTest::addColumn<bool>("visitAnotherNode");
        QTest::newRow("Shift+Tab into the tree") << false << false;
        QTest::newRow("Shift+Tab, the main drawing below a component") << true << false;
        QTest::newRow("a click on a component and back") << false << true;
    }

    // The value typed for B stays in the list, in the width and in the saved window however the
    // focus moves: a node is read anew only when the user goes to another one, and the values
    // typed for the node left are kept.
    void typedLabelValuesOutliveFocusMoves()
    {
        QFETCH(bool, componentFirst);
        QFETCH(bool, visitAnotherNode);
        const qint64 job = addJob(u"J"_s);
        auto w = openJob(job, u"J"_s);
        pickMainDrawing(u"900"_s);
        inCombinedDialog(w.get(), false, [&](FrmAddGCZHMC *dlg) {
            dlg->Tvw->setCurrentItem(findNode(dlg->Tvw, u"T2"_s));
            // Choosing a component before the main drawing puts the main node second, named with
            // suffix 11 instead of 10.
            if (componentFirst)
                dlg->CmdSelect_Click();
            dlg->CmdOpenPic_Click();
            if (!componentFirst)
                dlg->CmdSelect_Click();
            QCOMPARE(dlg->Tvw1->topLevelItem(componentFirst ? 1 : 0)->text(0),
                     componentFirst ? u"组合主图11"_s : u"组合主图10"_s);
            dlg->LvwBZ->setFocus();
            QTest::keyClick(dlg->LvwBZ, Qt::Key_Home);
            QTest::keyClick(dlg->LvwBZ, Qt::Key_Return);
            QTest::keyClicks(dlg->TxtBZ, u"3000"_s);
            // Return stores 3000 for B and opens H, keeping the focus in the edit box.
            QTest::keyClick(dlg->TxtBZ, Qt::Key_Return);
            QCOMPARE(dlg->LblBZ->text(), u"H="_s);
            QCOMPARE(dlg->focusWidget(), dlg->TxtBZ);
            if (visitAnotherNode) {
                // Clicks a node's centre in the viewport, so the node is chosen as by a user.
                const auto click = [dlg](int i) {
                    QTest::mouseClick(dlg->Tvw1->viewport(), Qt::LeftButton, {},
                                      dlg->Tvw1->visualItemRect(dlg->Tvw1->topLevelItem(i)).center());
                };
                click(1);
                QCOMPARE(columnTexts(dlg->LvwBZ, 0), QStringList{u" b "_s});
                click(0);
            } else {
                // Shift+Tab moves the focus into the node tree without choosing another node, so
                // the labels must not be read anew.
                QTest::keyClick(dlg->TxtBZ, Qt::Key_Backtab, Qt::ShiftModifier);
                QCOMPARE(dlg->focusWidget(), dlg->Tvw1);
            }
            QCOMPARE(columnTexts(dlg->LvwBZ, 0), (QStringList{u"B"_s, u"H"_s}));
            // B keeps 3000, the width box keeps it too, and H is still 0.
            QCOMPARE(columnTexts(dlg->LvwBZ, 1), (QStringList{u"3000"_s, u"0"_s}));
            QCOMPARE(dlg->Text1[2]->text(), u"3000"_s);
            const QStringList texts = {u"Z"_s, u"一层"_s, u"3000"_s, u"1500"_s, u"1"_s, u"-"_s};
            for (int i = 0; i < 6; ++i)
                dlg->Text1[size_t(i)]->setText(texts.at(i));
            // The height box gets 1500, but H is stored as its label value 0, as the dimension
            // check after the dialog shows.
            dlg->CmdAdd_Click();
            QCOMPARE(fx->msgs->texts(), QStringList());
        });
        const std::optional<QList<JobLine>> lines = ProjectStore().loadLines(job);
        QVERIFY(lines && lines->size() == 1);
        QCOMPARE(*ProjectStore().loadDimensions(lines->at(0).id.toLongLong()),
                 (QList<NamedDimension>{{u"B"_s, u"3000"_s, 10, 20}, {u"H"_s, u"0"_s, 30, 40}}));
    }

    // The main drawing's number only shows the drawing chosen by 打开主图; without the main node
    // there is no number, and a save asks for a main drawing.
    void mainNumberOnlyShowsTheChosenDrawing()
    {
        auto w = openJob(addJob(u"J"_s), u"J"_s);
        pickMainDrawing(u"900"_s);
        inCombinedDialog(w.get(), false, [&](FrmAddGCZHMC *dlg) {
            dlg->CmdOpenPic_Click();
            dlg->TxtTH->setFocus();
            QTest::keyClick(dlg->TxtTH, Qt::Key_End);
            // Deleting and typing in the number box changes nothing: it shows only the chosen
            // drawing's number.
            QTest::keyClick(dlg->TxtTH, Qt::Key_Backspace);
            QTest::keyClicks(dlg->TxtTH, u"103"_s);
            QCOMPARE(dlg->TxtTH->text(), u"900"_s);
            dlg->Tvw1->setCurrentItem(dlg->Tvw1->topLevelItem(0));
            // Removing the main node clears the number. The save is refused and the focus goes to
            // 打开主图.
            dlg->CmdRemove_Click();
            QCOMPARE(dlg->TxtTH->text(), QString());
            for (int i = 0; i < 6; ++i)
                dlg->Text1[size_t(i)]->setText(u"1"_s);
            dlg->CmdAdd_Click();
            QCOMPARE(fx->msgs->lastText(), u"数据不能为空！"_s);
            QCOMPARE(dlg->focusWidget(), dlg->CmdOpenPic);
        });
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 工程门窗"_s), 0);
    }

    // A component whose type's drawing has no labels keeps the count typed for it: stored with the
    // window, shown again when the window is edited, and kept by that save.
    void componentWithoutLabelsKeepsItsCount()
    {
        auto w = openJob(addJob(u"J"_s), u"J"_s);
        pickMainDrawing(u"900"_s);
        QString offered;
        dialogs.handlers[u"frmInputBox"_s] = [&](QDialog *d) {
            auto *box = d->findChild<QLineEdit *>(u"TxtCount"_s);
            offered = box->text();
            box->setText(u"5"_s);
            d->findChild<QPushButton *>(u"OKButton"_s)->click();
            return d->result();
        };
        // Used for both the add and the edit: selects T311, stores its count with 存储标注 even with
        // no labels, fills every box and saves without a message.
        const auto storeCount = [&](FrmAddGCZHMC *dlg) {
            QTreeWidgetItem *node = findNode(dlg->Tvw1, u"T311"_s);
            QVERIFY(node);
            dlg->Tvw1->setCurrentItem(node);
            QCOMPARE(dlg->LvwBZ->topLevelItemCount(), 0);
            dlg->CmdSaveBZ_Click();
            for (int i = 0; i < 6; ++i)
                dlg->Text1[size_t(i)]->setText(u"1"_s);
            dlg->CmdAdd_Click();
            QCOMPARE(fx->msgs->texts(), QStringList());
        };
        inCombinedDialog(w.get(), false, [&](FrmAddGCZHMC *dlg) {
            dlg->CmdOpenPic_Click();
            dlg->Tvw->setCurrentItem(findNode(dlg->Tvw, u"T3"_s));
            dlg->CmdSelect_Click();
            storeCount(dlg);
        });
        QCOMPARE(offered, u"1"_s);
        QCOMPARE(w->lvw->topLevelItemCount(), 1);
        const qint64 id = w->lvw->topLevelItem(0)->text(8).toLongLong();
        const auto stored = [&] {
            const std::optional<QList<ComponentRow>> rows = ProjectStore().OpenZHMCPartRs(id, u"T311"_s, 3);
            // The stored count row has no label name and holds the count typed, 5.
            return rows && rows->size() == 1 && rows->at(0).count.toInt() == 5 && rows->at(0).dim.name.isEmpty();
        };
        QVERIFY(stored());
        w->lvw->setCurrentItem(w->lvw->topLevelItem(0));
        inCombinedDialog(w.get(), true, storeCount);
        // The edit offers the stored 5, and its save keeps the row as it was.
        QCOMPARE(offered, u"5"_s);
        QVERIFY(stored());
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注2 WHERE MCBN=-1"_s), 0);
    }

    // A combined line deleted in another window of its job is not brought back by an edit: the save
    // says so and stores nothing, and the dialog keeps what was typed.
    void editOfADeletedCombinedLineStoresNothing()
    {
        const qint64 job = addJob(u"J"_s);
        const Sample s = sample(job);
        auto w = openJob(job, u"J"_s);
        w->lvw->setCurrentItem(w->lvw->topLevelItem(1));
        inCombinedDialog(w.get(), true, [&](FrmAddGCZHMC *dlg) {
            // The line is deleted while the dialog is open, as from another window; a dump taken
            // afterwards must survive the save unchanged.
            QVERIFY(ProjectStore().deleteLine(s.combined));
            const QStringList before = projectdata::dump();
            dlg->Text1[4]->setText(u"5"_s);
            dlg->CmdAdd_Click();
            // The message must contain the missing-record text, while the dialog stays open with
            // the typed count.
            QVERIFY2(fx->msgs->lastText().contains(u"记录不存在，可能已被删除。"_s), qPrintable(fx->msgs->lastText()));
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->Text1[4]->text(), u"5"_s);
            QCOMPARE(projectdata::dump(), before);
        });
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 工程门窗 WHERE 编号=?"_s, {s.combined}), 0);
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注2 WHERE MCBN=? OR MCBN=-1"_s, {s.combined}), 0);
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注 WHERE MCNUM=?"_s, {s.combined}), 0);
    }

    // The main drawing is drawn over the box as soon as it is chosen.
    void mainDrawingIsDrawnWhenChosen()
    {
        QVERIFY(saveFramedDrawing());
        auto w = openJob(addJob(u"J"_s), u"J"_s);
        pickMainDrawing(u"950"_s);
        inCombinedDialog(w.get(), false, [&](FrmAddGCZHMC *dlg) {
            // Until a main drawing is chosen the box is white.
            QVERIFY(isBlank(dlg->PicMC));
            // Uses the button's click signal, not the slot, so the drawing is triggered through
            // the same connection a user's click uses.
            dlg->CmdOpenPic->click();
            QCOMPARE(columnTexts(dlg->LvwBZ, 0), (QStringList{u"B"_s, u"H"_s}));
            QVERIFY(diagonalFillsBox(dlg->PicMC));
        });
    }

    // --- closing the combined dialog

    void closingAsksAboutUnsavedWork_data()
    {
        QTest::addColumn<QString>("change");  // "", "樘数" (2 → 5), "樘数 emptied" or "label"
        QTest::addColumn<bool>("titleBar");    // the title bar's × (or Alt+F4), else 退出
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QString>("storedCount"); // 樘数 of the stored line afterwards
        QTest::addColumn<QString>("storedB");     // the main drawing's B afterwards
        QTest::newRow("untouched, 退出") << QString() << false << MsgAnswer::Cancel << false << u"2"_s << u"3000"_s;
        QTest::newRow("untouched, ×") << QString() << true << MsgAnswer::Cancel << false << u"2"_s << u"3000"_s;
        QTest::newRow("樘数, 退出, 取消") << u"樘数"_s << false << MsgAnswer::Cancel << true << u"2"_s << u"3000"_s;
        QTest::newRow("樘数, ×, 取消") << u"樘数"_s << true << MsgAnswer::Cancel << true << u"2"_s << u"3000"_s;
        QTest::newRow("樘数, ×, 否") << u"樘数"_s << true << MsgAnswer::No << false << u"2"_s << u"3000"_s;
        QTest::newRow("樘数, 退出, 是") << u"樘数"_s << false << MsgAnswer::Yes << false << u"5"_s << u"3000"_s;
        QTest::newRow("label value, ×, 是") << u"label"_s << true << MsgAnswer::Yes << false << u"2"_s << u"3100"_s;
        QTest::newRow("label value, 退出, 否") << u"label"_s << false << MsgAnswer::No << false << u"2"_s << u"3000"_s;
        QTest::newRow("樘数 emptied, ×, 是 refused") << u"樘数 emptied"_s << true << MsgAnswer::Yes << true << u"2"_s
                                                   << u"3000"_s;
    }

    // Closing 组合窗编辑 with typed work asks 是否要保存？: 是 saves with the dialog's checks (a
    // refused save keeps it open), 否 closes without saving, 取消 keeps everything. Untouched, it
    // closes without a word.
    void closingAsksAboutUnsavedWork()
    {
        QFETCH(QString, change);
        QFETCH(bool, titleBar);
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, staysOpen);
        QFETCH(QString, storedCount);
        QFETCH(QString, storedB);
        const qint64 job = addJob(u"J"_s);
        const Sample s = sample(job);
        auto w = openJob(job, u"J"_s);
        w->lvw->setCurrentItem(w->lvw->topLevelItem(1));
        inCombinedDialog(w.get(), true, [&](FrmAddGCZHMC *dlg) {
            QCOMPARE(dlg->unsavedWork(), QString());
            // The label case opens B of the main node and stores 3100; the 樘数 cases type 5 or
            // empty the selected count.
            if (change == u"label"_s) {
                dlg->Tvw1->setFocus();
                QTest::keyClick(dlg->Tvw1, Qt::Key_Home);
                dlg->LvwBZ->setFocus();
                QTest::keyClick(dlg->LvwBZ, Qt::Key_Home);
                QTest::keyClick(dlg->LvwBZ, Qt::Key_Return);
                QTest::keyClicks(dlg->TxtBZ, u"3100"_s);
                QTest::keyClick(dlg->TxtBZ, Qt::Key_Return);
            } else if (change.startsWith(u"樘数"_s)) {
                dlg->Text1[4]->setFocus();
                dlg->Text1[4]->selectAll();
                if (change == u"樘数"_s)
                    QTest::keyClicks(dlg->Text1[4], u"5"_s);
                else
                    QTest::keyClick(dlg->Text1[4], Qt::Key_Backspace);
            }
            // The width and count as typed, to compare after a 取消 or a refused save.
            const QStringList typed = {dlg->Text1[2]->text(), dlg->Text1[4]->text()};
            QCOMPARE(dlg->unsavedWork(), change.isEmpty() ? QString() : u"组合窗编辑：Z1"_s);
            fx->msgs->clear();
            fx->msgs->answers << answer;
            if (titleBar)
                dlg->close();
            else
                QTest::mouseClick(dlg->Command2, Qt::LeftButton);
            QStringList asked = {u"是否要保存？"_s};
            // An emptied count makes the 是 save refuse with the empty-field message and keep the
            // dialog open.
            if (change == u"樘数 emptied"_s)
                asked << u"数据不能为空！"_s;
            QCOMPARE(fx->msgs->texts(), change.isEmpty() ? QStringList() : asked);
            if (!change.isEmpty())
                QCOMPARE(fx->msgs->shown.at(0).buttons, platform::MsgButtons::YesNoCancel);
            QCOMPARE(dlg->isVisible(), staysOpen);
            if (staysOpen) {
                QCOMPARE((QStringList{dlg->Text1[2]->text(), dlg->Text1[4]->text()}), typed);
                // Staying open keeps both nodes and the unsaved work, so the user can still save.
                QCOMPARE(dlg->Tvw1->topLevelItemCount(), 2);
                QVERIFY(!dlg->unsavedWork().isEmpty());
            }
        });
        ProjectStore store;
        const std::optional<QList<JobLine>> lines = store.loadLines(job);
        QVERIFY(lines && lines->size() == 2);
        QCOMPARE(lines->at(1).fields.count, storedCount);
        QCOMPARE(store.loadDimensions(s.combined)->at(0).value, storedB);
        // The component's count and the work rows stay clean in every row; only 是 changes the
        // count or B.
        QCOMPARE(store.OpenZHMCPartRs(s.combined, u"T211"_s, 2)->at(0).count.toInt(), 3);
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注2 WHERE MCBN=-1"_s), 0);
    }

    // Adding: a dialog where types were only previewed has nothing to lose; a chosen component is
    // work.
    void addingAsksOnceThereIsWork()
    {
        auto w = openJob(addJob(u"J"_s), u"J"_s);
        inCombinedDialog(w.get(), false, [&](FrmAddGCZHMC *dlg) {
            // Moving the current type only previews it: the name follows, but nothing counts as
            // unsaved work.
            dlg->Tvw->setCurrentItem(findNode(dlg->Tvw, u"T1"_s));
            dlg->Tvw->setCurrentItem(findNode(dlg->Tvw, u"T2"_s));
            QCOMPARE(dlg->Text1[0]->text(), u"T2"_s);
            QVERIFY(!dlg->hasUnsavedChanges());
            dlg->CmdSelect_Click();
            QCOMPARE(dlg->unsavedWork(), u"添加门窗：T2"_s);
            fx->msgs->clear();
            fx->msgs->answers << MsgAnswer::Cancel;
            dlg->close();
            // 取消 keeps the dialog open with its one component.
            QCOMPARE(fx->msgs->texts(), QStringList{u"是否要保存？"_s});
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->Tvw1->topLevelItemCount(), 1);
        });
        // The dialog is then closed with No by inCombinedDialog, which leaves no work rows behind.
        QCOMPARE(projectdata::count(u"SELECT count(*) FROM 标注2"_s), 0);
    }
};

// Builds the application object and runs every slot in order, with init before and cleanup after
// each one.
QTEST_MAIN(TestProjectWindows)
#include "tst_projectwindows.moc"
