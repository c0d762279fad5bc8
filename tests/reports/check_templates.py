"""Reads back every page and workbook that ShippedTemplatesTest filled from the shipped
templates: no placeholder text ("[$") may be left in a page, nor in any cell of any sheet of
a workbook (read with openpyxl, as a spreadsheet program would)."""
import os
import sys

import openpyxl

MARKER = "[$"


def page_failures(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    at = text.find(MARKER)
    return [] if at < 0 else [f"{os.path.basename(path)}: {text[at:at + 60]!r}"]


def workbook_failures(path):
    failures = []
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if isinstance(cell.value, str) and MARKER in cell.value:
                    failures.append(f"{os.path.basename(path)} {sheet.title}!{cell.coordinate}: "
                                    f"{cell.value!r}")
    return failures


def main(folder):
    names = sorted(os.listdir(folder))
    failures = [] if names else [f"{folder} holds no outputs"]
    for name in names:
        path = os.path.join(folder, name)
        failures += workbook_failures(path) if name.endswith(".xlsx") else page_failures(path)
    for failure in failures:
        print(failure)
    print(f"{len(names)} outputs read")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
