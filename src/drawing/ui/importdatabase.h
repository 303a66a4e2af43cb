#pragma once
// The import of an older main database, with its messages.
#include "drawing/import.h"

#include <QString>
#include <functional>

class QWidget;

namespace drawing::ui {

// Imports `path` and tells the user how it went: "无法打开数据库！" with the cause on the next
// line when the file cannot be opened, a refusal when it is one of the program's own databases,
// "数据库已导入完毕。" when done (followed by the drawing files not found or not read), an error
// message (the main database unchanged) otherwise.
bool ImportOldDatabase(QWidget *parent, const QString &path);

// The lines that follow "数据库已导入完毕。": the drawing files not found, and those not read (the
// first ten of each, and how many more); empty when every file was read.
QString drawingFileGapsText(const DrawingFileGaps &gaps);

// Asks for an older cl.mdb (starting in the data folder) and imports it; false when cancelled.
// `mayReplace`, when set, runs once the chosen file was read and found importable (a file that is
// not is refused first, with its reason); when it returns false nothing is imported.
bool chooseAndImportOldDatabase(QWidget *parent, const std::function<bool()> &mayReplace = {});

} // namespace drawing::ui
