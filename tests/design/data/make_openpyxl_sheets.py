#!/usr/bin/env python3
"""Makes the openpyxl fixtures of formula sheets as users bring them:
dates-openpyxl.xlsx (specifications typed as dates, shown through date formats),
hidden-first-openpyxl.xlsx (an old formula sheet hidden in front of the visible one),
merged-openpyxl.xlsx (框料 merged over A3:A4, rows and a second type below),
truncated-openpyxl.xlsx (merged-openpyxl.xlsx cut at 60 %, as a stopped download leaves it),
formula-name-openpyxl.xlsx (a type name in column A given as a formula, stored without its result),
merged-below-openpyxl.xlsx (框料 merged over A3:A6 on a sheet whose last written row is 4),
serial-dates-openpyxl.xlsx (the serials 0 and 60 through date formats, dates stored as ISO text and
the system's long date format [$-F800]) and
empty-shared-string-openpyxl.xlsx (a material key (规格) stored as a shared string cell with an empty
value, <c t="s"><v/></c>, as some writers leave an empty cell; openpyxl writes text inline, so the
cell is edited into that form after saving).
Run with Debian's python3-openpyxl: /usr/bin/python3 make_openpyxl_sheets.py"""
import datetime
import os
import re
import zipfile

import openpyxl
from openpyxl.styles.numbers import BUILTIN_FORMATS

HERE = os.path.dirname(os.path.abspath(__file__))


def save(book, name):
    book.save(os.path.join(HERE, name))


XC = ["型材名称", "型材规格", "数量", "计算公式"]


def formula_book(rows, **options):
    """A workbook whose first sheet, 公式, holds the rows."""
    book = openpyxl.Workbook(**options)
    sheet = book.active
    sheet.title = "公式"
    for row in rows:
        sheet.append(row)
    return book, sheet


def dates():
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "公式"
    sheet.append(["门窗名称：日期窗", 101])
    sheet.append(["型材名称", "型材规格", "数量", "计算公式"])
    rows = [
        ("框料", datetime.date(2024, 5, 3), "yyyy-mm-dd"),   # the sheet shows 2024-05-03
        ("扇料", datetime.date(2024, 5, 3), "yyyy/m/d"),     # 2024/5/3
        ("中梃", datetime.date(2024, 5, 3), "m/d/yy"),       # 5/3/24
        ("压线", datetime.date(2024, 5, 3), BUILTIN_FORMATS[14]),  # built-in 14: 2024/5/3
        ("拼料", datetime.date(2024, 5, 3), 'yyyy"年"m"月"d"日"'),  # 2024年5月3日
        ("角码", datetime.datetime(2024, 5, 3, 8, 30), "yyyy-mm-dd hh:mm"),  # 2024-05-03 08:30
    ]
    for name, value, fmt in rows:
        sheet.append([name, value, 2, "B"])
        sheet.cell(row=sheet.max_row, column=2).number_format = fmt
    sheet.append(["钢衬", 45415, 1, "H"])  # a plain number stays a number
    save(book, "dates-openpyxl.xlsx")


def hidden_first():
    book = openpyxl.Workbook()
    old = book.active
    old.title = "旧门窗"
    old.append(["门窗名称：旧型", 1])
    sheet = book.create_sheet("公式")
    sheet.append(["门窗名称：新型", 2])
    sheet.append(["型材名称", "型材规格", "数量", "计算公式"])
    sheet.append(["框料", "60-01", 2, "B"])
    book.active = 1
    old.sheet_state = "hidden"
    save(book, "hidden-first-openpyxl.xlsx")


def merged():
    book, sheet = formula_book([
        ["门窗名称：推拉窗", 101],
        XC,
        ["框料", "60-01", 2, "B"],
        [None, "60-01", 2, "H"],          # under the merged 框料
        ["扇料", "60-02", 4, "H/2"],
        ["型钢名称", "型钢规格", "数量", "计算公式"],
        ["钢衬", "G-20", 2, "B-100"],
        ["板材名称", "数量", "长公式", "宽公式"],
        ["白玻", 2, "B/2-10", "H-20"],
        ["配件名称", "配件规格", "数量", "单位"],
        ["执手", "ZS", 1, "个"],
        ["门窗名称：平开窗", 102],
        XC,
        ["框料", "60-01", 2, "B"],
    ])
    sheet.merge_cells("A3:A4")
    save(book, "merged-openpyxl.xlsx")


def truncated():
    with open(os.path.join(HERE, "merged-openpyxl.xlsx"), "rb") as f:
        data = f.read()
    with open(os.path.join(HERE, "truncated-openpyxl.xlsx"), "wb") as f:
        f.write(data[: len(data) * 60 // 100])


def formula_name():
    book, _ = formula_book([
        ["门窗名称：推拉窗", 101],
        XC,
        ["框料", "60-01", 2, "B"],
        ['="门窗名称："&"平开窗"', 102],  # openpyxl stores the formula alone
        XC,
        ["框料", "60-01", 2, "B"],
    ])
    save(book, "formula-name-openpyxl.xlsx")


def merged_below():
    book, sheet = formula_book([
        ["门窗名称：推拉窗", 101],
        XC,
        ["框料", "60-01", 2, "B"],
        [None, "60-01", 2, "H"],
    ])
    sheet.merge_cells("A3:A6")  # two rows further down than anything written
    save(book, "merged-below-openpyxl.xlsx")


def serial_dates():
    # iso_dates: dates are written as cells of type "d" holding ISO text.
    book, sheet = formula_book([["门窗名称：日期窗", 101], XC], iso_dates=True)
    rows = [
        ("框料", 0, "yyyy-mm-dd"),                               # the sheet shows 1900-01-00
        ("扇料", 60.333333333333336, "yyyy-mm-dd hh:mm"),       # 1900-02-29 08:00
        ("中梃", datetime.datetime(2021, 1, 1, 10, 10, 10), "yyyy-mm-dd h:mm:ss"),  # 2021-01-01 10:10:10
        ("压线", datetime.date(2024, 5, 3), "yyyy/m/d"),         # 2024/5/3
        ("拼料", datetime.date(2024, 5, 3), r"[$-F800]dddd\,\ mmmm\ dd\,\ yyyy"),  # 2024年5月3日
    ]
    for name, value, fmt in rows:
        sheet.append([name, value, 2, "B"])
        sheet.cell(row=sheet.max_row, column=2).number_format = fmt
    save(book, "serial-dates-openpyxl.xlsx")


def empty_shared_string():
    book, _ = formula_book([
        ["门窗名称：推拉窗", 101],
        XC,
        ["框料", "空规格", 2, "B"],
        ["扇料", "60-02", 4, "H/2"],
    ])
    path = os.path.join(HERE, "empty-shared-string-openpyxl.xlsx")
    book.save(path)
    # B3 becomes a shared string cell without a value: <c r="B3" t="s"><v/></c>.
    with zipfile.ZipFile(path) as z:
        parts = {info: z.read(info.filename) for info in z.infolist()}
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in parts.items():
            if info.filename == "xl/worksheets/sheet1.xml":
                data, n = re.subn(rb'<c r="B3"([^>]*) t="inlineStr"([^>]*)><is>.*?</is></c>',
                                  rb'<c r="B3"\1 t="s"\2><v/></c>', data)
                assert n == 1
            z.writestr(info, data)


dates()
hidden_first()
merged()
truncated()
formula_name()
merged_below()
serial_dates()
empty_shared_string()
