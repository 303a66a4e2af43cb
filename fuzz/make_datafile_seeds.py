#!/usr/bin/env python3
"""Makes the seeds of fuzz_datafile with Python's sqlite3 module: small database files as a start
may find them as cl.mdb (sound, without a version mark, without a table, of a newer version,
with page 1 damaged behind an intact header or reading as an empty table list, with an unreadable
schema entry, empty).

    python3 fuzz/make_datafile_seeds.py     (writes fuzz/corpus/fuzz_datafile/)
"""
import os
import sqlite3

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "fuzz_datafile")


def make(name, mark, tables=True, after=None):
    path = os.path.join(OUT, name)
    if os.path.exists(path):
        os.remove(path)
    c = sqlite3.connect(path)
    c.execute("PRAGMA page_size = 512")
    if tables:
        c.execute('CREATE TABLE "工程" ("编号" INTEGER, "工程名称" TEXT COLLATE NOCASE)')
        c.execute('INSERT INTO "工程" VALUES (1, ?)', ("东厂",))
        c.execute('CREATE INDEX "ix_工程" ON "工程" ("编号")')
    c.execute("PRAGMA user_version = %d" % mark)
    c.commit()
    if after:
        after(c)
    c.close()
    return path


def broken_schema(c):
    c.execute("PRAGMA writable_schema = ON")
    c.execute("UPDATE sqlite_master SET sql = 'CREATE TABLE (' WHERE name = '工程'")
    c.commit()


os.makedirs(OUT, exist_ok=True)
make("sound.mdb", 1)
make("unmarked.mdb", 0)
make("newer.mdb", 2)
make("notables.mdb", 3, tables=False)
make("schema.mdb", 1, after=broken_schema)
page1 = make("page1.mdb", 1)
with open(page1, "r+b") as f:
    f.seek(100)
    f.write(b"\x5a" * 400)
# Page 1 a well-formed leaf without a cell: the table list reads empty, the rows' pages remain.
emptylist = make("emptylist.mdb", 1)
with open(emptylist, "r+b") as f:
    f.seek(100)
    f.write(bytes([0x0D, 0, 0, 0, 0, 0x02, 0x00]) + bytes(512 - 107))
open(os.path.join(OUT, "empty.mdb"), "wb").close()
