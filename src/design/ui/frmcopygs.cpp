/*
 * Shows a modal chooser for the door/window type to copy. It holds a read-only tree of makers,
 * series and types in the tables' stored order, a drawing preview, and the 确定 and 取消 buttons. The
 * tree is filled once in the constructor from one TypeStore::loadTree call, and each node is
 * tagged with its level digit and its 编号. Picking a type node reads that type and draws its
 * drawing number into the preview, which is redrawn from m_previewNumber after each resize. 确定
 * accepts only a type node and records its 编号, which ask returns once the dialog closes.
 */
#include "frmcopygs.h"

#include "app/maindb.h"
#include "design/typestore.h"
#include "drawing/ui/showpicture.h"
#include "platform/keys.h"
#include "platform/lists.h"
#include "platform/messages.h"
#include "platform/surface_widget.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace design {

namespace {
// The tag is the level digit followed by the 编号, so type 42 is tagged "342" and keyed "Node342";
// the handlers read the level back with FirstChar and the 编号 with AfterFirstChar.
constexpr int kTagRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;
} // namespace

FrmCopyGS::FrmCopyGS(QWidget *parent) : InputDialogBase(parent)
{
    setObjectName(u"frmCopyGS"_s);
    setWindowTitle(u"选取所要复制的门窗"_s);
    platform::cancelOnEscape(this);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"Tvw"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::currentIsSelected(m_tree);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setMinimumWidth(220);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(u"Frame1"_s);
    m_preview = new platform::WidgetSurface(frame);
    m_preview->setObjectName(u"PicMC"_s);
    m_preview->setMinimumSize(280, 240);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_preview);

    auto *ok = makeButton(u"OKButton"_s, u"确定"_s);
    auto *cancel = makeButton(u"CancelButton"_s, u"取消"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *top = new QHBoxLayout;
    top->addWidget(m_tree, 1);
    top->addWidget(frame, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(ok, &QPushButton::clicked, this, &FrmCopyGS::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &FrmCopyGS::Tvw_NodeClick);
    connect(m_preview, &platform::WidgetSurface::resized, this, [this] {
        // An empty number means no type drawing is on show, so nothing is redrawn.
        if (!m_previewNumber.isEmpty())
            drawing::ui::ShowMCPicture(m_preview, m_previewNumber);
    });

    LoadCopyMakerNodes();
}

QString FrmCopyGS::nodeTag(const QTreeWidgetItem *node) { return node ? node->data(0, kTagRole).toString() : QString(); }

QTreeWidgetItem *FrmCopyGS::nodeByTag(const QString &tag) const
{
    // Walks depth-first over every node; the first node whose tag matches wins, and the result is
    // null when none matches.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (nodeTag(*it) == tag)
            return *it;
    return nullptr;
}

namespace {
QTreeWidgetItem *copyNode(const QString &level, qint64 id, const QString &text)
{
    // Every level shows the same closed-folder image.
    static const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QString number = QString::number(id);
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kTagRole, level + number);
    node->setData(0, kKeyRole, u"Node"_s + level + number);
    node->setIcon(0, closed);
    return node;
}
} // namespace

void FrmCopyGS::LoadCopyMakerNodes()
{
    TypeStore store;
    // Stored order puts the rows as their tables hold them. If the read fails, the error is shown
    // and the dialog opens with an empty tree.
    const std::optional<QList<TypeTreeMaker>> tree = store.loadTree(TypeStore::TreeOrder::Stored);
    if (!tree) {
        platform::showError(this, u"读取门窗数据出错！\n"_s + store.lastError());
        return;
    }
    for (const TypeTreeMaker &m : *tree) {
        QTreeWidgetItem *node = copyNode(u"1"_s, m.maker.id, m.maker.name);
        m_tree->addTopLevelItem(node);
        LoadCopySeriesNodes(node, m.series);
    }
}

void FrmCopyGS::LoadCopySeriesNodes(QTreeWidgetItem *makerNode, const QList<TypeTreeSeries> &series)
{
    for (const TypeTreeSeries &s : series) {
        QTreeWidgetItem *node = copyNode(u"2"_s, s.series.id, s.series.name);
        makerNode->addChild(node);
        LoadCopyTypeNodes(node, s.types);
    }
}

void FrmCopyGS::LoadCopyTypeNodes(QTreeWidgetItem *seriesNode, const QList<DoorType> &types)
{
    for (const DoorType &t : types)
        seriesNode->addChild(copyNode(u"3"_s, t.id, t.name));
}

void FrmCopyGS::Tvw_NodeClick()
{
    const QTreeWidgetItem *node = platform::selectedItem(m_tree);
    // Selecting a maker or a series leaves the preview and m_previewNumber as they were.
    if (!node || app::FirstChar(nodeTag(node)) != u"3")
        return;
    TypeStore store;
    const std::optional<DoorType> type = store.type(app::AfterFirstChar(nodeTag(node)).toLongLong());
    // If the type is gone or its read fails, the number is empty, so the preview is cleared
    // instead of keeping the old drawing.
    m_previewNumber = type ? type->drawingNumber : QString();
    if (m_previewNumber.isEmpty())
        m_preview->clear();
    else
        drawing::ui::ShowMCPicture(m_preview, m_previewNumber);
}

void FrmCopyGS::OKButton_Click()
{
    const QTreeWidgetItem *node = platform::selectedItem(m_tree);
    // Either message keeps the dialog open so another choice can be made.
    if (!node)
        return platform::inform(this, u"你没有选取门窗！请选取门。"_s);
    if (app::FirstChar(nodeTag(node)) != u"3")
        return platform::inform(this, u"你所选的不是门窗！请选取门。"_s);
    // m_entered is set only here, just before accept.
    m_entered = app::AfterFirstChar(nodeTag(node)).toLongLong();
    accept();
}

std::optional<qint64> FrmCopyGS::ask(QWidget *parent)
{
    FrmCopyGS dialog(parent);
    platform::execDialog(&dialog);
    // Read after the dialog has run, whether it was accepted or cancelled.
    return dialog.entered();
}

} // namespace design
