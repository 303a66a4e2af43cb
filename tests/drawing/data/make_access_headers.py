#!/usr/bin/env python3
"""Makes jet.mdb and ace.accdb: 4 KB files that begin as Access databases do (the Jet 3/4 page
header with "Standard Jet DB", and the ACE form with "Standard ACE DB" at offset 4), the rest of the
first page as zeros. Only the header matters to the import, which must recognise and name them.
Run: python3 make_access_headers.py"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

for name, signature, version in (("jet.mdb", b"Standard Jet DB", 1), ("ace.accdb", b"Standard ACE DB", 2)):
    page = bytearray(4096)
    page[0:4] = b"\x00\x01\x00\x00"
    page[4:4 + len(signature)] = signature
    page[0x14] = version  # the engine version byte
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(page)
