/*
 * Edits one dictionary entry of a category that SetCategory sets beforehand. OpenRecord or
 * NewRecord makes the entry object, and ShowEntry fills the boxes from it; a new entry is given
 * the next order and value of the category. SaveEntry checks the number, copies the boxes into the
 * entry, saves it and reloads the dictionary cache.
 */
#include "editors/DictEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editors/FormTools.h"
#include "editors/rules/EditorRules.h"
#include "gui/WindowServices.h"

TFmDict::TFmDict(QWidget* owner) : TFormBase(owner) {
  setObjectName("FmDict");
  setWindowTitle(QString::fromUtf8("词典条目"));
  CreateControls();
  ApplyLanguage(this);
}

void TFmDict::CreateControls() {
  setFixedSize(455, 280);
  gbDict = Place(new QGroupBox(QString::fromUtf8("词典信息"), this), "gbDict", 10, 8, 435, 126);
  lblCategory =
      Place(new QLabel(QString::fromUtf8("条目类别: "), gbDict), "lblCategory", 12, 26, 90, 24);
  lbCategoryTypes = Place(new QLabel(gbDict), "lbCategoryTypes", 106, 26, 300, 24);
  lblValue = Place(new QLabel(QString::fromUtf8("序号: "), gbDict), "lblValue", 12, 58, 90, 24);
  edtValue = Place(new QLineEdit(gbDict), "edtValue", 106, 58, 120, 24);
  lblWord = Place(new QLabel(QString::fromUtf8("名称: "), gbDict), "lblWord", 12, 90, 90, 24);
  edtWord = Place(new QLineEdit(gbDict), "edtWord", 106, 90, 310, 24);
  gbExtra = Place(new QGroupBox(QString::fromUtf8("附加信息"), this), "gbExtra", 10, 140, 435, 62);
  lblNote = Place(new QLabel(QString::fromUtf8("说明/备注: "), gbExtra), "lblNote", 12, 26, 90, 24);
  edtNote = Place(new QLineEdit(gbExtra), "edtNote", 106, 26, 310, 24);
  lblValueHint = Place(new QLabel(QString::fromUtf8("(*)序号是指当前类别下该词条的顺序号"), this),
                       "lblValueHint", 14, 208, 430, 22);
  cbxStillAdd = Place(new QCheckBox(QString::fromUtf8("保存后继续添加"), this), "cbxStillAdd", 14,
                      242, 160, 26);
  btnSave = Place(new QPushButton(QString::fromUtf8("确定"), this), "btnSave", 257, 240, 90, 30);
  btnCancle =
      Place(new QPushButton(QString::fromUtf8("取消"), this), "btnCancle", 355, 240, 90, 30);
  btnSave->setDefault(true);
  // Only user edits (textEdited) mark the form changed, so the boxes that ShowEntry fills through
  // setText do not.
  for (QLineEdit* box : {edtValue, edtWord, edtNote})
    connect(box, &QLineEdit::textEdited, this, &TFmDict::ControlsChanged);
  connect(btnSave, &QPushButton::clicked, this, &TFmDict::btnSaveClick);
  connect(btnCancle, &QPushButton::clicked, this, &TFmDict::btnCancleClick);
}

// Must be called before OpenRecord or NewRecord: ShowEntry shows this word and numbers a new entry
// within this category.
void TFmDict::SetCategory(const std::string& word, int16_t category) {
  m_CategoryWord = word;
  m_Category = category;
}

bool TFmDict::OpenRecord(int id) {
  m_Entry = std::make_unique<QUOR::Dict>(id);
  ShowEntry();
  return true;
}

bool TFmDict::NewRecord() {
  m_Entry = std::make_unique<QUOR::Dict>();
  ShowEntry();
  return true;
}

void TFmDict::ShowEntry() {
  lbCategoryTypes->setText(ToQ(m_CategoryWord));
  // Id -1 marks an entry that is not yet in the database.
  if (m_Entry->GetId() != -1) {
    edtValue->setText(QString::number(m_Entry->GetValue()));
    edtWord->setText(ToQ(m_Entry->GetWord()));
    edtNote->setText(ToQ(m_Entry->GetNote()));
    setWindowTitle(ResourceText("X00039") + " - " + ToQ(m_CategoryWord) + " - " +
                   ToQ(m_Entry->GetWord()));
  } else {
    // Order and value each go one past what the category lookups return. If GetMaxTValue gives 7,
    // the number box proposes 8. The value can still be edited, but the order cannot.
    m_NewOrder = QUOR::Dict::GetOrderValue(m_Category) + 1;
    m_Entry->SetOrder(m_NewOrder);
    m_Entry->SetValue(QUOR::Dict::GetMaxTValue(m_Category) + 1);
    edtValue->setText(QString::number(m_Entry->GetValue()));
    edtWord->clear();
    edtNote->clear();
    setWindowTitle(ResourceText("X00040"));
  }
  // Cleared last, so loading the boxes above does not count as a change.
  m_Modified = 0;
}

// Before any record is opened, a default-constructed entry is returned.
QUOR::Dict TFmDict::GetEntry() const { return m_Entry ? *m_Entry : QUOR::Dict(); }

bool TFmDict::SaveEntry() {
  if (!m_Entry) return false;
  int value = 0;
  // An empty number and one that is not a whole number get the same answer.
  if (!ParseWholeNumber(FromQ(edtValue->text()), value)) {
    ShowMessageById(this, 11, 1, MB_ICONERROR);
    FocusAndSelect(edtValue);
    return false;
  }
  // The category is written on every save, so an opened entry is stored under the category set by
  // SetCategory.
  m_Entry->SetValue(value);
  m_Entry->SetCategory(m_Category);
  m_Entry->SetWord(FromQ(edtWord->text()));
  m_Entry->SetNote(FromQ(edtNote->text()));
  // On failure the form stays modified, and the entry object keeps the values set above.
  if (!m_Entry->Save()) {
    ShowMessageById(this, 21, 1, MB_ICONERROR);
    return false;
  }
  m_Modified = 0;
  // Stays set after later saves, so it tells whether anything was saved during the form's life.
  m_SavedOnce = 1;
  // Lookups of words by id read the cache: it learns the entry at once.
  QUOR::Dict::LoadDictToMemory();
  return true;
}

void TFmDict::btnSaveClick() { SaveAndContinue(cbxStillAdd->isChecked(), edtWord); }

void TFmDict::btnCancleClick() { reject(); }

// The form's save action runs the same checks and save as the save button, without the keep-adding
// choice.
bool TFmDict::SaveRecord() { return SaveEntry(); }
