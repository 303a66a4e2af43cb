#pragma once
// Work windows that hold work not yet stored. A command that replaces the data they show (a
// restore, an import) names them in its own question and then closes them without their save
// question: saving first would only write rows that the replacement overwrites at once.
#include <QString>
#include <QStringList>

class QMdiArea;

namespace platform {

class UnsavedWork
{
public:
    virtual ~UnsavedWork() = default;
    // What closing the window now would lose, as its user knows it; empty when nothing would be.
    virtual QString unsavedWork() const = 0;
    // The window's next close neither asks nor saves.
    virtual void discardUnsavedWork() = 0;
};

// The names of the unsaved work in the work windows of `area`, in window order.
QStringList unsavedWorkIn(const QMdiArea *area);

// Closes every work window of `area`; those with unsaved work close without asking. True when none
// is left open.
bool closeDiscardingWork(QMdiArea *area);

// Closes every work window of `area`, those with unsaved work first, each with its own question.
// The first kept open (its question answered 取消) stops there: it and every window that had
// nothing to lose stay open. True when none is left open.
bool closeAskingFirst(QMdiArea *area);

} // namespace platform
