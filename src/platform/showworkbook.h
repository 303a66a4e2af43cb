#pragma once
// Hands a workbook to the user: written to a new file in the temporary folder and opened with the
// desktop's spreadsheet program.
#include "workbook.h"

class QWidget;

namespace platform {

// The file is named after fileStem ("统计报表" gives 统计报表-XXXXXX.xlsx, characters that file
// names cannot hold are dropped); every call makes a new file, so a workbook still open in the
// spreadsheet program is never overwritten. The user always learns where the workbook is: it opens
// in the desktop's program for .xlsx, or, where none opens it, a message gives the file's full path
// and offers to save a copy where the user chooses. A file that cannot be written is reported with
// its cause. The files are removed when the program ends, unless the user saved into them (see
// removeShownWorkbooks); copies the user saved elsewhere stay.
// True when the workbook was written (*path, when not null, receives its path).
bool showWorkbook(QWidget *parent, const Workbook &book, const QString &fileStem, QString *path = nullptr);

// Removes the workbooks shown so far that are as they were written; runs by itself when the
// program ends. Those the user saved into after they were written stay (see keepSavedWorkbooks).
void removeShownWorkbooks();

// Moves every workbook of the temporary folder that the user saved into after it was written (this
// run's or an earlier one's) into the user's documents folder, where the user looks for files and
// the system does not clean up. Returns where each now is (in the temporary folder still when it
// could not be moved), for telling the user; empty when there was none.
QStringList keepSavedWorkbooks();

} // namespace platform
