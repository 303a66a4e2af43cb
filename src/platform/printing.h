#pragma once
// The one way to print. A document goes either straight to the desktop's default printer (where the
// program prints without asking) or to the printer chosen in the print dialog, which also offers a
// PDF file. When there is no default printer, or it cannot be opened or its queue refuses jobs, the
// print dialog is shown instead, so printing never ends in a dead end. Every failure is reported to
// the user, and a document counts as printed only when the printer took it: a queue is asked before a
// job goes to it, and one that refuses (not accepting jobs, paused, removed) is named with its cause.
#include "printqueue.h"
#include "surface.h"

#include <QPageLayout>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace platform {

enum class PrintRoute { DefaultPrinter, Dialog };

enum class PaintOutcome {
    Done,
    DeviceFailed, // the printer could not be opened; nothing was printed
    Stopped,      // the document stopped on an error of its own, which it has reported
};

// Paints the document on the printer; may be run a second time on another printer.
using PaintJob = std::function<PaintOutcome(QPrinter &printer)>;

// The title a print job carries in the print queue (and a PDF in its properties): the document's
// name and, where there is one, the name of what it belongs to: "构件表 - 滨江花园".
QString printJobName(const QString &document, const QString &of = QString());

// True when the document was printed. `docName` is the job's title (printJobName).
bool printDocument(QWidget *parent, PrintRoute route, QPageLayout::Orientation orientation, const QString &docName,
                   const PaintJob &paint);

// Drawing on the printer page as a surface: `draw` returns false when it stopped on an error of its
// own (already reported). It may be run a second time, on the printer the user chose.
bool printOnSurface(QWidget *parent, PrintRoute route, const QString &docName,
                    const std::function<bool(Surface &)> &draw);

// A surface with the printer's page size, for laying out before printing.
std::unique_ptr<Surface> printPageSurface();

// Gives a printer that prints to a queue the paper the queue is set up with, as the print dialog
// does when the queue is chosen there. Qt starts every printer on A4 (Letter in the US) whatever its
// queue holds, so a document printed or previewed without the dialog would be laid out for paper
// the printer does not have. A printer that writes a file keeps its paper.
void useQueuePaper(QPrinter &printer);

// Tests divert surface printing to surfaces of their own (recordings); no printer is involved then.
// An empty factory restores the printer.
using PrintSurfaceFactory = std::function<std::unique_ptr<Surface>()>;
void setPrintSurfaceFactory(PrintSurfaceFactory factory);

// Asked before a job goes to `printer`: the state of the queue it prints to, nothing for a printer
// that writes a file. Tests answer here without a print system; an empty probe restores CUPS.
using PrintQueueProbe = std::function<std::optional<PrintQueueState>(const QPrinter &printer)>;
void setPrintQueueProbe(PrintQueueProbe probe);

} // namespace platform
