/*
 * Exercises the bill-of-materials formula editor window (FrmMCGS) end to end with Qt Test. init
 * builds a fresh data folder for each test, holding a type library, a material catalogue and a
 * labelled drawing. Each test opens the editor for a stored type and drives it through its
 * buttons, list signals and row-editor boxes. It then checks the four lists, the bill held in the
 * store and the messages recorded by m_fx->msgs, whose queued answers reply to the questions the
 * window asks. The last test follows a new type from the type dialog through the editor to formula
 * evaluation with the drawing's labels.
 */
#include "billeditordata.h"

#include "catalogue/ui/browser.h"
#include "design/formula.h"
#include "design/typestore.h"
#include "design/ui/billlists.h"
#include "design/ui/frmdesign.h"
#include "design/ui/frminputmc.h"
#include "design/ui/frmmcgs.h"
#include "drawing/mcpicture.h"
#include "drawing/store.h"
#include "platform/surface_widget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace design;
using platform::MsgAnswer;
using platform::MsgIcon;
using typedata::run;

// Registers BillRow with the meta-type system so it can be a column type in the QTest data tables
// and be read back with QFETCH.
Q_DECLARE_METATYPE(design::BillRow)

namespace {
// Fills the catalogue with the unit string that picked fittings carry in their fourth column, as
// the fitting row in picksEachKindFromTheBrowser_data expects.
bool fillCatalogue() { return billeditordata::fillCatalogue(u"个"_s); }
using billeditordata::chooseMaterial;

// Builds the editor, fills its lists from the store and shows it only once loading succeeded. It
// returns null on a failed load, so callers can check the result with QVERIFY before using it.
std::unique_ptr<FrmMCGS> openEditor(qint64 typeId)
{
    auto e = std::make_unique<FrmMCGS>(typeId);
    // Loading appends to the lists, so it is done once, on a fresh editor whose lists start empty.
    if (!LoadMCBillLists(e->lists(), typeId))
        return nullptr;
    e->show();
    return e;
}

// Maps row-editor column i to its box by object name: i = 2 gives "Text12", the third column's
// box.
QLineEdit *box(FrmMCGS &e, int i) { return e.findChild<QLineEdit *>(u"Text1%1"_s.arg(i)); }
// Returns null when no button has that object name, so a renamed button fails the test at its
// first use.
QPushButton *button(QWidget &w, const QString &name) { return w.findChild<QPushButton *>(name); }

// Copies the four columns of a list item into a BillRow, so a whole row is compared in one
// QCOMPARE.
BillRow rowTexts(const QTreeWidgetItem *item)
{
    return {item->text(0), item->text(1), item->text(2), item->text(3)};
}

// Yields an empty name when no widget has focus, so a focus check fails by comparison instead of
// dereferencing null.
QString focusName()
{
    QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

// Tells whether a surface drew anything. The snapshot is converted to RGB32 so each pixel compares
// with pure white whatever the source format. The loops return at the first non-white pixel, and
// an empty image yields false.
bool hasInk(platform::WidgetSurface *s)
{
    const QImage img = s->snapshot().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

// A type with no stored bill reads as an empty Bill, so the comparisons below need no special case
// for it.
Bill storedBill(qint64 typeId) { return TypeStore().loadBill(typeId).value_or(Bill{}); }
} // namespace

// Each private slot is one test case, and each slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TstBillEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensWithTheStoredBill();
    void picksEachKindFromTheBrowser_data();
    void picksEachKindFromTheBrowser();
    void pickWithoutSelectionOnlyTellsSo();
    void rowEditorShowsTheRowAndItsKeyBoxes_data();
    void rowEditorShowsTheRowAndItsKeyBoxes();
    void rowEditorKeys();
    void confirmWritesBackAndMarksChanged();
    void removesOneOrAll();
    void saveAndReloadGiveTheSameLists();
    void formulasReadInPartAreListedBeforeSaving();
    void formulaFormsAreListedBeforeSaving_data();
    void formulaFormsAreListedBeforeSaving();
    void countThatIsNotANumberIsRefusedAndKeepsStoredBill();
    void failedSaveKeepsWindowAndStoredBill();
    void closeAsksAboutUnsavedChanges_data();
    void closeAsksAboutUnsavedChanges();
    void saveOfADeletedTypeIsRefused();
    void drawingLabelsEvaluateTheStoredFormula();

private:
    // The per-test data folder: made in init and dropped in cleanup. Its msgs member records shown
    // messages and dialogs and supplies scripted answers.
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

// A failed QVERIFY here aborts the current test before it runs, so no test works on a half-built
// folder.
void TstBillEditor::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp());
    QVERIFY(typedata::fillLibrary());
    QVERIFY(fillCatalogue());
    // Type 3's drawing, labelled as its formulas need.
    drawing::DrawingLists lists;
    // Each label entry is a position and a text; StringLast is the index of the last used entry,
    // here 1 for two labels.
    lists.StringArr[0] = {{4000, 300}, u"B"_s};
    lists.StringArr[1] = {{300, 4000}, u"H"_s};
    lists.StringLast = 1;
    drawing::DrawingStore drawings;
    // Stores the drawing under number 103 with a name; on failure the store's last error is
    // printed with the check.
    QVERIFY2(drawings.saveNew(103, u"T3图"_s, lists), qPrintable(drawings.lastError()));
}

void TstBillEditor::cleanup()
{
    // Deletes every editor and design window still open, including the FrmDesign that
    // drawingLabelsEvaluateTheStoredFormula creates with new and the editor it opens through
    // CmdDesignMC.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<FrmMCGS *>(w) || qobject_cast<FrmDesign *>(w))
            delete w;
    // The folder is dropped only after the windows are gone, so no window outlives the data it
    // reads.
    m_fx.reset();
}

// Checks the opened editor's caption, tab texts and panel header, and that its lists equal the
// bill in the store. It then checks that loading adds no change mark and that the row editor
// starts disabled.
void TstBillEditor::opensWithTheStoredBill()
{
    auto e = openEditor(3);
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), u"门窗公式设计"_s);
    const QStringList tabs = {u"门窗型材"_s, u"门窗型钢"_s, u"门窗板材"_s, u"门窗配件"_s};
    auto *billTabs = e->findChild<QTabWidget *>(u"SSTab2"_s);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(billTabs->tabText(i), tabs[i]);
    QCOMPARE(e->list(BillKind::Panel)->headerItem()->text(0), u"板材名称"_s);
    QCOMPARE(billFromLists(e->lists()), storedBill(3));
    // The panel list's first row holds the name, count and the two size formulas, the last two
    // written in the drawing's labels.
    QCOMPARE(rowTexts(e->list(BillKind::Panel)->topLevelItem(0)), (BillRow{u"玻璃3"_s, u"1"_s, u"B/2"_s, u"H/2"_s}));
    // Loading appends to what the lists hold.
    QVERIFY(LoadMCBillLists(e->lists(), 4));
    // One steel row from type 3 plus one from type 4 gives 2.
    QCOMPARE(e->list(BillKind::Steel)->topLevelItemCount(), 2);
    QVERIFY(!e->billChanged());
    // Idle: the row editor is off.
    QVERIFY(!box(*e, 0)->isEnabled() && !button(*e, u"cmdOK"_s)->isEnabled());
    QVERIFY(button(*e, u"CmdSelect"_s)->isEnabled());
}

void TstBillEditor::picksEachKindFromTheBrowser_data()
{
    // The browser node to choose, the list kind the pick should land in, and the row it should add
    // there.
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("kind");
    QTest::addColumn<BillRow>("row");
    QTest::newRow("profile") << u"51"_s << int(BillKind::Profile) << BillRow{u"框料"_s, u"60-01"_s, {}, {}};
    QTest::newRow("steel") << u"22"_s << int(BillKind::Steel) << BillRow{u"钢衬"_s, u"G-20"_s, {}, {}};
    QTest::newRow("panel") << u"33"_s << int(BillKind::Panel) << BillRow{u"白玻"_s, u"0"_s, {}, {}};
    // Unlike the other kinds, a fitting row gets a count of "0" and the catalogue's unit as well.
    QTest::newRow("fitting") << u"44"_s << int(BillKind::Fitting) << BillRow{u"执手"_s, u"ZS"_s, u"0"_s, u"个"_s};
}

// Picks the same material twice, once through CmdSelect and once through the browser's double
// click. Only the chosen kind's list should grow, and no message should appear.
void TstBillEditor::picksEachKindFromTheBrowser()
{
    QFETCH(QString, node);
    QFETCH(int, kind);
    QFETCH(BillRow, row);
    auto e = openEditor(3);
    QVERIFY(chooseMaterial(*e, node));
    button(*e, u"CmdSelect"_s)->click();
    // A double click on the browser's list picks too.
    e->browser()->lvw_DblClick();
    for (BillKind k : allBillKinds()) {
        QTreeWidget *list = e->list(k);
        // The chosen list grows from 1 to 3 rows (1 stored plus 2 picked); the others keep their
        // single stored row.
        QCOMPARE(list->topLevelItemCount(), int(k) == kind ? 3 : 1);
    }
    QTreeWidget *list = e->list(BillKind(kind));
    QCOMPARE(rowTexts(list->topLevelItem(1)), row);
    QCOMPARE(rowTexts(list->topLevelItem(2)), row);
    // The tab order follows BillKind, so the current tab index equals the kind's value.
    QCOMPARE(e->findChild<QTabWidget *>(u"SSTab2"_s)->currentIndex(), kind);
    QVERIFY(e->billChanged());
    QVERIFY(m_fx->msgs->shown.isEmpty());
}

// With nothing chosen in the browser, CmdSelect must show exactly one information message and
// leave both the lists and the change mark alone.
void TstBillEditor::pickWithoutSelectionOnlyTellsSo()
{
    auto e = openEditor(3);
    const Bill before = billFromLists(e->lists());
    e->CmdSelect();
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"没有选取所需加入的材料"_s});
    QCOMPARE(m_fx->msgs->shown.first().title, u"提示"_s);
    QVERIFY(m_fx->msgs->shown.first().icon == MsgIcon::Information);
    QCOMPARE(billFromLists(e->lists()), before);
    QVERIFY(!e->billChanged());
}

void TstBillEditor::rowEditorShowsTheRowAndItsKeyBoxes_data()
{
    // labels are the captions of Label5 to Label8, yellow holds one character per box ('1' for a
    // highlighted box) and focus names the box that should get the focus.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("yellow");
    QTest::addColumn<QString>("focus");
    // For profiles "0100" marks only the specification box yellow, and the focus goes to Text10,
    // the first box that is not yellow.
    QTest::newRow("profile") << int(BillKind::Profile)
                             << QStringList{u"型材名称"_s, u"型材规格"_s, u"数量公式"_s, u"长度公式"_s} << u"0100"_s
                             << u"Text10"_s;
    QTest::newRow("steel") << int(BillKind::Steel)
                           << QStringList{u"型钢名称"_s, u"型钢规格"_s, u"数量公式"_s, u"长度公式"_s} << u"0100"_s
                           << u"Text10"_s;
    // For panels only the name box is yellow, so the focus skips it and lands on Text11.
    QTest::newRow("panel") << int(BillKind::Panel) << QStringList{u"板材名称"_s, u"板材数量"_s, u"长公式"_s, u"宽公式"_s}
                           << u"1000"_s << u"Text11"_s;
    QTest::newRow("fitting") << int(BillKind::Fitting) << QStringList{u"配件名称"_s, u"配件规格"_s, u"数量"_s, u"单位"_s}
                             << u"1100"_s << u"Text12"_s;
}

// Opens the first row of each kind by a double click and checks every box: caption, text, enabled
// state, highlight colour and tooltip. It also checks which box gets the focus and which buttons
// are on while a row is being edited.
void TstBillEditor::rowEditorShowsTheRowAndItsKeyBoxes()
{
    QFETCH(int, kind);
    QFETCH(QStringList, labels);
    QFETCH(QString, yellow);
    QFETCH(QString, focus);
    auto e = openEditor(3);
    // Focus checks only hold once the window is active; before that, focusWidget may not point
    // into it.
    QVERIFY(QTest::qWaitForWindowActive(e.get()));
    QTreeWidget *list = e->list(BillKind(kind));
    QTreeWidgetItem *item = list->topLevelItem(0);
    list->setCurrentItem(item);
    // Emits the signal directly rather than simulating a mouse double click, so the test does not
    // depend on item geometry.
    emit list->itemDoubleClicked(item, 0);
    QCOMPARE(e->editedBillRow(), item);
    QString seenYellow;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(e->findChild<QLabel *>(u"Label%1"_s.arg(i + 5))->text(), labels[i]);
        QCOMPARE(box(*e, i)->text(), item->text(i));
        QVERIFY(box(*e, i)->isEnabled());
        // A box counts as yellow when its Base palette colour is exactly (255, 255, 0).
        const bool isYellow = box(*e, i)->palette().color(QPalette::Base) == QColor(255, 255, 0);
        seenYellow += isYellow ? u'1' : u'0';
        QCOMPARE(box(*e, i)->toolTip(), isYellow ? u"最好不要更改此值！"_s : QString());
    }
    QCOMPARE(seenYellow, yellow);
    QCOMPARE(focusName(), focus);
    QVERIFY(button(*e, u"cmdOK"_s)->isEnabled() && button(*e, u"cmdCancel"_s)->isEnabled());
    // While a row is open, picking and removing are off, so the list cannot change under the row
    // being edited.
    QVERIFY(!button(*e, u"CmdSelect"_s)->isEnabled() && !button(*e, u"CmdRemove"_s)->isEnabled()
            && !button(*e, u"CmdRemoveAll"_s)->isEnabled());
    // A click into a key box passes the focus on.
    if (yellow.startsWith(u'1')) {
        // Runs only when box 0 is yellow. Giving it the focus should move the focus on to the
        // first editable box.
        box(*e, 0)->setFocus();
        QCOMPARE(focusName(), focus);
    }
}

// Drives the row editor from the keyboard. Ctrl+Enter copies from the last clicked row, and Enter
// moves through the boxes and then confirms on the OK button.
void TstBillEditor::rowEditorKeys()
{
    auto e = openEditor(3);
    QVERIFY(QTest::qWaitForWindowActive(e.get()));
    QTreeWidget *fittings = e->list(BillKind::Fitting);
    // Ctrl+Enter before any row was clicked empties the box.
    fittings->setCurrentItem(fittings->topLevelItem(0));
    // For a fitting the first two boxes are yellow, so the focus starts on Text12.
    e->editSelectedRow(fittings);
    QCOMPARE(focusName(), u"Text12"_s);
    QTest::keyClick(box(*e, 2), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(box(*e, 2)->text(), QString());
    // Enter walks the boxes and ends on 确定.
    QTest::keyClick(box(*e, 2), Qt::Key_Return);
    // Plain Return moves on to the next box.
    QCOMPARE(focusName(), u"Text13"_s);
    // Keypad Enter is handled like Return.
    QTest::keyClick(box(*e, 3), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(focusName(), u"cmdOK"_s);
    // Enter on 确定, where the chain ends, confirms the row.
    QTest::keyClick(button(*e, u"cmdOK"_s), Qt::Key_Return);
    // Confirming wrote the emptied count back into the row, closed the editor and marked the bill
    // changed.
    QCOMPARE(fittings->topLevelItem(0)->text(2), QString());
    QVERIFY(!button(*e, u"cmdOK"_s)->isEnabled());
    QVERIFY(e->billChanged());
    // Leaves the editor idle before the next part opens a row of another list.
    e->cmdCancel();
    // Ctrl+Enter copies the fourth column of the last clicked row, of whichever list.
    QTreeWidget *profiles = e->list(BillKind::Profile);
    // Emitting itemClicked records that row's texts; its fourth column, "B-10", is what Ctrl+Enter
    // copies later.
    emit profiles->itemClicked(profiles->topLevelItem(0), 0);
    QCOMPARE(e->clickedRowTexts()[3], u"B-10"_s);
    QTreeWidget *panels = e->list(BillKind::Panel);
    panels->setCurrentItem(panels->topLevelItem(0));
    e->editSelectedRow(panels);
    // The copy comes from the profile row clicked above even though a panel row is open, so
    // clicked and edited rows may belong to different lists.
    QTest::keyClick(box(*e, 1), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(box(*e, 1)->text(), u"B-10"_s);
    QTest::keyClick(box(*e, 1), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box(*e, 1)->text(), u"B-10"_s); // another modifier: not the copy key
}

// cmdCancel must drop the typed count, leave the change mark off and clear the boxes. cmdOK must
// write both typed columns into the row, mark the bill changed and return the editor to idle.
void TstBillEditor::confirmWritesBackAndMarksChanged()
{
    auto e = openEditor(3);
    QTreeWidget *list = e->list(BillKind::Steel);
    list->setCurrentItem(list->topLevelItem(0));
    e->editSelectedRow(list);
    box(*e, 2)->setText(u"4"_s);
    e->cmdCancel();
    QCOMPARE(list->topLevelItem(0)->text(2), u"2"_s);
    QVERIFY(!e->billChanged());
    QVERIFY(!box(*e, 0)->isEnabled() && box(*e, 2)->text().isEmpty());
    e->editSelectedRow(list);
    box(*e, 2)->setText(u"4"_s);
    box(*e, 3)->setText(u"(B-2*KH1)/2"_s);
    button(*e, u"cmdOK"_s)->click();
    QCOMPARE(rowTexts(list->topLevelItem(0)), (BillRow{u"型钢3"_s, u"XG"_s, u"4"_s, u"(B-2*KH1)/2"_s}));
    QVERIFY(e->billChanged());
    QVERIFY(!button(*e, u"cmdOK"_s)->isEnabled() && button(*e, u"CmdSelect"_s)->isEnabled());
    // After confirming, no row is held as being edited.
    QCOMPARE(e->editedBillRow(), nullptr);
}

// CmdRemove acts only on the list of the shown tab, and CmdRemoveAll empties all four lists
// without asking.
void TstBillEditor::removesOneOrAll()
{
    auto e = openEditor(3);
    // Adds type 4's rows so the panel list has 2 rows to remove from.
    QVERIFY(LoadMCBillLists(e->lists(), 4));
    auto *tabs = e->findChild<QTabWidget *>(u"SSTab2"_s);
    tabs->setCurrentIndex(int(BillKind::Panel));
    // Nothing selected in the shown tab: a message, and the bill counts as changed.
    e->list(BillKind::Panel)->clearSelection();
    button(*e, u"CmdRemove"_s)->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"没有选取所要移除数据"_s});
    QVERIFY(e->billChanged());
    QCOMPARE(e->list(BillKind::Panel)->topLevelItemCount(), 2);
    // The selection of another tab's list does not count.
    e->list(BillKind::Profile)->setCurrentItem(e->list(BillKind::Profile)->topLevelItem(0));
    e->list(BillKind::Panel)->setCurrentItem(e->list(BillKind::Panel)->topLevelItem(0));
    button(*e, u"CmdRemove"_s)->click();
    // The removed row was type 3's panel, leaving 2 - 1 = 1 row, type 4's.
    QCOMPARE(e->list(BillKind::Panel)->topLevelItemCount(), 1);
    QCOMPARE(e->list(BillKind::Panel)->topLevelItem(0)->text(0), u"玻璃4"_s);
    // The selected profile row survives because the profile tab was not shown.
    QCOMPARE(e->list(BillKind::Profile)->topLevelItemCount(), 2);
    button(*e, u"CmdRemoveAll"_s)->click();
    QVERIFY(billFromLists(e->lists()).isEmpty());
    // Still only the message from the first attempt: removing all asks nothing.
    QCOMPARE(m_fx->msgs->shown.size(), 1);
}

// Picks one material of each kind, edits a profile row and a panel row, saves with Yes, and checks
// the store and a reopened editor against the edited lists. It also checks that rows of other
// types in the profile table stay the same.
void TstBillEditor::saveAndReloadGiveTheSameLists()
{
    auto e = openEditor(3);
    for (const QString &node : {u"51"_s, u"22"_s, u"33"_s, u"44"_s}) {
        QVERIFY(chooseMaterial(*e, node));
        e->CmdSelect();
    }
    // A quote in a name and in a formula, typed in the row editor.
    QTreeWidget *profiles = e->list(BillKind::Profile);
    profiles->setCurrentItem(profiles->topLevelItem(1));
    e->editSelectedRow(profiles);
    box(*e, 0)->setText(u"框'料"_s);
    box(*e, 2)->setText(u"2"_s);
    box(*e, 3)->setText(u"B-'2"_s);
    e->cmdOK();
    QTreeWidget *panels = e->list(BillKind::Panel);
    panels->setCurrentItem(panels->topLevelItem(1));
    e->editSelectedRow(panels);
    box(*e, 1)->setText(u"1.5"_s);
    e->cmdOK();
    const Bill edited = billFromLists(e->lists());
    // Keeps the profile table rows whose first character is not '3' and is followed by a bar, to
    // prove later that saving type 3 leaves them alone.
    const QStringList otherTypes = typedata::rows(u"窗型材"_s).filter(QRegularExpression(u"^[^3]\\|"_s));
    // The evaluator skips the quote: the formula is listed, and saved as it stands.
    m_fx->msgs->answers = {MsgAnswer::Yes};
    button(*e, u"CmdSave"_s)->click();
    // A single message, the question that lists the quoted formula.
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QVERIFY2(m_fx->msgs->lastText().contains(u"B-'2\t“'”不是"_s), qPrintable(m_fx->msgs->lastText()));
    // Answering Yes saves and closes the window.
    QVERIFY(!e->isVisible());
    QCOMPARE(storedBill(3), edited);
    auto again = openEditor(3);
    QCOMPARE(billFromLists(again->lists()), edited);
    QCOMPARE(rowTexts(again->list(BillKind::Profile)->topLevelItem(1)),
             (BillRow{u"框'料"_s, u"60-01"_s, u"2"_s, u"B-'2"_s}));
    QCOMPARE(typedata::rows(u"窗型材"_s).filter(QRegularExpression(u"^[^3]\\|"_s)), otherTypes);
}

// Writes four profile rows straight into the list, bypassing the row editor. Three of them cannot
// be fully evaluated. Answering No must leave the store and window as they were, and answering Yes
// must store the rows unchanged.
void TstBillEditor::formulasReadInPartAreListedBeforeSaving()
{
    auto e = openEditor(3);
    const QList<std::pair<int, BillRow>> edits = {
        {0, {u"框"_s, u"K60"_s, u"2"_s, u"(H-100"_s}},   // unbalanced
        {1, {u"扇"_s, u"S60"_s, u"X+5"_s, u"B-20"_s}},   // X is no label
        {2, {u"中梃"_s, u"Z60"_s, u"2"_s, u"1"_s + QString(40, u'9')}}, // no finite result
        {3, {u"压线"_s, u"Y60"_s, u"SQR(B*H)"_s, u"b/2+h"_s}}, // whole
    };
    QTreeWidget *profiles = e->list(BillKind::Profile);
    for (const auto &[row, texts] : edits) {
        // Appends a blank item whenever the row index is past the list's end, so each edit has a
        // row to write into.
        if (row >= profiles->topLevelItemCount())
            profiles->addTopLevelItem(new QTreeWidgetItem);
        for (int c = 0; c < 4; ++c)
            profiles->topLevelItem(row)->setText(c, texts[size_t(c)]);
    }
    // A dump of every table, compared later to prove a refused save wrote nothing.
    const QStringList before = typedata::dump();

    // Not saved: the question lists each row; the window stays on the first.
    m_fx->msgs->answers = {MsgAnswer::No};
    button(*e, u"CmdSave"_s)->click();
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    const QString text = m_fx->msgs->lastText();
    QVERIFY2(text.contains(u"门窗型材\t第1行\t(H-100\t括号不成对"_s), qPrintable(text));
    QVERIFY2(text.contains(u"门窗型材\t第2行\tX+5\t“X”既不是函数也不是图中的标注"_s), qPrintable(text));
    QVERIFY2(text.contains(u"门窗型材\t第3行\t1"_s + QString(40, u'9') + u"\t计算结果不是有限数"_s), qPrintable(text));
    // Row 4's formulas evaluate fully, so it is not listed.
    QVERIFY2(!text.contains(u"第4行"_s), qPrintable(text));
    QVERIFY(text.endsWith(u"是否仍然保存？"_s));
    QCOMPARE(m_fx->msgs->shown.first().buttons, platform::MsgButtons::YesNo);
    QCOMPARE(typedata::dump(), before);
    QVERIFY(e->isVisible());
    // After No, the first listed row (index 0) is made current.
    QCOMPARE(profiles->currentItem(), profiles->topLevelItem(0));

    // Saved anyway: the bill is stored as it stands.
    const Bill edited = billFromLists(e->lists());
    // Cleared so the size check below counts only the second question.
    m_fx->msgs->clear();
    m_fx->msgs->answers = {MsgAnswer::Yes};
    button(*e, u"CmdSave"_s)->click();
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(storedBill(3), edited);
    QVERIFY(!e->isVisible());
}

void TstBillEditor::formulaFormsAreListedBeforeSaving_data()
{
    // column 2 or 3 picks the third or fourth column of the row; for profiles these hold the count
    // and the length formula.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("problem"); // "" when the bill saves without a question
    const int profile = int(BillKind::Profile), panel = int(BillKind::Panel);
    const QString runOn = u"“%1”不是图中的标注，其中的“%2”会被换成它的值"_s;
    // B2 is no label: the evaluator reads B's value followed by 2.
    QTest::newRow("label runs on into a digit") << profile << 3 << u"B-B2-50"_s << runOn.arg(u"B2"_s, u"B"_s);
    QTest::newRow("lower case") << profile << 3 << u"b-b2-50"_s << runOn.arg(u"B2"_s, u"B"_s);
    QTest::newRow("digit before a label") << profile << 3 << u"2B-100"_s << runOn.arg(u"2B"_s, u"B"_s);
    QTest::newRow("two labels run together") << profile << 2 << u"BH"_s << runOn.arg(u"BH"_s, u"B"_s);
    // KH1 is the longest label that starts KH12, so it is the one named as replaced.
    QTest::newRow("longer label runs on") << profile << 3 << u"H-KH12"_s << runOn.arg(u"KH12"_s, u"KH1"_s);
    QTest::newRow("label then a point") << panel << 2 << u"B.5"_s << runOn.arg(u"B.5"_s, u"B"_s);
    // B and H stand on dimensions of 6000; KH1 stands on none.
    QTest::newRow("length below zero") << profile << 3 << u"B-6100"_s << u"按图中尺寸B=6000，长度为-100，不大于0"_s;
    // Lower-case h reads as H: 6000 - 6000 = 0, listed as a zero panel width.
    QTest::newRow("panel width zero") << panel << 3 << u"h-H"_s << u"按图中尺寸H=6000，长度为0，不大于0"_s;
    QTest::newRow("constant length zero") << profile << 3 << u"0"_s << u"长度为0，不大于0"_s;
    // The same negative result in the count column is not checked for sign, so the bill saves
    // without a question.
    QTest::newRow("a count is no length") << profile << 2 << u"B-6100"_s << QString();
    // KH1 has no dimension beside it, so its length is not checked against zero.
    QTest::newRow("label without a dimension") << profile << 3 << u"KH1-100"_s << QString();
    QTest::newRow("whole formula") << profile << 3 << u"(B-2*KH1)/2"_s << QString();
    // Typed by a Chinese input method: read as their ASCII forms, so nothing to list.
    QTest::newRow("full-width brackets") << profile << 3 << u"（H-100）/2"_s << QString();
    QTest::newRow("times sign") << profile << 3 << u"B×2"_s << QString();
    QTest::newRow("full-width minus") << profile << 3 << u"B－10"_s << QString();
    QTest::newRow("full-width digits") << profile << 2 << u"２"_s << QString();
    // -6000 + 6100 = 100, above zero, so nothing is listed.
    QTest::newRow("a leading minus") << profile << 3 << u"-B+6100"_s << QString();
    // (-6000 + 6100) * 2 = 200, also above zero.
    QTest::newRow("a minus at the start of a bracket") << profile << 3 << u"(-B+6100)*2"_s << QString();
    // What the evaluator reads otherwise than it is written.
    const QString noOperand = u"运算符“%1”缺少运算数"_s;
    // Each case below is listed with the reason the evaluator would read it otherwise than
    // written.
    QTest::newRow("count ending in an operator") << profile << 2 << u"2*"_s << noOperand.arg(u"*"_s);
    QTest::newRow("count starting with an operator") << profile << 2 << u"*2"_s << noOperand.arg(u"*"_s);
    QTest::newRow("length ending in an operator") << profile << 3 << u"B-"_s << noOperand.arg(u"-"_s);
    QTest::newRow("two operators") << profile << 2 << u"2*-3"_s << noOperand.arg(u"-"_s);
    QTest::newRow("operator before a closing bracket") << panel << 2 << u"(B-)/2"_s << noOperand.arg(u"-"_s);
    QTest::newRow("a sign after a value") << profile << 3 << u"B*(-2)"_s << noOperand.arg(u"-"_s);
    QTest::newRow("a dash that is no minus") << profile << 3 << u"B—10"_s
                                            << u"“—”不是数字、运算符、括号、函数或图中的标注，计算时会被跳过"_s;
    QTest::newRow("a comma") << panel << 3 << u"H,5"_s
                             << u"“,”不是数字、运算符、括号、函数或图中的标注，计算时会被跳过"_s;
    QTest::newRow("a value before a bracket") << profile << 3 << u"2(B-100)"_s << u"“(”前缺少运算符"_s;
    QTest::newRow("a label after a bracket") << profile << 3 << u"(B-100)H"_s << u"“H”前缺少运算符"_s;
    QTest::newRow("a function without its bracket") << profile << 2 << u"SQR 4"_s << u"函数“SQR”后缺少括号"_s;
    QTest::newRow("empty brackets") << profile << 3 << u"B+()"_s << u"括号中没有内容"_s;
    QTest::newRow("a number with two points") << profile << 3 << u"B-1.2.3"_s << u"“1.2.3”不是一个数"_s;
}

// Puts one formula into the first row of one list and saves with No queued. The data row decides
// whether the save goes through silently or asks with exactly one listed line.
void TstBillEditor::formulaFormsAreListedBeforeSaving()
{
    QFETCH(int, kind);
    QFETCH(int, column);
    QFETCH(QString, formula);
    QFETCH(QString, problem);
    // Type 3's drawing: B over a width of 6000, H beside a height of 6000, KH1 apart from both.
    drawing::DrawingLists lists;
    // Each dimension has two end points and a third point; from (1000, 500) to (7000, 500) spans
    // the width of 6000 that B stands on.
    lists.DimArr[0] = {{1000, 500}, {7000, 500}, {4000, 400}};
    lists.DimArr[1] = {{1000, 1000}, {1000, 7000}, {600, 4000}};
    lists.DimLast = 1;
    lists.StringArr[0] = {{3900, 250}, u"B"_s};
    lists.StringArr[1] = {{250, 4000}, u"H"_s};
    lists.StringArr[2] = {{9000, 7500}, u"KH1"_s};
    lists.StringLast = 2;
    drawing::DrawingStore drawings;
    // save overwrites drawing 103 as stored by init, so type 3 now has dimensions as well as
    // labels.
    QVERIFY2(drawings.save(103, lists), qPrintable(drawings.lastError()));

    auto e = openEditor(3);
    QTreeWidget *list = e->list(BillKind(kind));
    list->topLevelItem(0)->setText(column, formula);
    const QStringList before = typedata::dump();
    m_fx->msgs->answers = {MsgAnswer::No};
    button(*e, u"CmdSave"_s)->click();
    // With no problem expected, the save must ask nothing and close the window.
    if (problem.isEmpty()) {
        QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
        QVERIFY(!e->isVisible());
        return;
    }
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    // The listed line is tab-separated: the list caption, row 1, the formula and the reason.
    const QString line = u"%1\t第1行\t%2\t%3"_s.arg(billTableInfo(BillKind(kind)).caption, formula, problem);
    const QString text = m_fx->msgs->lastText();
    // The text must start with the heading, exactly this one line, a blank line and the question.
    QVERIFY2(text.startsWith(u"以下公式无法完整计算：\n"_s + line + u"\n\n是否仍然保存？"_s), qPrintable(text));
    QCOMPARE(m_fx->msgs->shown.first().buttons, platform::MsgButtons::YesNo);
    QCOMPARE(typedata::dump(), before);
    QVERIFY(e->isVisible());
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
}

// A count that is not a number refuses the save with a single OK message naming the row. No Yes/No
// question follows, even though another formula would be listed too.
void TstBillEditor::countThatIsNotANumberIsRefusedAndKeepsStoredBill()
{
    auto e = openEditor(3);
    // Loads type 5 on top so the fitting list has a second row to break.
    QVERIFY(LoadMCBillLists(e->lists(), 5)); // a second row in every list
    const QStringList before = typedata::dump();
    QTreeWidget *fittings = e->list(BillKind::Fitting);
    fittings->setCurrentItem(fittings->topLevelItem(1));
    e->editSelectedRow(fittings);
    box(*e, 2)->setText(u"两个"_s);
    e->cmdOK();
    // A formula that would be listed too: the refusal comes first, and no question is asked.
    e->list(BillKind::Profile)->topLevelItem(0)->setText(3, u"(H-100"_s);
    // Shows the profile tab so the test can see the window switch to the fitting tab itself.
    e->findChild<QTabWidget *>(u"SSTab2"_s)->setCurrentIndex(0);
    m_fx->msgs->answers = {MsgAnswer::Yes};
    button(*e, u"CmdSave"_s)->click();
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QVERIFY(m_fx->msgs->lastText().contains(u"门窗配件第2行"_s));
    QCOMPARE(m_fx->msgs->shown.first().buttons, platform::MsgButtons::Ok);
    QVERIFY(m_fx->msgs->shown.first().icon == MsgIcon::Information);
    QCOMPARE(typedata::dump(), before);
    // The window stays, showing the offending row.
    QVERIFY(e->isVisible());
    QCOMPARE(e->findChild<QTabWidget *>(u"SSTab2"_s)->currentIndex(), int(BillKind::Fitting));
    QCOMPARE(fittings->currentItem(), fittings->topLevelItem(1));
    QVERIFY(e->billChanged());
}

// Makes inserts into the fitting table fail, then saves. One critical message must appear, the
// store must be unchanged, and the window must stay open with both fitting rows.
void TstBillEditor::failedSaveKeepsWindowAndStoredBill()
{
    auto e = openEditor(3);
    QVERIFY(chooseMaterial(*e, u"44"_s));
    e->CmdSelect();
    QVERIFY(typedata::breakTable(u"窗配件"_s, u"INSERT"_s));
    const QStringList before = typedata::dump();
    e->CmdSave();
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QVERIFY(m_fx->msgs->lastText().startsWith(u"系统保存时出错！"_s));
    QVERIFY(m_fx->msgs->shown.first().icon == MsgIcon::Critical);
    QCOMPARE(typedata::dump(), before);
    QVERIFY(e->isVisible());
    QCOMPARE(e->list(BillKind::Fitting)->topLevelItemCount(), 2);
}

void TstBillEditor::closeAsksAboutUnsavedChanges_data()
{
    // change names what was done before closing: none, pick, opened, pending (typed but not
    // confirmed) or confirmed.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("viaExit"); // 退出, or closing the window
    QTest::addColumn<int>("answer");
    // breakSave makes inserts into the profile table fail, so a Yes answer leads to a failed save.
    QTest::addColumn<bool>("breakSave");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    const int yes = int(MsgAnswer::Yes);
    const int no = int(MsgAnswer::No);
    // With no change, closing asks nothing, closes and stores nothing.
    QTest::newRow("unchanged") << u"none"_s << true << yes << false << false << true << false;
    QTest::newRow("picked, yes") << u"pick"_s << true << yes << false << true << true << true;
    QTest::newRow("picked, no") << u"pick"_s << true << no << false << true << true << false;
    QTest::newRow("picked, cancel") << u"pick"_s << true << int(MsgAnswer::Cancel) << false << true << false << false;
    QTest::newRow("picked, window closed, cancel")
        << u"pick"_s << false << int(MsgAnswer::Cancel) << false << true << false << false;
    QTest::newRow("picked, window closed, yes") << u"pick"_s << false << yes << false << true << true << true;
    QTest::newRow("picked, window closed, no") << u"pick"_s << false << no << false << true << true << false;
    QTest::newRow("row confirmed, yes") << u"confirmed"_s << true << yes << false << true << true << true;
    QTest::newRow("row confirmed, no") << u"confirmed"_s << false << no << false << true << true << false;
    // Text still in the open row counts as a change, and Yes saves it as well.
    QTest::newRow("row still in editor, yes") << u"pending"_s << true << yes << false << true << true << true;
    // Opening a row without typing is no change, so no question is asked.
    QTest::newRow("row opened, unchanged") << u"opened"_s << true << yes << false << false << true << false;
    // Yes with a failing save keeps the window open and the stored bill as it was.
    QTest::newRow("yes, save fails") << u"pick"_s << true << yes << true << true << false << false;
}

// Makes the change named by the data row, queues one answer and closes through CmdExit or the
// window. It then checks whether the question was asked, whether the window closed and which bill
// the store holds.
void TstBillEditor::closeAsksAboutUnsavedChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, viaExit);
    QFETCH(int, answer);
    QFETCH(bool, breakSave);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    auto e = openEditor(3);
    const Bill original = billFromLists(e->lists());
    QTreeWidget *profiles = e->list(BillKind::Profile);
    if (change == u"pick") {
        QVERIFY(chooseMaterial(*e, u"51"_s));
        e->CmdSelect();
    } else if (change != u"none") {
        profiles->setCurrentItem(profiles->topLevelItem(0));
        e->editSelectedRow(profiles);
        if (change != u"opened")
            box(*e, 3)->setText(u"B-2*KH1"_s);
        if (change == u"confirmed")
            e->cmdOK();
    }
    // The bill as the user sees it. A pending row's text is only in box 3, so it is patched into
    // row 0, column 3 here.
    Bill shown = billFromLists(e->lists());
    if (change == u"pending")
        shown.of(BillKind::Profile)[0][3] = u"B-2*KH1"_s;
    if (breakSave)
        QVERIFY(typedata::breakTable(u"窗型材"_s, u"INSERT"_s));
    // One queued answer, for the single question the close may ask.
    m_fx->msgs->answers << MsgAnswer(answer);
    if (viaExit)
        button(*e, u"CmdExit"_s)->click();
    else
        e->close();
    if (asked) {
        QVERIFY(!m_fx->msgs->shown.isEmpty());
        const platform::ShownMessage &q = m_fx->msgs->shown.first();
        QCOMPARE(q.text, u"是否要保存？"_s);
        QCOMPARE(q.title, u"提示？"_s);
        // A third answer, 取消 (Esc), keeps the window and its rows.
        QVERIFY(q.icon == MsgIcon::Question && q.buttons == platform::MsgButtons::YesNoCancel);
    } else {
        QVERIFY(m_fx->msgs->shown.isEmpty());
    }
    if (breakSave)
        QVERIFY(m_fx->msgs->lastText().startsWith(u"系统保存时出错！"_s));
    QCOMPARE(!e->isVisible(), closed);
    // Saved means the visible bill, pending edit included, was stored; otherwise the store still
    // holds the bill loaded at opening.
    QCOMPARE(storedBill(3), saved ? shown : original);
    if (!closed)
        QCOMPARE(billFromLists(e->lists()), shown);
}

// Deletes type 8 while its editor is open, then saves. An error must appear, the window must stay,
// and no bill table may hold rows keyed to 8.
void TstBillEditor::saveOfADeletedTypeIsRefused()
{
    auto e = openEditor(8);
    QVERIFY(TypeStore().deleteType(8));
    QVERIFY(chooseMaterial(*e, u"51"_s));
    e->CmdSelect();
    e->CmdSave();
    QVERIFY(m_fx->msgs->lastText().startsWith(u"系统保存时出错！"_s));
    QVERIFY(e->isVisible());
    for (const QString &t : typedata::kBillTables)
        QVERIFY(typedata::ids(t, u"窗号"_s, 8).isEmpty());
}

// A drawing labelled B, H and KH1 becomes a new type's drawing through the type dialog and the
// drawing chooser; the editor stores a profile cut to B-2*KH1; the formula engine evaluates the
// stored formula with the drawing's labels as named dimensions.
void TstBillEditor::drawingLabelsEvaluateTheStoredFormula()
{
    drawing::DrawingLists lists;
    lists.LineArr[0] = {{500, 500}, {8000, 500}};
    // LineLast is the last used index, so 0 means one line.
    lists.LineLast = 0;
    lists.StringArr[0] = {{4000, 300}, u"B"_s};
    lists.StringArr[1] = {{300, 4000}, u"H"_s};
    lists.StringArr[2] = {{1000, 1000}, u"KH1"_s};
    lists.StringLast = 2;
    drawing::DrawingStore drawings;
    QVERIFY2(drawings.saveNew(77, u"平开窗图"_s, lists), qPrintable(drawings.lastError()));

    // Created with new and never deleted here; cleanup deletes it as a top-level FrmDesign.
    auto *w = new FrmDesign;
    w->show();
    // The new type is added under the tree's current node.
    w->tree()->setCurrentItem(w->nodeByTag(u"21"_s));
    // Runs in place of each dialog's modal loop and returns the result it would give. The drawing
    // chooser gets drawing 77. The type dialog gets a name, opens the chooser through CmdLoadMC,
    // and is rejected if its preview stays blank, so a type without a drawing is never stored.
    m_fx->msgs->onDialog = [](QDialog *d) {
        if (d->objectName() == u"frmOpenPicture") {
            d->findChild<QLineEdit *>(u"txtCBN"_s)->setText(u"77"_s);
            d->findChild<QPushButton *>(u"OKButton"_s)->click();
        } else {
            d->show();
            d->findChild<QLineEdit *>(u"Text10"_s)->setText(u"平开窗"_s);
            d->findChild<QPushButton *>(u"CmdLoadMC"_s)->click();
            if (!hasInk(qobject_cast<FrmInputMC *>(d)->preview()))
                return int(QDialog::Rejected);
            d->findChild<QPushButton *>(u"OKButton"_s)->click();
        }
        return d->result();
    };
    w->CmdAddMC();
    // The type dialog comes first, and the chooser is opened from within it.
    QCOMPARE(m_fx->msgs->dialogNames, (QStringList{u"frmInputMC"_s, u"frmOpenPicture"_s}));
    QTreeWidgetItem *node = w->nodeByTag(u"39"_s);
    QVERIFY(node);
    // The new type's row is the last in the table and ends with drawing number 77.
    QCOMPARE(typedata::rows(u"门窗"_s).constLast(), u"1|9|平开窗||77"_s);
    w->tree()->setCurrentItem(node);
    // The design window's preview draws the new type's drawing.
    QVERIFY(hasInk(w->preview()));

    // CmdDesignMC opens the editor and returns it as a raw pointer; cleanup deletes it.
    FrmMCGS *e = w->CmdDesignMC();
    QVERIFY(e);
    // A new type has no bill yet, but its drawing shows in the editor.
    QVERIFY(billFromLists(e->lists()).isEmpty());
    QVERIFY(hasInk(e->picture()));
    QVERIFY(chooseMaterial(*e, u"51"_s));
    e->CmdSelect();
    QTreeWidget *profiles = e->list(BillKind::Profile);
    // Relies on the picked row being the current item, since no row is selected here.
    e->editSelectedRow(profiles);
    box(*e, 2)->setText(u"2"_s);
    box(*e, 3)->setText(u"B-2*KH1"_s);
    e->cmdOK();
    e->CmdSave();
    QVERIFY(!e->isVisible());
    QVERIFY(m_fx->msgs->shown.isEmpty());

    // What a job window does with the type: the labels of its drawing, their values, the bill.
    const std::optional<DoorType> type = TypeStore().type(9);
    QVERIFY(type);
    drawing::MCPicture pic;
    // Opens the stored drawing by number. GetStrings fills x, y and labels in parallel, one entry
    // per label, and ClearData releases the drawing once they are read.
    QVERIFY(pic.OpenFileEX(type->drawingNumber));
    QList<float> x, y;
    QStringList labels;
    pic.GetStrings(x, y, labels);
    pic.ClearData();
    QCOMPARE(labels, (QStringList{u"B"_s, u"H"_s, u"KH1"_s}));
    const QHash<QString, QString> values = {{u"B"_s, u"1500"_s}, {u"H"_s, u"1400"_s}, {u"KH1"_s, u"60"_s}};
    MacroTable table;
    for (int i = 0; i < labels.size(); ++i)
        table.append(labels[i], values.value(labels[i]), x[i], y[i]);
    SortMacrosByNameLength(table);
    const Bill bill = storedBill(9);
    QCOMPARE(bill.of(BillKind::Profile).size(), 1);
    QCOMPARE(bill.of(BillKind::Profile)[0][0], u"框料"_s);
    // B-2*KH1 with B = 1500 and KH1 = 60 gives 1500 - 120 = 1380.
    QCOMPARE(EvalFormula(bill.of(BillKind::Profile)[0][3], table), 1380.0f);
    QCOMPARE(EvalFormula(bill.of(BillKind::Profile)[0][2], table), 2.0f);
}

// Creates the application object and runs every private slot. The moc include is needed because a
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TstBillEditor)
#include "tst_billeditor.moc"
