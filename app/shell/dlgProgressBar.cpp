#include "dlgProgressBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "TGlobal.h"
#include "TLanguageIni.h"
#include "WindowServices.h"

TfmProgressDialog::TfmProgressDialog(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint),
      titleLabel(new QLabel(QString::fromUtf8("请耐心等待..."), this)),
      titleDescriptionLabel(new QLabel(QString::fromUtf8("请耐心等待..."), this)),
      currentStatusLabel(new QLabel(QString::fromUtf8("正在导出数据..."), this)),
      ProgressBar1(new QProgressBar(this)) {
  setObjectName("fmProgressDialog");
  titleLabel->setObjectName("titleLabel");
  titleDescriptionLabel->setObjectName("titleDescriptionLabel");
  currentStatusLabel->setObjectName("currentStatusLabel");
  ProgressBar1->setObjectName("ProgressBar1");
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  ProgressBar1->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titleLabel);
  layout->addWidget(titleDescriptionLabel);
  layout->addSpacing(8);
  layout->addWidget(currentStatusLabel);
  layout->addWidget(ProgressBar1);
  resize(420, 150);
  ApplyLanguage(this);
  if (g.m_Language) setWindowTitle(ToQ(g.m_Language->GetValue("App_SoftwareName")));
}

void TfmProgressDialog::SetLabel(QLabel* label, const QString& text) {
  label->setText(text);
  label->repaint();
  repaint();
}

void TfmProgressDialog::SetTitle(const QString& text) { SetLabel(titleLabel, text); }

void TfmProgressDialog::SetDescription(const QString& text) {
  SetLabel(titleDescriptionLabel, text);
}

void TfmProgressDialog::SetStatus(const QString& text) { SetLabel(currentStatusLabel, text); }
