"""The version resource of a Windows binary, read from the file itself (its
PE resource directory), as Windows Installer's file-versioning rules read it.

file_version(path) -> ("a.b.c.d", [language id, ...])
"""
import struct

RT_VERSION = 16
FIXED_SIGNATURE = 0xFEEF04BD
RESOURCE_DIRECTORY = 2


class NotVersioned(Exception):
    pass


def _sections(data):
    if data[:2] != b"MZ":
        raise NotVersioned("not a Windows binary")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotVersioned("not a Windows binary")
    count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + {0x10B: 96, 0x20B: 112}[magic]
    rva, size = struct.unpack_from("<II", data, directories + 8 * RESOURCE_DIRECTORY)
    table = optional + optional_size
    sections = [struct.unpack_from("<8xIIII", data, table + 40 * i) for i in range(count)]
    return rva, size, sections


def _file_offset(sections, rva):
    for virtual_size, address, raw_size, raw_pointer in sections:
        if address <= rva < address + max(virtual_size, raw_size):
            return raw_pointer + rva - address
    raise NotVersioned(f"the address {rva:#x} lies in no section")


def _entries(data, directory):
    named, ids = struct.unpack_from("<12xHH", data, directory)
    for i in range(named + ids):
        yield struct.unpack_from("<II", data, directory + 16 + 8 * i)


def _version_block(data):
    """The bytes of the first RT_VERSION resource."""
    rva, size, sections = _sections(data)
    if not size:
        raise NotVersioned("no resources")
    root = _file_offset(sections, rva)
    offset = root
    # Type, name, language: the first entry of each level below RT_VERSION.
    for level in range(3):
        entries = list(_entries(data, offset))
        if level == 0:
            entries = [e for e in entries if e[0] == RT_VERSION]
        if not entries:
            raise NotVersioned("no version resource")
        target = entries[0][1]
        if bool(target & 0x80000000) != (level < 2):
            raise NotVersioned("a malformed resource directory")
        offset = root + (target & 0x7FFFFFFF)
    data_rva, data_size = struct.unpack_from("<II", data, offset)
    start = _file_offset(sections, data_rva)
    return data[start:start + data_size]


def _align(n):
    return (n + 3) & ~3


def _block(data, offset):
    """One VS_VERSIONINFO-style block: its key, its value's bytes, its children's offsets."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    value_start = _align(key_end + 2)
    # A text value counts its length in characters.
    value_end = value_start + value_length * (2 if kind == 1 else 1)
    children = []
    child = _align(value_end)
    while child < end:
        children.append(child)
        child = _align(child + struct.unpack_from("<H", data, child)[0])
    return key, data[value_start:value_end], children


def file_version(path):
    with open(path, "rb") as f:
        data = f.read()
    block = _version_block(data)
    key, value, children = _block(block, 0)
    if key != "VS_VERSION_INFO" or len(value) < 16 or struct.unpack_from("<I", value)[0] != FIXED_SIGNATURE:
        raise NotVersioned("no fixed file information")
    ms, ls = struct.unpack_from("<8xII", value)
    version = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    languages = []
    for child in children:
        child_key, _, variables = _block(block, child)
        if child_key != "VarFileInfo":
            continue
        for variable in variables:
            name, pairs, _ = _block(block, variable)
            if name == "Translation":
                languages += [struct.unpack_from("<H", pairs, i)[0] for i in range(0, len(pairs) - 3, 4)]
    return version, languages
