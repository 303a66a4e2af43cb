#include "mdi.h"

#include <QAbstractItemModel>
#include <cmath>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace platform {

namespace {

QSize frameExtra(const QMdiSubWindow *sub)
{
    const QMargins m = sub->contentsMargins(); // the title bar and borders, known before the first show
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// `rect` shrunk to fit `bounds` and moved up and left until it lies inside.
QRect fitInside(QRect rect, const QRect &bounds)
{
    rect.setSize(rect.size().boundedTo(bounds.size()));
    if (rect.right() > bounds.right())
        rect.moveRight(bounds.right());
    if (rect.bottom() > bounds.bottom())
        rect.moveBottom(bounds.bottom());
    rect.moveLeft(std::max(rect.left(), bounds.left()));
    rect.moveTop(std::max(rect.top(), bounds.top()));
    return rect;
}

// The newest sub-window that lies open at its own size: the next one cascades from it.
QMdiSubWindow *cascadeBase(QMdiArea *area, const QMdiSubWindow *except)
{
    const QList<QMdiSubWindow *> subs = area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = subs.crbegin(); it != subs.crend(); ++it)
        if (*it != except && (*it)->isVisible() && !(*it)->isMaximized() && !(*it)->isMinimized())
            return *it;
    return nullptr;
}

// A cell wider than this does not widen its column on its own; the user may widen it further.
constexpr int kWidestContent = 420;
const char kFitted[] = "velmorraFittedColumns";
const char kFitPending[] = "velmorraFitPending";

// Every column at least as wide as its header text and its widest cell. A column the form gave a
// width of its own keeps it where that is wider, unless the list then cannot show all its columns:
// such columns give back what their texts do not need. A column left at the default width is fitted
// both ways. Columns the user cannot resize (stretched, fixed) are left alone; a stretched last
// column takes what the others leave.
void fitHeader(QHeaderView *header, QAbstractItemView *view)
{
    const int count = header->count();
    const int last = count - 1;
    QList<int> need(count, 0);
    QList<bool> fitted(count, false);
    int total = 0;
    for (int i = 0; i < count; ++i) {
        if (header->isSectionHidden(i))
            continue;
        const bool stretched = i == last && header->stretchLastSection();
        const int content = std::min(view->sizeHintForColumn(i), kWidestContent);
        need[i] = std::max(header->sectionSizeHint(i), content);
        fitted[i] = header->sectionResizeMode(i) == QHeaderView::Interactive && !stretched;
        const int size = header->sectionSize(i);
        if (fitted[i] && (size < need[i] || (size == header->defaultSectionSize() && size > need[i])))
            header->resizeSection(i, need[i]);
        total += stretched ? need[i] : header->sectionSize(i);
    }
    if (!view->isVisible())
        return; // the room is known once the list is shown
    int excess = total - view->viewport()->width();
    int spare = 0;
    for (int i = 0; i < count; ++i)
        if (fitted[i])
            spare += std::max(0, header->sectionSize(i) - need[i]);
    if (excess <= 0 || spare <= 0)
        return;
    excess = std::min(excess, spare);
    for (int i = 0; i < count; ++i) {
        const int own = fitted[i] ? std::max(0, header->sectionSize(i) - need[i]) : 0;
        if (own > 0)
            header->resizeSection(i, header->sectionSize(i) - int(std::ceil(double(excess) * own / spare)));
    }
}

// Rows come and go in many small steps: one fitting once they have settled.
void fitLater(QHeaderView *header, QAbstractItemView *view)
{
    if (header->property(kFitPending).toBool())
        return;
    header->setProperty(kFitPending, true);
    QTimer::singleShot(0, header, [header, view] {
        header->setProperty(kFitPending, false);
        fitHeader(header, view);
    });
}

void keepFitted(QHeaderView *header, QAbstractItemView *view)
{
    if (header->property(kFitted).toBool())
        return;
    header->setProperty(kFitted, true);
    fitHeader(header, view);
    fitLater(header, view); // once shown, with the room the list has
    // Lists that change their columns later (the catalogue's item lists) or are filled later are
    // fitted again.
    QObject::connect(header, &QHeaderView::sectionCountChanged, header, [header, view] { fitHeader(header, view); });
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, header, [header, view](Qt::Orientation o) {
        if (o == Qt::Horizontal)
            fitHeader(header, view);
    });
    auto later = [header, view] { fitLater(header, view); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, header, later);
    QObject::connect(model, &QAbstractItemModel::modelReset, header, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, header, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, header, later);
}

} // namespace

void fitListColumns(QWidget *root)
{
    QList<QTreeView *> trees = root->findChildren<QTreeView *>();
    QList<QTableView *> tables = root->findChildren<QTableView *>();
    if (auto *tree = qobject_cast<QTreeView *>(root))
        trees << tree;
    if (auto *table = qobject_cast<QTableView *>(root))
        tables << table;
    for (QTreeView *tree : trees)
        if (!tree->isHeaderHidden())
            keepFitted(tree->header(), tree);
    for (QTableView *table : tables)
        keepFitted(table->horizontalHeader(), table);
}

QRect fitFramedWindow(const QRect &client, const QMargins &frame, const QRect &available)
{
    if (available.isEmpty())
        return client;
    const QRect framed = fitInside(client.marginsAdded(frame), available);
    QRect fitted = framed.marginsRemoved(frame);
    fitted.setSize(fitted.size().expandedTo(QSize(1, 1)));
    return fitted;
}

namespace {

// The window manager's frame around a top-level window; before it is framed, a frame as large as
// most window managers draw (a title bar and thin borders), so that the window fits from the start.
QMargins frameOf(const QWidget *window)
{
    const QRect g = window->geometry(), f = window->frameGeometry();
    if (f != g)
        return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
    const int border = 4;
    const int title = std::max(30, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border);
    return {border, title, border, border};
}

QRect availableFor(const QWidget *window, const QRect &geometry)
{
    const QScreen *screen = QGuiApplication::screenAt(geometry.center());
    if (!screen)
        screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// Before the first show (`beforeShow`) a window never placed is centred, and a maximised one gets the
// normal geometry it will come back to fitted; once shown, only a window at its normal size is moved.
void fitOnScreen(QWidget *window, bool beforeShow)
{
    const Qt::WindowStates states = window->windowState();
    const bool maximised = states & Qt::WindowMaximized;
    if ((states & (Qt::WindowFullScreen | Qt::WindowMinimized)) || (maximised && !beforeShow))
        return;
    const QRect before = maximised ? window->normalGeometry() : window->geometry();
    QRect client = before;
    const QRect available = availableFor(window, client);
    if (available.isEmpty())
        return;
    const QMargins frame = frameOf(window);
    if (beforeShow && !window->testAttribute(Qt::WA_Moved))
        client.moveCenter(available.center() + QPoint(frame.left() - frame.right(), frame.top() - frame.bottom()) / 2);
    const QRect fitted = fitFramedWindow(client, frame, available);
    if (fitted == before)
        return;
    if (maximised) {
        // The normal geometry is what the window comes back to when it is restored.
        window->setWindowState(states & ~Qt::WindowMaximized);
        window->setGeometry(fitted);
        window->setWindowState(states);
    } else {
        window->setGeometry(fitted);
    }
}

// Fits the window again once the window manager has framed it (its real frame may be larger than the
// one assumed); it stops at the first activation, after which the frame is known wherever there is one.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate: break;
        default: return false;
        }
        const bool framed = m_window->frameGeometry() != m_window->geometry();
        if (!framed && event->type() != QEvent::WindowActivate)
            return false;
        m_window->removeEventFilter(this);
        QTimer::singleShot(0, m_window, [w = m_window] { fitOnScreen(w, false); });
        deleteLater();
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void showInsideScreen(QWidget *window)
{
    fitOnScreen(window, true);
    new FrameWatch(window);
    window->show();
}

void keepInsideArea(QMdiArea *area, QMdiSubWindow *sub)
{
    const QRect bounds = area->viewport()->rect();
    if (bounds.isEmpty() || sub->isMaximized() || sub->isMinimized())
        return;
    const QRect fitted = fitInside(sub->geometry(), bounds);
    if (fitted != sub->geometry())
        sub->setGeometry(fitted);
}

QMdiSubWindow *addSubWindow(QMdiArea *area, QWidget *widget)
{
    // The form's designed size; a form that set none gets its preferred one.
    const QSize wanted = widget->testAttribute(Qt::WA_Resized) ? widget->size() : widget->sizeHint();
    QMdiSubWindow *active = area->activeSubWindow();
    const bool maximised = active && active->isMaximized();
    QMdiSubWindow *base = cascadeBase(area, nullptr);

    // The area must not maximise the window on its own: a form that takes the focus when it is
    // added (the drawing editor's command line) gets maximised by the area while still hidden and then
    // keeps its normal size under the maximised flag. The window is maximised here, once shown, and
    // the one below is restored, as the area does itself: one maximised window at a time.
    const bool keepOption = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    QMdiSubWindow *sub = area->addSubWindow(widget);
    widget->setAttribute(Qt::WA_DeleteOnClose);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    fitListColumns(widget);

    // The normal geometry is set before the first show, so that a maximised window comes back to
    // this place when restored.
    const QRect bounds = area->viewport()->rect();
    QRect rect(QPoint(0, 0), wanted + frameExtra(sub));
    if (base) {
        const int step = sub->contentsMargins().top();
        rect.moveTopLeft(base->geometry().topLeft() + QPoint(step, step));
        if (!bounds.isEmpty() && !bounds.contains(rect))
            rect.moveTopLeft(QPoint(0, 0)); // the cascade starts again at the corner
    }
    if (!bounds.isEmpty())
        rect = fitInside(rect, bounds);
    sub->setGeometry(rect);
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                     [area, sub](Qt::WindowStates before, Qt::WindowStates now) {
                         const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowMinimized;
                         if ((before & sized) && !(now & sized))
                             keepInsideArea(area, sub); // the area may have shrunk meanwhile
                     });

    if (maximised)
        active->showNormal();
    sub->show();
    if (maximised)
        sub->showMaximized();
    area->setActiveSubWindow(sub);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keepOption);
    return sub;
}

bool raiseSubWindow(QMdiArea *area, QWidget *widget)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(widget->parentWidget());
    if (!sub || sub->mdiArea() != area || !area->subWindowList().contains(sub))
        return false;
    if (sub->isMinimized())
        sub->showNormal();
    area->setActiveSubWindow(sub);
    return true;
}

} // namespace platform
