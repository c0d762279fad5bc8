/*
 * Builds and shows the period-grouped document tree. Builder walks a time list in order. Whenever
 * StartsPeriod says an entry's date has left the previous period, it adds a period node under the
 * root, and then it adds the entry under the current period. Swap moves the finished nodes and
 * records into the model in one reset. NodeData draws icons, row heights and texts from the record
 * kept under each node's number.
 */
#include "shell/mainwindow/models/TTimeListModel.h"

#include <QSize>

#include "shell/mainwindow/models/ModelTexts.h"

TTimeListModel::TTimeListModel(const QStringList& captions, QObject* parent)
    : TTreeNodeModel(captions, parent), m_Records(1) {}

TTimeListModel::Builder::Builder(bool byDay, std::string pattern, size_t expected)
    : m_ByDay(byDay), m_Pattern(std::move(pattern)) {
  m_Tree.Reserve(expected);
}

void TTimeListModel::Builder::Add(viDepotTimeList entry) {
  const QUOR::DateParts date = QUOR::DateTime::Decode(entry.CreateDate);
  // m_Period 0 means no period exists yet, so the first entry always opens one, whatever m_Last
  // holds.
  if (m_Period == 0 || StartsPeriod(date, m_Last, m_ByDay)) {
    m_Period = m_Tree.Add(0, PeriodNode(entry, m_Pattern));
    m_Last = date;
  }
  // Clearing GroupNode makes the entry a document node even if it arrived set; FindNode, LineCount
  // and NodeData tell periods from documents by this flag.
  entry.GroupNode = 0;
  m_Tree.Add(m_Period, std::move(entry));
}

void TTimeListModel::Swap(Prepared& prepared) {
  // Nodes and records are swapped inside the same reset, so a view never sees new nodes with old
  // records.
  SwapNodes(prepared.nodes, [&] { m_Records.swap(prepared.records); });
}

void TTimeListModel::Show(std::vector<viDepotTimeList> entries, bool byDay,
                          const std::string& pattern) {
  Builder builder(byDay, pattern, entries.size());
  for (viDepotTimeList& entry : entries) builder.Add(std::move(entry));
  Prepared prepared = builder.Finish();
  Swap(prepared);
}

int TTimeListModel::FindNode(int id, bool group) const {
  // Starts at 1 to skip the root, whose empty record could otherwise match.
  for (int node = 1; node < NodeCount(); ++node)
    if (m_Records[node].id == id && (m_Records[node].GroupNode != 0) == group) return node;
  return 0;
}

int TTimeListModel::LineCount(const viDepotTimeList& record) {
  if (record.GroupNode) return 1;
  std::string text = record.text;
  // Example: "a\r\nb\r\n" loses its trailing pair and becomes "a\r\nb", which has one pair and so
  // 2 lines; empty text gives 1.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
    text.resize(text.size() - 2);
  int lines = 1;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++lines;
  return lines;
}

QVariant TTimeListModel::NodeData(int node, int column, int role) const {
  const viDepotTimeList& record = m_Records[node];
  if (role == Qt::DecorationRole && column == 0 && !record.GroupNode)
    return ListIcon(record.IOType == 1 ? ListImage::Outbound : ListImage::Inbound);
  // Only the two-column form gets tall rows: 3 lines at a line height of 20 ask for 60, and a
  // width of -1 leaves the width to the view.
  if (role == Qt::SizeHintRole && column == 0 && columnCount() > 1)
    return QSize(-1, m_LineHeight * LineCount(record));
  if (role != Qt::DisplayRole) return {};
  if (column == 0) {
    QString text = QString::fromUtf8(record.text);
    text.replace("\r\n", "\n");
    // The trailing newline is dropped so the shown lines match LineCount.
    return text.endsWith('\n') ? text.chopped(1) : text;
  }
  // The second column shows the date for documents and stays empty for periods.
  return record.GroupNode ? QString() : ShortDateText(record.CreateDate);
}
