#pragma once

#include "shell/mainwindow/models/TTreeNodeModel.h"
#include "shell/mainwindow/rules/ListFillers.h"

// Documents grouped by period: the document tree (one column) and a goods' time list (a
// second column with each document's date; a document's text runs over several lines).
class TTimeListModel : public TTreeNodeModel {
 public:
  TTimeListModel(const QStringList& captions, QObject* parent = nullptr);

  using Prepared = TPreparedTree<viDepotTimeList>;
  // The tree made ready from a time list (newest first) as it is read, one entry at a time:
  // a period node (PeriodNode) where a period starts (StartsPeriod), each entry under its
  // period.
  class Builder {
   public:
    // About that many nodes are to come (0: not known).
    Builder(bool byDay, std::string pattern, size_t expected = 0);
    void Add(viDepotTimeList entry);
    bool Empty() const { return m_Period == 0; }
    Prepared Finish() { return std::move(m_Tree); }

   private:
    Prepared m_Tree;
    bool m_ByDay;
    std::string m_Pattern;
    QUOR::DateParts m_Last{};
    int m_Period = 0;
  };
  // Replaces the nodes by the prepared ones; the old ones go back in prepared.
  void Swap(Prepared& prepared);
  // Shows a whole time list (newest first), grouped by month or by day.
  void Show(std::vector<viDepotTimeList> entries, bool byDay, const std::string& pattern);
  const viDepotTimeList& Record(int node) const { return m_Records[node]; }
  // The first period node (group) or document node with this id, or 0.
  int FindNode(int id, bool group) const;
  // Lines of a document node's text: its CR LF pairs plus one, after one trailing pair
  // is dropped; 1 for a period node.
  static int LineCount(const viDepotTimeList& record);
  // The height of one line, which multi-line rows are a multiple of.
  void SetLineHeight(int height) { m_LineHeight = height; }

 protected:
  QVariant NodeData(int node, int column, int role) const override;

 private:
  std::vector<viDepotTimeList> m_Records;
  int m_LineHeight = 20;
};
