/*
 * Tests the three-level tree of makers, series and types in FrmDesign, each test against a fresh
 * data folder, filled by typedata::fillLibrary where a library is needed. Most tests build a
 * FrmDesign and select nodes by tag through select. They drive the handlers by clicking the named
 * buttons or by calling them directly. Input dialogs are answered through the fixture's
 * msgs->onDialog hook and questions through its queued answers. Results are read back three ways:
 * the tree as text=tag through nodesUnder, the ten buttons' enabled pattern through buttonState,
 * and the tables through typedata::dump or rows. Bill editors opened by the design command are
 * top-level FrmMCGS widgets, and cleanup deletes them after every test.
 */
#include "typedata.h"

#include "design/ui/frmdesign.h"
#include "design/ui/frminputmc.h"
#include "design/ui/frmmcgs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

using namespace Qt::StringLiterals;
using namespace design;
using platform::MsgAnswer;
using platform::MsgIcon;
using typedata::run;

namespace {
// Order matters here: buttonState writes one digit per name in this order, so position i of each
// kLevel string is the enabled state of kTreeButtons[i]. Each name must match a button's object
// name exactly, including the lowercase cmdDelCJ, or findChild returns null.
const QStringList kTreeButtons = {u"CmdAddCJ"_s,  u"CmdEditCJ"_s, u"cmdDelCJ"_s,  u"CmdAddXL"_s,  u"CmdEditXL"_s,
                                  u"CmdDelXL"_s,  u"CmdAddMC"_s,  u"CmdEditMC"_s, u"CmdDelMC"_s,  u"CmdDesignMC"_s};
// Enabled states of the ten buttons for each level.
const QString kLevel0 = u"1000000000"_s;
// Maker selected: CmdAddCJ, CmdEditCJ, cmdDelCJ and CmdAddXL are on.
const QString kLevel1 = u"1111000000"_s;
// Series selected: CmdAddXL, CmdEditXL, CmdDelXL and CmdAddMC are on.
const QString kLevel2 = u"0001111000"_s;
// Type selected: CmdAddMC, CmdEditMC, CmdDelMC and CmdDesignMC are on.
const QString kLevel3 = u"0000001111"_s;

// Reads the buttons at call time, so the string reflects the last selection change. For example, a
// selected series gives 0001111000.
QString buttonState(const FrmDesign &w)
{
    QString s;
    for (const QString &name : kTreeButtons)
        s += w.findChild<QPushButton *>(name)->isEnabled() ? u'1' : u'0';
    return s;
}

// Selection goes through the tree widget's current item, the same path a click takes. The result
// is true only when the form's own selectedNode agrees, so a test fails early on an unknown tag or
// an untracked change.
bool select(FrmDesign &w, const QString &tag)
{
    QTreeWidgetItem *node = w.nodeByTag(tag);
    if (!node)
        return false;
    w.tree()->setCurrentItem(node);
    return w.selectedNode() == node;
}

// Children of a node (or the top level) as "text=tag" in tree order.
QStringList nodesUnder(const FrmDesign &w, const QTreeWidgetItem *parent)
{
    QStringList out;
    // A null parent means the top level, which is where the makers are.
    const int n = parent ? parent->childCount() : w.tree()->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem *c = parent ? parent->child(i) : w.tree()->topLevelItem(i);
        // The tests' expected lists pair a level digit with the row number: maker 1 is 11, series
        // 1 is 21 and type 9 is 39.
        out << c->text(0) + u'=' + FrmDesign::nodeTag(c);
    }
    return out;
}

// Snapshot of an input dialog, taken before answer changes it. drawing stays empty except for the
// type dialog.
struct SeenDialog
{
    QString name;
    QString title;
    QString label;
    QString text;
    QString drawing;
};

// Answers the name or type dialog: fills the name (and the drawing number of the type dialog),
// records what it showed, and confirms.
std::function<int(QDialog *)> answer(SeenDialog *seen, const QString &name, const QString &drawing = QString())
{
    // Captures by value, but seen is a pointer, so the SeenDialog must outlive the dialog call.
    // The tests keep it on their stack. Recording comes before the name is set, so text holds the
    // prefill: empty on add, the old name on edit.
    return [=](QDialog *d) {
        auto *box = d->findChild<QLineEdit *>(u"Text10"_s);
        *seen = {d->objectName(), d->windowTitle(), d->findChild<QLabel *>(u"Label1"_s)->text(), box->text(), {}};
        if (auto *mc = qobject_cast<FrmInputMC *>(d)) {
            seen->drawing = mc->drawingBox()->text();
            // An empty drawing keeps whatever the dialog loaded. renamesAtEachLevel relies on this
            // to show that a rename keeps the type's drawing.
            if (!drawing.isEmpty())
                mc->setDrawingNumber(drawing);
        }
        box->setText(name);
        d->findChild<QPushButton *>(u"OKButton"_s)->click();
        // Hands back the dialog's own result after the OK click rather than assuming it was
        // accepted.
        return d->result();
    };
}

using Command = std::function<void(FrmDesign &)>;
// Maps each button name to its handler so rows can call a handler directly, ignoring the button's
// enabled state. That is how handlersRefuseNodesOfOtherLevels reaches handlers on nodes whose
// buttons are off. The map is built once, and the editor returned by CmdDesignMC is dropped by its
// lambda.
const QHash<QString, Command> &commands()
{
    static const QHash<QString, Command> c = {
        {u"CmdAddCJ"_s, &FrmDesign::CmdAddCJ},   {u"CmdEditCJ"_s, &FrmDesign::CmdEditCJ},
        {u"cmdDelCJ"_s, &FrmDesign::cmdDelCJ},   {u"CmdAddXL"_s, &FrmDesign::CmdAddXL},
        {u"CmdEditXL"_s, &FrmDesign::CmdEditXL}, {u"CmdDelXL"_s, &FrmDesign::CmdDelXL},
        {u"CmdAddMC"_s, &FrmDesign::CmdAddMC},   {u"CmdEditMC"_s, &FrmDesign::CmdEditMC},
        {u"CmdDelMC"_s, &FrmDesign::CmdDelMC},   {u"CmdDesignMC"_s, [](FrmDesign &w) { w.CmdDesignMC(); }},
    };
    return c;
}

// Bill editors appear as top-level windows, so each one a test leaves behind is deleted here.
// Otherwise it would carry into the next test, where unreadableBillOpensNoEditor scans the
// top-level widgets.
void closeEditors()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<FrmMCGS *>(w))
            delete w;
}
} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies rows for the slot
// of the same name. init and cleanup wrap every test and every row.
class TstTypeTree : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadsTreeWithTagsKeysAndOrder();
    void emptyTreeAndFirstMaker();
    void buttonsFollowSelection_data();
    void buttonsFollowSelection();
    void addsSeriesAndTypesWhereSelected_data();
    void addsSeriesAndTypesWhereSelected();
    void typeDialogRefusesMissingFields_data();
    void typeDialogRefusesMissingFields();
    void cancelledDialogChangesNothing();
    void renamesAtEachLevel_data();
    void renamesAtEachLevel();
    void deletesAtEachLevelWithEverythingBelow_data();
    void deletesAtEachLevelWithEverythingBelow();
    void deleteAnsweredNoChangesNothing();
    void typeDeleteNamesTheJobsUsingIt();
    void handlersRefuseNodesOfOtherLevels_data();
    void handlersRefuseNodesOfOtherLevels();
    void deleteLeavesNoStaleSelection();
    void failedDeleteKeepsTreeAndTables();
    void failedAddLeavesTree();
    void designOpensANewEditorEveryTime();
    void unreadableBillOpensNoEditor();
    void windowsLiveInTheMdiArea();

private:
    // Recreated by init for each test and row. Its msgs member holds the dialog hook, the queued
    // answers and the record of messages shown.
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstTypeTree::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    // A failed set-up ends the test before any form touches the database.
    QVERIFY(m_fx->setUp());
}

void TstTypeTree::cleanup()
{
    // Editors are deleted before the fixture is released, so none of them outlives the data
    // folder.
    closeEditors();
    m_fx.reset();
}

void TstTypeTree::loadsTreeWithTagsKeysAndOrder()
{
    QVERIFY(typedata::fillLibrary());
    // A later type whose name sorts first, and a maker with a smaller number added last.
    QVERIFY(run(u"INSERT INTO 门窗 (系列编号, 编号, 名称) VALUES (1, 9, 'A-first')"_s));
    QVERIFY(run(u"INSERT INTO 门窗厂家 (编号, 名称) VALUES (0, 'M0')"_s));
    FrmDesign w;
    QCOMPARE(w.windowTitle(), u"门窗设计"_s);
    // M0 was inserted last yet comes first, so makers are not listed in insertion order.
    QCOMPARE(nodesUnder(w, nullptr), (QStringList{u"M0=10"_s, u"M1=11"_s, u"M2=12"_s}));
    QTreeWidgetItem *m1 = w.nodeByTag(u"11"_s);
    // The key is Node followed by the tag.
    QCOMPARE(FrmDesign::nodeKey(m1), u"Node11"_s);
    QCOMPARE(nodesUnder(w, m1), (QStringList{u"S1=21"_s, u"S2=22"_s}));
    QCOMPARE(FrmDesign::nodeKey(m1->child(1)), u"Node22"_s);
    QCOMPARE(nodesUnder(w, m1->child(0)), (QStringList{u"A-first=39"_s, u"T1=31"_s, u"T2=32"_s}));
    QCOMPARE(FrmDesign::nodeKey(m1->child(0)->child(0)), u"Node39"_s);
    // Tag 24 is series 4, under maker 2, holding types 7 and 8.
    QCOMPARE(nodesUnder(w, w.nodeByTag(u"24"_s)), (QStringList{u"T7=37"_s, u"T8=38"_s}));
    // Nothing is selected: only a maker can be added.
    QCOMPARE(buttonState(w), kLevel0);
}

void TstTypeTree::emptyTreeAndFirstMaker()
{
    // There is no fillLibrary call here, so the tables start empty and the tree has no nodes.
    FrmDesign w;
    QCOMPARE(w.tree()->topLevelItemCount(), 0);
    QCOMPARE(buttonState(w), kLevel0);
    SeenDialog seen;
    // The apostrophe in the name must reach the table intact, as the row 1|O'Brien门窗 checks.
    m_fx->msgs->onDialog = answer(&seen, u"O'Brien门窗"_s);
    w.findChild<QPushButton *>(u"CmdAddCJ"_s)->click();
    // Adding a maker reuses the frmInputXL dialog, with its own title and prompt.
    QCOMPARE(seen.name, u"frmInputXL"_s);
    QCOMPARE(seen.title, u"添加->门窗厂家"_s);
    QCOMPARE(seen.label, u"厂家名称"_s);
    QCOMPARE(nodesUnder(w, nullptr), QStringList{u"O'Brien门窗=11"_s});
    QCOMPARE(FrmDesign::nodeKey(w.tree()->topLevelItem(0)), u"Node11"_s);
    QCOMPARE(typedata::rows(u"门窗厂家"_s), QStringList{u"1|O'Brien门窗"_s});
    // The new maker is selected, so the maker and series buttons act on it.
    QCOMPARE(FrmDesign::nodeTag(w.selectedNode()), u"11"_s);
    QCOMPARE(buttonState(w), kLevel1);
    // With the selection gone, no button offers what it cannot do.
    w.tree()->clearSelection();
    QCOMPARE(buttonState(w), kLevel0);
    // No message box was needed along the way.
    QVERIFY(m_fx->msgs->shown.isEmpty());
}

// One node per level, all under maker 2, each paired with the pattern its level should give.
void TstTypeTree::buttonsFollowSelection_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("state");
    QTest::newRow("maker") << u"12"_s << kLevel1;
    QTest::newRow("series") << u"23"_s << kLevel2;
    QTest::newRow("type") << u"35"_s << kLevel3;
}

void TstTypeTree::buttonsFollowSelection()
{
    QFETCH(QString, tag);
    QFETCH(QString, state);
    QVERIFY(typedata::fillLibrary());
    FrmDesign w;
    // Selecting type 38 first means each row's selection is a change of level, so the buttons must
    // be recomputed.
    QVERIFY(select(w, u"38"_s));
    QVERIFY(select(w, tag));
    QCOMPARE(buttonState(w), state);
    w.tree()->clearSelection();
    QCOMPARE(buttonState(w), kLevel0);
}

// Selecting a parent appends the new node as its last child, while selecting a sibling inserts it
// right after that sibling under the same parent. The new series gets number 5 and the new type
// number 9, after the library's four series and eight types. The type row ends with the drawing 55
// that answer sets.
void TstTypeTree::addsSeriesAndTypesWhereSelected_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("parentTag");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QString>("row");
    QTest::newRow("series under maker") << u"11"_s << u"CmdAddXL"_s << u"11"_s
                                        << QStringList{u"S1=21"_s, u"S2=22"_s, u"新'名=25"_s} << u"1|5|新'名"_s;
    QTest::newRow("series after series") << u"21"_s << u"CmdAddXL"_s << u"11"_s
                                         << QStringList{u"S1=21"_s, u"新'名=25"_s, u"S2=22"_s} << u"1|5|新'名"_s;
    QTest::newRow("type under series") << u"22"_s << u"CmdAddMC"_s << u"22"_s
                                       << QStringList{u"T3=33"_s, u"T4=34"_s, u"新'名=39"_s} << u"2|9|新'名||55"_s;
    QTest::newRow("type after type") << u"33"_s << u"CmdAddMC"_s << u"22"_s
                                     << QStringList{u"T3=33"_s, u"新'名=39"_s, u"T4=34"_s} << u"2|9|新'名||55"_s;
}

void TstTypeTree::addsSeriesAndTypesWhereSelected()
{
    QFETCH(QString, selected);
    QFETCH(QString, button);
    QFETCH(QString, parentTag);
    QFETCH(QStringList, children);
    QFETCH(QString, row);
    QVERIFY(typedata::fillLibrary());
    FrmDesign w;
    QVERIFY(select(w, selected));
    SeenDialog seen;
    m_fx->msgs->onDialog = answer(&seen, u"新'名"_s, u"55"_s);
    w.findChild<QPushButton *>(button)->click();
    // Every row uses CmdAddXL or CmdAddMC, so anything that is not a series add is a type add.
    const bool series = button == u"CmdAddXL";
    QCOMPARE(seen.name, series ? u"frmInputXL"_s : u"frmInputMC"_s);
    QCOMPARE(seen.title, series ? u"添加->门窗系列"_s : u"添加->门窗"_s);
    QCOMPARE(seen.label, series ? u"系列名称"_s : u"门窗名称:"_s);
    // Add dialogs open with an empty name.
    QCOMPARE(seen.text, QString());
    QCOMPARE(nodesUnder(w, w.nodeByTag(parentTag)), children);
    QCOMPARE(typedata::rows(series ? u"门窗系列"_s : u"门窗"_s).constLast(), row);
    // The work goes on at the new node: it is selected, the buttons follow it, the tree has the focus.
    const bool seriesAdded = button == u"CmdAddXL";
    QCOMPARE(FrmDesign::nodeTag(w.selectedNode()), seriesAdded ? u"25"_s : u"39"_s);
    QCOMPARE(buttonState(w), seriesAdded ? kLevel2 : kLevel3);
    QCOMPARE(w.focusWidget(), w.tree());
}

// Each row leaves one field empty. Focus is expected on that field's control, Text10 for the name
// or CmdLoadMC for the drawing.
void TstTypeTree::typeDialogRefusesMissingFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no name") << QString() << u"5"_s << u"Text10"_s;
    QTest::newRow("no drawing") << u"窗"_s << QString() << u"CmdLoadMC"_s;
}

void TstTypeTree::typeDialogRefusesMissingFields()
{
    QFETCH(QString, name);
    QFETCH(QString, drawing);
    QFETCH(QString, focus);
    QVERIFY(typedata::fillLibrary());
    const QStringList before = typedata::dump();
    FrmDesign w;
    QVERIFY(select(w, u"21"_s));
    bool stayedOpen = false;
    QString focused;
    // Captures by reference so the handler can report back to the test body. The dialog is shown
    // first so isVisible can tell whether OK closed it.
    m_fx->msgs->onDialog = [&](QDialog *d) {
        d->show();
        auto *mc = qobject_cast<FrmInputMC *>(d);
        mc->nameBox()->setText(name);
        mc->setDrawingNumber(drawing);
        d->findChild<QPushButton *>(u"OKButton"_s)->click();
        // A refused click leaves the dialog both rejected and still visible.
        stayedOpen = d->result() == QDialog::Rejected && d->isVisible();
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        // Cancel then ends the dialog so CmdAddMC can return.
        d->findChild<QPushButton *>(u"CancelButton"_s)->click();
        return d->result();
    };
    w.CmdAddMC();
    QVERIFY(stayedOpen);
    QCOMPARE(focused, focus);
    // Exactly one message, for the empty field, whichever field it was.
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"数据不能为空！"_s});
    QCOMPARE(typedata::dump(), before);
    // Series 1 still has its two types.
    QCOMPARE(nodesUnder(w, w.nodeByTag(u"21"_s)).size(), 2);
}

void TstTypeTree::cancelledDialogChangesNothing()
{
    QVERIFY(typedata::fillLibrary());
    const QStringList before = typedata::dump();
    FrmDesign w;
    // Each of the six handlers runs on a node of each level. Whether a handler refuses the node or
    // its dialog is rejected, no data may change.
    for (const QString &tag : {u"11"_s, u"21"_s, u"31"_s}) {
        QVERIFY(select(w, tag));
        // No handler: every dialog is rejected unseen.
        for (const QString &cmd : {u"CmdAddCJ"_s, u"CmdEditCJ"_s, u"CmdAddXL"_s, u"CmdEditXL"_s, u"CmdAddMC"_s,
                                   u"CmdEditMC"_s})
            commands().value(cmd)(w);
    }
    QCOMPARE(typedata::dump(), before);
    // Both makers remain, and maker 1 keeps its name.
    QCOMPARE(w.tree()->topLevelItemCount(), 2);
    QCOMPARE(w.nodeByTag(u"11"_s)->text(0), u"M1"_s);
}

// index is the renamed row's position in rows(table): maker 2 at 1, series 3 at 2, type 6 at 5.
// The other fields, such as the parent number and the drawing 106, must come through unchanged.
void TstTypeTree::renamesAtEachLevel_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("row");
    QTest::newRow("maker") << u"12"_s << u"CmdEditCJ"_s << u"编辑->门窗厂家"_s << u"厂家名称"_s << u"门窗厂家"_s << 1
                           << u"2|改'名"_s;
    QTest::newRow("series") << u"23"_s << u"CmdEditXL"_s << u"编辑->门窗系列"_s << u"系列名称"_s << u"门窗系列"_s << 2
                            << u"2|3|改'名"_s;
    // The type keeps its drawing unless another is chosen.
    QTest::newRow("type") << u"36"_s << u"CmdEditMC"_s << u"编辑->门窗"_s << u"门窗名称"_s << u"门窗"_s << 5
                          << u"3|6|改'名||106"_s;
}

void TstTypeTree::renamesAtEachLevel()
{
    QFETCH(QString, tag);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, label);
    QFETCH(QString, table);
    QFETCH(int, index);
    QFETCH(QString, row);
    QVERIFY(typedata::fillLibrary());
    // The 窗型材 bill is read first so the test can show a rename leaves it alone.
    const QStringList billBefore = typedata::rows(u"窗型材"_s);
    FrmDesign w;
    QVERIFY(select(w, tag));
    const QString oldText = w.selectedNode()->text(0);
    SeenDialog seen;
    m_fx->msgs->onDialog = answer(&seen, u"改'名"_s);
    w.findChild<QPushButton *>(button)->click();
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.label, label);
    QCOMPARE(seen.text, oldText);
    // Only the type dialog has a drawing box, and for type 6 it shows the stored 106.
    if (button == u"CmdEditMC")
        QCOMPARE(seen.drawing, u"106"_s);
    QCOMPARE(w.nodeByTag(tag)->text(0), u"改'名"_s);
    QCOMPARE(typedata::rows(table).at(index), row);
    QCOMPARE(typedata::rows(u"窗型材"_s), billBefore);
}

// gone lists the node and everything under it. Maker 2 takes series 3 and 4 and types 5 to 8,
// leaving 4 of 8 types. Series 1 takes types 1 and 2, leaving 6. Type 7 alone leaves 7.
void TstTypeTree::deletesAtEachLevelWithEverythingBelow_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("gone"); // tags of the nodes removed
    QTest::addColumn<int>("typesLeft");
    QTest::newRow("maker") << u"12"_s << u"cmdDelCJ"_s << u"确定要删除该门窗厂家吗？M2（编号 2）"_s
                           << QStringList{u"12"_s, u"23"_s, u"24"_s, u"35"_s, u"36"_s, u"37"_s, u"38"_s} << 4;
    QTest::newRow("series") << u"21"_s << u"CmdDelXL"_s << u"确定要删除该门窗系列吗？S1（编号 1）"_s
                            << QStringList{u"21"_s, u"31"_s, u"32"_s} << 6;
    QTest::newRow("type") << u"37"_s << u"CmdDelMC"_s << u"确定要删除该门窗吗？T7（编号 7）"_s << QStringList{u"37"_s} << 7;
}

void TstTypeTree::deletesAtEachLevelWithEverythingBelow()
{
    QFETCH(QString, tag);
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QStringList, gone);
    QFETCH(int, typesLeft);
    QVERIFY(typedata::fillLibrary());
    FrmDesign w;
    QVERIFY(select(w, tag));
    // One Yes is queued for the single confirmation.
    m_fx->msgs->answers << MsgAnswer::Yes;
    w.findChild<QPushButton *>(button)->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{question});
    QCOMPARE(m_fx->msgs->shown.first().title, u"提示"_s);
    QVERIFY(m_fx->msgs->shown.first().icon == MsgIcon::Information);
    QVERIFY(m_fx->msgs->shown.first().defaultButton == platform::MsgDefault::No);
    for (const QString &t : gone)
        QVERIFY2(!w.nodeByTag(t), qPrintable(t));
    // Nodes in other branches survive: maker 1, series 2 and type 4.
    QVERIFY(w.nodeByTag(u"11"_s) && w.nodeByTag(u"22"_s) && w.nodeByTag(u"34"_s));
    QCOMPARE(testfixture::rowCount(app::mainDb(), u"门窗"_s), typesLeft);
    // Each bill table should end with as many rows as types remain, which in this library means
    // the bill rows of every deleted type went with it.
    for (const QString &t : typedata::kBillTables)
        QCOMPARE(testfixture::rowCount(app::mainDb(), t), typesLeft);
}

void TstTypeTree::deleteAnsweredNoChangesNothing()
{
    QVERIFY(typedata::fillLibrary());
    const QStringList before = typedata::dump();
    FrmDesign w;
    QVERIFY(select(w, u"11"_s));
    m_fx->msgs->answers << MsgAnswer::No;
    w.cmdDelCJ();
    // Only the question was shown, and No stops before any change.
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(typedata::dump(), before);
    QVERIFY(w.nodeByTag(u"31"_s));
    // The selection stays on maker 1.
    QCOMPARE(w.selectedNode(), w.nodeByTag(u"11"_s));
}

void TstTypeTree::typeDeleteNamesTheJobsUsingIt()
{
    QVERIFY(typedata::fillLibrary());
    // J1: two plain lines of T7 and one of T5; J2: a combined line with a T7 component (and a work
    // row of an open combined dialog, which is no line); a line of T7 whose job is gone.
    QVERIFY(typedata::run(u"INSERT INTO 工程 (编号, 工程名称) VALUES (1, 'J1'), (2, 'J2'), (3, 'J3')"_s));
    QVERIFY(typedata::run(u"INSERT INTO 工程门窗 (工程编号, 门窗编号, 编号, 门窗名称, 门窗类型) VALUES "
                          u"(1, 7, 1, 'C1', '甲'), (1, 5, 2, 'C2', '乙'), (1, 7, 3, 'C3', '丙'), "
                          u"(2, -900, 4, 'Z1', '组合'), (3, 5, 5, 'C5', '丁'), (9, 7, 6, 'C6', '戊')"_s));
    QVERIFY(typedata::run(u"INSERT INTO 标注2 (MCBN, CBN, MC, MCZ) VALUES (4, 7, 'B', '900'), (4, -900, 'B', '900'), "
                          u"(-1, 7, 'B', '1')"_s));
    const QStringList before = typedata::dump();
    FrmDesign w;
    QVERIFY(select(w, u"37"_s));
    // Answering No means the test checks only the question and that nothing changed.
    m_fx->msgs->answers << MsgAnswer::No;
    w.findChild<QPushButton *>(u"CmdDelMC"_s)->click();
    QCOMPARE(m_fx->msgs->texts(),
             QStringList{u"确定要删除该门窗吗？T7（编号 7）\n\n以下工程中的门窗使用该门窗，删除后这些门窗的构件表和简料单中将没有它的构件：\n"
                         "J1（2项门窗）、J2（1项门窗）、工程 9（1项门窗）"_s});
    QVERIFY(m_fx->msgs->shown.first().defaultButton == platform::MsgDefault::No);
    QCOMPARE(typedata::dump(), before);
    QVERIFY(w.nodeByTag(u"37"_s));
}

void TstTypeTree::handlersRefuseNodesOfOtherLevels_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("message");
    // Numbers shared across levels: maker 2, series 2 and type 2 all exist, so acting on the
    // wrong table would change a row.
    const QString noEdit = u"无选取所要编辑的对象！"_s;
    const QString noDelete = u"无选取所要删除的对象！"_s;
    // Each handler is tried on the two nodes of the other levels.
    for (const QString &tag : {u"22"_s, u"32"_s}) {
        QTest::addRow("CmdEditCJ on %s", qPrintable(tag)) << u"CmdEditCJ"_s << tag << noEdit;
        QTest::addRow("cmdDelCJ on %s", qPrintable(tag)) << u"cmdDelCJ"_s << tag << noDelete;
    }
    for (const QString &tag : {u"12"_s, u"32"_s}) {
        QTest::addRow("CmdEditXL on %s", qPrintable(tag)) << u"CmdEditXL"_s << tag << noEdit;
        QTest::addRow("CmdDelXL on %s", qPrintable(tag)) << u"CmdDelXL"_s << tag << noDelete;
    }
    for (const QString &tag : {u"12"_s, u"22"_s}) {
        QTest::addRow("CmdEditMC on %s", qPrintable(tag)) << u"CmdEditMC"_s << tag << noEdit;
        QTest::addRow("CmdDelMC on %s", qPrintable(tag)) << u"CmdDelMC"_s << tag << noDelete;
        // CmdDesignMC on a wrong level shows no message, hence the empty expectation.
        QTest::addRow("CmdDesignMC on %s", qPrintable(tag)) << u"CmdDesignMC"_s << tag << QString();
    }
    // The add handlers have their own refusal texts and are also tried with nothing selected.
    QTest::newRow("CmdAddXL on a type") << u"CmdAddXL"_s << u"32"_s << u"无法添加对象！"_s;
    QTest::newRow("CmdAddMC on a maker") << u"CmdAddMC"_s << u"12"_s << u"无法在当前状态下添加！"_s;
    QTest::newRow("CmdAddXL on nothing") << u"CmdAddXL"_s << QString() << u"无法添加对象！"_s;
    QTest::newRow("CmdAddMC on nothing") << u"CmdAddMC"_s << QString() << u"无法在当前状态下添加！"_s;
    QTest::newRow("cmdDelCJ on nothing") << u"cmdDelCJ"_s << QString() << noDelete;
    QTest::newRow("CmdEditCJ on nothing") << u"CmdEditCJ"_s << QString() << noEdit;
}

void TstTypeTree::handlersRefuseNodesOfOtherLevels()
{
    QFETCH(QString, command);
    QFETCH(QString, tag);
    QFETCH(QString, message);
    QVERIFY(typedata::fillLibrary());
    const QStringList before = typedata::dump();
    FrmDesign w;
    if (!tag.isEmpty())
        QVERIFY(select(w, tag));
    // Two Yes answers are queued so that a handler that wrongly asked and went ahead would change
    // the data and fail the dump check.
    m_fx->msgs->answers << MsgAnswer::Yes << MsgAnswer::Yes;
    bool editorOpened = false;
    // Catches any editor the design handler opens despite the wrong level.
    connect(&w, &FrmDesign::billEditorOpened, this, [&] { editorOpened = true; });
    commands().value(command)(w);
    QCOMPARE(m_fx->msgs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // No input dialog may have been opened either.
    QVERIFY(m_fx->msgs->dialogNames.isEmpty());
    QVERIFY(!editorOpened);
    QCOMPARE(typedata::dump(), before);
    // Both makers are still in the tree.
    QCOMPARE(w.tree()->topLevelItemCount(), 2);
}

void TstTypeTree::deleteLeavesNoStaleSelection()
{
    QVERIFY(typedata::fillLibrary());
    FrmDesign w;
    // The form is shown so the tree view reacts to the removal as it does on screen.
    w.show();
    QVERIFY(select(w, u"32"_s));
    m_fx->msgs->answers << MsgAnswer::Yes;
    w.findChild<QPushButton *>(u"CmdDelMC"_s)->click();
    QVERIFY(!w.nodeByTag(u"32"_s));
    // Whatever the view chose, the buttons fit what is selected now.
    QCOMPARE(w.selectedNode(), nullptr);
    QCOMPARE(buttonState(w), kLevel0);
    // Series 2 selected afterwards: 删除门窗 is off, and the handler refuses it anyway.
    QVERIFY(select(w, u"22"_s));
    QVERIFY(!w.findChild<QPushButton *>(u"CmdDelMC"_s)->isEnabled());
    m_fx->msgs->answers << MsgAnswer::Yes;
    const QStringList before = typedata::dump();
    // Called directly, past the disabled button, with a Yes queued in case it asks.
    w.CmdDelMC();
    QCOMPARE(typedata::dump(), before);
    // Types 3 and 4 of series 2 are both still there.
    QCOMPARE(typedata::ids(u"门窗"_s, u"系列编号"_s, 2), (QList<qint64>{3, 4}));
}

void TstTypeTree::failedDeleteKeepsTreeAndTables()
{
    QVERIFY(typedata::fillLibrary());
    // The bill of the series' second type fails to go.
    QVERIFY(typedata::breakTable(u"窗配件"_s, u"DELETE"_s));
    // An equal dump afterwards means nothing of the series delete remains, although the failure
    // comes partway through it.
    const QStringList before = typedata::dump();
    FrmDesign w;
    QVERIFY(select(w, u"21"_s));
    m_fx->msgs->answers << MsgAnswer::Yes;
    w.CmdDelXL();
    QCOMPARE(typedata::dump(), before);
    // The confirmation plus one error.
    QCOMPARE(m_fx->msgs->shown.size(), 2);
    QVERIFY(m_fx->msgs->shown.at(1).icon == MsgIcon::Critical);
    QVERIFY(m_fx->msgs->shown.at(1).text.contains(u"forced failure"_s));
    QCOMPARE(nodesUnder(w, w.nodeByTag(u"21"_s)), (QStringList{u"T1=31"_s, u"T2=32"_s}));
    // Series 1 keeps its children, its selection and its buttons.
    QCOMPARE(w.selectedNode(), w.nodeByTag(u"21"_s));
    QCOMPARE(buttonState(w), kLevel2);
}

void TstTypeTree::failedAddLeavesTree()
{
    QVERIFY(typedata::fillLibrary());
    // Inserting a type and updating a series both fail, so the add and the rename below each end
    // in an error.
    QVERIFY(typedata::breakTable(u"门窗"_s, u"INSERT"_s));
    QVERIFY(typedata::breakTable(u"门窗系列"_s, u"UPDATE"_s));
    FrmDesign w;
    QVERIFY(select(w, u"21"_s));
    SeenDialog seen;
    m_fx->msgs->onDialog = answer(&seen, u"新"_s, u"3"_s);
    w.CmdAddMC();
    w.CmdEditXL();
    // One message per failed handler, since the dialogs themselves go through onDialog.
    QCOMPARE(m_fx->msgs->shown.size(), 2);
    QCOMPARE(nodesUnder(w, w.nodeByTag(u"21"_s)), (QStringList{u"T1=31"_s, u"T2=32"_s}));
    // The series keeps its old name.
    QCOMPARE(w.nodeByTag(u"21"_s)->text(0), u"S1"_s);
}

void TstTypeTree::designOpensANewEditorEveryTime()
{
    QVERIFY(typedata::fillLibrary());
    FrmDesign w;
    QVERIFY(select(w, u"33"_s));
    QList<FrmMCGS *> opened;
    // billEditorOpened hands over each editor the form opens.
    connect(&w, &FrmDesign::billEditorOpened, this, [&](FrmMCGS *e) { opened << e; });
    w.findChild<QPushButton *>(u"CmdDesignMC"_s)->click();
    w.findChild<QPushButton *>(u"CmdDesignMC"_s)->click();
    QCOMPARE(opened.size(), 2);
    // Two separate editors, not the same one raised again.
    QVERIFY(opened[0] != opened[1]);
    for (FrmMCGS *e : opened) {
        QCOMPARE(e->typeId(), qint64(3));
        QCOMPARE(e->windowTitle(), u"门窗公式设计"_s);
        QVERIFY(e->isVisible());
        // Each editor loads type 3's bill, so its first profile and fitting rows come from the
        // library.
        QCOMPARE(e->list(BillKind::Profile)->topLevelItem(0)->text(0), u"型材3"_s);
        QCOMPARE(e->list(BillKind::Fitting)->topLevelItem(0)->text(2), u"4"_s);
        // A freshly loaded bill is not marked as changed.
        QVERIFY(!e->billChanged());
    }
    // A double click on a type opens one more.
    emit w.tree()->itemDoubleClicked(w.selectedNode(), 0);
    QCOMPARE(opened.size(), 3);
}

void TstTypeTree::unreadableBillOpensNoEditor()
{
    QVERIFY(typedata::fillLibrary());
    // Renaming 窗板材 makes the bill unreadable.
    QVERIFY(run(u"ALTER TABLE 窗板材 RENAME TO 窗板材_gone"_s));
    FrmDesign w;
    QVERIFY(select(w, u"33"_s));
    // The failure is reported by returning null after one message.
    QCOMPARE(w.CmdDesignMC(), nullptr);
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QVERIFY(m_fx->msgs->shown.first().text.startsWith(u"读取门窗公式出错！"_s));
    // No editor was left behind.
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<FrmMCGS *>(top));
}

void TstTypeTree::windowsLiveInTheMdiArea()
{
    QVERIFY(typedata::fillLibrary());
    QMdiArea area;
    area.show();
    // A second call returns the open tree window instead of making another.
    FrmDesign *w = showDesignWindow(&area);
    QCOMPARE(showDesignWindow(&area), w);
    QCOMPARE(area.subWindowList().size(), 1);
    QVERIFY(select(*w, u"31"_s));
    FrmMCGS *first = w->CmdDesignMC();
    FrmMCGS *second = w->CmdDesignMC();
    QVERIFY(first && second && first != second);
    // The tree window plus two editors.
    QCOMPARE(area.subWindowList().size(), 3);
    // The editors outlive the tree window.
    w->findChild<QPushButton *>(u"CmdExit"_s)->click();
    // Closing the tree window leaves its editors open.
    QCOMPARE(area.subWindowList().size(), 2);
    QVERIFY(first->isVisible());
    // 退出 asks about the change and closes the editor's sub-window.
    first->setBillChanged();
    // No means close without saving.
    m_fx->msgs->answers << MsgAnswer::No;
    first->findChild<QPushButton *>(u"CmdExit"_s)->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"是否要保存？"_s});
    QCOMPARE(area.subWindowList().size(), 1);
    // A refused close keeps the sub-window.
    second->setBillChanged();
    // A failing insert makes the save fail.
    QVERIFY(typedata::breakTable(u"窗型材"_s, u"INSERT"_s));
    // Yes asks for a save, and the failed save refuses the close of that editor.
    m_fx->msgs->answers << MsgAnswer::Yes;
    area.closeAllSubWindows();
    // Only the second editor's sub-window remains.
    QCOMPARE(area.subWindowList().size(), 1);
    QVERIFY(second->isVisible());
    QVERIFY(m_fx->msgs->lastText().startsWith(u"系统保存时出错！"_s));
    // A new tree window after the first was closed.
    FrmDesign *again = showDesignWindow(&area);
    QVERIFY(again);
    // The earlier tree window is gone, so a new one is made next to the remaining editor.
    QCOMPARE(area.subWindowList().size(), 2);
}

// QTEST_MAIN creates the QApplication the widgets need and runs every slot. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstTypeTree)
#include "tst_typetree.moc"
