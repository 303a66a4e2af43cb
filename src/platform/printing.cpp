/*
 * Sends a document to a printer by one of two routes. printDocument can try the default printer
 * first: it asks about that printer's queue through queueOf, gives the printer the queue's paper,
 * and runs the paint job. If the queue refuses the job or the device fails, it falls back to the
 * print dialog on a new printer. The queue probe and the surface factory are function-local
 * statics that tests can replace; when they are empty, CUPS and real printers are used.
 * printOnSurface and printPageSurface wrap a PrinterSurface around the printer unless a factory is
 * set.
 */
#include "printing.h"

#include "messages.h"
#include "surface_printer.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The factory is built on first use. An empty function here means surfaces go to a real printer.
PrintSurfaceFactory &factory()
{
    static PrintSurfaceFactory f;
    return f;
}

PrintQueueProbe &probe()
{
    static PrintQueueProbe p;
    return p;
}

void reportFailure(QWidget *parent)
{
    showError(parent, u"打印出错！请检查打印机是否可用。"_s);
}

// With no probe set, a PDF printer or one without a name gets nullopt. refused() then lets the job
// through, and usePaper leaves the paper alone. A probe that is set answers for every printer,
// including those that write files.
std::optional<PrintQueueState> queueOf(const QPrinter &printer)
{
    if (probe())
        return probe()(printer);
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return std::nullopt;
    PrintQueueState state = cupsQueueState(printer.printerName());
    // The queue's own paper, as its driver describes it (the print dialog reads it the same way).
    state.paper = QPrinterInfo(printer).defaultPageSize();
    return state;
}

// When the state is missing or its paper is invalid, the printer keeps the paper Qt started it
// with.
void usePaper(QPrinter &printer, const std::optional<PrintQueueState> &state)
{
    if (state && state->paper.isValid())
        printer.setPageSize(state->paper);
}

// Says why the printer's queue would drop the job; false when it takes jobs.
bool refused(QWidget *parent, const std::optional<PrintQueueState> &state)
{
    const QString why = state ? queueRefusal(*state) : QString();
    if (why.isEmpty())
        return false;
    showError(parent, why);
    return true;
}

} // namespace

QString printJobName(const QString &document, const QString &of)
{
    return of.trimmed().isEmpty() ? document : document + u" - "_s + of.trimmed();
}

bool printDocument(QWidget *parent, PrintRoute route, QPageLayout::Orientation orientation, const QString &docName,
                   const PaintJob &paint)
{
    // Set only when the default printer's device fails, so that cancelling the fallback dialog
    // still reports that failure. A Stopped paint returns at once, because the document has
    // already reported its own error.
    bool defaultFailed = false;
    if (route == PrintRoute::DefaultPrinter) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(orientation);
        printer.setDocName(docName);
        // A default printer whose queue refuses jobs is named with its cause; the dialog then offers
        // another printer, as for one that cannot be opened.
        if (messages().useDefaultPrinter(&printer)) {
            const std::optional<PrintQueueState> queue = queueOf(printer);
            if (!refused(parent, queue)) {
                usePaper(printer, queue);
                printer.setDocName(docName);
                switch (paint(printer)) {
                case PaintOutcome::Done: return true;
                case PaintOutcome::Stopped: return false;
                case PaintOutcome::DeviceFailed: defaultFailed = true; break;
                }
            }
        }
    }
    // The fallback starts from a new printer with only the orientation and job name set. The paper
    // of the first printer is not carried over; the dialog chooses it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation);
    printer.setDocName(docName);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(u"printDialog"_s);
    if (execDialog(&dialog) != QDialog::Accepted) {
        // The user gave up on another printer: the default printer's failure still stands.
        if (defaultFailed)
            reportFailure(parent);
        return false;
    }
    // The paper is the one chosen in the dialog.
    if (refused(parent, queueOf(printer)))
        return false;
    printer.setDocName(docName);
    switch (paint(printer)) {
    case PaintOutcome::Done: return true;
    case PaintOutcome::Stopped: return false;
    case PaintOutcome::DeviceFailed: break;
    }
    // Reached only when the printer chosen in the dialog fails as a device.
    reportFailure(parent);
    return false;
}

bool printOnSurface(QWidget *parent, PrintRoute route, const QString &docName,
                    const std::function<bool(Surface &)> &draw)
{
    // When a test factory is set, the route, the dialog and the queue check are all skipped, and
    // draw's result is returned as it is.
    if (factory()) {
        const std::unique_ptr<Surface> surface = factory()();
        return draw(*surface);
    }
    // The lambda maps the surface's outcome to a PaintOutcome. A surface that failed, even after
    // endDocument, gives DeviceFailed, so the dialog is offered. Otherwise draw's result decides:
    // false on a working device gives Stopped, and printing ends without a second report.
    return printDocument(parent, route, QPageLayout::Portrait, docName, [&draw](QPrinter &printer) {
        PrinterSurface surface(&printer);
        const bool completed = draw(surface);
        surface.endDocument();
        if (surface.failed())
            return PaintOutcome::DeviceFailed;
        return completed ? PaintOutcome::Done : PaintOutcome::Stopped;
    });
}

std::unique_ptr<Surface> printPageSurface()
{
    if (factory())
        return factory()();
    // When the default printer is not taken, the surface keeps Qt's starting paper.
    auto surface = std::make_unique<PrinterSurface>();
    if (messages().useDefaultPrinter(surface->printer()))
        useQueuePaper(*surface->printer());
    return surface;
}

// Goes through queueOf, so a test probe also decides the paper here.
void useQueuePaper(QPrinter &printer) { usePaper(printer, queueOf(printer)); }

void setPrintSurfaceFactory(PrintSurfaceFactory f) { factory() = std::move(f); }

void setPrintQueueProbe(PrintQueueProbe p) { probe() = std::move(p); }

} // namespace platform
