/*
 * Turns store records into list rows and back by fixed column positions, fills the job list and
 * the type tree from their stores, and draws library drawings and label values on a WidgetSurface.
 * The setters (setLineItem, setJobItem) and the readers (itemLine, itemJob) share column indices,
 * so a column moved in one must move in the other and in the header list. The drawing box is used
 * in two steps: showDrawingNoText paints the drawing with persistence on, and DrawBZValues prints
 * values with persistence off. So values belong on a box that showDrawingNoText has already
 * prepared.
 */
#include "common.h"

#include "design/typestore.h"
#include "drawing/mcpicture.h"
#include "drawing/ui/showpicture.h"
#include "platform/lists.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/surface_widget.h"
#include "project/dimensions.h"
#include "project/projectstore.h"

#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace project::ui {

namespace {
// Role under which LoadMCTree keeps each node's tag and from which nodeTag reads it.
constexpr int kTagRole = Qt::UserRole;
} // namespace

// --- line lists

QStringList lineHeaders()
{
    // Order must match setLineItem and itemLine: columns 6 to 8 hold the job, type and line 编号 as
    // text.
    return {u"门窗名称"_s, u"门窗类型"_s, u"洞口宽"_s, u"洞口高"_s, u"樘数"_s,
            u"说明"_s,     u"工程编号"_s, u"门窗编号"_s, u"编号"_s};
}

void setLineItem(QTreeWidgetItem *item, const JobLine &line)
{
    // All nine values are already text, so the ids go into the row exactly as JobLine holds them.
    const QStringList texts = {line.fields.name,   line.fields.position, line.fields.width,
                               line.fields.height, line.fields.count,    line.fields.remark,
                               line.jobId,         line.typeNo,          line.id};
    // Column i takes texts[i]; itemLine reads them back at the same indices.
    for (int i = 0; i < texts.size(); ++i)
        item->setText(i, texts.at(i));
}

QTreeWidgetItem *lineItem(const JobLine &line)
{
    auto *item = new QTreeWidgetItem;
    setLineItem(item, line);
    return item;
}

JobLine itemLine(const QTreeWidgetItem *item)
{
    // The first six columns rebuild LineFields in the order setLineItem wrote them; columns 6, 7
    // and 8 become jobId, typeNo and id.
    return {{item->text(0), item->text(1), item->text(2), item->text(3), item->text(4), item->text(5)},
            item->text(6),
            item->text(7),
            item->text(8)};
}

QList<JobLine> listLines(const QTreeWidget *list)
{
    QList<JobLine> lines;
    // Lines come back in the list's display order, which is the order copyLines would number them
    // in.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        lines << itemLine(list->topLevelItem(i));
    return lines;
}

void setupLineList(QTreeWidget *list)
{
    list->setHeaderLabels(lineHeaders());
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::currentIsSelected(list);
    list->setAllColumnsShowFocus(true);
    // Runs after setHeaderLabels, so the nine line columns each get a width of 96.
    for (int i = 0; i < list->columnCount(); ++i)
        list->setColumnWidth(i, 96);
}

// --- job lists

QStringList jobHeaders()
{
    return {u"工程名称"_s, u"工程地点"_s, u"甲方单位"_s, u"合同编号"_s, u"编号"_s};
}

void setJobItem(QTreeWidgetItem *item, const Job &job)
{
    item->setText(0, job.name);
    item->setText(1, job.site);
    item->setText(2, job.client);
    item->setText(3, job.contractNo);
    // The id is written as decimal text; itemJob parses it back with toLongLong, so a column that
    // is not a number reads as 0.
    item->setText(4, QString::number(job.id));
}

QTreeWidgetItem *jobItem(const Job &job)
{
    auto *item = new QTreeWidgetItem;
    setJobItem(item, job);
    return item;
}

Job itemJob(const QTreeWidgetItem *item)
{
    // Job is built as id, contract number, name, site, client, which is not the column order 0 to
    // 4.
    return {item->text(4).toLongLong(), item->text(3), item->text(0), item->text(1), item->text(2)};
}

bool fillJobList(QTreeWidget *list, QString *error)
{
    // The list is not cleared first: the jobs are appended, and a failed read adds nothing.
    ProjectStore store;
    const std::optional<QList<Job>> jobs = store.loadJobs();
    if (!jobs) {
        if (error)
            *error = store.lastError();
        return false;
    }
    QList<QTreeWidgetItem *> items;
    for (const Job &job : *jobs)
        items << jobItem(job);
    list->addTopLevelItems(items);
    return true;
}

// --- type tree

QString nodeTag(const QTreeWidgetItem *node)
{
    // A null node gives an empty tag, which fails every startsWith(u'3') check of the callers.
    return node ? node->data(0, kTagRole).toString() : QString();
}

bool LoadMCTree(QTreeWidget *tree, QString *error)
{
    design::TypeStore types;
    const std::optional<QList<design::TypeTreeMaker>> makers = types.loadTree();
    if (!makers) {
        if (error)
            *error = types.lastError();
        return false;
    }
    const QIcon closed = tree->style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon leaf = tree->style()->standardIcon(QStyle::SP_FileIcon);
    // Tag is the kind digit followed by the id, e.g. kind "3" with id 42 gives "342"; only kind
    // "3" (types) gets the file icon.
    auto node = [&](const QString &kind, qint64 id, const QString &text) {
        auto *item = new QTreeWidgetItem(QStringList{text});
        item->setData(0, kTagRole, kind + QString::number(id));
        item->setIcon(0, kind == u"3"_s ? leaf : closed);
        return item;
    };
    QList<QTreeWidgetItem *> roots;
    for (const design::TypeTreeMaker &m : *makers) {
        QTreeWidgetItem *maker = node(u"1"_s, m.maker.id, m.maker.name);
        for (const design::TypeTreeSeries &s : m.series) {
            QTreeWidgetItem *series = node(u"2"_s, s.series.id, s.series.name);
            for (const design::DoorType &t : s.types)
                series->addChild(node(u"3"_s, t.id, t.name));
            maker->addChild(series);
        }
        roots << maker;
    }
    // The whole tree is added at once, after any items already in it.
    tree->addTopLevelItems(roots);
    return true;
}

// --- drawing box

std::optional<QList<NamedDimension>> showDrawingNoText(platform::WidgetSurface *box, const QString &number,
                                                       QString *error)
{
    drawing::ui::installNotices();
    // The picture lives only for this call.
    const auto facade = std::make_unique<drawing::MCPicture>();
    drawing::MCPicture &pic = *facade;
    // Loading comes before the box is cleared, but the box is cleared either way, so a drawing
    // that fails to load leaves an empty box.
    const bool loaded = pic.OpenFileEX(number, error);
    box->setPersistent(true);
    box->clear();
    QList<NamedDimension> dims;
    if (loaded) {
        // Draws over the whole box, without the drawing's texts.
        pic.OutMCNoStr(*box, 0, 0, float(box->width()), float(box->height()));
        QList<float> x, y;
        QStringList s;
        // GetStrings fills three parallel lists; value(i) gives 0 for a coordinate missing from a
        // shorter x or y list.
        pic.GetStrings(x, y, s);
        for (qsizetype i = 0; i < s.size(); ++i)
            dims << NamedDimension{s.at(i), u"0"_s, double(x.value(i)), double(y.value(i))};
    }
    // Values printed later must not become part of the background.
    box->setPersistent(false);
    box->refresh();
    // Even on failure the box has been cleared and refreshed before nullopt is returned.
    if (!loaded)
        return std::nullopt;
    return dims;
}

void DrawBZValues(platform::WidgetSurface *box, const QTreeWidget *labels, int current)
{
    // Box size in whole pixels, used to scale the stored drawing coordinates.
    const double w = std::trunc(box->width());
    const double h = std::trunc(box->height());
    // Values are printed only after the refresh and with persistence off, so they stay out of the
    // background.
    box->refresh();
    box->setPersistent(false);
    for (int i = 0; i < labels->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = labels->topLevelItem(i);
        // Row `current` is red; a value of -1 (no row found by indexOfTopLevelItem) leaves every
        // row black.
        box->setColor(i == current ? QColor(255, 0, 0) : QColor(0, 0, 0));
        // A label near the drawing's right or bottom edge would have its value cut off by the box
        // ("15" for 1500): the value is moved back just far enough to be read whole.
        const QString text = row->text(1);
        // Stored coordinates are in drawing-area units: a label at half of kAreaWidth lands at w/2
        // whatever the box size.
        const double x = platform::val(row->text(2)) * w / double(drawing::kAreaWidth);
        const double y = platform::val(row->text(3)) * h / double(drawing::kAreaHeight);
        box->setCurrentPos(drawing::placeValue({x, y}, {box->textWidth(text), box->textHeight(text)}, {0, 0, w, h}));
        box->print(text);
    }
    // Back to black, so that nothing drawn later comes out red.
    box->setColor(QColor(0, 0, 0));
}

// --- label lists

void setupLabelList(QTreeWidget *list)
{
    // Column indices 0 to 3 must match fillLabelList and labelListDims.
    list->setHeaderLabels({u"标注"_s, u"标注值"_s, u"坐标X"_s, u"坐标Y"_s});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::currentIsSelected(list);
    list->setAllColumnsShowFocus(true);
    list->setToolTip(u"双击编辑尺寸"_s);
}

void fillLabelList(QTreeWidget *list, const QList<NamedDimension> &dims)
{
    list->clear();
    QList<QTreeWidgetItem *> items;
    for (const NamedDimension &d : dims)
        items << new QTreeWidgetItem(QStringList{d.name, d.value, positionText(d.x), positionText(d.y)});
    list->addTopLevelItems(items);
}

QList<NamedDimension> labelListDims(const QTreeWidget *list)
{
    QList<NamedDimension> dims;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        // Coordinates are parsed back with platform::val from the text that positionText wrote.
        dims << NamedDimension{row->text(0), row->text(1), platform::val(row->text(2)), platform::val(row->text(3))};
    }
    return dims;
}

void editSelectedLabel(platform::WidgetSurface *box, QTreeWidget *labels, QLabel *caption, QLineEdit *value,
                       QPushButton *change)
{
    QTreeWidgetItem *row = platform::selectedItem(labels);
    if (!row)
        return;
    // E.g. a label named B gives the caption "B=".
    caption->setText(row->text(0) + u"="_s);
    value->setText(row->text(1));
    DrawBZValues(box, labels, labels->indexOfTopLevelItem(row));
    change->setEnabled(true);
    // Selects the first ten characters, so typing replaces a value of up to ten characters.
    value->setSelection(0, 10);
    value->setFocus();
}

int storeLabelValue(platform::WidgetSurface *box, QTreeWidget *labels, QTreeWidgetItem *row, const QString &value,
                    QPushButton *change)
{
    row->setText(1, value);
    const int index = labels->indexOfTopLevelItem(row);
    DrawBZValues(box, labels, index);
    // With the button disabled, frmaddgcmc's labelBeingEdited no longer counts this value as
    // pending.
    change->setEnabled(false);
    return index;
}

// --- keys and messages

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter typed in a field then does not press this button.
    b->setAutoDefault(false);
    return b;
}

void digitsOnly(QLineEdit *box)
{
    // The validator is parented to the box; the pattern also accepts empty text.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), box));
}

void reportFailure(QWidget *parent, const QString &heading, const QString &error)
{
    // With no driver text, only the heading is shown.
    platform::showError(parent, error.isEmpty() ? heading : heading + u"\n"_s + error);
}

} // namespace project::ui

#include <QMdiSubWindow>

namespace project::ui {
bool closeWorkWindow(QWidget *window)
{
    // Closing the sub-window also closes the window inside it; false when the close was refused.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub->close();
    return window->close();
}
} // namespace project::ui
