/*
 * Passes every figure on to a target surface moved by a fixed offset, and works out the offset
 * that centres a page on a sheet. The wrapper copies the target's drawing state when it is built,
 * and each setter updates both the wrapper and the target. Text is placed by moving the target's
 * current position to the wrapper's position plus the offset, then printing.
 */
#include "surface_shifted.h"

#include <algorithm>

namespace platform {

ShiftedSurface::ShiftedSurface(Surface &target, QPointF offset) : m_target(target), m_offset(offset)
{
    // The state is copied only here, so changes made directly on the target afterwards are not
    // reflected in the wrapper's own getters.
    m_persistent = target.persistent();
    m_style = target.lineStyle();
    m_color = target.color();
    m_lineWidth = target.lineWidth();
    m_font = target.font();
}

void ShiftedSurface::print(const QString &text)
{
    m_target.setCurrentPos(currentPos() + m_offset);
    m_target.print(text);
}

void ShiftedSurface::setPersistent(bool on)
{
    Surface::setPersistent(on);
    m_target.setPersistent(on);
}

void ShiftedSurface::setLineStyle(LineStyle style)
{
    Surface::setLineStyle(style);
    m_target.setLineStyle(style);
}

void ShiftedSurface::setColor(const QColor &color)
{
    Surface::setColor(color);
    m_target.setColor(color);
}

void ShiftedSurface::setLineWidth(double pixels)
{
    Surface::setLineWidth(pixels);
    m_target.setLineWidth(pixels);
}

void ShiftedSurface::setFont(const QFont &font)
{
    Surface::setFont(font);
    m_target.setFont(font);
}

QPointF centringOffset(const Surface &sheet, const QRectF &content)
{
    const auto centre = [](double sheetSide, double side, double start) {
        // Example: a sheet 600 wide and content 500 wide starting at 20 gives (600 - 500) / 2 - 20
        // = 30; content wider than the sheet gives 0.
        return sheetSide >= side ? (sheetSide - side) / 2 - start : 0.0;
    };
    return {centre(sheet.width(), content.width(), content.left()),
            centre(sheet.height(), content.height(), content.top())};
}

} // namespace platform
