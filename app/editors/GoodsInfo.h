#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "Dict.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TCategory;
class TGoods;
struct viGoodsCategory;

// The editor of one goods: code, category, name, reference price, opening stock, mnemonic,
// model text, unit and remark. A top-level window with its own task-bar entry: the
// start-up makes one that lives for the whole run and is shown without blocking after
// NewGoods or EditGoods; a window that needs a new goods at once makes its own and shows
// it modally (Accepted after save and close). Every stored goods is announced by
// GoodsSaved(), which the start-up joins to the main window's refresh.
class TfmGoodsInfo : public QDialog {
  Q_OBJECT
 public:
  explicit TfmGoodsInfo(QWidget* owner = nullptr);
  ~TfmGoodsInfo() override;

  // A new goods in the category (-1: the first one); draws a goods code, which is used up
  // even when the goods is never stored.
  bool NewGoods(int categoryId);
  // The stored goods; category -1 shows the goods' own.
  bool EditGoods(int goodsId, int categoryId);
  // Checks the boxes and copies them into the goods; false, with the reason shown, when
  // they cannot be stored.
  bool FormToGoods();
  bool SaveGoods();
  void ResetFields();
  void FillCategories();
  void FillUnits();
  void ClearForm();

  QWidget* plToolBar;
  QToolButton* tbSaveAndExit;
  QToolButton* tbSaveAndNew;
  QToolButton* tbClose;
  QLabel* lblSN;
  QLineEdit* edtSN;
  QLabel* lblCategory;
  QComboBox* cbCategory;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblPrice;
  QLineEdit* edtPrice;
  QLabel* lblStorage;
  QLineEdit* edtStorage;
  QLabel* lblAssitCode;
  QLineEdit* edtAssitCode;
  QLabel* lblSpecial;
  QLineEdit* edtSpecial;
  QLabel* lblUnits;
  QComboBox* cbUnits;
  QLabel* lblRemark;
  QLineEdit* edtRemark;

 signals:
  void GoodsSaved();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void AddCategoryItems(const viGoodsCategory* node, int level);
  void SelectCategory(int categoryId);
  void edtNameExit();
  void tbSaveAndExitClick();
  void tbSaveAndNewClick();
  void tbCloseClick();

  std::unique_ptr<TGoods> m_Goods;
  std::unique_ptr<TCategory> m_Category;
  std::vector<QUOR::Dict> m_Units;
  int m_UnitCount = 0;
};

// The goods editor that lives for the whole run; none before the start-up made it.
extern TfmGoodsInfo* fmGoodsInfo;
