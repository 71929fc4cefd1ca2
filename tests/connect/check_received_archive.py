"""Checks what the recipient of the item sent through the connection receives:
one attachment, "Compressed Attachments", a ZIP archive holding the item's two
files with their contents."""
import pathlib
import sys
import zipfile

received = pathlib.Path(sys.argv[1])
lines = (received / "attachments.txt").read_text(encoding="utf-8").splitlines()
assert lines == ["1\tCompressed Attachments\tattachment.ZIP"], lines
with zipfile.ZipFile(received / "1" / "attachment.ZIP") as archive:
    assert archive.testzip() is None
    contents = {name: archive.read(name) for name in archive.namelist()}
assert contents == {"a.txt": b"alpha alpha alpha alpha", "b.doc": b"bravo bravo bravo bravo"}, contents
print("received:", sorted(contents))
