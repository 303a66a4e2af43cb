/*
 * Keeps one process-wide handler for the engine's messages and sends each notice to it, or to the
 * warning log when none is installed. It also builds the per-kind count text used in over-capacity
 * messages.
 */
#include "notice.h"

#include "cpictire.h"

#include <QDebug>
#include <QStringList>

namespace drawing {

namespace {
NoticeHandler &handler()
{
    // Function-local static, created on first use.
    static NoticeHandler h;
    return h;
}
} // namespace

NoticeHandler setNoticeHandler(NoticeHandler h)
{
    // The old handler is moved out before the new one goes in, so the caller can put it back
    // later.
    NoticeHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void notice(const QString &text, const QString &title, NoticeIcon icon)
{
    if (handler())
        handler()(text, title, icon);
    else
        qWarning().noquote() << title << text;
}

QString kindCounts(const std::array<int, 6> &counts)
{
    static const std::array<QString, 6> kindNames{QStringLiteral("直线"), QStringLiteral("矩形"), QStringLiteral("箭头"),
                                                  QStringLiteral("标注"), QStringLiteral("文字"), QStringLiteral("弧")};
    QStringList items;
    // Zero counts are left out. Example: {39, 0, 0, 4, 0, 0} gives "直线 39，标注 4".
    for (size_t k = 0; k < counts.size(); ++k)
        if (counts[k] > 0)
            items << QStringLiteral("%1 %2").arg(kindNames[k]).arg(counts[k]);
    return items.join(QStringLiteral("，"));
}

QString overCapacityText(const std::array<int, 6> &counts, const QString &leftOut)
{
    const QString full = kindCounts(counts);
    // With nothing over capacity, the result is empty and there is no message.
    if (full.isEmpty())
        return {};
    return QStringLiteral("一张图每种图形最多 %1 个，超出的%2：%3").arg(kCapacity).arg(leftOut, full);
}

} // namespace drawing
