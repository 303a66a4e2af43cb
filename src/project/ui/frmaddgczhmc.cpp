/*
 * Combined window dialog: the combination being built lives as work rows in the store under
 * kWorkMcbn, and Tvw1 shows one node per work row key (CBN, CMC), where a negative CBN marks the
 * main drawing. Each change (choosing the main drawing, adding or removing a component, storing
 * labels) is written to the work rows at once, and m_workChanged records it for unsavedWork.
 * m_current and m_shownDims name the node whose labels are in LvwBZ and what they held when shown.
 * keepShownLabels compares against them and writes edited values before another node, drawing or
 * type is shown. save passes everything to saveCombinedLine, and done() and the destructor both
 * remove the work rows.
 */
#include "frmaddgczhmc.h"

#include "app/icons.h"
#include "app/maindb.h"
#include "app/dialogs/frminputbox.h"
#include "common.h"
#include "drawing/ui/frmopenpicture.h"
#include "platform/lists.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/surface_widget.h"
#include "project/dimensions.h"
#include "project/projectstate.h"
#include "project/projectstore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace project::ui {

namespace {
// Holds a node's CBN; its CMC is the node text, so nodeKey needs both unchanged.
constexpr int kCbnRole = Qt::UserRole;
} // namespace

FrmAddGCZHMC::FrmAddGCZHMC(QWidget *parent) : LineDialog(u"frmAddGCZHMC"_s, parent)
{
    Tvw1 = new QTreeWidget(this);
    Tvw1->setObjectName(u"Tvw1"_s);
    Tvw1->setHeaderHidden(true);
    Tvw1->setRootIsDecorated(false);
    platform::currentIsSelected(Tvw1);
    CmdSelect = makeButton(this, u"CmdSelect"_s, u"选取"_s);
    CmdRemove = makeButton(this, u"CmdRemove"_s, u"移除"_s);
    CmdSaveBZ = makeButton(this, u"CmdSaveBZ"_s, u"存储标注 &S"_s);
    TxtTH = new QLineEdit(this);
    TxtTH->setObjectName(u"TxtTH"_s);
    // The number only shows the drawing chosen by 打开主图: a typed one would be saved without the
    // drawing's labels.
    TxtTH->setReadOnly(true);
    CmdOpenPic = makeButton(this, u"CmdOpenPic"_s, u"打开主图..."_s);
    // The main drawing row sits below the six line fields in the field grid.
    fieldGrid()->addWidget(TxtTH, 6, 1);
    fieldGrid()->addWidget(CmdOpenPic, 6, 0);
    chainFields(CmdOpenPic);

    auto *pick = new QVBoxLayout;
    pick->addStretch();
    pick->addWidget(CmdSelect);
    pick->addWidget(CmdRemove);
    pick->addStretch();
    auto *trees = new QHBoxLayout;
    trees->addWidget(Tvw, 1);
    trees->addLayout(pick);
    trees->addWidget(Tvw1, 1);
    auto *labelButtons = new QHBoxLayout;
    labelButtons->addWidget(CmdChange);
    labelButtons->addWidget(CmdSaveBZ);
    layOut(trees, labelButtons);
    orderTabs({Tvw, CmdSelect, CmdRemove, Tvw1}, {CmdChange, CmdSaveBZ}, {CmdOpenPic, TxtTH});
    resize(960, 640);

    connect(CmdOpenPic, &QPushButton::clicked, this, &FrmAddGCZHMC::CmdOpenPic_Click);
    connect(CmdSelect, &QPushButton::clicked, this, &FrmAddGCZHMC::CmdSelect_Click);
    connect(CmdRemove, &QPushButton::clicked, this, &FrmAddGCZHMC::CmdRemove_Click);
    // Delete removes a node with its typed values and count only when the user says so.
    platform::rowKeys(Tvw1, {}, [this] {
        QTreeWidgetItem *node = platform::selectedItem(Tvw1);
        // Hidden in edit mode, so Delete removes nothing while a stored line is edited.
        if (!node || !CmdRemove->isEnabled() || CmdRemove->isHidden())
            return;
        if (platform::confirmDelete(this, u"确认要移除："_s + node->text(0) + u"吗？"_s))
            CmdRemove_Click();
    });
    // The node shown and acted on is the current one, chosen by a click or by the keyboard.
    platform::onItemChosen(Tvw1, [this](QTreeWidgetItem *node) { Tvw1_NodeClick(node); });
    connect(CmdSaveBZ, &QPushButton::clicked, this, &FrmAddGCZHMC::CmdSaveBZ_Click);
    connect(CmdAdd, &QPushButton::clicked, this, &FrmAddGCZHMC::CmdAdd_Click);
}

FrmAddGCZHMC::~FrmAddGCZHMC()
{
    // A dialog that never went through done() leaves no work rows either.
    ProjectStore().clearWorkRows();
}

ComponentKey FrmAddGCZHMC::nodeKey(const QTreeWidgetItem *node)
{
    // The key is rebuilt from the node: CBN from kCbnRole, CMC from the text addNode wrote.
    return {node->data(0, kCbnRole).toLongLong(), node->text(0)};
}

QTreeWidgetItem *FrmAddGCZHMC::addNode(const ComponentKey &key)
{
    auto *node = new QTreeWidgetItem(QStringList{key.cmc});
    node->setData(0, kCbnRole, key.cbn);
    // A negative CBN is the main drawing, e.g. drawing 1234 is stored as CBN -1234.
    node->setIcon(0, key.cbn < 0 ? app::mainDrawingIcon() : app::componentIcon());
    Tvw1->addTopLevelItem(node);
    return node;
}

QStringList FrmAddGCZHMC::nodeTexts() const
{
    QStringList texts;
    for (int i = 0; i < Tvw1->topLevelItemCount(); ++i)
        texts << Tvw1->topLevelItem(i)->text(0);
    return texts;
}

bool FrmAddGCZHMC::prepareAdd(const QString &jobId, QTreeWidget *list, QString *error)
{
    beginAdd(jobId, list);
    // An empty new dialog counts as having no unsaved work.
    markSaved();
    ProjectStore store;
    // Rows left by a dialog that ended abnormally must not join the new window.
    if (!store.clearWorkRows()) {
        if (error)
            *error = store.lastError();
        return false;
    }
    return LoadMCTree(Tvw, error);
}

bool FrmAddGCZHMC::prepareEdit(QTreeWidget *list, QTreeWidgetItem *row, QString *error)
{
    // The row is read before beginEdit, because the work rows must be in place before anything is
    // shown.
    const JobLine line = itemLine(row);
    ProjectStore store;
    // A combined line's type is the negated main drawing number, e.g. "-1234"; val parses the
    // sign.
    const qint64 typeNo = qint64(platform::val(line.typeNo));
    // Old work rows are removed and the line's components and main drawing values become work
    // rows.
    if (!store.beginCombinedEdit(line.id.toLongLong(), typeNo, line.fields.name)) {
        if (error)
            *error = store.lastError();
        return false;
    }
    const std::optional<QList<ComponentKey>> keys = store.componentKeys(kWorkMcbn);
    if (!keys) {
        if (error)
            *error = store.lastError();
        return false;
    }
    beginEdit(list, row, u"组合窗编辑"_s);
    CmdAdd->setText(u"确定"_s);
    // Negating the type gives back the main drawing number: -1234 becomes "1234".
    const QString main = platform::generalDouble(-double(typeNo));
    showDrawing(main);
    // Nodes follow componentKeys' order, by CBN then CMC, so the main drawing comes first.
    for (const ComponentKey &key : *keys)
        addNode(key);
    // The component tree takes the place of the type tree.
    Tvw->hide();
    // The Delete handler checks isHidden, so removal is off too.
    CmdSelect->hide();
    CmdRemove->hide();
    TxtTH->setText(main);
    markSaved();
    return true;
}

bool FrmAddGCZHMC::setMainDrawing(const QString &number, const QString &name)
{
    // Labels typed on the node shown are stored first; if that fails, nothing else changes.
    if (!keepShownLabels())
        return false;
    QString error;
    const std::optional<QList<NamedDimension>> dims = drawingLabels(number, &error);
    if (!dims) {
        reportFailure(this, u"读取门窗图出错！"_s, error);
        return false;
    }
    QStringList others;
    // The first node with a negative CBN is the main drawing being replaced; the names of all
    // other nodes go to NextCBN.
    int oldMain = -1;
    for (int i = 0; i < Tvw1->topLevelItemCount(); ++i) {
        if (oldMain < 0 && nodeKey(Tvw1->topLevelItem(i)).cbn < 0)
            oldMain = i;
        else
            others << Tvw1->topLevelItem(i)->text(0);
    }
    // The CBN is the negated drawing number; save later stores QString::number(-main) as the
    // line's type.
    const ComponentKey key{-number.toLongLong(), name + NextCBN(others)};
    ProjectStore store;
    // The store is written first; the tree and the box change only after it succeeded.
    if (!store.replaceMainWorkRows(key.cbn, key.cmc, *dims)) {
        reportFailure(this, u"保存标注出错！"_s, store.lastError());
        return false;
    }
    m_workChanged = true;
    if (oldMain >= 0) {
        // No other node is shown on the way.
        if (m_current && m_current->isMain())
            forgetCurrentNode();
        delete Tvw1->takeTopLevelItem(oldMain);
    }
    QTreeWidgetItem *node = addNode(key);
    TxtTH->setText(number);
    // The new main node is the one shown; with m_shownDims equal to its list, typedLabels stays
    // nullopt until a value is changed.
    m_current = key;
    clearLabels();
    fillLabelList(LvwBZ, *dims);
    m_shownDims = labelListDims(LvwBZ);
    showDrawing(number);
    // m_current already equals the key, so Tvw1_NodeClick, if reached from here, returns at its
    // equality check.
    Tvw1->setCurrentItem(node);
    return true;
}

void FrmAddGCZHMC::CmdOpenPic_Click()
{
    const std::optional<drawing::ui::PictureChoice> chosen = drawing::ui::frmOpenPicture::choose(this, false);
    if (!chosen)
        return;
    setMainDrawing(chosen->number, chosen->name);
}

void FrmAddGCZHMC::CmdSelect_Click()
{
    QTreeWidgetItem *node = platform::selectedItem(Tvw);
    if (!node) {
        platform::inform(this, u"当前无选取结点！"_s);
        return;
    }
    const QString tag = nodeTag(node);
    if (!tag.startsWith(u'3')) {
        platform::inform(this, u"当前所选的结点非门窗结点！"_s);
        return;
    }
    const qint64 typeNo = tag.mid(1).toLongLong();
    QString error;
    // The component's rows start from its type's labels; an unreadable type adds no node.
    const std::optional<QList<NamedDimension>> dims = typeLabels(typeNo, &error);
    if (!dims) {
        reportFailure(this, u"读取门窗图出错！"_s, error);
        return;
    }
    // A component's CBN is its type 编号, always positive here, which keeps it apart from the main
    // drawing.
    const ComponentKey key{typeNo, node->text(0) + NextCBN(nodeTexts())};
    ProjectStore store;
    if (!store.addComponentWorkRows(key.cbn, key.cmc, *dims)) {
        reportFailure(this, u"保存标注出错！"_s, store.lastError());
        return;
    }
    m_workChanged = true;
    addNode(key);
}

void FrmAddGCZHMC::CmdRemove_Click()
{
    QTreeWidgetItem *node = platform::selectedItem(Tvw1);
    if (!node) {
        platform::inform(this, u"当前无选取结点！"_s);
        return;
    }
    // The store is changed first, so a failure leaves the node in the tree.
    const ComponentKey key = nodeKey(node);
    ProjectStore store;
    if (!store.removeWorkNode(key)) {
        reportFailure(this, u"删除标注出错！"_s, store.lastError());
        return;
    }
    m_workChanged = true;
    // Storing the labels of a removed node would bring its rows back: it stops being shown before
    // it goes.
    if (m_current == key)
        forgetCurrentNode();
    // Without its node the main drawing is not chosen: a save would have no labels for it.
    if (key.isMain())
        TxtTH->clear();
    delete node;
}

void FrmAddGCZHMC::forgetCurrentNode()
{
    // Nothing on screen may stand for rows that no node holds: no labels, no drawing with values.
    m_current.reset();
    m_shownDims.clear();
    Tvw1->setCurrentItem(nullptr);
    clearLabels();
    showDrawing(QString());
}

std::optional<QList<NamedDimension>> FrmAddGCZHMC::typedLabels() const
{
    // Nothing counts as typed when no node is shown, or when the list still equals what was shown
    // or last stored.
    if (!m_current)
        return std::nullopt;
    QList<NamedDimension> dims = labelListDims(LvwBZ);
    if (dims == m_shownDims)
        return std::nullopt;
    return dims;
}

bool FrmAddGCZHMC::keepShownLabels()
{
    const std::optional<QList<NamedDimension>> typed = typedLabels();
    if (!typed)
        return true;
    ProjectStore store;
    // The node's count is kept; only its label values are replaced.
    if (!store.storeWorkValues({*m_current, *typed})) {
        reportFailure(this, u"保存标注出错！"_s, store.lastError());
        return false;
    }
    // The stored values become the baseline, so they are not written again on the next switch.
    m_shownDims = *typed;
    m_workChanged = true;
    return true;
}

void FrmAddGCZHMC::markSaved()
{
    m_savedFields = typedFields();
    m_workChanged = false;
}

void FrmAddGCZHMC::Tvw_NodeClick(QTreeWidgetItem *node)
{
    if (!keepShownLabels())
        return;
    const QString tag = nodeTag(node);
    // A type-tree node is only a preview: no node is shown afterwards and no work rows are
    // created.
    m_current.reset();
    m_shownDims.clear();
    Tvw1->setCurrentItem(nullptr);
    clearLabels();
    if (!tag.startsWith(u'3'))
        return;
    // The name a preview puts in is no typed work.
    if (Text1[0]->text() == m_savedFields.name)
        m_savedFields.name = node->text(0);
    Text1[0]->setText(node->text(0));
    const std::optional<QString> number = typeDrawingNumber(tag.mid(1).toLongLong());
    showDrawing(number.value_or(QString()));
}

void FrmAddGCZHMC::Tvw1_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const ComponentKey key = nodeKey(node);
    // The node shown stays as typed: only another node replaces it.
    if (m_current == key)
        return;
    // When the shown labels cannot be stored, the current item goes back to the node still shown;
    // the signal blocker stops this from calling Tvw1_NodeClick again.
    if (!keepShownLabels()) {
        const QSignalBlocker blocker(Tvw1);
        for (int i = 0; i < Tvw1->topLevelItemCount(); ++i)
            if (nodeKey(Tvw1->topLevelItem(i)) == *m_current)
                Tvw1->setCurrentItem(Tvw1->topLevelItem(i));
        return;
    }
    ProjectStore store;
    const std::optional<QList<ComponentRow>> rows = store.OpenZHMCPartRs(kWorkMcbn, key.cmc, key.cbn);
    if (!rows) {
        reportFailure(this, u"读取标注出错！"_s, store.lastError());
        return;
    }
    m_current = key;
    // The main drawing's number comes from its negative CBN; a component's from its type, which
    // may be gone and leave the box empty.
    const std::optional<QString> number =
        key.isMain() ? std::optional<QString>(platform::generalDouble(-double(key.cbn))) : typeDrawingNumber(key.cbn);
    showDrawing(number.value_or(QString()));
    QList<NamedDimension> dims;
    for (const ComponentRow &row : *rows)
        if (!row.dim.name.isEmpty()) // not the row that only carries a count
            dims << row.dim;
    // The value editor held a label of the node shown before.
    clearLabels();
    fillLabelList(LvwBZ, dims);
    m_shownDims = labelListDims(LvwBZ);
}

void FrmAddGCZHMC::CmdSaveBZ_Click()
{
    if (!m_current)
        return;
    const ComponentKey key = *m_current;
    // The main drawing has no count and keeps "1"; a component's prompt is prefilled with its
    // stored count.
    QString count = u"1"_s;
    ProjectStore store;
    if (!key.isMain()) {
        const std::optional<QList<ComponentRow>> rows = store.OpenZHMCPartRs(kWorkMcbn, key.cmc, key.cbn);
        if (rows && !rows->isEmpty() && !rows->constFirst().count.isNull())
            count = app::fieldText(rows->constFirst().count);
        count = app::InputBoxText(u"输入"_s, u"输入门窗的樘数："_s, count, this);
    }
    const QList<NamedDimension> dims = labelListDims(LvwBZ);
    // storedNumber keeps a numeric count as a number, other text as text, and empty text as null.
    if (!store.storeWorkNode(key, dims, storedNumber(count))) {
        reportFailure(this, u"保存标注出错！"_s, store.lastError());
        return;
    }
    // The stored list is the new baseline of typedLabels.
    m_shownDims = dims;
    m_workChanged = true;
}

bool FrmAddGCZHMC::CheckInput()
{
    // All six fields and the main drawing number must be filled before checkLineFields runs.
    for (QLineEdit *box : Text1)
        if (box->text().isEmpty()) {
            platform::inform(this, u"数据不能为空！"_s, u"提示"_s, platform::MsgIcon::None);
            box->setFocus();
            return false;
        }
    if (TxtTH->text().isEmpty()) {
        platform::inform(this, u"数据不能为空！"_s, u"提示"_s, platform::MsgIcon::None);
        CmdOpenPic->setFocus();
        return false;
    }
    return checkLineFields(this, Text1);
}

void FrmAddGCZHMC::CmdAdd_Click()
{
    if (save() && Tag != u"1"_s)
        accept();
}

bool FrmAddGCZHMC::save()
{
    if (!CheckInput())
        return false;
    const LineFields fields = typedFields();
    // The main drawing number, which the line keeps negated as its type.
    const qint64 main = TxtTH->text().toLongLong();
    const bool adding = Tag == u"1"_s;
    // Values typed for the node shown and not stored yet are saved with the window.
    std::optional<ProjectStore::NodeValues> shown;
    if (std::optional<QList<NamedDimension>> typed = typedLabels())
        shown = ProjectStore::NodeValues{*m_current, std::move(*typed)};
    ProjectStore store;
    // A lineId of 0 adds a new line; otherwise the stored line is rewritten under its number.
    const std::optional<qint64> id =
        store.saveCombinedLine(adding ? 0 : m_lineId.toLongLong(), m_jobId.toLongLong(), main, fields, shown);
    if (!id) {
        reportFailure(this, u"保存组合门窗出错！"_s, store.lastError());
        return false;
    }
    if (m_list) {
        // In edit mode the old row is deleted and the new one appended, so the line moves to the
        // end of the list.
        if (!adding && m_row) {
            delete m_row;
            m_row = nullptr;
        }
        m_list->addTopLevelItem(lineItem({fields, m_jobId, QString::number(-main), QString::number(*id)}));
    }
    // Fields 1 to 5 are cleared; the name in field 0 stays.
    for (int i = 1; i < 6; ++i)
        Text1[size_t(i)]->clear();
    TxtTH->clear();
    if (adding) {
        // The work rows behind the nodes now belong to the saved window: the nodes go with them, so
        // that a second save cannot lose the components whose labels were not stored again.
        forgetCurrentNode();
        Tvw1->clear();
    }
    // Also resets m_workChanged, since the work rows now belong to the saved line.
    markSaved();
    return true;
}

bool FrmAddGCZHMC::hasUnsavedChanges() const
{
    // Values typed on the node shown but not stored yet also count as unsaved.
    return m_workChanged || typedFields() != m_savedFields || typedLabels();
}

QString FrmAddGCZHMC::unsavedWork() const
{
    if (!hasUnsavedChanges())
        return QString();
    const QString name = Text1[0]->text();
    // Without a name, only the caption names the work.
    return name.isEmpty() ? windowTitle() : windowTitle() + u"："_s + name;
}


void FrmAddGCZHMC::done(int result)
{
    // Every way of ending the dialog removes the work rows; the destructor removes them again for
    // a dialog that never reached done().
    ProjectStore store;
    if (!store.clearWorkRows())
        reportFailure(this, u"清除临时标注出错！"_s, store.lastError());
    QDialog::done(result);
}
} // namespace project::ui
