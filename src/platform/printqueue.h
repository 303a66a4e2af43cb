#pragma once
// What the print system says of a print queue before a job goes to it. Qt hands a job to CUPS and
// drops the answer, so a job sent to a queue that refuses it would vanish without a word: the queue
// is asked first, and a refusal is told to the user with the queue's name and the cause.
#include <QPageSize>
#include <QString>

namespace platform {

struct PrintQueueState
{
    QString name;
    bool answered = true;  // false: the print system could not be asked
    bool exists = true;    // false: no such queue (removed)
    bool accepting = true; // printer-is-accepting-jobs
    bool stopped = false;  // printer-state 5: paused
    QString reasons;       // printer-state-reasons, as the print system gives them ("none" left out)
    QString message;       // printer-state-message
    QString error;         // what the print system answered when it could not be asked
    QPageSize paper;       // the paper the queue is set up with; invalid when it says none
};

// The named queue ("name" or "name/instance") as CUPS describes it now.
PrintQueueState cupsQueueState(const QString &name);

// Why a job sent to the queue would not be printed, as told to the user; empty when it takes jobs.
QString queueRefusal(const PrintQueueState &state);

} // namespace platform
