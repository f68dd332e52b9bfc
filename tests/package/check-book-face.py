#!/usr/bin/python3
"""Reads a Leafbook's stub copy with Python's pefile, a reader independent of ours, and checks
what the builder gave it: the version strings and numbers, the icon group's entries and each
image's bytes against the icon file, the checksum over the whole book, and every section of the
stub other than the resources byte for byte.

  check-book-face.py BOOK STUB ICON NAME=VALUE...

ICON is the icon file the book must carry, or - for the stub's own icon. NAME=VALUE pairs are the version strings expected (ProductName=..., CompanyName=...); a name
given with no value must be absent. Exit code 0 when all holds, 1 with the differences."""
import struct
import sys

import pefile

RT_ICON = 3
RT_GROUP_ICON = 14


def icon_file_images(path):
    data = open(path, "rb").read()
    if data.startswith(b"\x89PNG"):
        return [data]
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    assert kind == 1, "not an icon file"
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[offset:offset + size])
    return images


def resources_of(pe, type_id):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == type_id:
            return entry.directory.entries
    return []


def data_of(pe, name_entry):
    leaf = name_entry.directory.entries[0].data.struct
    return pe.get_data(leaf.OffsetToData, leaf.Size)


def main():
    book, stub, icon = sys.argv[1:4]
    expected = dict(arg.split("=", 1) for arg in sys.argv[4:])
    problems = []
    pe = pefile.PE(book)
    original = pefile.PE(stub)

    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                if table.LangID.lower() != b"000004b0":
                    problems.append("string table %r is not language neutral Unicode" % table.LangID)
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    for name, value in expected.items():
        if value == "" and name in strings:
            problems.append("%s should be absent, is %r" % (name, strings[name]))
        elif value != "" and strings.get(name) != value:
            problems.append("%s is %r, not %r" % (name, strings.get(name), value))
    version = expected.get("ProductVersion", "")
    numbers = [int(part) for part in version.split(" ")[0].split(".")[:4] if part.isdigit()]
    numbers += [0] * (4 - len(numbers))
    fixed = pe.VS_FIXEDFILEINFO[0]
    if (fixed.FileVersionMS, fixed.FileVersionLS) != ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3]):
        problems.append("FileVersion numbers %x.%x, not %r" % (fixed.FileVersionMS, fixed.FileVersionLS, numbers))

    if icon == "-":
        stub_groups = resources_of(original, RT_GROUP_ICON)
        stub_icons = {entry.id: entry for entry in resources_of(original, RT_ICON)}
        group = data_of(original, stub_groups[0])
        images = [data_of(original, stub_icons[struct.unpack_from("<H", group, 6 + 14 * i + 12)[0]])
                  for i in range(struct.unpack_from("<H", group, 4)[0])]
    else:
        images = icon_file_images(icon)
    groups = resources_of(pe, RT_GROUP_ICON)
    if not groups:
        problems.append("no icon group")
    else:
        group = data_of(pe, groups[0])
        count = struct.unpack_from("<H", group, 4)[0]
        if count != len(images):
            problems.append("the icon group names %d images, the icon file holds %d" % (count, len(images)))
        icons = {entry.id: entry for entry in resources_of(pe, RT_ICON)}
        if len(icons) != count:
            problems.append("%d icon images for a group of %d" % (len(icons), count))
        for i in range(min(count, len(images))):
            size, number = struct.unpack_from("<IH", group, 6 + 14 * i + 8)
            if number not in icons:
                problems.append("the group names image %d, which is missing" % number)
            elif data_of(pe, icons[number]) != images[i] or size != len(images[i]):
                problems.append("image %d differs from the icon file's image %d" % (number, i + 1))

    if pe.OPTIONAL_HEADER.CheckSum != pe.generate_checksum():
        problems.append("checksum %08x, the file's is %08x" % (pe.OPTIONAL_HEADER.CheckSum, pe.generate_checksum()))

    def sections(image):
        return {s.Name.rstrip(b"\0").decode(): s.get_data() for s in image.sections}
    before, after = sections(original), sections(pe)
    resources = ".rsrc"
    for name, data in before.items():
        if name != resources and after.get(name) != data:
            problems.append("section %s changed" % name)

    for problem in problems:
        print("FAILED: %s: %s" % (book, problem))
    if not problems:
        print("%s: %d version strings, %d icon images, checksum %08x, %d other sections unchanged" %
              (book, len(strings), len(images), pe.OPTIONAL_HEADER.CheckSum, len(before) - 1))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
