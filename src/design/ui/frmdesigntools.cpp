// The type design window's tools around the types: moving and copying them inside the tree (the
// pop-up menu and dragging onto a series) and the formula workbook (export and import).
#include "frmdesign.h"

#include "design/typestore.h"
#include "typetreewidget.h"
#include "app/maindb.h"
#include "design/formulacheck.h"
#include "design/formulasheet.h"
#include "platform/messages.h"
#include "platform/showworkbook.h"
#include "platform/surface_widget.h"
#include "platform/workbook.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace design {

namespace {
// The level characters that start a node tag. The tools here act only on series nodes ("2") and
// type nodes ("3"); any other level is ignored.
const QString kSeriesLevel = u"2"_s;
const QString kTypeLevel = u"3"_s;

// Both split a node's tag at its first character: the level, and the 编号 after it. Because the 编号
// goes through QString::toLongLong, text that is not a number reads as 0.
QString levelOf(const QTreeWidgetItem *node) { return app::FirstChar(FrmDesign::nodeTag(node)); }
qint64 idOf(const QTreeWidgetItem *node) { return app::AfterFirstChar(FrmDesign::nodeTag(node)).toLongLong(); }

// Returns true when the node is the ancestor itself or lies anywhere below it. A null node gives
// false, so a mark whose tag no longer finds a node never matches.
bool isUnder(const QTreeWidgetItem *node, const QTreeWidgetItem *ancestor)
{
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

// The drag image: the node's image and text, as the pointer.
QCursor dragCursor(const QTreeWidgetItem *node, const QFont &font)
{
    const QString text = node ? node->text(0) : QString();
    const QFontMetrics metrics(font);
    const int side = 16;
    // The pixmap holds a 16-pixel icon, a 4-pixel gap, the text and a 2-pixel margin. Its height
    // is the taller of the icon and the font, plus 2. For example, text 60 pixels wide in a
    // 14-pixel font gives 16+4+60+2 = 82 by max(16,14)+2 = 18.
    QPixmap pixmap(side + 4 + metrics.horizontalAdvance(text) + 2, qMax(side, metrics.height()) + 2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (node)
        node->icon(0).paint(&p, QRect(0, 1, side, side));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(side + 4, 0, pixmap.width() - side - 4, pixmap.height()), Qt::AlignVCenter, text);
    p.end();
    // The hot spot is the pixmap's top-left corner, so the image hangs below and to the right of
    // the pointer tip.
    return QCursor(pixmap, 0, 0);
}
} // namespace

void FrmDesign::setUpTypeTools(QWidget *buttonPanel)
{
    // qobject_cast gives null unless the panel's layout is a QVBoxLayout. In that case the two
    // workbook buttons are still made and connected, but they are not placed in any layout.
    auto *layout = qobject_cast<QVBoxLayout *>(buttonPanel->layout());
    m_inputGS = new QPushButton(u"导入公式自Excel"_s, buttonPanel);
    m_inputGS->setObjectName(u"CmdInputGS"_s);
    m_outGS = new QPushButton(u"导出公式到Excel"_s, buttonPanel);
    m_outGS->setObjectName(u"CmdOutGS"_s);
    if (layout) {
        layout->addSpacing(12);
        layout->addWidget(m_inputGS);
        layout->addWidget(m_outGS);
    }
    connect(m_inputGS, &QPushButton::clicked, this, &FrmDesign::CmdInputGS);
    connect(m_outGS, &QPushButton::clicked, this, &FrmDesign::CmdOutGS);

    // The entries of the pop-up menu "功能", which is never on a menu bar.
    auto addEntry = [this](const QString &name, const QString &caption, const QKeySequence &key) {
        // The actions are parented to the window, not to the menu. Tvw_MouseDown deletes the menu
        // after each showing, and the entries, their shortcuts and m_menuActions must outlive it.
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_menuActions << a;
        return a;
    };
    m_mnuCut = addEntry(u"mnuCut"_s, u"剪切"_s, QKeySequence(Qt::CTRL | Qt::Key_X));
    m_mnuCopy = addEntry(u"mnuCopy"_s, u"复制"_s, QKeySequence(Qt::CTRL | Qt::Key_C));
    m_mnuParse = addEntry(u"mnuParse"_s, u"粘贴"_s, QKeySequence(Qt::CTRL | Qt::Key_V));
    // Paste starts disabled. mnuCut or mnuCopy enables it once they mark a type. A paste, or
    // forgetMarksUnder, disables it again.
    m_mnuParse->setEnabled(false);
    for (QAction *a : {addEntry(u"mnuMoveNext"_s, u"下移"_s, QKeySequence(Qt::CTRL | Qt::Key_N)),
                       addEntry(u"mnuMovePrev"_s, u"上移"_s, QKeySequence(Qt::CTRL | Qt::Key_P))})
        a->setVisible(false);
    // The shortcuts work wherever the focus is inside the window.
    addActions({m_mnuCut, m_mnuCopy, m_mnuParse});
    // A right press on the tree must not also ask for the tree's own context menu.
    m_tree->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_mnuCut, &QAction::triggered, this, &FrmDesign::mnuCut);
    connect(m_mnuCopy, &QAction::triggered, this, &FrmDesign::mnuCopy);
    connect(m_mnuParse, &QAction::triggered, this, &FrmDesign::mnuParse);

    // The static_cast does not check the type: m_tree must already exist and must be a
    // TypeTreeWidget before this runs. The call that sets the context-menu policy above also
    // dereferences it.
    auto *tree = static_cast<TypeTreeWidget *>(m_tree);
    tree->onPress = [this](Qt::MouseButton button, const QPoint &pos) { Tvw_MouseDown(button, pos); };
    tree->onMove = [this](Qt::MouseButtons buttons, const QPoint &pos) { Tvw_MouseMove(buttons, pos); };
    // Only a left release during a drag drops. Any other release does nothing, so a drag ends with
    // the left button or not at all.
    tree->onRelease = [this](Qt::MouseButton button, const QPoint &) {
        if (button == Qt::LeftButton && m_isDragging)
            Tvw_DragDrop();
    };
}

// Returns null whenever no menu is up. The QPointer clears itself once the menu deleted after its
// hiding is gone.
QMenu *FrmDesign::popupMenu() const { return m_mnuGR; }

// A linear search by object name over the five entries made in setUpTypeTools. Returns null for
// any other name.
QAction *FrmDesign::menuAction(const QString &objectName) const
{
    for (QAction *a : m_menuActions)
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

// --- marks

void FrmDesign::mnuCut()
{
    // Only a selected type can be marked; any other selection leaves the earlier mark as it was. A
    // new cut replaces the tag but leaves m_isCopy as it stands.
    const QTreeWidgetItem *node = selectedNode();
    if (!node || levelOf(node) != kTypeLevel)
        return;
    m_clipTag = nodeTag(node);
    m_isCut = true;
    m_mnuParse->setEnabled(true);
}

// The copy counterpart of mnuCut. A new copy replaces the tag but leaves an earlier m_isCut set.
void FrmDesign::mnuCopy()
{
    const QTreeWidgetItem *node = selectedNode();
    if (!node || levelOf(node) != kTypeLevel)
        return;
    m_clipTag = nodeTag(node);
    m_isCopy = true;
    m_mnuParse->setEnabled(true);
}

// The three marks are checked separately. The clipboard and drag marks are found again through
// their tags. m_dropNode is a raw pointer and must be nulled before its node is deleted, or
// setDropHighlight would later write to freed memory.
void FrmDesign::forgetMarksUnder(const QTreeWidgetItem *node)
{
    if (isUnder(nodeByTag(m_clipTag), node)) {
        m_clipTag.clear();
        m_isCut = m_isCopy = false;
        m_mnuParse->setEnabled(false);
    }
    if (isUnder(nodeByTag(m_dragTag), node)) {
        m_dragTag.clear();
        m_isDragging = false;
    }
    if (isUnder(m_dropNode, node))
        m_dropNode = nullptr;
}

// Any answer other than Ok counts as cancel.
bool FrmDesign::askOkCancel(const QString &question)
{
    return platform::messages().message(this, question, u"提示"_s, platform::MsgIcon::Information,
                                        platform::MsgButtons::OkCancel)
           == platform::MsgAnswer::Ok;
}

// The failure message is shown here, so a caller only needs to test for nullopt. The store takes
// the source type first and the target series second, which is the reverse of this method's
// parameters.
std::optional<qint64> FrmDesign::CopyMC(qint64 seriesId, qint64 sourceId)
{
    TypeStore store;
    const std::optional<qint64> id = store.copyType(sourceId, seriesId);
    if (!id)
        reportFailure(u"复制门窗出错，数据未作任何改动。"_s, store.lastError());
    return id;
}

void FrmDesign::mnuParse()
{
    QTreeWidgetItem *target = selectedNode();
    if (!target || nodeTag(target) == m_clipTag || levelOf(target) != kSeriesLevel)
        return;
    // The marked type is looked up again by its tag. If it has gone from the tree, the paste does
    // nothing and the mark stays.
    QTreeWidgetItem *clip = nodeByTag(m_clipTag);
    if (!clip)
        return;
    if (m_isCut) {
        if (!askOkCancel(u"确认要移动？"_s))
            return;
        TypeStore store;
        // moveType takes the type's 编号 and then the target series' 编号.
        if (!store.moveType(idOf(clip), idOf(target)))
            return reportFailure(u"移动门窗出错，数据未作任何改动。"_s, store.lastError());
        // Written: now the node goes, keeping its key, tag and text.
        if (QTreeWidgetItem *parent = clip->parent())
            parent->removeChild(clip);
        target->addChild(clip);
        // A cut mark serves a single paste. After the move it is cleared, so pasting again needs a
        // new cut.
        m_clipTag.clear();
        m_isCut = false;
        m_mnuParse->setEnabled(false);
        return;
    }
    if (m_isCopy) {
        if (!askOkCancel(u"确认要复制？"_s))
            return;
        // CopyMC takes the series first and the source type second.
        const std::optional<qint64> id = CopyMC(idOf(target), idOf(clip));
        if (!id)
            return;
        // The new node takes the 编号 returned by the store and the source node's text.
        target->addChild(makeNode(kTypeLevel, *id, clip->text(0)));
        m_isCopy = false; // the mark stays on the source
        m_mnuParse->setEnabled(false);
    }
}

// --- the mouse and the drag

QTreeWidgetItem *FrmDesign::nodeUnderPointer(const QPoint &pos) const
{
    // Only the node's own text and image count, not the branch lines and signs beside it.
    QTreeWidgetItem *node = m_tree->itemAt(pos);
    return node && m_tree->visualItemRect(node).contains(pos) ? node : nullptr;
}

// Setting the same node again changes nothing. Resetting the two roles to an empty QVariant
// returns the old node to the tree's default colours.
void FrmDesign::setDropHighlight(QTreeWidgetItem *node)
{
    if (m_dropNode == node)
        return;
    if (m_dropNode) {
        m_dropNode->setData(0, Qt::BackgroundRole, QVariant());
        m_dropNode->setData(0, Qt::ForegroundRole, QVariant());
    }
    m_dropNode = node;
    if (m_dropNode) {
        // The window palette's selection colours make the drop target look selected, while the
        // tree's real selection stays on the dragged type.
        m_dropNode->setBackground(0, palette().brush(QPalette::Highlight));
        m_dropNode->setForeground(0, palette().brush(QPalette::HighlightedText));
    }
}

// Every press runs Tvw_NodeClick at the end, so the buttons and the preview follow whatever node
// is selected afterwards.
void FrmDesign::Tvw_MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    QTreeWidgetItem *node = nodeUnderPointer(pos);
    if (button == Qt::RightButton) {
        // On empty space the selection stays, and the menu acts on it.
        if (node)
            m_tree->setCurrentItem(node);
        m_tree->setFocus(Qt::MouseFocusReason); // so that the shortcuts reach the window afterwards
        // Made for this one showing: a menu kept between showings would be a window of its own
        // all the time.
        delete m_mnuGR;
        m_mnuGR = new QMenu(u"功能"_s, this);
        m_mnuGR->setObjectName(u"mnuGR"_s);
        m_mnuGR->addActions(m_menuActions);
        // aboutToHide schedules the menu's deletion, which leaves m_mnuGR null. The delete above
        // covers a menu that was not yet deleted.
        connect(m_mnuGR, &QMenu::aboutToHide, m_mnuGR, &QObject::deleteLater);
        // popup() does not block: this method returns while the menu is still open.
        m_mnuGR->popup(m_tree->viewport()->mapToGlobal(pos));
    } else {
        if (node) {
            m_tree->setCurrentItem(node);
            // A press on a series or maker node clears the drag tag, so a drag can only start from
            // a type.
            m_dragTag = levelOf(node) == kTypeLevel ? nodeTag(node) : QString();
        }
        // Any non-right press clears a highlight left over from an earlier drag.
        setDropHighlight(nullptr);
    }
    Tvw_NodeClick();
}

void FrmDesign::Tvw_MouseMove(Qt::MouseButtons buttons, const QPoint &pos)
{
    if (!m_isDragging) {
        // The buttons must equal the left button alone, so a move with left and right held
        // together never starts a drag. The tag must still find a node.
        if (buttons != Qt::LeftButton || !m_dragTag.startsWith(kTypeLevel) || !nodeByTag(m_dragTag))
            return;
        m_isDragging = true;
        // selectedNode() is the source here, because the press that set the tag also made the node
        // current.
        m_tree->viewport()->setCursor(dragCursor(selectedNode(), m_tree->font()));
    }
    // Every move, including the one that starts the drag, updates the highlighted drop target.
    Tvw_DragOver(pos);
}

void FrmDesign::Tvw_DragOver(const QPoint &pos)
{
    if (m_isDragging)
        setDropHighlight(nodeUnderPointer(pos));
}

void FrmDesign::endDrag()
{
    setDropHighlight(nullptr);
    m_isDragging = false;
    m_dragTag.clear();
}

void FrmDesign::Tvw_DragDrop()
{
    if (!m_isDragging)
        return;
    // The normal pointer comes back first, whatever the drop leads to.
    m_tree->viewport()->unsetCursor();
    QTreeWidgetItem *target = m_dropNode;
    if (!target) {
        // Dropped beside the nodes or outside the tree: the source stays marked.
        m_isDragging = false;
        return;
    }
    QTreeWidgetItem *source = nodeByTag(m_dragTag);
    // A drop on the source itself, on a maker or on another type ends the drag without asking
    // anything.
    if (!source || target == source || levelOf(target) != kSeriesLevel)
        return endDrag();
    const qint64 seriesId = idOf(target);
    const qint64 sourceId = idOf(source);
    const QString text = source->text(0);
    if (askOkCancel(u"确认要复制？"_s))
        if (const std::optional<qint64> id = CopyMC(seriesId, sourceId))
            target->addChild(makeNode(kTypeLevel, *id, text));
    // The drag ends the same way whether the copy was refused, failed or succeeded: the highlight
    // and the tag both go.
    endDrag();
}

// --- the formula workbook

void FrmDesign::CmdOutGS()
{
    // While the types load, the caption shows the export is running. It is restored before any
    // error box appears.
    setWindowTitle(u"正在导出到Excel中......"_s);
    TypeStore store;
    const std::optional<QList<TypeWithBill>> types = store.loadTypesWithBills();
    if (types)
        platform::showWorkbook(this, formulaWorkbook(*types), u"门窗公式"_s);
    setWindowTitle(u"门窗设计"_s);
    if (!types)
        platform::showError(this, u"读取门窗公式出错：\n"_s + store.lastError());
}

void FrmDesign::CmdInputGS()
{
    // Import works only into a selected series. Any other selection is answered with a notice.
    const QTreeWidgetItem *series = selectedNode();
    if (!series || levelOf(series) != kSeriesLevel)
        return platform::inform(this, u"当前状态下不能导入公式！必须在系列状态"_s);
    // The tag is kept rather than the node, because the tree is cleared and rebuilt after a
    // successful import. The node is found again by this tag.
    const QString seriesTag = nodeTag(series);
    const QString path = platform::messages().openFileName(
        this, u"导入公式自Excel"_s, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        u"Excel公式表 (*.xlsx)"_s);
    // However the import ends, the caption reads so afterwards.
    const QString endCaption = u"设计门窗"_s;
    // An empty path means the file choice was cancelled.
    if (path.isEmpty())
        return setWindowTitle(endCaption);
    setWindowTitle(u"Excel公式导入正在进行中......"_s);

    QString error;
    // Only the first sheet is read, and only within kFormulaSheetArea.
    const std::optional<platform::CellGrid> grid = platform::readFirstSheet(path, &error, kFormulaSheetArea);
    if (!grid) {
        setWindowTitle(endCaption);
        platform::messages().message(this, u"读取Excel公式表出错！\n"_s + error, u"提示"_s,
                                     platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return;
    }
    const FormulaSheet sheet = readFormulaSheet(*grid);
    // Only the first sheet is read: a cover sheet in front of the formulas would import nothing.
    if (sheet.types.isEmpty() && !sheet.problem) {
        setWindowTitle(endCaption);
        platform::messages().message(
            this,
            u"工作簿的第一张工作表“%1”中没有门窗公式行，没有导入任何门窗。\n"
            "公式表须是工作簿的第一张工作表，每种门窗从A列为“门窗名称：”的一行开始。"_s.arg(grid->sheetName()),
            u"提示"_s, platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
        return;
    }
    // A problem found while reading the sheet stops the import before the database is touched.
    // Otherwise importTypes reports its own failure into f.
    std::optional<ImportFailure> failure = sheet.problem;
    if (!failure) {
        TypeStore store;
        ImportFailure f;
        if (!store.importTypes(idOf(series), sheet.types, &f))
            failure = f;
    }
    if (failure) {
        setWindowTitle(endCaption);
        // The row prefix appears only for a positive source row. For example, row 12 gives
        // "第12行：", and row 0 gives no prefix.
        const QString where = failure->sourceRow > 0 ? u"第%1行："_s.arg(failure->sourceRow) : QString();
        platform::messages().message(this, u"导入公式出错，没有导入任何门窗。\n"_s + where + failure->message,
                                     u"提示"_s, platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return;
    }

    // Written: the tree is loaded again from the database.
    setDropHighlight(nullptr);
    m_tree->clear();
    // The preview and its number are emptied because the nodes they belonged to are gone.
    m_previewNumber.clear();
    m_preview->clear();
    LoadMakerNodes();
    // The work goes on at the series the types went into, as after an add: the buttons follow it.
    if (QTreeWidgetItem *node = nodeByTag(seriesTag)) {
        if (node->parent())
            node->parent()->setExpanded(true);
        node->setExpanded(true);
        showAdded(node);
    } else {
        // If the series is no longer in the reloaded tree, the buttons and the preview follow
        // whatever is now selected.
        Tvw_NodeClick();
    }
    setWindowTitle(endCaption);
    // The formula warnings come after the write. The import stays in place; the box only reports
    // it.
    if (const QStringList warnings = importFormulaWarningLines(sheet.types); !warnings.isEmpty())
        platform::messages().message(this, u"公式已导入，但以下公式无法完整计算：\n"_s + warnings.join(u'\n'),
                                     u"提示"_s, platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
}

} // namespace design
