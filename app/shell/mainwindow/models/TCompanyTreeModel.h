#pragma once

#include <QString>
#include <utility>

#include "shell/mainwindow/models/TTreeNodeModel.h"
#include "shell/mainwindow/rules/ListFillers.h"

// The company tree: the supplier and client groups (both ids -1), their companies and each
// company's documents (shown by number).
class TCompanyTreeModel : public TTreeNodeModel {
 public:
  explicit TCompanyTreeModel(QObject* parent = nullptr);

  using Prepared = TPreparedTree<ViCompanyTree>;
  // The tree made ready from the company and document rows as they are read, one at a time
  // in company order: the two groups first (named by the texts given), then each company
  // under its group (CompanyGroupOf) as it comes, with its documents.
  class Builder {
   public:
    // About that many nodes are to come (0: not known).
    Builder(const std::string& suppliers, const std::string& clients, size_t expected = 0);
    void Add(ViCompanyTree row);
    Prepared Finish() { return std::move(m_Tree); }

   private:
    int GroupNode(CompanyGroup group) const;
    Prepared m_Tree;
    int m_Suppliers = 0;
    int m_Clients = 0;
    CompanyGroup m_Where = CompanyGroup::TopLevel;
    int m_Company = 0;
    int m_CompanyId = 0;
  };
  // Replaces the nodes by the prepared ones; the old ones go back in prepared.
  void Swap(Prepared& prepared);
  const ViCompanyTree& Record(int node) const { return m_Records[node]; }
  static bool IsGroup(const ViCompanyTree& record) {
    return record.CompanyID == -1 && record.DocumentID == -1;
  }
  // What a node is found by again after a reload: a document or a company by its id, a
  // group by its type (the two groups have no id).
  static std::pair<int, int> NodeKey(const ViCompanyTree& record);
  // The first company node (company) or document node with this id, or 0.
  int FindNode(int id, bool company) const;

 protected:
  QVariant NodeData(int node, int column, int role) const override;

 private:
  std::vector<ViCompanyTree> m_Records;
};
