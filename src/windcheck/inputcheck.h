#pragma once
// What both wind checks say of a number field whose value must be above 0 (a load, a factor, a
// size): it is refused at OK like an empty one, by its name.
#include <QString>

namespace windcheck {

inline QString mustBePositive(const QString &caption) { return caption + QStringLiteral("必须大于0！"); }

} // namespace windcheck
