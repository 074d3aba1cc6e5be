#!/usr/bin/env python3
"""Makes the compressed-page seeds from the shipped levels: for each of the given .drawio files,
seeds/diagram/<name>.compressed.drawio (the document with its page stored as draw.io compresses
it) and seeds/diagram_page/<name>.deflate (the raw deflate stream inside that page)."""
import base64, pathlib, re, sys, urllib.parse, zlib

here = pathlib.Path(__file__).resolve().parent
for source in map(pathlib.Path, sys.argv[1:]):
    text = source.read_text(encoding="utf-8")
    model = re.search(r"<mxGraphModel.*</mxGraphModel>", text, re.S).group(0)
    # encodeURIComponent, then raw deflate, as draw.io stores a compressed page.
    quoted = urllib.parse.quote(model, safe="-_.!~*'()")
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(quoted.encode()) + packer.flush()
    page = re.sub(r"(<diagram[^>]*>).*(</diagram>)",
                  lambda m: m.group(1) + base64.b64encode(packed).decode() + m.group(2), text,
                  flags=re.S)
    (here / "diagram").mkdir(exist_ok=True)
    (here / "diagram_page").mkdir(exist_ok=True)
    (here / "diagram" / f"{source.stem}.compressed.drawio").write_text(page, encoding="utf-8")
    (here / "diagram_page" / f"{source.stem}.deflate").write_bytes(packed)
