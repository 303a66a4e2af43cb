/*
 * Asks the shared save question and closes the work windows of an MDI area, through the
 * UnsavedWork interface. A sub-window whose widget does not implement that interface counts as
 * having nothing to lose.
 */
#include "unsavedwork.h"
#include "messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace platform {

SaveChoice askToSave(QWidget *parent, const QString &title)
{
    switch (messages().message(parent, QStringLiteral("是否要保存？"), title, MsgIcon::Question,
                               MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes: return SaveChoice::Save;
    case MsgAnswer::No: return SaveChoice::Discard;
    // Any other answer, including 取消 or a dialog dismissed with Esc, keeps the work and the
    // window.
    default: return SaveChoice::Keep;
    }
}

QStringList unsavedWorkIn(const QMdiArea *area)
{
    QStringList names;
    for (const QMdiSubWindow *sub : area->subWindowList())
        if (const auto *work = dynamic_cast<const UnsavedWork *>(sub->widget()))
            if (const QString name = work->unsavedWork(); !name.isEmpty())
                names << name;
    return names;
}

bool closeDiscardingWork(QMdiArea *area)
{
    for (QMdiSubWindow *sub : area->subWindowList())
        if (auto *work = dynamic_cast<UnsavedWork *>(sub->widget()))
            work->discardUnsavedWork();
    area->closeAllSubWindows();
    // A window can still refuse to close, so the result is taken from what remains.
    return area->subWindowList().isEmpty();
}

bool closeAskingFirst(QMdiArea *area)
{
    QList<QMdiSubWindow *> windows = area->subWindowList();
    // Windows with unsaved work move to the front, and each group keeps its window order, so their
    // questions come first.
    std::stable_partition(windows.begin(), windows.end(), [](const QMdiSubWindow *sub) {
        const auto *work = dynamic_cast<const UnsavedWork *>(sub->widget());
        return work && !work->unsavedWork().isEmpty();
    });
    for (QMdiSubWindow *sub : windows)
        if (!sub->close())
            return false;
    return area->subWindowList().isEmpty();
}

} // namespace platform
