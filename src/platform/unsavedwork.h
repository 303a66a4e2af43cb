#pragma once
// Work windows that hold work not yet stored. A command that replaces the data they show (a
// restore, an import) names them in its own question and then closes them without their save
// question: saving first would only write rows that the replacement overwrites at once.
#include <QString>
#include <QStringList>

class QMdiArea;
class QWidget;

namespace platform {

// What the user answers when a window with typed work would close or be replaced.
enum class SaveChoice { Save, Discard, Keep };
// The one question of every such window: "是否要保存？" with 是/否/取消, where Esc is 取消, so one
// key never throws work away.
SaveChoice askToSave(QWidget *parent, const QString &title = QStringLiteral("提示"));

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
