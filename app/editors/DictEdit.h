#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Dict.h"
#include "editors/FmBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The editor of one dictionary entry: its number within the category, word and note. The
// caller tells it the category (SetCategory), then OpenRecord or NewRecord, and shows it
// modally; Accepted means at least one entry was stored during the visit.
class TFmDict : public TFormBase {
  Q_OBJECT
 public:
  explicit TFmDict(QWidget* owner = nullptr);

  void SetCategory(const std::string& word, int16_t category);
  bool OpenRecord(int id) override;
  bool NewRecord() override;
  // A copy of the entry the dialog holds.
  QUOR::Dict GetEntry() const;
  bool SaveEntry();

  QGroupBox* gbDict;
  QLabel* lblCategory;
  QLabel* lbCategoryTypes;
  QLabel* lblValue;
  QLineEdit* edtValue;
  QLabel* lblWord;
  QLineEdit* edtWord;
  QGroupBox* gbExtra;
  QLabel* lblNote;
  QLineEdit* edtNote;
  QLabel* lblValueHint;
  QCheckBox* cbxStillAdd;
  QPushButton* btnSave;
  QPushButton* btnCancle;

 protected:
  bool SaveRecord() override;

 private:
  void CreateControls();
  void ShowEntry();
  void btnSaveClick();
  void btnCancleClick();

  std::unique_ptr<QUOR::Dict> m_Entry;
  std::string m_CategoryWord;
  int16_t m_Category = 0;
  int m_NewOrder = 0;
};
