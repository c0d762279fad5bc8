"""Reads back the prints and exports whose texts each held every placeholder and marker text
of the program's templates (PrintCheckFiles.WriteValuesHoldingEveryMarker), with independent
readers: Python's HTML parser for the pages and openpyxl for the workbooks. A value is data:
it must come out whole, as given, and never be filled in again; the figures beside it must
stand where the templates put them."""
import os
import re
import sys
import zipfile
from html.parser import HTMLParser

import openpyxl

MARKER = re.compile(r'\[/?\$[^\[\]<>"]*\]')


def template_markers(folder):
    markers = set()
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if name.endswith(".htm"):
            with open(path, encoding="utf-8") as f:
                markers |= set(MARKER.findall(f.read()))
        elif name.endswith(".xlsx"):
            with zipfile.ZipFile(path) as book:
                for part in book.namelist():
                    if part.endswith(".xml"):
                        markers |= set(MARKER.findall(book.read(part).decode("utf-8")))
    return markers


class Page(HTMLParser):
    def __init__(self, text):
        super().__init__()
        self.texts = []
        self.attributes = []
        self.rows = []
        self._text = ""
        self._cells = None
        self.feed(text)
        self.close()
        self._end_text()

    def _end_text(self):
        if self._text.strip():
            self.texts.append(self._text.strip())
        self._text = ""

    def handle_starttag(self, tag, attrs):
        self._end_text()
        self.attributes += [value or "" for _, value in attrs]
        if tag == "tr":
            self._cells = []
        elif tag == "td" and self._cells is not None:
            self._cells.append("")

    def handle_endtag(self, tag):
        self._end_text()
        if tag == "tr" and self._cells is not None:
            self.rows.append([c.replace("\xa0", "").strip() for c in self._cells])
            self._cells = None

    def handle_data(self, data):
        self._text += data
        if self._cells:
            self._cells[-1] += data


def holds_stray_marker(text, value):
    """Whether the text holds marker text outside the whole values in it."""
    rest = text.replace(value, "")
    return "[$" in rest or "[/$" in rest


def repeated_placeholders(templates, name):
    """The placeholders that stand in more than one cell of the template's sheet: only the
    first of them is filled, the others keep their text."""
    sheet = openpyxl.load_workbook(os.path.join(templates, name)).active
    seen, repeated = set(), set()
    for row in sheet.iter_rows():
        for cell in row:
            if isinstance(cell.value, str):
                for marker in set(MARKER.findall(cell.value)):
                    (repeated if marker in seen else seen).add(marker)
    return repeated


def check_page(folder, name, value, rows, failures):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        page = Page(f.read())
    for text in page.texts:
        if holds_stray_marker(text, value):
            failures.append(f"{name}: marker text outside a value: {text[:120]!r}")
    for attribute in page.attributes:
        if "[$" in attribute:
            failures.append(f"{name}: a marker left in an attribute: {attribute!r}")
    if page.texts.count(value) < len(rows):
        failures.append(f"{name}: the value stands {page.texts.count(value)} times")
    for row in rows:
        found = page.rows.count(row)
        if found != 1:
            failures.append(f"{name}: row {[c[:20] for c in row]} found {found} times")


def check_book(folder, name, value, repeated, cells, failures):
    sheet = openpyxl.load_workbook(os.path.join(folder, name)).active
    for row in sheet.iter_rows():
        for cell in row:
            text = cell.value
            if isinstance(text, str) and holds_stray_marker(text, value) and text not in repeated:
                failures.append(f"{name} {cell.coordinate}: marker text outside a value: "
                                f"{text[:120]!r}")
    for address, expected in cells.items():
        cell = sheet[address]
        if cell.value != expected:
            shown = cell.value[:60] if isinstance(cell.value, str) else cell.value
            failures.append(f"{name} {address}: {shown!r}")


def main(folder, templates):
    failures = []
    with open(os.path.join(folder, "marker-value.txt"), encoding="utf-8") as f:
        value = f.read()
    markers = template_markers(templates)
    missing = [m for m in markers if m not in value]
    if not markers or missing:
        failures.append(f"the value lacks markers of the templates: {missing}")

    V = value
    check_page(folder, "markers-document.htm", V,
               [["1", V, V, V, V, "3.00", "2.50", "7.50"],
                ["2", V, V, V, V, "1.00", "-20.00", "-20.00"]], failures)
    check_page(folder, "markers-goods.htm", V,
               [[V, V, V, "个", "10.00", "2.50", "25.00", V, V]], failures)
    check_page(folder, "markers-documents.htm", V,
               [[V, "2024-03-05", "采购入库", "", "3.00", "100.00", V, "管理员", "已收"]], failures)

    check_book(folder, "markers-document.xlsx", V,
               repeated_placeholders(templates, "DocumentTemplate_In.xlsx"),
               {"A1": V, "B10": V, "E10": 3, "F10": 2.5, "G10": 7.5, "B11": V, "G11": -20,
                "A11": 2}, failures)
    check_book(folder, "markers-goods.xlsx", V,
               repeated_placeholders(templates, "GoodsListTemplate.xlsx"),
               {"A5": V, "B5": V, "E5": 10, "G5": 25}, failures)
    check_book(folder, "markers-documents.xlsx", V,
               repeated_placeholders(templates, "DocumentListTemplate.xlsx"),
               {"A5": V, "F5": 100, "G5": V}, failures)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
