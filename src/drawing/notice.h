#pragma once
// Messages of the drawing engine (the capacity message, the empty-drawing message). The engine has
// no windows: it hands them to a handler that the user-interface layer installs; without one they
// go to the log.
#include <QString>
#include <array>
#include <functional>

namespace drawing {

enum class NoticeIcon { None, Information, Exclamation, Critical, Question };

using NoticeHandler = std::function<void(const QString &text, const QString &title, NoticeIcon icon)>;

// Returns the previous handler.
NoticeHandler setNoticeHandler(NoticeHandler handler);
void notice(const QString &text, const QString &title, NoticeIcon icon);

inline const QString kCapacityText = QStringLiteral("数组超出范围,请与程序员联系");
inline const QString kCapacityTitle = QStringLiteral("#Error");
// The DXF import's count of the entities it left out.
inline const QString kDxfLeftOutTitle = QStringLiteral("导入DXF图");
// A drawing file's count of the entities that did not fit.
inline const QString kFileOverCapacityTitle = QStringLiteral("读入图形文件");

// Entities counted by the drawing's kinds, in the lists' order (line, rectangle, arrow, dimension,
// text, arc): "直线 39，标注 4"; empty when every count is 0.
QString kindCounts(const std::array<int, 6> &counts);
// Entities that did not fit, counted by kind in the lists' order (line, rectangle, arrow,
// dimension, text, arc): "一张图每种图形最多 361 个，超出的未导入：直线 39，标注 4"
// with the given words in place of 未导入; empty when none.
QString overCapacityText(const std::array<int, 6> &counts, const QString &leftOut);

} // namespace drawing
