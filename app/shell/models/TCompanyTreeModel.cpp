/*
 * Builds the company tree in TTreeNodeModel's flat table. Two group nodes (suppliers, then
 * clients) hold their companies, then the top-level companies go under the invisible root, and
 * each company gets its documents as child nodes. As in the category model, every AddNode is
 * followed by one push_back, and index 0 holds a placeholder, so records stay aligned with node
 * numbers. Company and group nodes show a name; document nodes show their code.
 */
#include "TCompanyTreeModel.h"

#include "ModelTexts.h"

TCompanyTreeModel::TCompanyTreeModel(QObject* parent)
    : TTreeNodeModel({QString::fromUtf8("名称")}, parent), m_Records(1) {}

void TCompanyTreeModel::Rebuild(const CompanyTreeGroups& groups, const QString& suppliers,
                                const QString& clients) {
  BeginRebuild();
  m_Records.assign(1, _ViCompanyTree());
  // A group record carries -1 for both ids and the group's caption as its name.
  const auto group = [this](const QString& name, const std::vector<CompanyTreeNode>& companies) {
    _ViCompanyTree record;
    record.CompanyID = -1;
    record.DocumentID = -1;
    record.CompanyName = name.toStdString();
    const int node = AddNode(0);
    m_Records.push_back(record);
    AddCompanies(node, companies);
  };
  group(suppliers, groups.suppliers);
  group(clients, groups.clients);
  // Top-level companies come after the two groups under the root.
  AddCompanies(0, groups.topLevel);
  EndRebuild();
}

void TCompanyTreeModel::AddCompanies(int parent, const std::vector<CompanyTreeNode>& companies) {
  for (const CompanyTreeNode& company : companies) {
    const int node = AddNode(parent);
    m_Records.push_back(company.company);
    // Document nodes get no children of their own.
    for (const _ViCompanyTree& document : company.documents) {
      AddNode(node);
      m_Records.push_back(document);
    }
  }
}

int TCompanyTreeModel::FindNode(int id, bool company) const {
  for (int node = 1; node < NodeCount(); ++node) {
    const _ViCompanyTree& record = m_Records[node];
    // Group nodes are skipped. Company nodes are told from document nodes by a nonzero
    // CompanyNode, so a company id never matches a document with the same number.
    if (IsGroup(record) || (record.CompanyNode != 0) != company) continue;
    if ((company ? record.CompanyID : record.DocumentID) == id) return node;
  }
  return 0;
}

QVariant TCompanyTreeModel::NodeData(int node, int column, int role) const {
  const _ViCompanyTree& record = m_Records[node];
  if (column != 0) return {};
  if (role == Qt::DecorationRole) {
    if (IsGroup(record)) return ListIcon(ListImage::CompanyGroup);
    return ListIcon(record.CompanyNode ? ListImage::Company : ListImage::Document);
  }
  if (role != Qt::DisplayRole) return {};
  // Company and group nodes show CompanyName; document nodes show DocumentCode.
  return QString::fromUtf8(record.CompanyNode || IsGroup(record) ? record.CompanyName
                                                                 : record.DocumentCode);
}
