/*
 * Checks the language-file reader against small files written into a temporary folder: how the [_]
 * and [^p] escapes in values come out, that a file saved in GBK reads back as the same UTF-8 text,
 * and which files the folder listing accepts and in what order. Each test makes its own folder, so
 * no test depends on another's files.
 */
#include <gtest/gtest.h>

#include "TLanguageIni.h"
#include "TestSupport.h"
#include "TextEncoding.h"

using QUOR::TLanguageIni;

TEST(TLanguageIniValues, EscapesInResourceAndWindowSections) {
  vtest::TempDir dir;
  vtest::WriteFile(dir.File("QNLanguage_zhCN.ini"),
                   "[Info]\nLanguage=中文\nVersion=3\nFont=F\n"
                   "[Resource]\nPadded=[_]入库[_]\nTwoLines=a[^p]b\n"
                   "[TfmMain]\nbtnOk.Caption=[_]确定[^p]\n");
  TLanguageIni lang(dir.File("QNLanguage_zhCN.ini"));
  EXPECT_EQ(lang.Language, "中文");
  EXPECT_EQ(lang.FileName, "QNLanguage_zhCN.ini");
  EXPECT_TRUE(lang.Valid());
  // In the Resource section [_] turns into a space and [^p] into CR LF.
  EXPECT_EQ(lang.GetValue("Padded"), " 入库 ");
  EXPECT_EQ(lang.GetValue("TwoLines"), "a\r\nb");
  // Under a window section only [_] becomes a space here; the trailing [^p] is expected back as
  // written.
  EXPECT_EQ(lang.GetValue("TfmMain", "btnOk", "Caption"), " 确定[^p]");
  EXPECT_EQ(lang.GetValue("Missing"), "");
}

TEST(TLanguageIniValues, GbkFileIsReadAsGbk) {
  vtest::TempDir dir;
  const std::string utf8 = "[Info]\nLanguage=简体中文\nVersion=1\n[Resource]\nDoc_In=入库单\n";
  vtest::WriteFile(dir.File("QNLanguage_gbk.ini"), Platform::Utf8ToGbk(utf8));
  TLanguageIni lang(dir.File("QNLanguage_gbk.ini"));
  EXPECT_EQ(lang.Language, "简体中文");
  EXPECT_EQ(lang.GetValue("Doc_In"), "入库单");
}

TEST(TLanguageIniList, OnlyValidFilesSortedByName) {
  vtest::TempDir dir;
  vtest::WriteFile(dir.File("QNLanguage_zz.ini"), "[Info]\nLanguage=z\nVersion=1\n");
  vtest::WriteFile(dir.File("QNLanguage_aa.ini"), "[Info]\nLanguage=a\nVersion=1\n");
  // This file lacks Version and Other.ini lacks the file-name prefix, so neither is listed; the
  // two valid files come back in name order, aa before zz.
  vtest::WriteFile(dir.File("QNLanguage_noversion.ini"), "[Info]\nLanguage=n\n");
  vtest::WriteFile(dir.File("Other.ini"), "[Info]\nLanguage=o\nVersion=1\n");
  auto list = TLanguageIni::GetValidLanguages(dir.Path());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->FileName, "QNLanguage_aa.ini");
  EXPECT_EQ(list[1]->FileName, "QNLanguage_zz.ini");
}

TEST(TLanguageIniList, NoneOrTooManyGiveEmpty) {
  vtest::TempDir dir;
  EXPECT_TRUE(TLanguageIni::GetValidLanguages(dir.Path()).empty());
  // 256 valid files are expected to give an empty list, the same as no files at all, so the
  // listing has an upper limit on how many files it accepts.
  for (int i = 0; i < 256; ++i)
    vtest::WriteFile(dir.File("QNLanguage_" + std::to_string(i) + ".ini"),
                     "[Info]\nLanguage=x\nVersion=1\n");
  EXPECT_TRUE(TLanguageIni::GetValidLanguages(dir.Path()).empty());
}
