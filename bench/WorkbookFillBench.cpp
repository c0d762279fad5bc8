// Times the Excel template engine filling a workbook template with 100,000 records, once
// with a plain record row and once with a merged range on the record row. Each record adds
// a merged range of its own, so the second case shows whether the cost per record grows
// with the ranges already there; the two times should stay close.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TGlobal.h"
#include "XlsxPackage.h"
#include "printing/Texcel.h"

namespace {

constexpr int kRecords = 100000;

const std::string kNames[] = {"[$QUORRECORD:Code]", "[$QUORRECORD:Name]", "[$QUORRECORD:Count]",
                              "[$QUORRECORD:Price]", "[$QUORRECORD:Remark]"};
constexpr int kFields = 5;

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() /
         ("vantry-bench-workbook-" + std::to_string(getpid()));
}

// A one-sheet template: a title, a heading row, the record row 3 (its remark cell merged
// over D3:E3 when asked), a total row with a single-value cell and a formula over the
// records.
std::string WriteTemplate(bool mergedRecordRow) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  Platform::XlsxPackage package;
  package.Set("[Content_Types].xml",
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/"
              "vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>");
  package.Set("_rels/.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
              "2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                  rel +
                  "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                  "</Relationships>");
  package.Set("xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                     "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" "
                                     "r:id=\"rId1\"/></sheets></workbook>");
  package.Set("xl/_rels/workbook.xml.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                  rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
  std::string record;
  const char* columns[] = {"A", "B", "C", "D", "F"};
  for (int i = 0; i < kFields; ++i)
    record += std::string("<c r=\"") + columns[i] + "3\" t=\"inlineStr\"><is><t>" + kNames[i] +
              "</t></is></c>";
  package.Set("xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"" + main +
                  "\"><dimension ref=\"A1:F4\"/><sheetData>"
                  "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>[$QUOREXCEL:Title]</t></is></c>"
                  "</row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Code</t></is></c></row>"
                  "<row r=\"3\">" +
                  record +
                  "</row>"
                  "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>[$QUOREXCEL:Total]</t></is></c>"
                  "<c r=\"C4\"><f>SUM(C2:C3)</f><v>0</v></c></row></sheetData>" +
                  (mergedRecordRow ? "<mergeCells count=\"1\"><mergeCell ref=\"D3:E3\"/>"
                                     "</mergeCells>"
                                   : "") +
                  "</worksheet>");
  const std::string path =
      (BenchFolder() / (mergedRecordRow ? "MergedTemplate.xlsx" : "PlainTemplate.xlsx")).string();
  std::string error;
  if (!package.Save(path, &error)) throw std::runtime_error(error);
  return path;
}

std::vector<std::vector<std::string>> Records() {
  std::vector<std::vector<std::string>> records;
  records.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i)
    records.push_back({"G" + std::to_string(100000 + i), "Goods number " + std::to_string(i),
                       std::to_string(i % 97), std::to_string(i % 1000) + ".25",
                       i % 3 == 0 ? "checked" : ""});
  return records;
}

// The whole export as a writer does it: open the copy, add every record, fill the single
// values and save.
void FillTemplate(benchmark::State& state, bool mergedRecordRow) {
  std::filesystem::create_directories(BenchFolder());
  const std::string templatePath = WriteTemplate(mergedRecordRow);
  const std::vector<std::vector<std::string>> records = Records();
  g.m_TempFolder = BenchFolder().string() + "/";
  const TExcel::TOpener previous = TExcel::SetOpener([](const std::string&) { return true; });
  const std::string singleNames[] = {"[$QUOREXCEL:Title]", "[$QUOREXCEL:Total]"};
  const std::string singleValues[] = {"Stock list", "Total"};
  for (auto _ : state) {
    TExcel excel(templatePath);
    for (const std::vector<std::string>& record : records)
      excel.AddRecord(kNames, record.data(), kFields);
    excel.SetValues(singleNames, singleValues, 2);
    excel.Show();
    state.PauseTiming();
    std::filesystem::remove(excel.FileName());
    state.ResumeTiming();
  }
  TExcel::SetOpener(previous);
  std::filesystem::remove_all(BenchFolder());
}

}  // namespace

BENCHMARK_CAPTURE(FillTemplate, plain_record_row, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(FillTemplate, merged_record_row, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
