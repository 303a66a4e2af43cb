// Piece-list files (.DDD).
#include "fuzzsupport.h"

#include "optimise/yhfiles.h"
#include "platform/numtext.h"

// Reads any bytes as a piece list, writes the rows it got and reads them back, then checks that
// the read's notice speaks whenever anything was left out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::application();
    // Any bytes, an empty input among them, go straight to the parser with no bound on their size.
    const optimise::DDDRead read = optimise::parseDDD(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const optimise::PieceListRow &row : read.rows)
        fuzz::require(platform::isNumeric(row.length) && platform::isNumeric(row.quantity),
                      "every row read is a length and a quantity that are numbers");
    // What is written reads back as the same rows, in the same order (a quoted value loses the
    // blanks around it).
    const optimise::DDDRead again = optimise::parseDDD(optimise::formatDDD(read.rows));
    fuzz::require(again.rows.size() == read.rows.size() && again.skipped.isEmpty() && again.stopLine == 0
                      && again.complete,
                  "a written list reads back whole");
    for (qsizetype i = 0; i < read.rows.size(); ++i)
        fuzz::require(again.rows[i].length == read.rows[i].length.trimmed()
                          && again.rows[i].quantity == read.rows[i].quantity.trimmed(),
                      "each row reads back as written");
    const QString notice = optimise::dddReadNotice(read);
    // The notice must be empty only for a read with no skipped lines, a full read, no stop line
    // and no UTF-16 text; a UTF-16 file that reads whole still gets one.
    fuzz::require(notice.isEmpty() == (read.skipped.isEmpty() && read.complete && read.stopLine == 0 && !read.utf16),
                  "whatever was not read is said");
    return 0;
}
