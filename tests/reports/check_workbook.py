"""Reads a workbook that the Excel engine test filled, with openpyxl as an independent reader.
The three-records workbook: values, cell types, merged ranges, formulas and the cached
results that must be gone. The mended-texts workbook: it parses, and its texts read as the
engine mended them."""
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book["Sheet1"]
    expected = {
        "A1": ("ACME", "s"), "A2": ("Title: T1", "s"),
        "A5": ('Bolt <M6> & "nut"', "s"), "B5": (3, "n"), "C5": (12.5, "n"),
        "D5": ("ab\tc", "s"), "F5": ("Ann", "s"),
        "A6": ("Washer", "s"), "B6": (10, "n"), "C6": (0.25, "n"), "D6": (None, "n"),
        "A7": ("Screw", "s"), "B7": ("007", "s"), "C7": (-1.5, "n"), "D7": ("=cmd", "s"),
        "A8": (None, "n"), "F8": ("[$QUOREXCEL:Operator]", "s"), "G8": ("fixed", "s"),
        "A10": ("Total", "s"),
        "B11": ("=SUM(B4:B9)", "f"), "H11": (42, "n"),
    }
    failures = []
    for address, (value, kind) in expected.items():
        cell = sheet[address]
        if cell.value != value or (value is not None and cell.data_type != kind):
            failures.append(f"{address}: {cell.value!r} ({cell.data_type}), expected {value!r} ({kind})")
    merged = sorted(str(r) for r in sheet.merged_cells.ranges)
    if merged != ["A10:C10", "D5:E5", "D6:E6", "D7:E7", "D8:E8"]:
        failures.append(f"merged ranges: {merged}")
    if sheet["A5"].style_id != sheet["A8"].style_id or sheet.row_dimensions[6].height != 24:
        failures.append("record rows do not carry the template row's formats")
    if book["Notes"]["A1"].value != "=Sheet1!B11+'Sheet1'!H11":
        failures.append(f"other sheet's formula: {book['Notes']['A1'].value}")
    cached = openpyxl.load_workbook(path, data_only=True)
    for sheet_name, address in (("Sheet1", "B11"), ("Notes", "A1")):
        if cached[sheet_name][address].value is not None:
            failures.append(f"{sheet_name}!{address} keeps the stale cached value "
                            f"{cached[sheet_name][address].value!r}")
    return report(failures)


def check_mended_texts(path):
    sheet = openpyxl.load_workbook(path)["Sheet1"]
    failures = []
    if sheet["A5"].value != "Bad\ufffd\ufffd\ufffd\ufffdend":
        failures.append(f"A5: {sheet['A5'].value!r}")
    if sheet["D5"].value != "x" * 32767:
        failures.append(f"D5: {len(sheet['D5'].value or '')} characters, expected 32767")
    return report(failures)


def report(failures):
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[2] == "mended-texts":
        sys.exit(check_mended_texts(sys.argv[1]))
    sys.exit(main(sys.argv[1]))
