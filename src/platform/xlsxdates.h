#pragma once
// Date and time number formats of a workbook: which cell styles show their number as a date, and
// the text the spreadsheet program shows for it. Private to the workbook reader.
#include "xlsxpackage.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace platform::xlsx {

class DateFormats
{
public:
    // The number formats of the styles part (cellXfs and numFmts); an empty part name gives none.
    static DateFormats read(Package &package, const QString &stylesPart);

    // The text a cell of style `style` shows for `serial` when that style is a date or time format;
    // nullopt when it is not, or when the number is no date the format can show.
    std::optional<QString> text(quint32 style, double serial, bool date1904) const;

private:
    std::vector<int> m_styleFormat; // format id by style index
    QHash<int, QString> m_custom;   // format code by id, as the file defines it
};

// The text of `serial` through a date or time format code; nullopt when the code shows no date or
// time, or when the number lies outside the dates it can show. Codes with parts this reader does
// not render show the ISO form (yyyy-mm-dd, with hh:mm:ss when the number holds a time).
std::optional<QString> dateText(const QString &code, double serial, bool date1904);

// A cell of type "d" holds an ISO 8601 date, time or both ("2021-01-01T10:10:10"): its serial
// number in the workbook's date system, and the text the sheet shows for it where its style gives
// no date or time format ("2021-01-01 10:10:10", "2021-01-01", "10:10:10"). nullopt when the value
// is no such date.
struct IsoDate
{
    double serial = 0;
    QString text;
};
std::optional<IsoDate> isoDate(const QString &value, bool date1904);

// The format code of a built-in format id that shows a date or time, as a Chinese spreadsheet
// program shows it; empty for other ids.
QString builtInDateFormat(int id);

} // namespace platform::xlsx
