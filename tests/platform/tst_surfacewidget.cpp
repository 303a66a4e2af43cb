// The drawing surface on screens of any pixel ratio (CTest runs this at 1, 1.5 and 2 through
// QT_SCALE_FACTOR): it paints into a pixmap of the screen's pixels, so that drawings come out as sharp
// as the rest of the window, and every line of one width is equally thick.
#include "platform/surface_widget.h"

#include <QApplication>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;
using platform::WidgetSurface;

namespace {

constexpr int kTwipsPerPixel = 15;

// Rows of the image in which column x is black.
QList<int> blackRows(const QImage &image, int x)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (QColor(image.pixel(x, y)) == QColor(Qt::black))
            rows << y;
    return rows;
}

} // namespace

class TstSurfaceWidget : public QObject
{
    Q_OBJECT
private slots:
    void paintsAtTheScreensPixels_data();
    void paintsAtTheScreensPixels();
};

void TstSurfaceWidget::paintsAtTheScreensPixels_data()
{
    QTest::addColumn<double>("width"); // the line width asked for, logical pixels
    QTest::newRow("thin") << 1.0;
    QTest::newRow("two pixels") << 2.0;
}

void TstSurfaceWidget::paintsAtTheScreensPixels()
{
    QFETCH(double, width);
    const qreal ratio = qApp->devicePixelRatio();
    WidgetSurface box;
    box.resize(200, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.pixelRatio(), ratio);

    box.setLineWidth(width);
    // Two level lines, one on a whole logical pixel and one between two.
    box.line(QPointF(0, 30 * kTwipsPerPixel), QPointF(200 * kTwipsPerPixel, 30 * kTwipsPerPixel));
    box.line(QPointF(0, 70.5 * kTwipsPerPixel), QPointF(200 * kTwipsPerPixel, 70.5 * kTwipsPerPixel));
    box.print(u"门窗"_s);

    const QImage painted = box.snapshot().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(painted.size(), (QSizeF(200, 100) * ratio).toSize());
    QCOMPARE(painted.devicePixelRatio(), ratio);

    // Each line as thick as its width in whole screen pixels, both alike.
    const int thickness = int(std::lround(width * ratio));
    const QList<int> rows = blackRows(painted, painted.width() / 2);
    QCOMPARE(rows.size(), 2 * thickness);
    QVERIFY(rows.at(thickness - 1) + 1 < rows.at(thickness)); // two separate lines

    // The window shows the pixmap pixel for pixel, not a part of it stretched.
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), painted.size());
    QCOMPARE(blackRows(shown, shown.width() / 2), rows);
}

QTEST_MAIN(TstSurfaceWidget)
#include "tst_surfacewidget.moc"
