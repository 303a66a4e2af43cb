#!/usr/bin/env python3
"""Makes piece-list files (.DDD) as users write them in text editors and spreadsheets:
typo.DDD (a letter O for a zero in line 7, GBK), fullwidth.DDD (full-width digits from a Chinese
input method, UTF-8 with a byte-order mark as Notepad saves it), header.DDD (a heading line, as a
spreadsheet saves CSV), utf16.DDD and utf16-nobom.DDD (Notepad's "Unicode": UTF-16 LE with and
without its mark), trailing.DDD (a last length with no quantity), huge.DDD (a count of
99 999 999 999), undecided.DDD (a word where a length stands) and comma-ends.DDD (commas at the
ends of lines, mixed with line pairs). Run: python3 make_ddd_files.py"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, text, encoding):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(text.replace("\n", "\r\n").encode(encoding))


write("typo.DDD", "1200\n2\n800\n5\n1500\n3\n12OO\n4\n600\n1\n", "gbk")
write("fullwidth.DDD", "1200\n2\n１２００\n3\n800\n5\n", "utf-8-sig")
write("header.DDD", "长度,数量\n1200,2\n800,5\n", "gbk")
write("utf16.DDD", "1200\n2\n800\n5\n", "utf-16")  # little-endian with its mark
write("utf16-nobom.DDD", "1200\n2\n800\n5\n", "utf-16-le")
write("trailing.DDD", "1200\n2\n800\n5\n1500\n", "gbk")
write("huge.DDD", "1200\n99999999999\n800\n5\n", "gbk")
write("undecided.DDD", "1200\n2\n待定\n3\n800\n5\n", "gbk")
write("comma-ends.DDD", "1200,\n2\n800,5\n", "gbk")
