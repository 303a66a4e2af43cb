/*
 * Adds behaviour to item views by parenting small helper objects to each view, so each helper is
 * deleted with its view. The selection helpers return the first selected item. currentIsSelected
 * keeps the current row and the selection in step through the selection model's signals, and adds
 * a focus filter that makes a first row current on Tab. RowKeys turns plain Enter, F2 and Delete
 * into callbacks that run only when a row is selected. ItemChooser merges the current-item change
 * and the click that come from one mouse press into a single call of `chosen`.
 */
#include "lists.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

namespace platform {

QTreeWidgetItem *selectedItem(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> items = list->selectedItems();
    // An empty selection gives nullptr; with several items selected, only the first entry of the
    // list is returned.
    return items.isEmpty() ? nullptr : items.first();
}

QListWidgetItem *selectedItem(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

namespace {
// Tab into a list with rows but no current row makes its first row current: the list shows where
// the keys act. (The view does so itself only until it has once had a current row.)
class FirstRowOnTab : public QObject
{
public:
    explicit FirstRowOnTab(QAbstractItemView *view) : QObject(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            return false;
        auto *view = static_cast<QAbstractItemView *>(watched);
        // The row count check means an empty list gets no current row. Returning false lets the
        // view still handle the focus event itself.
        if (view->model() && !view->currentIndex().isValid() && view->model()->rowCount(view->rootIndex()) > 0)
            view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
        return false;
    }
};
} // namespace

void currentIsSelected(QAbstractItemView *view)
{
    new FirstRowOnTab(view);
    QItemSelectionModel *sel = view->selectionModel();
    QObject::connect(sel, &QItemSelectionModel::currentChanged, view, [sel](const QModelIndex &current) {
        // The isSelected check skips rows that are already selected, so no extra selection signal
        // is sent. ClearAndSelect with Rows drops any other selection, leaving one whole row
        // selected.
        if (current.isValid() && !sel->isSelected(current))
            sel->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    QObject::connect(sel, &QItemSelectionModel::selectionChanged, view, [sel] {
        // NoUpdate clears the current row without touching the selection. The new current index is
        // invalid, so the currentChanged handler above does nothing and no loop starts.
        if (!sel->hasSelection() && sel->currentIndex().isValid())
            sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
}

namespace {
class RowKeys : public QObject
{
public:
    RowKeys(QAbstractItemView *view, const std::function<void()> &open, const std::function<void()> &remove)
        : QObject(view), m_open(open), m_remove(remove)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Any other modifier passes the key on to the view; Shift+Delete, for example, is not
        // handled here.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const bool opens =
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2) && m_open;
        // An empty std::function is false, so a key without a command goes on to the view.
        const bool removes = key->key() == Qt::Key_Delete && m_remove;
        if (!opens && !removes)
            return false;
        // Both commands ask for the selected row themselves; with none the key does nothing.
        if (static_cast<QAbstractItemView *>(watched)->selectionModel()->hasSelection()) {
            if (opens)
                m_open();
            else if (removes)
                m_remove();
        }
        // The key is consumed even when nothing is selected, so neither the view nor its window
        // acts on it.
        return true;
    }

private:
    std::function<void()> m_open;
    std::function<void()> m_remove;
};
} // namespace

void rowKeys(QAbstractItemView *view, const std::function<void()> &open, const std::function<void()> &remove)
{
    new RowKeys(view, open, remove);
}

void openOnEnter(QAbstractItemView *view, const std::function<void()> &open) { rowKeys(view, open); }

void deleteKeyPresses(QAbstractItemView *view, QAbstractButton *command)
{
    // Through the QPointer, a button deleted before the view is skipped rather than clicked.
    rowKeys(view, {}, [command = QPointer<QAbstractButton>(command)] {
        if (command && command->isEnabled() && !command->isHidden())
            command->click();
    });
}

QList<QTreeWidgetItem *> moveAllItems(QTreeWidget *from, QTreeWidget *to)
{
    const QList<QTreeWidgetItem *> items = from->invisibleRootItem()->takeChildren();
    // Items are unselected while they are detached, so none arrives selected in `to`.
    for (QTreeWidgetItem *item : items)
        item->setSelected(false);
    to->addTopLevelItems(items);
    return items;
}

namespace {
// A mouse press that makes an item current is followed by that item's click: the pair is one choice.
class ItemChooser : public QObject
{
public:
    ItemChooser(QTreeWidget *tree, const std::function<void(QTreeWidgetItem *)> &chosen)
        : QObject(tree), m_chosen(chosen)
    {
        // The filter watches the viewport because mouse presses arrive there, not at the tree
        // itself.
        tree->viewport()->installEventFilter(this);
        connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
            if (!current)
                return;
            m_justMadeCurrent = current;
            m_chosen(current);
        });
        connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
            // Clicking row B while A is current: currentItemChanged(B) chooses and marks B, then
            // this click only clears the mark. A second click on B is first cleared by its press,
            // so it chooses B again.
            if (item == m_justMadeCurrent) {
                m_justMadeCurrent = nullptr;
                return;
            }
            m_chosen(item);
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Every press forgets the mark, so a click on an item that was made current by the
        // keyboard still chooses it.
        if (event->type() == QEvent::MouseButtonPress)
            m_justMadeCurrent = nullptr;
        return false;
    }

private:
    std::function<void(QTreeWidgetItem *)> m_chosen;
    const QTreeWidgetItem *m_justMadeCurrent = nullptr; // compared only, never used
};
} // namespace

void onItemChosen(QTreeWidget *tree, const std::function<void(QTreeWidgetItem *)> &chosen)
{
    new ItemChooser(tree, chosen);
}

} // namespace platform
