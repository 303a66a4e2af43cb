/*
 * Runs the door/window design window: a tree of makers, series and types, a drawing preview, and a
 * column of buttons. The buttons add, rename and delete at each level and open a type's bill
 * editor. Each command takes the selected node, asks for input and writes through a fresh
 * TypeStore. Only when the write succeeds does it mirror the change on the tree by hand, without a
 * reload. Tvw_NodeClick is where the enabled buttons and the preview follow the selection, so code
 * that changes the selection with signals blocked calls it itself.
 */
#include "frmdesign.h"

#include "billlists.h"
#include "design/typestore.h"
#include "frminputmc.h"
#include "frmmcgs.h"
#include "app/maindb.h"
#include "catalogue/ui/dialogs.h"
#include "drawing/cpictire.h"
#include "drawing/ui/showpicture.h"
#include "platform/lists.h"
#include "platform/mdi.h"
#include "platform/messages.h"
#include "platform/surface_widget.h"
#include "typetreewidget.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace design {

namespace {
// Each node stores its level digit plus 编号 as the tag and "Node" plus the tag as the key; a type
// 42 has the tag "342" and the key "Node342".
constexpr int kTagRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;

// There is one digit per level, so the front of the tag alone names the level; SetButtonState also
// takes "0" for no selection.
const QString kMaker = u"1"_s;
const QString kSeries = u"2"_s;
const QString kType = u"3"_s;

QString levelOf(const QTreeWidgetItem *node) { return app::FirstChar(FrmDesign::nodeTag(node)); }

// toLongLong gives 0 when the rest of the tag is not a number.
qint64 idOf(const QTreeWidgetItem *node)
{
    return app::AfterFirstChar(FrmDesign::nodeTag(node)).toLongLong();
}

QPushButton *treeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Walks up from the widget to the first enclosing QMdiSubWindow and returns its area. It returns
// null when there is none, and the bill editor then opens as a top-level window.
QMdiArea *mdiAreaOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p))
            return sub->mdiArea();
    return nullptr;
}
} // namespace

FrmDesign::FrmDesign(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FrmDesign"_s);
    setWindowTitle(u"门窗设计"_s);

    m_tree = new TypeTreeWidget(this);
    m_tree->setObjectName(u"Tvw"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::currentIsSelected(m_tree);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setUniformRowHeights(true);

    m_preview = new platform::WidgetSurface(this);
    m_preview->setObjectName(u"Picture2"_s);
    m_preview->setPersistent(true);
    m_preview->setMinimumSize(240, 200);

    auto *panel = new QWidget(this);
    panel->setObjectName(u"Picture1"_s);
    auto *buttons = new QVBoxLayout(panel);
    m_addCJ = treeButton(u"CmdAddCJ"_s, u"新建门窗厂家 "_s, panel);
    m_editCJ = treeButton(u"CmdEditCJ"_s, u"编辑门窗厂家 "_s, panel);
    m_delCJ = treeButton(u"cmdDelCJ"_s, u"删除门窗厂家 "_s, panel);
    m_addXL = treeButton(u"CmdAddXL"_s, u"新建门窗系列"_s, panel);
    m_editXL = treeButton(u"CmdEditXL"_s, u"编辑门窗系列"_s, panel);
    m_delXL = treeButton(u"CmdDelXL"_s, u"删除门窗系列 "_s, panel);
    m_addMC = treeButton(u"CmdAddMC"_s, u"新建门窗"_s, panel);
    m_editMC = treeButton(u"CmdEditMC"_s, u"编辑门窗 "_s, panel);
    m_delMC = treeButton(u"CmdDelMC"_s, u"删除门窗 "_s, panel);
    m_designMC = treeButton(u"CmdDesignMC"_s, u"设计门窗 "_s, panel);
    m_exit = treeButton(u"CmdExit"_s, u"返    回"_s, panel);
    // SetButtonState switches only these ten buttons. 返回 goes in after the stretch, so it stays at
    // the bottom.
    for (QPushButton *b : {m_addCJ, m_editCJ, m_delCJ, m_addXL, m_editXL, m_delXL, m_addMC, m_editMC, m_delMC,
                           m_designMC})
        buttons->addWidget(b);
    setUpTypeTools(panel);
    buttons->addStretch();
    buttons->addWidget(m_exit);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 3);
    layout->addWidget(m_preview, 2, Qt::AlignTop);
    layout->addWidget(panel);
    resize(900, 560);

    connect(m_addCJ, &QPushButton::clicked, this, &FrmDesign::CmdAddCJ);
    connect(m_editCJ, &QPushButton::clicked, this, &FrmDesign::CmdEditCJ);
    connect(m_delCJ, &QPushButton::clicked, this, &FrmDesign::cmdDelCJ);
    connect(m_addXL, &QPushButton::clicked, this, &FrmDesign::CmdAddXL);
    connect(m_editXL, &QPushButton::clicked, this, &FrmDesign::CmdEditXL);
    connect(m_delXL, &QPushButton::clicked, this, &FrmDesign::CmdDelXL);
    connect(m_addMC, &QPushButton::clicked, this, &FrmDesign::CmdAddMC);
    connect(m_editMC, &QPushButton::clicked, this, &FrmDesign::CmdEditMC);
    connect(m_delMC, &QPushButton::clicked, this, &FrmDesign::CmdDelMC);
    connect(m_designMC, &QPushButton::clicked, this, [this] { CmdDesignMC(); });
    connect(m_exit, &QPushButton::clicked, this, [this] {
        // Closes the MDI frame when this window is its direct child, and otherwise the widget
        // itself.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    // Mouse, keyboard and code all change the selection through here.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &FrmDesign::Tvw_NodeClick);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Acts only when the double-clicked type is also the selected node, so the editor opens
        // for the type that the buttons and the preview stand for.
        if (item && levelOf(item) == kType && item == selectedNode())
            CmdDesignMC();
    });
    // The first callback opens the bill editor for a selected type. The second sends the selected
    // node to the delete command of its level, and each of those asks before it deletes.
    platform::rowKeys(
        m_tree,
        [this] {
            if (levelOf(selectedNode()) == kType)
                CmdDesignMC();
        },
        [this] {
            const QString level = levelOf(selectedNode());
            if (level == kMaker)
                cmdDelCJ();
            else if (level == kSeries)
                CmdDelXL();
            else if (level == kType)
                CmdDelMC();
        });
    // Tab goes down the tree and then the buttons as they stand, whichever are enabled.
    QWidget *previous = m_tree;
    // m_inputGS and m_outGS join the chain between 设计门窗 and 返回.
    for (QWidget *b : {m_addCJ, m_editCJ, m_delCJ, m_addXL, m_editXL, m_delXL, m_addMC, m_editMC, m_delMC, m_designMC,
                       m_inputGS, m_outGS, m_exit}) {
        setTabOrder(previous, b);
        previous = b;
    }
    connect(m_preview, &platform::WidgetSurface::resized, this, [this] {
        if (!m_previewNumber.isEmpty())
            drawing::ui::ShowMCPicture(m_preview, m_previewNumber);
    });

    LoadMakerNodes();
    // Sets the buttons and the preview for whatever the loaded tree has selected; with nothing
    // selected, only 新建门窗厂家 is on.
    Tvw_NodeClick();
}

// --- nodes

QString FrmDesign::nodeTag(const QTreeWidgetItem *node) { return node ? node->data(0, kTagRole).toString() : QString(); }

QString FrmDesign::nodeKey(const QTreeWidgetItem *node) { return node ? node->data(0, kKeyRole).toString() : QString(); }

// Walks depth-first over every node; the first node whose tag matches wins, and the result is null
// when none matches.
QTreeWidgetItem *FrmDesign::nodeByTag(const QString &tag) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (nodeTag(*it) == tag)
            return *it;
    return nullptr;
}

QTreeWidgetItem *FrmDesign::selectedNode() const { return platform::selectedItem(m_tree); }

QTreeWidgetItem *FrmDesign::selectedNodeOfLevel(const QStringList &levels) const
{
    QTreeWidgetItem *node = selectedNode();
    // Null both when nothing is selected and when the selection is at another level, so the
    // callers treat a wrong level like no selection.
    return node && levels.contains(levelOf(node)) ? node : nullptr;
}

QTreeWidgetItem *FrmDesign::makeNode(const QString &level, qint64 id, const QString &text) const
{
    // These are function-local statics: both icons come from the style of the first window that
    // makes a node and are shared from then on.
    static const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    static const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    const QString number = QString::number(id);
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kTagRole, level + number);
    node->setData(0, kKeyRole, u"Node"_s + level + number);
    node->setIcon(0, level == kType ? leaf : closed);
    return node;
}

// Puts node right after sibling, among sibling's parent's children or among the top-level items. A
// sibling at index 2 gets the node at index 3.
void FrmDesign::insertAfter(QTreeWidgetItem *node, QTreeWidgetItem *sibling)
{
    if (QTreeWidgetItem *parent = sibling->parent())
        parent->insertChild(parent->indexOfChild(sibling) + 1, node);
    else
        m_tree->insertTopLevelItem(m_tree->indexOfTopLevelItem(sibling) + 1, node);
}

// --- loading

void FrmDesign::LoadMakerNodes()
{
    TypeStore store;
    // In design order, makers and series are sorted by 编号 and the types within a series by name.
    const std::optional<QList<TypeTreeMaker>> tree = store.loadTree();
    if (!tree) {
        reportFailure(u"读取门窗数据出错！"_s, store.lastError());
        return;
    }
    // Each maker's subtree is built while detached, and all makers go into the tree with one
    // addTopLevelItems call at the end.
    QList<QTreeWidgetItem *> makers;
    for (const TypeTreeMaker &m : *tree) {
        QTreeWidgetItem *node = makeNode(kMaker, m.maker.id, m.maker.name);
        LoadSeriesNodes(node, m.series);
        makers << node;
    }
    m_tree->addTopLevelItems(makers);
}

void FrmDesign::LoadSeriesNodes(QTreeWidgetItem *makerNode, const QList<TypeTreeSeries> &series)
{
    for (const TypeTreeSeries &s : series) {
        QTreeWidgetItem *node = makeNode(kSeries, s.series.id, s.series.name);
        // The types are attached before the series joins its maker.
        LoadTypeNodes(node, s.types);
        makerNode->addChild(node);
    }
}

void FrmDesign::LoadTypeNodes(QTreeWidgetItem *seriesNode, const QList<DoorType> &types)
{
    for (const DoorType &t : types)
        seriesNode->addChild(makeNode(kType, t.id, t.name));
}

// --- buttons and preview

void FrmDesign::EnableAllButtons(bool on)
{
    for (QPushButton *b : {m_addCJ, m_editCJ, m_delCJ, m_addXL, m_editXL, m_delXL, m_addMC, m_editMC, m_delMC,
                           m_designMC})
        b->setEnabled(on);
}

// level is a level digit, or "0" for nothing selected. All ten buttons go off first, then four
// come on. At a maker: add, edit and delete maker, and add series. At a series: add, edit and
// delete series, and add type. At a type: add, edit and delete type, and design. Any other value
// leaves them all off.
void FrmDesign::SetButtonState(const QString &level)
{
    EnableAllButtons(false);
    if (level == u"0") {
        m_addCJ->setEnabled(true);
    } else if (level == kMaker) {
        for (QPushButton *b : {m_addCJ, m_editCJ, m_delCJ, m_addXL})
            b->setEnabled(true);
    } else if (level == kSeries) {
        for (QPushButton *b : {m_addXL, m_editXL, m_delXL, m_addMC})
            b->setEnabled(true);
    } else if (level == kType) {
        for (QPushButton *b : {m_addMC, m_editMC, m_delMC, m_designMC})
            b->setEnabled(true);
    }
}

void FrmDesign::Tvw_NodeClick()
{
    const QTreeWidgetItem *node = selectedNode();
    if (!node) {
        // Nothing selected: only a maker can be added.
        SetButtonState(u"0"_s);
        return;
    }
    const QString level = levelOf(node);
    SetButtonState(level);
    // A maker or a series changes only the buttons; the preview and m_previewNumber keep the last
    // type's drawing.
    if (level != kType)
        return;
    TypeStore store;
    const std::optional<DoorType> type = store.type(idOf(node));
    // A failed read or a type gone from the table gives an empty number, and the preview is
    // cleared.
    m_previewNumber = type ? type->drawingNumber : QString();
    if (m_previewNumber.isEmpty())
        m_preview->clear();
    else
        drawing::ui::ShowMCPicture(m_preview, m_previewNumber); // no drawing under the number: left empty
}

// The driver text goes on a second line and is left out when it is empty.
void FrmDesign::reportFailure(const QString &what, const QString &error)
{
    platform::showError(this, error.isEmpty() ? what : what + u'\n' + error);
}

// --- makers

void FrmDesign::CmdAddCJ()
{
    // Nothing is written when the name dialog gives no value.
    const std::optional<QString> name = catalogue::FrmInputXL::ask(this, u"添加->门窗厂家"_s, u"厂家名称"_s);
    if (!name)
        return;
    TypeStore store;
    const std::optional<qint64> id = store.addMaker(*name);
    if (!id)
        return reportFailure(u"添加门窗厂家出错！"_s, store.lastError());
    QTreeWidgetItem *node = makeNode(kMaker, *id, *name);
    // The new maker follows the selected one only when a maker itself is selected, and otherwise
    // goes last. A reload in design order places it by its new 编号.
    if (QTreeWidgetItem *sibling = selectedNodeOfLevel({kMaker}))
        insertAfter(node, sibling);
    else
        m_tree->addTopLevelItem(node);
    showAdded(node);
}

void FrmDesign::CmdEditCJ()
{
    QTreeWidgetItem *node = selectedNodeOfLevel({kMaker});
    if (!node)
        return platform::inform(this, u"无选取所要编辑的对象！"_s);
    const std::optional<QString> name =
        catalogue::FrmInputXL::ask(this, u"编辑->门窗厂家"_s, u"厂家名称"_s, node->text(0));
    if (!name)
        return;
    TypeStore store;
    if (!store.renameMaker(idOf(node), *name))
        return reportFailure(u"修改门窗厂家出错！"_s, store.lastError());
    // The tree is renamed only after the write succeeds, so on a failure it still matches the
    // table.
    node->setText(0, *name);
}

void FrmDesign::cmdDelCJ()
{
    QTreeWidgetItem *node = selectedNodeOfLevel({kMaker});
    if (!node)
        return platform::inform(this, u"无选取所要删除的对象！"_s);
    if (!askDelete(u"确定要删除该门窗厂家吗？"_s, node))
        return;
    TypeStore store;
    // deleteMaker removes the maker's series, types and bills in one transaction, so on failure
    // nothing is gone and the node stays.
    if (!store.deleteMaker(idOf(node)))
        return reportFailure(u"删除门窗厂家出错，数据未作任何改动。"_s, store.lastError());
    removeNode(node);
}

// --- series

void FrmDesign::CmdAddXL()
{
    QTreeWidgetItem *node = selectedNodeOfLevel({kMaker, kSeries});
    if (!node)
        return platform::inform(this, u"无法添加对象！"_s);
    const std::optional<QString> name = catalogue::FrmInputXL::ask(this, u"添加->门窗系列"_s, u"系列名称"_s);
    if (!name)
        return;
    // With a series selected, the new series goes to that series' maker, right after it; with a
    // maker selected, it becomes the maker's last child.
    QTreeWidgetItem *makerNode = levelOf(node) == kMaker ? node : node->parent();
    TypeStore store;
    const std::optional<qint64> id = store.addSeries(idOf(makerNode), *name);
    if (!id)
        return reportFailure(u"添加门窗系列出错！"_s, store.lastError());
    QTreeWidgetItem *series = makeNode(kSeries, *id, *name);
    if (node == makerNode)
        makerNode->addChild(series);
    else
        insertAfter(series, node);
    makerNode->setExpanded(true);
    showAdded(series);
}

void FrmDesign::CmdEditXL()
{
    QTreeWidgetItem *node = selectedNodeOfLevel({kSeries});
    if (!node)
        return platform::inform(this, u"无选取所要编辑的对象！"_s);
    const std::optional<QString> name =
        catalogue::FrmInputXL::ask(this, u"编辑->门窗系列"_s, u"系列名称"_s, node->text(0));
    if (!name)
        return;
    TypeStore store;
    if (!store.renameSeries(idOf(node), *name))
        return reportFailure(u"修改门窗系列出错！"_s, store.lastError());
    node->setText(0, *name);
}

void FrmDesign::CmdDelXL()
{
    QTreeWidgetItem *node = selectedNodeOfLevel({kSeries});
    if (!node)
        return platform::inform(this, u"无选取所要删除的对象！"_s);
    if (!askDelete(u"确定要删除该门窗系列吗？"_s, node))
        return;
    TypeStore store;
    if (!store.deleteSeries(idOf(node)))
        return reportFailure(u"删除门窗系列出错，数据未作任何改动。"_s, store.lastError());
    removeNode(node);
}

// --- types

void FrmDesign::CmdAddMC()
{
    QTreeWidgetItem *node = selectedNodeOfLevel({kSeries, kType});
    if (!node)
        return platform::inform(this, u"无法在当前状态下添加！"_s);
    const std::optional<FrmInputMC::Result> result = FrmInputMC::ask(this, u"添加->门窗"_s);
    if (!result)
        return;
    // The drawing number must be a whole number before anything is written; any other text is
    // reported and no type is added.
    const std::optional<qint64> drawingNumber = drawing::wholeNumber(result->drawingNumber);
    if (!drawingNumber)
        return reportFailure(u"添加门窗出错！"_s, u"图号不是整数：%1"_s.arg(result->drawingNumber));
    // This is either the selected series or the series that holds the selected type, and the new
    // type is placed next to the type in the same way.
    QTreeWidgetItem *seriesNode = levelOf(node) == kSeries ? node : node->parent();
    TypeStore store;
    const std::optional<qint64> id = store.addType(idOf(seriesNode), result->name, *drawingNumber);
    if (!id)
        return reportFailure(u"添加门窗出错！"_s, store.lastError());
    QTreeWidgetItem *type = makeNode(kType, *id, result->name);
    if (node == seriesNode)
        seriesNode->addChild(type);
    else
        insertAfter(type, node);
    seriesNode->setExpanded(true);
    showAdded(type);
}

void FrmDesign::CmdEditMC()
{
    QTreeWidgetItem *node = selectedNodeOfLevel({kType});
    if (!node)
        return platform::inform(this, u"无选取所要编辑的对象！"_s);
    const qint64 id = idOf(node);
    TypeStore store;
    // Read first to prefill the dialog with the current drawing number; a type that no longer
    // exists stops here with an error.
    const std::optional<DoorType> type = store.type(id);
    if (!type)
        return reportFailure(u"读取门窗出错！"_s, store.lastError());
    const std::optional<FrmInputMC::Result> result =
        FrmInputMC::ask(this, u"编辑->门窗"_s, node->text(0), type->drawingNumber, u"门窗名称"_s);
    if (!result)
        return;
    const std::optional<qint64> drawingNumber = drawing::wholeNumber(result->drawingNumber);
    if (!drawingNumber)
        return reportFailure(u"修改门窗出错！"_s, u"图号不是整数：%1"_s.arg(result->drawingNumber));
    // The same store writes the name and the drawing; the bill stays as it is.
    if (!store.updateType(id, result->name, *drawingNumber))
        return reportFailure(u"修改门窗出错！"_s, store.lastError());
    node->setText(0, result->name);
    Tvw_NodeClick(); // the preview shows the new drawing
}

void FrmDesign::CmdDelMC()
{
    QTreeWidgetItem *node = selectedNodeOfLevel({kType});
    if (!node)
        return platform::inform(this, u"无选取所要删除的对象！"_s);
    TypeStore store;
    // Lines keep the number of their type: their sheets and cut lists would lose its components.
    const std::optional<QList<TypeUse>> uses = store.jobsUsingType(idOf(node));
    if (!uses)
        return reportFailure(u"读取工程门窗出错！"_s, store.lastError());
    // The question names the type with its 编号. When jobs use the type, each is listed as its name
    // with its line count, so a job with 3 lines reads name（3项门窗）, and the entries are joined with
    // 、.
    QString question = u"确定要删除该门窗吗？"_s + platform::deletedName(node->text(0), QString::number(idOf(node)));
    if (!uses->isEmpty()) {
        QStringList jobs;
        for (const TypeUse &u : *uses)
            jobs << u"%1（%2项门窗）"_s.arg(u.jobName).arg(u.lines);
        question += u"\n\n以下工程中的门窗使用该门窗，删除后这些门窗的构件表和简料单中将没有它的构件：\n"_s
                    + jobs.join(u"、"_s);
    }
    if (!platform::confirmDelete(this, question))
        return;
    // Deletes the type and its bill in one transaction, so on failure the node stays.
    if (!store.deleteType(idOf(node)))
        return reportFailure(u"删除门窗出错，数据未作任何改动。"_s, store.lastError());
    removeNode(node);
}

void FrmDesign::showAdded(QTreeWidgetItem *node)
{
    // The work goes on at the new node: it is selected (the buttons follow it) and the tree has
    // the focus, so that no key lands on a button the add left focused or disabled.
    m_tree->setCurrentItem(node);
    m_tree->scrollToItem(node);
    Tvw_NodeClick();
    m_tree->setFocus(Qt::OtherFocusReason);
}

bool FrmDesign::askDelete(const QString &question, const QTreeWidgetItem *node)
{
    // Appends the node's name and 编号 to the question; true only when the user confirms.
    return platform::confirmDelete(this, question + platform::deletedName(node->text(0), QString::number(idOf(node))));
}

void FrmDesign::removeNode(QTreeWidgetItem *node)
{
    // Runs while the node and its children still exist, before the delete below removes them.
    forgetMarksUnder(node);
    {
        // The view would select a neighbour of its own accord; nothing stays selected instead.
        const QSignalBlocker blocker(m_tree);
        // Deleting the item also takes it out of the tree and deletes every child under it.
        delete node;
        m_tree->clearSelection();
        m_tree->setCurrentItem(nullptr);
    }
    // The deleted node may be the type on show or hold it below, so the preview is emptied at
    // every level.
    m_previewNumber.clear();
    m_preview->clear();
    // Called by hand because the blocker swallowed the selection signal; with nothing selected,
    // only 新建门窗厂家 stays on.
    Tvw_NodeClick();
    // The delete button just pressed is off now: the focus would move on down the buttons, to
    // 返回 at last, and the next Enter would close the window.
    m_tree->setFocus(Qt::OtherFocusReason);
}

// --- the bill editor

FrmMCGS *FrmDesign::CmdDesignMC()
{
    // Returns the opened editor, or null when no type is selected, its record can't be read or its
    // bill fails to load.
    QTreeWidgetItem *node = selectedNodeOfLevel({kType});
    if (!node)
        return nullptr;
    const qint64 id = idOf(node);
    TypeStore store;
    const std::optional<DoorType> type = store.type(id);
    if (!type) {
        reportFailure(u"读取门窗出错！"_s, store.lastError());
        return nullptr;
    }
    // Made without a parent: it is deleted here when the bill fails to load, and otherwise deletes
    // itself when closed.
    auto *editor = new FrmMCGS(id);
    QString error;
    // A half-read bill must never reach an editor, whose save would then drop the rest.
    if (!LoadMCBillLists(editor->lists(), id, &error)) {
        delete editor;
        reportFailure(u"读取门窗公式出错！"_s, error);
        return nullptr;
    }
    // Set only after a full load, so the failure path above deletes the editor itself.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (QMdiArea *area = mdiAreaOf(this)) {
        platform::addSubWindow(area, editor);
    } else {
        editor->show();
    }
    editor->showDrawing(type->drawingNumber);
    // Listeners get the editor once it is shown and holds its drawing.
    emit billEditorOpened(editor);
    return editor;
}

FrmDesign *showDesignWindow(QMdiArea *area)
{
    // The QPointer turns null when the window is destroyed, so between calls the static holds
    // either the live window or null.
    static QPointer<FrmDesign> instance;
    return platform::showSingleSubWindow(area, instance);
}

} // namespace design
