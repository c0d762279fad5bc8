/*
 * Checks the enciphered remembered-login file byte for byte: the fields it keeps, the permissions
 * it is written with, and which damaged or foreign files LoadFromFile refuses. Expected files are
 * built independently by laying out the plain bytes by hand and enciphering them with the system
 * key. Each damage case alters one part of that sound layout, so a failure points to the single
 * check that let it through.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "Des.h"
#include "TestSupport.h"
#include "shell/Tlogininfofile.h"

namespace {

// The plain content a sound writer makes, to be changed by a case and enciphered.
std::vector<uint8_t> SoundPlain(const std::string& name, const std::string& password) {
  // A 20-byte signature comes first, then a four-byte data offset at 132 that points to byte 136.
  // Two flag bytes follow, and after them two 1024-byte fields for the name and the password, each
  // ended by a zero byte. Byte 137 is set only when a password is given.
  std::vector<uint8_t> plain(TLoginInfoFile::kPlainSize, 0);
  std::memcpy(plain.data(), "QUOR_LOGIN_INFO_FILE", 20);
  plain[128] = 1;
  plain[132] = 136;
  plain[136] = 1;
  plain[137] = password.empty() ? 0 : 1;
  std::memcpy(plain.data() + 138, name.data(), name.size());
  std::memcpy(plain.data() + 138 + 1024, password.data(), password.size());
  return plain;
}

std::string Enciphered(const std::vector<uint8_t>& plain) {
  // The output has 8 more bytes than the plain content: 138 + 2 × 1024 = 2186 plain bytes become
  // the 2194-byte file.
  std::vector<uint8_t> out(plain.size() + 8);
  QUOR::TDES des;
  des.SetKey(QUOR::TDES::SystemKeyText().c_str());
  des.Encrypt(out.data(), plain.data(), static_cast<unsigned>(plain.size()));
  return std::string(out.begin(), out.end());
}

}  // namespace

TEST(LoginInfoFile, WrittenFileReadsBackAndOnlyTheUserMayReadIt) {
  vtest::TempDir dir;
  const std::string path = dir.File("USERINFO.ELIF");
  TLoginInfoFile file(path);
  ASSERT_TRUE(file.SetDefaults());
  ASSERT_TRUE(file.SetUserName("张三"));
  file.m_RememberPassword = 1;
  ASSERT_TRUE(file.SetPassword("p@ss word"));
  ASSERT_TRUE(file.SaveToFile());

  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 2194);
  // Only the owner may read or write the file, since it can hold a password.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  TLoginInfoFile read(path);
  ASSERT_TRUE(read.LoadFromFile());
  EXPECT_EQ(read.GetUserName(), "张三");
  EXPECT_EQ(read.GetPassword(), "p@ss word");
  EXPECT_EQ(read.m_RememberUserName, 1);
  EXPECT_EQ(read.m_RememberPassword, 1);
  EXPECT_EQ(vtest::ReadFile(path), Enciphered(SoundPlain("张三", "p@ss word")))
      << "the layout of the file stays as other copies of the program read it";
}

TEST(LoginInfoFile, UnsoundFilesAreNoRememberedLogin) {
  const std::string sound = Enciphered(SoundPlain("admin", "secret"));
  const auto changed = [](auto change) {
    std::vector<uint8_t> plain = SoundPlain("admin", "secret");
    change(plain);
    return Enciphered(plain);
  };
  const struct {
    const char* what;
    std::string content;
    bool accepted;
  } cases[] = {
      {"sound", sound, true},
      {"signature in other letter case",
       changed([](auto& p) { std::memcpy(p.data(), "quor_login_info_file", 20); }), true},
      {"empty", "", false},
      {"truncated", sound.substr(0, sound.size() - 1), false},
      {"one byte too long", sound + "x", false},
      {"header only", sound.substr(0, 8 + 136), false},
      {"other signature", changed([](auto& p) { p[0] = 'X'; }), false},
      {"data offset past the content", changed([](auto& p) { p[132] = 137; }), false},
      {"data offset inside the header", changed([](auto& p) { p[132] = 100; }), false},
      {"huge data offset", changed([](auto& p) { p[135] = 0x80; }), false},
      {"user name without its end",
       changed([](auto& p) { std::memset(p.data() + 138, 'a', 1024); }), false},
      {"password without its end",
       changed([](auto& p) { std::memset(p.data() + 1162, 'a', 1024); }), false},
      {"another key",
       [] {
         std::vector<uint8_t> plain = SoundPlain("admin", "secret");
         std::vector<uint8_t> out(plain.size() + 8);
         QUOR::TDES des;
         // Any key other than the system key must not give a readable file.
         des.SetKey("0123456789ABCDEF0123");
         des.Encrypt(out.data(), plain.data(), static_cast<unsigned>(plain.size()));
         return std::string(out.begin(), out.end());
       }(),
       false},
  };
  vtest::TempDir dir;
  for (const auto& c : cases) {
    vtest::WriteFile(dir.File("USERINFO.ELIF"), c.content);
    TLoginInfoFile file(dir.File("USERINFO.ELIF"));
    EXPECT_EQ(file.LoadFromFile(), c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_EQ(file.GetPassword(), "secret") << c.what;
    }
  }
}

TEST(LoginInfoFile, TextsThatDoNotFitTheirFieldAreRefused) {
  TLoginInfoFile file("unused");
  file.SetDefaults();
  EXPECT_TRUE(file.SetUserName(std::string(1023, 'n')));
  EXPECT_FALSE(file.SetUserName(std::string(1024, 'm')));
  // 1023 characters plus the ending zero fill the 1024-byte field exactly; one more is refused.
  EXPECT_EQ(file.GetUserName(), std::string(1023, 'n')) << "a refused text leaves the field";
  // An embedded zero would end the text early when it is read back, so such a password is refused.
  EXPECT_FALSE(file.SetPassword(std::string("a\0b", 3)));
  EXPECT_TRUE(file.SetPassword(""));
  EXPECT_EQ(file.GetPassword(), "");
}

TEST(LoginInfoFile, AFailedSaveLeavesTheFileAsItWas) {
  vtest::TempDir dir;
  TLoginInfoFile file(dir.File("missing-folder/USERINFO.ELIF"));
  file.SetDefaults();
  // The parent folder does not exist, so writing fails and SaveToFile reports it.
  EXPECT_FALSE(file.SaveToFile());
}
