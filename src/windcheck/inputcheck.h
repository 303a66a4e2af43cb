#pragma once
// What both wind checks say of a number field whose value must be above 0 (a load, a factor, a
// size): it is refused at OK like an empty one, by its name; and of a value, typed or computed, past
// the range the check can report.
#include <QString>

namespace windcheck {

inline QString mustBePositive(const QString &caption) { return caption + QStringLiteral("必须大于0！"); }
inline QString outOfRange(const QString &caption) { return caption + QStringLiteral("超出允许范围！"); }
// A distance that may be 0 but not below it.
inline QString mustNotBeNegative(const QString &caption) { return caption + QStringLiteral("不能小于0！"); }
// A result that is no finite number: the inputs are far beyond any window.
inline const QString kResultOutOfRange = QStringLiteral("计算结果超出允许范围，请检查输入数据！");

} // namespace windcheck
