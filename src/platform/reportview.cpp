/*
 * Prints and previews Report objects through one renderer. render draws a report on any QPrinter
 * through a PrinterSurface. It is passed to printDocument for printing, to QPrintPreviewWidget for
 * the preview, and called directly for PDF export. The preview dialog is built in code with named
 * buttons. Its print button goes through printReport on the dialog route and closes the preview
 * only when printing succeeds.
 */
#include "reportview.h"

#include "messages.h"
#include "surface_printer.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
// The report is laid out on the whole sheet: its own margins keep it off the edges.
PaintOutcome render(QPrinter *printer, const Report &report)
{
    // Set here as well, so the PDF path, which sets no orientation of its own, still gets the
    // report's orientation.
    printer->setPageOrientation(report.orientation);
    printer->setFullPage(true);
    PrinterSurface surface(printer);
    // A printer that cannot be opened shows as failed before anything is painted, so the result is
    // DeviceFailed with nothing printed.
    surface.newPage(); // opens the device: the first page
    if (surface.failed())
        return PaintOutcome::DeviceFailed;
    const int pages = paintReport(report, surface);
    // If the page count from paintReport differs from the pages the surface started, the job
    // counts as a device failure. For example, 5 against 3 gives DeviceFailed.
    const bool allPages = surface.pagesStarted() == pages;
    surface.endDocument();
    return allPages ? PaintOutcome::Done : PaintOutcome::DeviceFailed;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With auto-default off, focusing a button does not make it the dialog's default.
    b->setAutoDefault(false);
    return b;
}
} // namespace

void previewReport(QWidget *parent, const Report &report, const QString &caption, const QString &docName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(report.orientation);
    printer.setDocName(docName);
    useQueuePaper(printer); // shown on the paper it will be printed on
    QDialog dialog(parent);
    dialog.setObjectName(u"reportPreview"_s);
    dialog.setWindowTitle(caption);
    dialog.resize(900, 700);
    auto *view = new QPrintPreviewWidget(&printer, &dialog);
    view->setObjectName(u"previewPages"_s);
    // The preview calls render on its own printer whenever it needs pages. The report is captured
    // by reference; it outlives the dialog, which runs within this call.
    QObject::connect(view, &QPrintPreviewWidget::paintRequested, &dialog,
                     [&report](QPrinter *p) { render(p, report); });
    auto *print = button(u"cmdPrint"_s, u"打印"_s, &dialog);
    auto *zoomIn = button(u"cmdZoomIn"_s, u"放大"_s, &dialog);
    auto *zoomOut = button(u"cmdZoomOut"_s, u"缩小"_s, &dialog);
    auto *fit = button(u"cmdFit"_s, u"整页"_s, &dialog);
    auto *close = button(u"cmdClose"_s, u"关闭"_s, &dialog);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {print, zoomIn, zoomOut, fit})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(buttons);
    layout->addWidget(view, 1);
    // Prints on a new printer through printReport's default Dialog route. Only a true result
    // closes the preview, so a cancel or a failure leaves it open.
    QObject::connect(print, &QPushButton::clicked, &dialog, [&dialog, &report, &docName] {
        if (printReport(&dialog, report, docName))
            dialog.accept();
    });
    QObject::connect(zoomIn, &QPushButton::clicked, view, [view] { view->zoomIn(); });
    QObject::connect(zoomOut, &QPushButton::clicked, view, [view] { view->zoomOut(); });
    QObject::connect(fit, &QPushButton::clicked, view, &QPrintPreviewWidget::fitInView);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The preview starts fitted to the page width; the fit button switches it to the whole page.
    view->fitToWidth();
    execDialog(&dialog);
}

bool printReport(QWidget *parent, const Report &report, const QString &docName, PrintRoute route)
{
    return printDocument(parent, route, report.orientation, docName,
                         [&report](QPrinter &p) { return render(&p, report); });
}

bool writeReportPdf(const Report &report, const QString &path, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The PDF is always A4, whatever the queue's paper; render sets the orientation.
    printer.setPageSize(QPageSize(QPageSize::A4));
    const PaintOutcome outcome = render(&printer, report);
    // The message is written only when the caller passed an error pointer.
    if (outcome != PaintOutcome::Done && error)
        *error = u"无法写入文件：%1"_s.arg(path);
    return outcome == PaintOutcome::Done;
}

} // namespace platform
