"""Reads back the pages and workbooks that PrintCheckFiles wrote, with independent readers:
Python's HTML parser for the pages (every value present as text, no element injected, the
money in words right) and openpyxl for the workbooks (numbers numeric, codes as text,
totals equal to the lines)."""
import os
import sys
from html.parser import HTMLParser

import openpyxl

# The elements the templates are made of; a value that became markup adds another.
TEMPLATE_TAGS = {"html", "head", "meta", "title", "style", "body", "div", "span", "h1", "h2",
                 "table", "colgroup", "col", "thead", "tbody", "tr", "th", "td", "script"}


class Page(HTMLParser):
    def __init__(self, text):
        super().__init__()
        self.tags = set()
        self.rows = []
        self.texts = []
        self._cells = None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        if tag == "tr":
            self._cells = []
        elif tag == "td" and self._cells is not None:
            self._cells.append("")

    def handle_endtag(self, tag):
        if tag == "tr" and self._cells is not None:
            self.rows.append([c.replace("\xa0", "").strip() for c in self._cells])
            self._cells = None

    def handle_data(self, data):
        self.texts.append(data.strip())
        if self._cells:
            self._cells[-1] += data


def check_page(folder, name, rows, texts, failures):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        page = Page(f.read())
    if page.tags - TEMPLATE_TAGS:
        failures.append(f"{name}: injected elements {sorted(page.tags - TEMPLATE_TAGS)}")
    body_rows = [r for r in page.rows if r]
    for row in rows:
        if row not in body_rows:
            failures.append(f"{name}: row {row} missing from {body_rows}")
    for text in texts:
        if text not in page.texts:
            failures.append(f"{name}: text {text!r} missing")


def check_cells(book_name, sheet, expected, failures):
    for address, (value, kind) in expected.items():
        cell = sheet[address]
        if cell.value != value or (value is not None and cell.data_type != kind):
            failures.append(f"{book_name} {address}: {cell.value!r} ({cell.data_type}), "
                            f"expected {value!r} ({kind})")


def column_sum(sheet, column, first, last):
    return round(sum(sheet[f"{column}{r}"].value for r in range(first, last + 1)), 2)


def main(folder):
    failures = []
    check_page(folder, "document.htm",
               [["1", "007", "螺丝", "M6", "个", "3.00", "2.50", "7.50"],
                ["2", "", "<b>&", "", "", "1.00", "-20.00", "-20.00"],
                ["3", "G003", "垫片", "Φ8", "片", "2.00", "1.00", "2.00"],
                ["合\u3000计", "6.00", "", "-10.50"]],
               ["负壹拾圆伍角整", "星光<b>&商贸", "RK/2024<01>", "急件 & \"加急\"", "甲公司"],
               failures)
    check_page(folder, "goods.htm",
               [["007", "螺丝", "M6", "个", "10.00", "2.50", "25.00", "五金", ""],
                ["G2", "<b>&", "无", "个", "-2.00", "3.00", "-6.00", "五金", ""]],
               ["货品清单", "共 2 种货品", "星光<b>&商贸"], failures)
    document_rows = [["RK-1", "2024-03-05", "采购入库", "", "3.00", "100.00", "<b>&", "管理员", "已收"],
                     ["007", "2024-03-05", "采购入库", "", "3.00", "-30.50", "<b>&", "管理员", "未收"]]
    check_page(folder, "documents.htm", document_rows, ["69.50", "-30.50", "100.00"], failures)
    check_page(folder, "company-documents.htm", document_rows,
               ["甲公司", "供应商", "北京路1号", "69.50"], failures)

    book = openpyxl.load_workbook(os.path.join(folder, "document.xlsx"))
    sheet = book.active
    check_cells("document.xlsx", sheet, {
        "A1": ("星光<b>&商贸", "s"), "A2": ("入库单(采购入库)", "s"), "B3": ("RK/2024<01>", "s"),
        "B10": ("螺丝", "s"), "E10": (3, "n"), "F10": (2.5, "n"), "B11": ("<b>&", "s"),
        "C11": (None, "n"), "G11": (-20, "n"), "A12": (3, "n"), "A13": (None, "n"),
        "E14": ("=SUM(E9:E13)", "f"), "G14": ("=SUM(G9:G13)", "f"), "B15": (6, "n"),
        "D15": (-10.5, "n"), "B16": ("负壹拾圆伍角整", "s")}, failures)
    if column_sum(sheet, "G", 10, 12) != sheet["D15"].value:
        failures.append("document.xlsx: the total money is not the lines' sum")

    book = openpyxl.load_workbook(os.path.join(folder, "goods.xlsx"))
    sheet = book.active
    check_cells("goods.xlsx", sheet, {
        "A2": ("货物列表", "s"), "H3": (2, "n"), "A5": ("007", "s"), "B6": ("<b>&", "s"),
        "C6": (None, "n"), "E6": (-2, "n"), "G5": (25, "n"), "G6": (-6, "n"),
        "G8": ("=SUM(G4:G7)", "f")}, failures)

    for name in ("documents.xlsx", "company-documents.xlsx"):
        book = openpyxl.load_workbook(os.path.join(folder, name))
        sheet = book.active
        first = 5 if name == "documents.xlsx" else 7
        check_cells(name, sheet, {
            f"A{first}": ("RK-1", "s"), f"A{first + 1}": ("007", "s"),
            f"F{first}": (100, "n"), f"F{first + 1}": (-30.5, "n"),
            f"I{first + 1}": ("未收", "s"), f"G{first}": ("<b>&", "s")}, failures)
        money_row = first + 4
        if column_sum(sheet, "F", first, first + 1) != sheet[f"B{money_row}"].value:
            failures.append(f"{name}: the total money is not the lines' sum")
        if sheet[f"F{money_row}"].value != 100 or sheet[f"D{money_row}"].value != -30.5:
            failures.append(f"{name}: paid and unpaid money")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
