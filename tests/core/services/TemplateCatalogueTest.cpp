/*
 * Tests PTemplate's catalogue of template files in the Templates folder under g.m_AppPath. Each
 * fixture test points g.m_AppPath at a fresh temporary folder, creates empty files with AddFiles,
 * and asks GetTemplates for one direction and kind. Names flattens the results to "file=display
 * name" text for comparison. The cases pin down which names count as templates, their order, the
 * cap of kMaxTemplates, and how DisplayNameOf cuts a display name from a file name.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Ptemplatemanager.h"
#include "TGlobal.h"
#include "TestSupport.h"

using QUOR::PTemplate;

namespace {

// A program folder of its own for each test; g's folder comes back afterwards.
class TemplateCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    m_SavedAppPath = g.m_AppPath;
    // The temporary folder becomes the program folder, so GetTemplates reads the Templates folder
    // that AddFiles fills.
    g.m_AppPath = m_Temp.Path();
  }
  void TearDown() override { g.m_AppPath = m_SavedAppPath; }

  // Creates the Templates folder even for an empty list, which lets a test tell an absent folder
  // from an empty one.
  void AddFiles(const std::vector<std::string>& names) {
    std::filesystem::create_directories(m_Temp.File("Templates"));
    for (const std::string& name : names) vtest::WriteFile(m_Temp.File("Templates/" + name), "");
  }

  static std::vector<std::string> Names(const std::vector<PTemplate>& templates) {
    std::vector<std::string> names;
    for (const PTemplate& t : templates) names.push_back(t.FileName + "=" + t.DisplayName);
    return names;
  }

  vtest::TempDir m_Temp;
  std::string m_SavedAppPath;
};

// An absent Templates folder and an empty one both yield an empty list.
TEST_F(TemplateCatalogue, NoFolderOrNoFilesGivesNone) {
  EXPECT_TRUE(PTemplate::GetTemplates(QUOR::TT_IN, QUOR::TK_HTM).empty());
  AddFiles({});
  EXPECT_TRUE(PTemplate::GetTemplates(QUOR::TT_IN, QUOR::TK_HTM).empty());
}

// The expected inbound HTML list keeps only files whose name starts with DocumentTemplate_In in
// any letter case and ends in .htm in any case. Other_In.htm and the .bak file are left out. For
// workbooks, .xlsx is taken and .xls is not.
TEST_F(TemplateCatalogue, FindsTemplatesOfDirectionAndKind) {
  AddFiles({"DocumentTemplate_In.htm", "DocumentTemplate_Out.htm", "DocumentTemplate_In.xlsx",
            "DocumentTemplate_In.xls", "documenttemplate_in_Large.HTM",
            "DocumentTemplate_In_A4_Wide.v2.htm", "Other_In.htm", "DocumentTemplate_In.htm.bak"});
  // A directory named like a template, which the expected list shows is skipped.
  std::filesystem::create_directory(m_Temp.File("Templates/DocumentTemplate_In_Dir.htm"));

  const std::vector<PTemplate> inbound = PTemplate::GetTemplates(QUOR::TT_IN, QUOR::TK_HTM);
  EXPECT_EQ(Names(inbound), (std::vector<std::string>{"DocumentTemplate_In.htm=In",
                                                      "DocumentTemplate_In_A4_Wide.v2.htm=Wide",
                                                      "documenttemplate_in_Large.HTM=Large"}));
  for (const PTemplate& t : inbound) {
    EXPECT_EQ(t.Direction, QUOR::TT_IN);
    EXPECT_EQ(t.Kind, QUOR::TK_HTM);
  }
  EXPECT_EQ(Names(PTemplate::GetTemplates(QUOR::TT_OUT, QUOR::TK_HTM)),
            (std::vector<std::string>{"DocumentTemplate_Out.htm=Out"}));
  const std::vector<PTemplate> workbooks = PTemplate::GetTemplates(QUOR::TT_IN, QUOR::TK_XLS);
  EXPECT_EQ(Names(workbooks), (std::vector<std::string>{"DocumentTemplate_In.xlsx=In"}));
  EXPECT_EQ(workbooks[0].Kind, QUOR::TK_XLS);
}

// Values outside the known directions and kinds give an empty list even though a matching file
// exists.
TEST_F(TemplateCatalogue, UnknownDirectionOrKindGivesNone) {
  AddFiles({"DocumentTemplate_In.htm"});
  EXPECT_TRUE(PTemplate::GetTemplates(static_cast<QUOR::TTEMPLATE>(3), QUOR::TK_HTM).empty());
  EXPECT_TRUE(PTemplate::GetTemplates(QUOR::TT_IN, static_cast<QUOR::TTEMPLATE_KIND>(0)).empty());
}

// Files are created from 40 down to 01, yet the list holds kMaxTemplates entries running from 01
// to 32. The cut therefore comes after the names are ordered.
TEST_F(TemplateCatalogue, MoreThanTheCatalogueHoldsGivesTheFirstOnes) {
  std::vector<std::string> files;
  for (int i = 40; i > 0; --i) {
    char name[64];
    std::snprintf(name, sizeof name, "DocumentTemplate_Out_%02d.htm", i);
    files.push_back(name);
  }
  AddFiles(files);
  const std::vector<PTemplate> templates = PTemplate::GetTemplates(QUOR::TT_OUT, QUOR::TK_HTM);
  ASSERT_EQ(templates.size(), PTemplate::kMaxTemplates);
  EXPECT_EQ(templates.front().DisplayName, "01");
  EXPECT_EQ(templates.back().DisplayName, "32");
}

// The display name is the text between the last '_' and the first '.' of the whole name. When the
// last '_' lies after that dot, as in "In.x_y.htm", nothing lies between them and the name is
// empty.
TEST(TemplateDisplayName, PartBetweenLastUnderscoreAndFirstDot) {
  const std::pair<const char*, const char*> cases[] = {{"DocumentTemplate_In.htm", "In"},
                                                       {"DocumentTemplate_Out_Shop.htm", "Shop"},
                                                       {"DocumentTemplate_In_A_B.v2.xlsx", "B"},
                                                       {"DocumentTemplate_In.x_y.htm", ""}};
  for (const auto& [file, name] : cases) EXPECT_EQ(PTemplate::DisplayNameOf(file), name) << file;
}

}  // namespace
