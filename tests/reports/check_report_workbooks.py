"""Reads the report workbooks that the report workbook test wrote, with openpyxl as an
independent reader: record values and their cell types, totals below the records."""
import sys

import openpyxl


def check(path, expected):
    sheet = openpyxl.load_workbook(path)["Sheet1"]
    failures = []
    for address, value in expected.items():
        got = sheet[address].value
        if isinstance(value, float):
            ok = isinstance(got, (int, float)) and abs(got - value) < 1e-9
        else:
            ok = got == value
        if not ok:
            failures.append(f"{path} {address}: {got!r}, expected {value!r}")
    return failures


def main(summary, detail):
    failures = check(summary, {
        "A1": "库存汇总报表",
        # Rows 6 to 10 in name order; money printed as count x average price.
        "A6": 1.0, "B6": "Bolt", "C6": "M10", "D6": "件", "E6": 12.0, "F6": 5.17, "G6": 62.0,
        "K6": 1.0, "L6": 7.0, "N6": 11.0, "P6": 56.83,
        "B7": "Nut <M8>", "B8": "apple", "F8": "/", "I8": "/", "O8": "/",
        "B9": "垫片", "C9": "Φ8", "N9": -2.0, "O9": 3.67, "P9": -7.33,
        "A10": 5.0, "B10": "螺丝",
        # The template row is cleared, the totals moved below it.
        "B11": None, "A12": "合计", "E12": 37.0, "G12": 134.0, "H12": 6.0, "J12": 20.0,
        "K12": 12.0, "M12": 79.0, "N12": 31.0, "P12": 113.5,
        "A13": "制表人：系统管理员",
    })
    failures += check(detail, {
        "A1": "出入库明细报表",
        "A5": "2024-02-10", "B5": "采购入库", "C5": "G001", "D5": "螺丝", "G5": 10.0, "H5": 4.0,
        "I5": 40.0, "J5": "D1", "K5": "P-1", "L5": "系统管理员", "M5": "甲公司",
        "L12": "Unknow:99", "M10": "O'Brien & Co",
        "A15": "合计", "G15": 130.0, "I15": 10151.0,
    })
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
