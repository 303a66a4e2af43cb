#!/usr/bin/env python3
"""Makes the DXF fixtures with ezdxf (Debian's python3-ezdxf 0.18): the same window drawn in four
files of different versions and encodings, each holding a LINE, an LWPOLYLINE (a POLYLINE in R12,
which has no LWPOLYLINE), a DIMENSION, an ARC and a TEXT.
- r12-ansi936.dxf: R12 in the Chinese code page, the Chinese texts as GBK bytes;
- r12-ansi1252.dxf: R12 in the Western code page: the Chinese texts as \\U+ escapes, the TEXT's
  degree sign as the byte B0;
- r2000-escapes.dxf: R2000 in the Western code page, a dimension text with \\U+ escapes and %%d;
- r2018-utf8.dxf: R2018, UTF-8 although its header names the Chinese code page.

Files as CAD shows them (dimension texts, shapes, what CAD hides, limits):
- dims-measured.dxf: R2000, linear and aligned dimensions drawn into their blocks (render()), texts
  "窗宽<>", "" and "<>", one with MTEXT codes and one whose style adds "mm" to what its block shows;
  ezdxf 0.18 leaves "<>" in a block's text where CAD writes the measurement (as in the four window
  files above), so here the script writes there what CAD writes;
- dims-untexted.dxf: R2000 without $DIMDEC, dimensions without blocks and without texts, measured
  by their points or by group 42;
- dims-mtext.dxf: R2000 with $DIMDEC 2, dimensions without blocks whose texts hold MTEXT codes and
  %% codes;
- other-dims.dxf: angular, three-point angular, ordinate, radius and diameter dimensions beside one
  linear dimension;
- polylines.dxf: a closed rectangle, one with a repeated closing vertex, an open three-sided frame,
  an arched frame, an L shape, a tilted and a diamond four-corner shape, an old-style POLYLINE
  rectangle and an arched old-style POLYLINE;
- hidden.dxf: lines on a frozen layer and on a layer switched off, entities in paper space;
- after-eof.dxf: one line, then text after "0 EOF";
- many.dxf: 400 lines and 365 dimensions, beyond what a drawing holds;
- binary.dxf: one line in a binary DXF;
- arched-slivers.dxf: arched edges that cross angle 0 a hair away from one end: a 32 degree edge of
  radius 2.27 whose first piece is 0.0002 rad, and a clockwise one whose last piece is as short;
- tilted.dxf: polylines in planes other than the drawing's: seen from below (extrusion (0, 0, -1)),
  an LWPOLYLINE frame with an arched head and an old-style POLYLINE rectangle at an elevation; an
  LWPOLYLINE rectangle in a plane tilted by 60 degrees about X; an arched one in that plane;
- dims-inserted-text.dxf: dimensions whose blocks hold their texts in a block inserted there
  ("1504,68", "%%c130 H7 f9"), and one whose text lies a further block down;
- outside.dxf: a frame 1000 x 1400 with its width dimension at y = -200, below the drawing area.
Run: /usr/bin/python3 make_dxf_fixtures.py [file ...]   (no file: all of them)"""
import math
import os
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def make(version, encoding, dimension_text, name):
    doc = ezdxf.new(version)
    # Saving names the encoding's code page in $DWGCODEPAGE; R2007 and later are written in UTF-8
    # whatever it is.
    doc.encoding = encoding
    msp = doc.modelspace()
    msp.add_line((750, 0), (750, 1800))
    frame = [(0, 0), (1500, 0), (1500, 1800), (0, 1800)]
    if version == "R12":
        msp.add_polyline2d(frame, close=True)
    else:
        msp.add_lwpolyline(frame, close=True)
    msp.add_linear_dim(base=(0, -400), p1=(0, 0), p2=(1500, 0), text=dimension_text).render()
    msp.add_arc((750, 900), 200, 0, 90)
    msp.add_text("角度90°", dxfattribs={"height": 50}).set_placement((100, 100))
    doc.saveas(os.path.join(HERE, name))


def shown_text(dim, text):
    """Writes into a rendered dimension's block the text CAD shows there."""
    block = dim.dimension.get_geometry_block()
    for e in block:
        if e.dxftype() == "MTEXT":
            e.text = text


def dims_measured(name):
    doc = ezdxf.new("R2000")
    doc.encoding = "gbk"
    doc.header["$DIMDEC"] = 0
    msp = doc.modelspace()
    d = msp.add_linear_dim(base=(0, -400), p1=(0, 0), p2=(1500, 0), text="窗宽<>", dimstyle="Standard")
    d.render()
    shown_text(d, "窗宽1500")
    msp.add_linear_dim(base=(-400, 0), p1=(0, 0), p2=(0, 1800), angle=90, dimstyle="Standard").render()
    msp.add_aligned_dim(p1=(0, 0), p2=(300, 400), distance=100, text="<>", dimstyle="Standard").render()
    d = msp.add_linear_dim(base=(0, 2200), p1=(0, 1800), p2=(1200, 1800),
                           text="{\\fSimSun|b0|i0|c134|p2;宽度}<>", dimstyle="Standard")
    d.render()
    shown_text(d, "{\\fSimSun|b0|i0|c134|p2;宽度}1200")
    # A suffix from the dimension's style: the block shows "1500mm", the points measure 1500.
    msp.add_linear_dim(base=(0, -700), p1=(0, 0), p2=(1500, 0), dimstyle="Standard",
                       override={"dimpost": "<>mm"}).render()
    doc.saveas(os.path.join(HERE, name))


def dimension(msp, p13, p14, p10, text=None, angle=None, dimtype=0, measurement=None):
    """A dimension as some programs write it: without a block."""
    attribs = dict(defpoint=p10, defpoint2=p13, defpoint3=p14, dimtype=dimtype, dimstyle="Standard",
                   text_midpoint=((p13[0] + p14[0]) / 2, p10[1] + 20))
    if text is not None:
        attribs["text"] = text
    if angle is not None:
        attribs["angle"] = angle
    if measurement is not None:
        attribs["actual_measurement"] = measurement
    return msp.new_entity("DIMENSION", attribs)


def dims_untexted(name):
    doc = ezdxf.new("R2000")
    del doc.header["$DIMDEC"]
    msp = doc.modelspace()
    dimension(msp, (0, 0), (1000, 50), (0, -400))                       # horizontal: 1000
    dimension(msp, (0, 0), (30, 1800), (-400, 0), angle=90)            # vertical: 1800
    dimension(msp, (0, 0), (300, 400), (100, -100), dimtype=1)         # aligned: 500
    dimension(msp, (0, 0), (1000 / 3, 0), (0, -200))                   # 333.3333
    dimension(msp, (0, 0), (700, 0), (0, -600), measurement=-1)        # a writer's -1: measured, 700
    dimension(msp, (0, 0), (700, 0), (0, -800), measurement=699.5)     # group 42 taken
    doc.saveas(os.path.join(HERE, name))


def dims_mtext(name):
    doc = ezdxf.new("R2000")
    doc.encoding = "gbk"
    doc.header["$DIMDEC"] = 2
    msp = doc.modelspace()
    dimension(msp, (0, 0), (1500, 0), (0, -400), text="{\\fSimSun|b0|i0|c134|p2;宽度}<>")
    dimension(msp, (0, 0), (0, 1234.567), (-400, 0), angle=90, text="\\A1;高度<>")
    dimension(msp, (0, 0), (260, 0), (0, -600), text="\\fFangSong_GB2312;260")
    dimension(msp, (0, 0), (20, 0), (0, -800), text="%%c<>")
    dimension(msp, (0, 0), (90, 0), (0, -1000), text="90%%d %%p0.5")
    dimension(msp, (0, 0), (1500, 0), (0, -1200), text="<>\\S+0.2^-0.1;")
    dimension(msp, (0, 0), (1500, 0), (0, -1400), text="窗宽\\P<>")
    dimension(msp, (0, 0), (1500, 0), (0, -1600), text=" ")          # a blank: no text shown
    doc.saveas(os.path.join(HERE, name))


def other_dims(name):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_linear_dim(base=(0, -400), p1=(0, 0), p2=(1500, 0), dimstyle="Standard").render()
    msp.add_angular_dim_2l(base=(800, 800), line1=((0, 0), (1000, 0)), line2=((0, 0), (700, 700)),
                           dimstyle="Standard").render()
    msp.add_angular_dim_3p(base=(500, 500), center=(0, 0), p1=(1000, 0), p2=(0, 1000),
                           dimstyle="Standard").render()
    msp.add_ordinate_x_dim(feature_location=(300, 0), offset=(0, -200), dimstyle="Standard").render()
    msp.add_ordinate_y_dim(feature_location=(0, 300), offset=(-200, 0), dimstyle="Standard").render()
    msp.add_radius_dim(center=(2000, 2000), radius=300, angle=45, dimstyle="Standard").render()
    msp.add_diameter_dim(center=(3000, 2000), radius=300, angle=45, dimstyle="Standard").render()
    doc.saveas(os.path.join(HERE, name))


def polylines(name):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (1500, 0), (1500, 1800), (0, 1800)], close=True)           # rectangle
    msp.add_lwpolyline([(2000, 0), (2600, 0), (2600, 900), (2000, 900), (2000, 0)])         # repeated end
    msp.add_lwpolyline([(0, 2000), (0, 4100), (900, 4100), (900, 2000)])                    # door frame
    # A frame with a semicircular head: the bulge of 1 on the top edge.
    msp.add_lwpolyline([(3000, 0, 0), (4000, 0, 0), (4000, 1500, 1), (3000, 1500, 0)], format="xyb",
                       close=True)
    msp.add_lwpolyline([(5000, 0), (6000, 0), (6000, 500), (5500, 500), (5500, 1000), (5000, 1000)],
                       close=True)                                                           # L shape
    msp.add_lwpolyline([(7000, 0), (7800, 100), (7700, 900), (6900, 800)], close=True)      # tilted
    msp.add_lwpolyline([(9000, 0), (9500, 500), (9000, 1000), (8500, 500)], close=True)     # diamond
    msp.add_polyline2d([(0, 5000), (600, 5000), (600, 5400), (0, 5400)], close=True)       # old rectangle
    # An old-style polyline with an arched side: a half circle out to the right, across the line
    # from its centre towards +X.
    arched = msp.add_polyline2d([(1000, 5000), (1600, 5000), (1600, 5600), (1000, 5600)], close=True)
    arched.vertices[1].dxf.bulge = 1
    doc.saveas(os.path.join(HERE, name))


def hidden(name):
    doc = ezdxf.new("R2000")
    doc.layers.add("GLASS").freeze()
    doc.layers.add("FRAME").off()
    msp = doc.modelspace()
    msp.add_line((0, 0), (1500, 0))
    msp.add_line((0, 100), (1500, 100), dxfattribs={"layer": "GLASS"})
    msp.add_line((0, 200), (1500, 200), dxfattribs={"layer": "glass"})
    msp.add_lwpolyline([(0, 0), (1500, 0), (1500, 1800), (0, 1800)], close=True, dxfattribs={"layer": "FRAME"})
    paper = doc.layout("Layout1")
    paper.add_line((0, 0), (297, 0))
    paper.add_lwpolyline([(0, 0), (297, 0), (297, 210), (0, 210)], close=True)
    paper.add_text("图框")
    doc.saveas(os.path.join(HERE, name))


def after_eof(name):
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1500, 0))
    path = os.path.join(HERE, name)
    doc.saveas(path)
    # What some programs leave after the end: text, and the end-of-file byte of old systems.
    with open(path, "ab") as f:
        f.write(b"ignore\r\nthis\r\n\x1a")


def many(name):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for i in range(400):
        msp.add_line((0, i * 10), (1500, i * 10))
    for i in range(365):
        dimension(msp, (0, 0), (1500, 0), (0, -400 - i * 10), text="<>")
    doc.saveas(os.path.join(HERE, name))


def binary(name):
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1500, 0))
    doc.saveas(os.path.join(HERE, name), fmt="bin")


def arched_slivers(name):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    sweep = math.radians(32)
    bulge = math.tan(sweep / 4)

    def at(centre, radius, angle):
        return centre[0] + radius * math.cos(angle), centre[1] + radius * math.sin(angle)

    # Counter-clockwise from just below angle 0: the first piece 0.0002 rad.
    centre = (3000, 2000)
    a, b = at(centre, 2.27, -0.0002), at(centre, 2.27, sweep - 0.0002)
    msp.add_lwpolyline([(a[0], a[1], bulge), (b[0], b[1], 0)], format="xyb")
    # Clockwise to just below angle 0: the last piece 0.0002 rad.
    centre = (6000, 5000)
    a, b = at(centre, 2.27, sweep - 0.0002), at(centre, 2.27, -0.0002)
    msp.add_lwpolyline([(a[0], a[1], -bulge), (b[0], b[1], 0)], format="xyb")
    doc.saveas(os.path.join(HERE, name))


def tilted(name):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    below = {"extrusion": (0, 0, -1)}
    # Seen from above: the frame (1000, 0)-(2000, 1500), its head a half circle upwards.
    msp.add_lwpolyline([(-1000, 0, 0), (-2000, 0, 0), (-2000, 1500, -1), (-1000, 1500, 0)], format="xyb",
                       close=True, dxfattribs=below)
    # Seen from above: the rectangle (2500, 0)-(3000, 800); its elevation moves it along Z only.
    msp.add_polyline2d([(-2500, 0), (-3000, 0), (-3000, 800), (-2500, 800)], close=True,
                       dxfattribs=dict(below, elevation=(0, 0, 40)))
    # Tilted by 60 degrees about X: seen from above, Y shrinks to half.
    tilt = {"extrusion": (0, -math.sin(math.radians(60)), math.cos(math.radians(60)))}
    msp.add_lwpolyline([(4000, 0), (5000, 0), (5000, 1000), (4000, 1000)], close=True, dxfattribs=tilt)
    msp.add_lwpolyline([(6000, 0, 0), (7000, 0, 1), (7000, 1000, 0)], format="xyb", dxfattribs=tilt)
    doc.saveas(os.path.join(HERE, name))


def dims_inserted_text(name):
    doc = ezdxf.new("R2000")
    doc.header["$DIMDEC"] = 2
    msp = doc.modelspace()

    def text_in_insert(dim, text, depth):
        """Moves the text CAD shows from a rendered dimension's block into a block inserted there,
        `depth` blocks down."""
        block = dim.dimension.get_geometry_block()
        mtext = next(e for e in block if e.dxftype() == "MTEXT")
        outer = block
        for _ in range(depth):
            inner = doc.blocks.new_anonymous_block("U")
            outer.add_blockref(inner.name, (0, 0))
            outer = inner
        outer.add_mtext(text, dxfattribs={"insert": mtext.dxf.insert, "char_height": 2.5})
        block.delete_entity(mtext)

    d = msp.add_linear_dim(base=(100, 1400), p1=(100, 1000), p2=(1604.68, 1000), dimstyle="Standard")
    d.render()
    text_in_insert(d, "1504,68", 1)
    d = msp.add_linear_dim(base=(2000, 1400), p1=(2000, 1000), p2=(2130, 1000), dimstyle="Standard")
    d.render()
    text_in_insert(d, "%%c130 H7 f9", 1)
    d = msp.add_linear_dim(base=(100, 2400), p1=(100, 2000), p2=(1300, 2000), dimstyle="Standard")
    d.render()
    text_in_insert(d, "1200", 2)
    doc.saveas(os.path.join(HERE, name))


def outside(name):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (1000, 0), (1000, 1400), (0, 1400)], close=True)
    msp.add_line((500, 0), (500, 1400))
    msp.add_linear_dim(base=(0, -200), p1=(0, 0), p2=(1000, 0), dimstyle="Standard").render()
    doc.saveas(os.path.join(HERE, name))


FIXTURES = {
    "r12-ansi936.dxf": lambda n: make("R12", "gbk", "宽度<>", n),
    "r12-ansi1252.dxf": lambda n: make("R12", "cp1252", "宽度<>", n),
    "r2000-escapes.dxf": lambda n: make("R2000", "cp1252", "宽度<>%%d", n),
    "r2018-utf8.dxf": lambda n: make("R2018", "gbk", "宽度<>", n),
    "dims-measured.dxf": dims_measured,
    "dims-untexted.dxf": dims_untexted,
    "dims-mtext.dxf": dims_mtext,
    "other-dims.dxf": other_dims,
    "polylines.dxf": polylines,
    "hidden.dxf": hidden,
    "after-eof.dxf": after_eof,
    "many.dxf": many,
    "binary.dxf": binary,
    "arched-slivers.dxf": arched_slivers,
    "tilted.dxf": tilted,
    "dims-inserted-text.dxf": dims_inserted_text,
    "outside.dxf": outside,
}

for fixture in sys.argv[1:] or FIXTURES:
    FIXTURES[fixture](fixture)
