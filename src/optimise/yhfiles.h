#pragma once
// Piece-list files (*.DDD): for each row a line with the length and a line with the quantity, CR LF
// ended, written in GB18030 (GBK's bytes for every character GBK has); read in UTF-8 (with or
// without a byte-order mark) or the Chinese code page; UTF-16 text is refused. Reading takes
// delimited fields (a line end or a comma ends a field, leading blanks are skipped, double quotes
// are dropped) in pairs, length then quantity.
#include "yhrun.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace optimise {

// A value passed over while reading: not a number.
struct DDDSkip
{
    int line = 0;      // 1-based line of the value
    QString value;
    QList<int> lines;  // every line passed over with it: the value's own, or a length's and its quantity's
};

struct DDDRead
{
    QList<PieceListRow> rows;  // the pairs read
    QList<DDDSkip> skipped;    // values that are no number, in file order; reading went on past them
    bool complete = true;      // false when the file ended with a length and no quantity after it
    int trailingLine = 0;      // then the line of that length
    QString trailingValue;     //   and the length
    bool utf16 = false;        // a UTF-16 text: nothing read
    // Reading stopped at a value that is empty or a word: where the pairs after it lie is unknown.
    int stopLine = 0;          // its line, 0 when reading went to the end
    QString stopValue;
    QString refusal;           // the file was not read at all (too large, not a plain file): why
};

// No piece list comes near this; a larger file (or a device that never ends) is refused unread.
inline constexpr qint64 kMaxDDDFileBytes = qint64(8) << 20;

QByteArray formatDDD(const QList<PieceListRow> &rows);
// A value with a digit that is no number ("12OO") takes its pair out and reading goes on. Words
// before the first number (headings such as "长度") are passed over alone. After that, an empty
// value or a word stops the reading: it may be a note or a stray comma rather than a value in its
// place, and reading on would pair every later length with the wrong quantity.
DDDRead parseDDD(const QByteArray &bytes);

// What the user is told after a reading that passed over or could not read something; empty when
// every value was read. It keeps the words "数据不合法" for values that are no number and names
// each one's line and text.
QString dddReadNotice(const DDDRead &read);

// "“１２００”不是数字" with, for full-width digits or points, how to type them.
QString notANumberText(const QString &value);

// Appends the file's pairs to *rows (those before a stop included). False when the file cannot be read.
bool LoadDDDFile(const QString &fileName, QList<PieceListRow> *rows, DDDRead *read = nullptr);
// Writes the rows, replacing the file. False, with the cause in *error, when it cannot be written;
// the old file is then kept.
bool SaveDDDFile(const QString &fileName, const QList<PieceListRow> &rows, QString *error = nullptr);

} // namespace optimise
