/*
 * An editor for one type's bill of materials. The catalogue browser and the type's drawing sit on
 * the left, the commands in the centre, and on the right four bill lists, one per BillKind, above
 * a four-box row editor. Rows come in from the catalogue through CmdSelect, leave through
 * CmdRemove or CmdRemoveAll, and are changed through editSelectedRow, EditBillRow and then cmdOK
 * or cmdCancel. While a row is being edited, m_editedRow and m_editedList mark it and the list
 * commands are off. Changes set m_billChanged. Saving checks the bill, asks about formulas that
 * cannot be fully computed, then writes all four lists; closing with unsaved changes asks first.
 */
#include "frmmcgs.h"

#include "catalogue/ui/browser.h"
#include "design/formulacheck.h"
#include "design/typestore.h"
#include "drawing/ui/showpicture.h"
#include "platform/lists.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/surface_widget.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace design {

namespace {
// Per bill kind: the captions of the four row-editor boxes, and which of them name the catalogue
// material.
struct RowEditorTexts
{
    std::array<QString, 4> labels;
    std::array<bool, 4> keyBoxes; // the columns that name the catalogue material
};

// Indexed by the BillKind value, so these rows must stay in the same order as m_lists and the bill
// tabs. For example, a panel row marks only its name box as a key; a fitting row marks both its
// name and its spec.
const RowEditorTexts &rowEditorTexts(BillKind kind)
{
    static const std::array<RowEditorTexts, kBillKindCount> texts = {{
        {{u"型材名称"_s, u"型材规格"_s, u"数量公式"_s, u"长度公式"_s}, {false, true, false, false}},
        {{u"型钢名称"_s, u"型钢规格"_s, u"数量公式"_s, u"长度公式"_s}, {false, true, false, false}},
        {{u"板材名称"_s, u"板材数量"_s, u"长公式"_s, u"宽公式"_s}, {true, false, false, false}},
        {{u"配件名称"_s, u"配件规格"_s, u"数量"_s, u"单位"_s}, {true, true, false, false}},
    }};
    return texts[size_t(kind)];
}

// The object names of the four lists, in the same index order.
const std::array<QString, kBillKindCount> kListNames = {u"LvwXC"_s, u"LvwXG"_s, u"LvwPC"_s, u"LvwPJ"_s};

// Matches both the main Return key and the keypad Enter.
bool isEnter(const QKeyEvent *key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

QPushButton *commandButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

FrmMCGS::FrmMCGS(qint64 typeId, QWidget *parent) : QWidget(parent), m_typeId(typeId)
{
    setObjectName(u"FrmMCGS"_s);
    setWindowTitle(u"门窗公式设计"_s);
    // buildLayout must run first: setRowEditing and the connections below use the widgets it
    // creates.
    buildLayout();
    addToolCommands();
    setRowEditing(false);

    m_browser->setRefillOnActivation(true);
    m_browser->refillTree();
    // A command from the catalogue browser, such as activating an item, adds the row just as 选入
    // does.
    connect(m_browser, &catalogue::CatalogueBrowser::itemCommand, this, &FrmMCGS::CmdSelect);
    for (BillKind kind : allBillKinds()) {
        QTreeWidget *list = m_lists[size_t(kind)];
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { editSelectedRow(list); });
        connect(list, &QTreeWidget::itemClicked, this, &FrmMCGS::rowClicked);
    }
    connect(m_select, &QPushButton::clicked, this, &FrmMCGS::CmdSelect);
    connect(m_remove, &QPushButton::clicked, this, &FrmMCGS::CmdRemove);
    connect(m_removeAll, &QPushButton::clicked, this, &FrmMCGS::CmdRemoveAll);
    connect(m_save, &QPushButton::clicked, this, &FrmMCGS::CmdSave);
    connect(m_exit, &QPushButton::clicked, this, &FrmMCGS::CmdExit);
    connect(m_ok, &QPushButton::clicked, this, &FrmMCGS::cmdOK);
    connect(m_cancel, &QPushButton::clicked, this, &FrmMCGS::cmdCancel);
    // A resize draws again the number stored by showDrawing.
    connect(m_picture, &platform::WidgetSurface::resized, this, [this] { showDrawing(m_drawingNumber); });
    // Enter on a bill row opens the row editor, as a double click does; Delete removes the row.
    for (QTreeWidget *list : m_lists)
        platform::rowKeys(list, [this, list] { editSelectedRow(list); }, [this] { CmdRemove(); });
    // Called last, so that the buttons added to m_commands by addToolCommands are already in the
    // chain.
    setTabOrderAsShown();
    // The work starts in the catalogue, not on the tab bar where an arrow key would flip the tab.
    m_browser->tree()->setFocus(Qt::OtherFocusReason);
}

void FrmMCGS::setTabOrderAsShown()
{
    // Columns left to right, each top to bottom: the catalogue, the commands, the bill and its row
    // editor. The command column holds buttons added after the rest was built.
    // A tab widget hands the focus to its tab bar wherever it stands in the chain: only the bars
    // are stops, each where it is drawn.
    m_leftTabs->setFocusPolicy(Qt::NoFocus);
    m_billTabs->setFocusPolicy(Qt::NoFocus);
    QList<QWidget *> order = {m_leftTabs->tabBar(), m_browser->tree(), m_browser->list()};
    for (int i = 0; i < m_commands->count(); ++i)
        if (QWidget *w = m_commands->itemAt(i)->widget())
            order << w;
    order << m_billTabs->tabBar();
    for (QTreeWidget *list : m_lists)
        order << list;
    for (QLineEdit *box : m_boxes)
        order << box;
    order << m_ok << m_cancel;
    // Consecutive pairs are linked in turn, so the tab order follows the list from first to last.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void FrmMCGS::buildLayout()
{
    // Left: the catalogue browser and the type's drawing.
    m_leftTabs = new QTabWidget(this);
    m_leftTabs->setObjectName(u"SSTab1"_s);
    m_browser = new catalogue::CatalogueBrowser(m_leftTabs);
    m_browser->setTreePanelWidth(160);
    m_leftTabs->addTab(m_browser, u"数据库材料"_s);
    m_pictureTab = new QWidget(m_leftTabs);
    m_picture = new platform::WidgetSurface(m_pictureTab);
    m_picture->setObjectName(u"PicMC"_s);
    // The event filter keeps the drawing square inside its tab.
    m_pictureTab->installEventFilter(this);
    m_leftTabs->addTab(m_pictureTab, u"门窗图"_s);

    // Centre: the commands.
    auto *frame1 = new QWidget(this);
    frame1->setObjectName(u"Frame1"_s);
    m_commands = new QVBoxLayout(frame1);
    m_select = commandButton(u"CmdSelect"_s, u"选入"_s, frame1);
    m_remove = commandButton(u"CmdRemove"_s, u"移除"_s, frame1);
    m_removeAll = commandButton(u"CmdRemoveAll"_s, u"移除全部"_s, frame1);
    m_save = commandButton(u"CmdSave"_s, u"保存退出"_s, frame1);
    m_exit = commandButton(u"CmdExit"_s, u"退出"_s, frame1);
    m_commands->addStretch();
    for (QPushButton *b : {m_select, m_remove, m_removeAll, m_save, m_exit})
        m_commands->addWidget(b);
    m_commands->addStretch();

    // Right: the four bill lists and the row editor.
    m_billTabs = new QTabWidget(this);
    m_billTabs->setObjectName(u"SSTab2"_s);
    for (BillKind kind : allBillKinds()) {
        // Tabs are added in BillKind order, which lets currentBillList map a tab index straight to
        // a kind.
        QTreeWidget *list = makeBillList(kind, kListNames[size_t(kind)], m_billTabs);
        m_lists[size_t(kind)] = list;
        m_billTabs->addTab(list, billTableInfo(kind).caption);
    }

    auto *frame2 = new QGroupBox(this);
    frame2->setObjectName(u"Frame2"_s);
    m_rowEditor = frame2;
    auto *grid = new QGridLayout(frame2);
    for (int i = 0; i < 4; ++i) {
        m_labels[size_t(i)] = new QLabel(frame2);
        m_labels[size_t(i)]->setObjectName(u"Label%1"_s.arg(i + 5));
        m_boxes[size_t(i)] = new QLineEdit(frame2);
        m_boxes[size_t(i)]->setObjectName(u"Text1%1"_s.arg(i));
        // The filter on each box handles key-box focus skipping and Ctrl+Enter.
        m_boxes[size_t(i)]->installEventFilter(this);
        m_labels[size_t(i)]->setBuddy(m_boxes[size_t(i)]);
        grid->addWidget(m_labels[size_t(i)], i, 0);
        grid->addWidget(m_boxes[size_t(i)], i, 1);
    }
    m_ok = commandButton(u"cmdOK"_s, u"&Y 确定"_s, frame2);
    m_cancel = commandButton(u"cmdCancel"_s, u"&C 取消"_s, frame2);
    auto *hint = new QLabel(u"Ctrl+Enter键为复制当前选取的字段"_s, frame2);
    hint->setObjectName(u"lblCopyHint"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    new platform::EnterChain(this, {m_boxes[0], m_boxes[1], m_boxes[2], m_boxes[3], m_ok});

    auto *right = new QVBoxLayout;
    right->addWidget(m_billTabs, 1);
    right->addWidget(frame2);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_leftTabs, 1);
    layout->addWidget(frame1);
    layout->addLayout(right, 1);
    resize(1000, 600);
}

// --- drawing

void FrmMCGS::showDrawing(const QString &number)
{
    // The number is stored so that a later resize can draw it again.
    m_drawingNumber = number;
    if (number.isEmpty())
        m_picture->clear();
    else
        drawing::ui::ShowMCPicture(m_picture, number);
}

// --- state

bool FrmMCGS::hasUnsavedChanges() const
{
    // An open row editor counts as a change once any box differs from its row. For example, a box
    // holding "2" against a row holding "1" returns true. A row that has already left its list
    // counts as no change.
    if (m_billChanged)
        return true;
    if (!m_editedRow || !m_editedList || m_editedList->indexOfTopLevelItem(m_editedRow) < 0)
        return false;
    for (int i = 0; i < 4; ++i)
        if (m_boxes[size_t(i)]->text() != m_editedRow->text(i))
            return true;
    return false;
}

QString FrmMCGS::unsavedWork() const
{
    if (!hasUnsavedChanges())
        return QString();
    // The type's name is read again from the store. If the type is gone, deletedName is given an
    // empty name and the 编号 instead.
    const std::optional<DoorType> type = TypeStore().type(m_typeId);
    return u"门窗公式设计："_s
           + platform::deletedName(type ? type->name : QString(), QString::number(m_typeId));
}

QTreeWidget *FrmMCGS::currentBillList() const
{
    const int index = m_billTabs->currentIndex();
    // The tab index stands for the bill kind. With no current tab, the index is -1 and the result
    // is null.
    return index >= 0 && index < kBillKindCount ? m_lists[size_t(index)].data() : nullptr;
}

// Editing a row and the list commands exclude each other. Turning editing off also empties the
// boxes and forgets which row was being edited.
void FrmMCGS::setRowEditing(bool on)
{
    for (QLineEdit *box : m_boxes) {
        if (!on)
            box->clear();
        box->setEnabled(on);
    }
    m_ok->setEnabled(on);
    m_cancel->setEnabled(on);
    m_select->setEnabled(!on);
    m_remove->setEnabled(!on);
    m_removeAll->setEnabled(!on);
    if (!on) {
        m_editedRow = nullptr;
        m_editedList = nullptr;
    }
}

void FrmMCGS::rowClicked(QTreeWidgetItem *item)
{
    // The four texts of the last clicked row are remembered as the source for Ctrl+Enter in the
    // row editor.
    if (item)
        m_clickedRow = {item->text(0), item->text(1), item->text(2), item->text(3)};
}

void FrmMCGS::showRow(BillKind kind, int row)
{
    QTreeWidget *list = m_lists[size_t(kind)];
    m_billTabs->setCurrentIndex(int(kind));
    // An out-of-range row selects nothing, but the tab still switches and the list still takes the
    // focus.
    if (QTreeWidgetItem *item = list->topLevelItem(row)) {
        list->setCurrentItem(item);
        list->scrollToItem(item);
    }
    list->setFocus();
}

// --- commands

void FrmMCGS::CmdSelect()
{
    const QTreeWidgetItem *row = m_browser->selectedRow();
    if (!row) {
        platform::inform(this, u"没有选取所需加入的材料"_s);
        return;
    }
    const QString kind = m_browser->listKind();
    std::optional<BillKind> billKind;
    BillRow texts;
    // Starting texts depend on the kind. Profiles and steel take the name and spec and leave both
    // formulas empty. Panels take the name and "0". Fittings take the name, the spec, "0", and the
    // unit from the catalogue's third column.
    if (kind == u"型材" || kind == u"型钢") {
        billKind = kind == u"型材" ? BillKind::Profile : BillKind::Steel;
        texts = {row->text(0), row->text(1), QString(), QString()};
    } else if (kind == u"板材") {
        billKind = BillKind::Panel;
        texts = {row->text(0), u"0"_s, QString(), QString()};
    } else if (kind == u"配件") {
        billKind = BillKind::Fitting;
        texts = {row->text(0), row->text(1), u"0"_s, row->text(2)};
    }
    m_billChanged = true;
    // A catalogue list of any other kind adds no row.
    if (!billKind)
        return;
    QTreeWidget *list = m_lists[size_t(*billKind)];
    auto *item = new QTreeWidgetItem(QStringList{texts[0], texts[1], texts[2], texts[3]});
    list->addTopLevelItem(item);
    m_billTabs->setCurrentIndex(int(*billKind));
    list->setCurrentItem(item);
    list->scrollToItem(item);
}

void FrmMCGS::CmdRemove()
{
    // The button is already off while a row is edited, but the Delete key reaches this method
    // directly through rowKeys. This check keeps the edited row alive.
    if (m_editedRow)
        return; // the row under edit stays
    m_billChanged = true;
    QTreeWidget *list = currentBillList();
    QTreeWidgetItem *item = list ? platform::selectedItem(list) : nullptr;
    if (!item) {
        platform::inform(this, u"没有选取所要移除数据"_s);
        return;
    }
    // Deleting the item also removes it from its list.
    delete item;
}

void FrmMCGS::CmdRemoveAll()
{
    if (m_editedRow)
        return;
    for (QTreeWidget *list : m_lists)
        list->clear();
    m_billChanged = true;
}

void FrmMCGS::editSelectedRow(QTreeWidget *list)
{
    QTreeWidgetItem *item = list ? platform::selectedItem(list) : nullptr;
    if (!item)
        return;
    // The list's position in m_lists gives its kind. A list that is not one of the four gives
    // index 4 and is ignored.
    const int index = int(std::find(m_lists.begin(), m_lists.end(), list) - m_lists.begin());
    if (index >= kBillKindCount)
        return;
    const RowEditorTexts &texts = rowEditorTexts(BillKind(index));
    for (int i = 0; i < 4; ++i) {
        m_labels[size_t(i)]->setText(texts.labels[size_t(i)]);
        m_keyBox[size_t(i)] = texts.keyBoxes[size_t(i)];
        QPalette palette = m_boxes[size_t(i)]->palette();
        // Key boxes are shown yellow and carry a warning tooltip.
        palette.setColor(QPalette::Base, m_keyBox[size_t(i)] ? QColor(255, 255, 0) : QColor(Qt::white));
        m_boxes[size_t(i)]->setPalette(palette);
        m_boxes[size_t(i)]->setToolTip(m_keyBox[size_t(i)] ? u"最好不要更改此值！"_s : QString());
    }
    m_editedList = list;
    EditBillRow(item);
}

void FrmMCGS::EditBillRow(QTreeWidgetItem *row)
{
    if (!row)
        return;
    // When the method is called without editSelectedRow, the row's own list becomes the edited
    // list.
    if (!m_editedList)
        m_editedList = row->treeWidget();
    m_editedRow = row;
    setRowEditing(true);
    for (int i = 0; i < 4; ++i)
        m_boxes[size_t(i)]->setText(row->text(i));
    m_boxes[0]->setFocus();
}

void FrmMCGS::cmdOK()
{
    // The row may have gone from its list meanwhile; then there is nothing to write to.
    if (m_editedRow && m_editedList && m_editedList->indexOfTopLevelItem(m_editedRow) >= 0) {
        for (int i = 0; i < 4; ++i)
            m_editedRow->setText(i, m_boxes[size_t(i)]->text());
        m_billChanged = true;
    }
    closeRowEditor();
}

void FrmMCGS::cmdCancel() { closeRowEditor(); }

// The work goes on in the bill list, on the row: 确定 and 取消 are off once the editor closes, and
// the focus would go round to the catalogue, where the next arrow key changes the list shown.
void FrmMCGS::closeRowEditor()
{
    QTreeWidget *list = m_editedList;
    // setRowEditing clears m_editedList, so the list is taken beforehand.
    setRowEditing(false);
    if (list)
        list->setFocus(Qt::OtherFocusReason);
}

bool FrmMCGS::SaveMCBillLists()
{
    // cmdOK writes the open row and closes the editor before the lists are read.
    if (m_editedRow)
        cmdOK(); // saving means saving what the window shows
    // The order is fixed: the bill check, then the question about formulas, then the write. A
    // refusal at any step shows the offending row and leaves the lists as they are.
    const Bill bill = billFromLists(m_lists);
    // A count that cannot be stored is refused first: no question is answered for nothing.
    if (const std::optional<BillProblem> problem = checkBill(bill)) {
        platform::inform(this, problem->message);
        showRow(problem->kind, problem->row);
        return false;
    }
    // Formulas the evaluator would read only in part are listed; saving them anyway keeps them as
    // they stand.
    const QList<FormulaWarning> warnings = checkTypeBillFormulas(m_typeId, bill);
    if (!warnings.isEmpty()
        && platform::messages().message(this,
                                        u"以下公式无法完整计算：\n"_s + formulaWarningLines(warnings).join(u'\n')
                                            + u"\n\n是否仍然保存？"_s,
                                        u"提示"_s, platform::MsgIcon::Exclamation, platform::MsgButtons::YesNo)
               != platform::MsgAnswer::Yes) {
        showRow(warnings.first().kind, warnings.first().row);
        return false;
    }
    QString error;
    std::optional<BillProblem> problem;
    // The namespace qualifier calls the free function that writes the lists, not this member.
    if (design::SaveMCBillLists(m_lists, m_typeId, &error, &problem)) {
        m_billChanged = false;
        return true;
    }
    if (problem) {
        platform::inform(this, problem->message);
        showRow(problem->kind, problem->row);
    } else {
        platform::messages().message(this, u"系统保存时出错！\n"_s + error, u"提示"_s, platform::MsgIcon::Critical,
                                     platform::MsgButtons::Ok);
    }
    return false;
}

void FrmMCGS::CmdSave()
{
    if (!SaveMCBillLists())
        return;
    // Saving cleared m_billChanged and closed the row editor, so the close that follows asks
    // nothing.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void FrmMCGS::CmdExit()
{
    // The question is asked by the close itself, whichever way the window is closed.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

// One key must not throw the rows away: Esc answers 取消 and the window stays open with them.
void FrmMCGS::closeEvent(QCloseEvent *event)
{
    // m_discard skips the question. Choosing Save closes only when the save succeeds; a failed
    // save keeps the window open.
    if (!m_discard && hasUnsavedChanges()) {
        const platform::SaveChoice answer = platform::askToSave(this, u"提示？"_s);
        if (answer == platform::SaveChoice::Keep || (answer == platform::SaveChoice::Save && !SaveMCBillLists())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// --- row editor keys, and the square drawing

int FrmMCGS::boxIndex(QObject *watched) const
{
    for (int i = 0; i < 4; ++i)
        if (watched == m_boxes[size_t(i)])
            return i;
    return -1;
}

bool FrmMCGS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pictureTab && event->type() == QEvent::Resize) {
        // The drawing takes the smaller side of the tab and sits at its top-left corner. For
        // example, a 400×300 tab gives a 300×300 drawing. Returning false lets the tab handle its
        // own resize.
        const int side = qMin(m_pictureTab->width(), m_pictureTab->height());
        m_picture->setGeometry(0, 0, side, side);
        return false;
    }
    const int i = boxIndex(watched);
    if (i < 0)
        return QWidget::eventFilter(watched, event);
    // With i < 3, the fourth box never passes the focus on. For fittings, the focus entering box 0
    // moves to box 1, which is also a key box, and so goes on to box 2.
    if (event->type() == QEvent::FocusIn && m_keyBox[size_t(i)] && i < 3) {
        // The key boxes are not typed into: the focus passes on to the next box.
        platform::focusAndSelect(m_boxes[size_t(i + 1)]);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            // The keypad flag is removed, so Ctrl with either Enter key counts.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (mods == Qt::ControlModifier) {
                // The box receives the fourth column of the last clicked row. Returning true keeps
                // the key from reaching the box.
                m_boxes[size_t(i)]->setText(m_clickedRow[3]);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace design
