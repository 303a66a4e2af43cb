#include "unsavedwork.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace platform {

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
    return area->subWindowList().isEmpty();
}

} // namespace platform
