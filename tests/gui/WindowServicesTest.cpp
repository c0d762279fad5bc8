/*
 * Tests the GUI service functions. These are message boxes by message id, with answers queued in
 * MessageBoxRecorder, and the mapping from box flags to buttons and icons. Also covered are
 * CheckAccess, ApplyLanguage reading captions and hints from a language ini, ShowOnePanel,
 * PlaceInCell and SetTreeColumns. The last test covers the error sink, which delivers exceptions
 * raised on a worker thread to the GUI thread.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <thread>

#include "TGlobal.h"
#include "TLanguageIni.h"
#include "TestSupport.h"
#include "gui/GuiErrorSink.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"

TEST(MessageBoxes, AnswersGivenInAdvanceAndTheNumbersShown) {
  MessageBoxRecorder boxes;
  // Only one answer is queued, and the first box takes it. Later boxes get their default answers:
  // IDNO for Yes/No, IDOK for OK and IDCANCEL for Yes/No/Cancel.
  boxes.Answer(IDYES);
  EXPECT_EQ(ShowMessageById(nullptr, 26, 1, MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(ShowMessageByIdFmt(nullptr, 7, 1, MB_YESNO | MB_ICONWARNING, {"甲公司"}), IDNO);
  EXPECT_EQ(ShowMessageById(nullptr, 4, 1, MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(ShowMessageById(nullptr, 3, 1, MB_YESNOCANCEL | MB_ICONWARNING), IDCANCEL);
  EXPECT_EQ(boxes.Shown(), (std::vector<int>{26, 7, 4, 3}));
  // Box 7 had an argument, so its %s is replaced by the company name.
  EXPECT_EQ(boxes.Texts()[1], QString::fromUtf8("确定要删除供应商“甲公司”吗？"));
  EXPECT_EQ(boxes.Texts()[3], QString::fromUtf8("“%s”的内容已修改，是否保存？"))
      << "a box without arguments keeps its text as it stands";
}

TEST(MessageBoxes, TooFewArgumentsShowTheTextUnformatted) {
  MessageBoxRecorder boxes;
  // With fewer arguments than the message needs, the shown text equals the raw message from
  // g.GetMessageInfo.
  ShowMessageByIdFmt(nullptr, 13, 1, MB_OK, {"货品"});
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], ToQ(g.GetMessageInfo(13)));
}

TEST(MessageBoxes, TheBoxHasTheButtonsAndIconOfItsFlags) {
  // Flags are Win32 MB_ sums. For example, 0x34 is MB_ICONWARNING (0x30) plus MB_YESNO (0x04),
  // giving Yes and No with a warning icon.
  const struct {
    unsigned flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
  } cases[] = {
      {0x10, QMessageBox::Ok, QMessageBox::Critical},
      {0x24, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question},
      {0x30, QMessageBox::Ok, QMessageBox::Warning},
      {0x33, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning},
      {0x34, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning},
  };
  for (const auto& c : cases) {
    auto box = MakeMessageBox(nullptr, "c", "t", c.flags);
    EXPECT_EQ(box->standardButtons(), c.buttons) << c.flags;
    EXPECT_EQ(box->icon(), c.icon) << c.flags;
  }
}

TEST(WindowServices, CheckAccessGrantsEveryRight) {
  // The single set bit is shifted through every position of unsigned until it shifts out to 0,
  // which ends the loop.
  for (unsigned right = 1; right != 0; right <<= 1) EXPECT_TRUE(CheckAccess(nullptr, right));
}

class ApplyLanguageTest : public ::testing::Test {
 protected:
  ApplyLanguageTest() : m_Saved(g.m_Language) {}
  ~ApplyLanguageTest() override { g.m_Language = m_Saved; }

  // Writes an ini with the Info and Resource sections plus the given form sections, loads it, and
  // installs it as the global language.
  void UseLanguage(const std::string& sections) {
    vtest::WriteFile(m_Dir.File("lang.ini"),
                     "[Info]\nLanguage=中文\nVersion=1\n[Resource]\nA=1\n" + sections);
    m_Language = std::make_unique<QUOR::TLanguageIni>(m_Dir.File("lang.ini"));
    g.m_Language = m_Language.get();
  }

  vtest::TempDir m_Dir;
  std::unique_ptr<QUOR::TLanguageIni> m_Language;
  // The previous global pointer is restored in the destructor. m_Language owns the loaded ini
  // while it is installed.
  QUOR::TLanguageIni* m_Saved;
};

TEST_F(ApplyLanguageTest, CaptionsAndHintsByObjectNameKeepWhatIsMissingOrEmpty) {
  UseLanguage(
      "[TfrmTest]\nTfrmTest.Caption=窗口\nbtnOK.Caption=确定\nbtnOK.Hint=保存[_]并关闭\n"
      "lblName.Caption=\nacNew.Caption=新建\nacNew.Hint=新建记录\ngbBox.Caption=分组\n"
      "tsPage.Caption=第一页\ncbFlag.Hint=勾选\n");
  QWidget form;
  form.setObjectName("TfrmTest");
  form.setWindowTitle("design");
  auto* ok = new QPushButton("OK", &form);
  ok->setObjectName("btnOK");
  auto* label = new QLabel("Name", &form);
  label->setObjectName("lblName");
  auto* flag = new QCheckBox("Flag", &form);
  flag->setObjectName("cbFlag");
  auto* action = new QAction("New", &form);
  action->setObjectName("acNew");
  auto* box = new QGroupBox("Box", &form);
  box->setObjectName("gbBox");
  auto* tabs = new QTabWidget(&form);
  // The page has no parent until addTab reparents it into the tab widget.
  auto* page = new QWidget;
  page->setObjectName("tsPage");
  tabs->addTab(page, "Page");

  ApplyLanguage(&form);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("窗口"));
  EXPECT_EQ(ok->text(), QString::fromUtf8("确定"));
  // "[_]" in a hint is shown as a space.
  EXPECT_EQ(ok->toolTip(), QString::fromUtf8("保存 并关闭"));
  EXPECT_EQ(label->text(), "Name") << "an empty text keeps the design text";
  EXPECT_EQ(flag->text(), "Flag") << "a missing caption keeps the design text";
  EXPECT_EQ(flag->toolTip(), QString::fromUtf8("勾选"));
  EXPECT_EQ(action->text(), QString::fromUtf8("新建"));
  // A hint on an action goes to its status tip.
  EXPECT_EQ(action->statusTip(), QString::fromUtf8("新建记录"));
  EXPECT_EQ(box->title(), QString::fromUtf8("分组"));
  EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("第一页"));
}

TEST_F(ApplyLanguageTest, AFormWithoutASectionKeepsEverything) {
  // The section name does not match the form's object name, so nothing is applied.
  UseLanguage("[Other]\nbtnOK.Caption=确定\n");
  QWidget form;
  form.setObjectName("TfrmTest");
  form.setWindowTitle("design");
  auto* ok = new QPushButton("OK", &form);
  ok->setObjectName("btnOK");
  ApplyLanguage(&form);
  EXPECT_EQ(form.windowTitle(), "design");
  EXPECT_EQ(ok->text(), "OK");
}

TEST(WindowServices, ShowOnePanelShowsOnlyTheIndexedControl) {
  QWidget parent;
  std::vector<QWidget*> panels{new QWidget(&parent), new QWidget(&parent), new QWidget(&parent)};
  parent.show();
  // 3 and -1 are out of range, and both hide all three panels.
  for (int index : {0, 2, 3, -1}) {
    ShowOnePanel(index, panels);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panels[i]->isVisible(), i == index) << index << i;
  }
}

TEST(WindowServices, PlaceInCellCentresWithAnInset) {
  QWidget control;
  const struct {
    int top, bottom, height, y;
  } cases[] = {{10, 30, 10, 15}, {10, 31, 10, 15}, {0, 10, 15, -2}};
  for (const auto& c : cases) {
    control.resize(50, c.height);
    PlaceInCell(100, c.top, 180, c.bottom, &control);
    EXPECT_EQ(control.geometry(), QRect(102, c.y, 76, c.height)) << c.top << " " << c.bottom;
  }
}

TEST(WindowServices, SetTreeColumnsEmptiesTheTreeAndSetsItsColumns) {
  QTreeView tree;
  auto* model = new QStandardItemModel(2, 5, &tree);
  tree.setModel(model);
  SetTreeColumns(&tree, {"编号", "名称"}, {80, 120});
  // The same model object is kept; its rows are removed and its columns reset.
  ASSERT_EQ(tree.model(), model);
  EXPECT_EQ(model->rowCount(), 0);
  ASSERT_EQ(model->columnCount(), 2);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("名称"));
  EXPECT_EQ(tree.columnWidth(0), 80);
  EXPECT_EQ(tree.columnWidth(1), 120);
}

TEST(GuiErrorSink, AWorkerPostsTheBoxAndGoesOn) {
  MessageBoxRecorder boxes;
  InstallGuiErrorSink();
  // The exception is raised on a thread other than the GUI thread.
  std::thread worker([] { g.ShowException(std::runtime_error("worker failed")); });
  worker.join();
  // Right after the join the box is still waiting. QTRY_COMPARE runs the event loop until the
  // posted box is recorded.
  EXPECT_TRUE(boxes.Errors().empty()) << "the box waits for the GUI thread";
  QTRY_COMPARE(boxes.Errors().size(), size_t{1});
  EXPECT_TRUE(boxes.Errors()[0].contains("worker failed"));
  // On the GUI thread the box is recorded at once, with no event loop needed.
  g.ShowException(std::runtime_error("gui failed"));
  ASSERT_EQ(boxes.Errors().size(), 2u);
  // The sink is removed so that later tests are not affected by it.
  g.SetErrorSink(nullptr);
}
