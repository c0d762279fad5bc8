/*
 * Builds the company tree: a suppliers' and a clients' group node under the root, company nodes
 * under the groups, and document nodes under each company. A Builder takes the rows in order and
 * fills a prepared tree, which Swap then exchanges with the model's nodes and records. FindNode
 * and NodeData read the records by node number, and record 0 is held by the invisible root.
 */
#include "shell/mainwindow/models/TCompanyTreeModel.h"

#include "shell/mainwindow/models/ModelTexts.h"

namespace {

// The node of the suppliers' or the clients' group, with the type of its companies.
ViCompanyTree GroupRecord(const std::string& name, const char* type) {
  ViCompanyTree record;
  record.CompanyID = -1;
  record.DocumentID = -1;
  record.CompanyName = name;
  record.CustomerType = type;
  return record;
}

}  // namespace

TCompanyTreeModel::TCompanyTreeModel(QObject* parent)
    : TTreeNodeModel({QString::fromUtf8("名称")}, parent), m_Records(1) {}

TCompanyTreeModel::Builder::Builder(const std::string& suppliers, const std::string& clients,
                                    size_t expected) {
  m_Tree.Reserve(expected);
  m_Suppliers = m_Tree.Add(0, GroupRecord(suppliers, "0"));
  m_Clients = m_Tree.Add(0, GroupRecord(clients, "1"));
}

int TCompanyTreeModel::Builder::GroupNode(CompanyGroup group) const {
  if (group == CompanyGroup::Suppliers) return m_Suppliers;
  if (group == CompanyGroup::Clients) return m_Clients;
  return 0;
}

void TCompanyTreeModel::Builder::Add(ViCompanyTree row) {
  // A row whose CompanyID differs from the last opens a new company node, so one company's rows
  // must come together. Rows (5, doc 10), (5, doc 11), (7, doc 0) give company 5 with two
  // documents, then company 7 with none.
  if (m_Company == 0 || row.CompanyID != m_CompanyId) {
    m_Where = CompanyGroupOf(row.CustomerType, m_Where);
    ViCompanyTree company = row;
    company.CompanyNode = 1;
    m_Company = m_Tree.Add(GroupNode(m_Where), std::move(company));
    m_CompanyId = row.CompanyID;
  }
  // A row with no document (id 0 or less) only makes its company appear.
  if (row.DocumentID > 0) {
    row.CompanyNode = 0;
    m_Tree.Add(m_Company, std::move(row));
  }
}

void TCompanyTreeModel::Swap(Prepared& prepared) {
  SwapNodes(prepared.nodes, [&] { m_Records.swap(prepared.records); });
}

std::pair<int, int> TCompanyTreeModel::NodeKey(const ViCompanyTree& record) {
  // Key kind 2 keeps groups apart from company (1) and document (0) keys.
  if (IsGroup(record)) return {record.CustomerType == "1", 2};
  return {record.CompanyNode ? record.CompanyID : record.DocumentID, record.CompanyNode};
}

int TCompanyTreeModel::FindNode(int id, bool company) const {
  for (int node = 1; node < NodeCount(); ++node) {
    const ViCompanyTree& record = m_Records[node];
    // The kind is checked first, so a company id never matches a document with the same number.
    if (IsGroup(record) || (record.CompanyNode != 0) != company) continue;
    if ((company ? record.CompanyID : record.DocumentID) == id) return node;
  }
  return 0;
}

QVariant TCompanyTreeModel::NodeData(int node, int column, int role) const {
  const ViCompanyTree& record = m_Records[node];
  if (column != 0) return {};
  if (role == Qt::DecorationRole) {
    if (IsGroup(record)) return ListIcon(ListImage::CompanyGroup);
    return ListIcon(record.CompanyNode ? ListImage::Company : ListImage::Document);
  }
  if (role != Qt::DisplayRole) return {};
  return QString::fromUtf8(record.CompanyNode || IsGroup(record) ? record.CompanyName
                                                                 : record.DocumentCode);
}
