// The data disk of the command line on a temporary drive map (some drives carry the marker directory,
// one is a symlink, one a dangling entry) and the creation of the two directory trees.
#include "common/data_disk.h"

#include <sys/stat.h>

#include <filesystem>

#include "common/messages.h"
#include "common_fixture.h"

namespace zorw::test {
namespace {

namespace fs = std::filesystem;

constexpr char kMarker[] = "#_Dire_Ziravu_Zovi";

class DataDiskTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    // D: a plain drive with the data directory Firma, no marker.
    fs::create_directories(map_ + "/d/Firma");
    // E: a symlink to a host directory that carries the marker and Firma.
    fs::create_directories(base_ + "/disk-e/" + kMarker);
    fs::create_directories(base_ + "/disk-e/Firma");
    // F: a dangling symlink, not ready even though a marker would be there.
    fs::create_symlink(base_ + "/nowhere", map_ + "/f");
  }
  void MarkE() { fs::create_directory_symlink(base_ + "/disk-e", map_ + "/e"); }

  struct Outcome {
    std::string root;
    bool ended = false;
    std::vector<std::string> texts;
  };
  Outcome Resolve(const std::string& parameter) {
    port_.Clear();
    Outcome out;
    try {
      out.root = ResolveDataDisk(parameter);
    } catch (const ProgramEnded&) {
      out.ended = true;
    }
    for (const auto& m : port_.messages()) {
      if (m.kind != RecordedMessage::Kind::End) out.texts.push_back(m.text);
    }
    return out;
  }
};

struct ResolveCase {
  const char* parameter;
  const char* root;
  bool ended;
  const char* message;  // nullptr: no message
};

TEST_F(DataDiskTest, EveryParameterFormWithItsMessages) {
  MarkE();
  const std::string long_dir(120, 'L');
  fs::create_directories(map_ + "/d/" + long_dir);
  const ResolveCase cases[] = {
      {"d", "d:", false, nullptr},
      {"D", "D:", false, nullptr},
      {"q", "", true, "Disk:  \"Q\"\r\r     - nebyl nalezen !"},
      {"f", "", true, "Disk:  \"F\"\r\r     - nebyl nalezen !"},
      {"D:", "D:", false, nullptr},
      {"d:\\firma", "D:\\firma", false, nullptr},
      {"D:\\Firma", "D:\\Firma", false, nullptr},
      {"D:\\Chybi", "", true, "Adresar:\r\r\"D:\\Chybi\"\r\r     - nebyl nalezen !"},
      {"q:\\Firma", "", true, "Disk:  \"Q\"\r\r     - nebyl nalezen !"},
      {"STD", "E:", false, nullptr},
      {"std", "E:", false, nullptr},
      {"Std", "E:", false, nullptr},
      {"\\Firma", "E:\\Firma", false, nullptr},
      {"\\firma", "E:\\firma", false, nullptr},
      {"\\Chybi", "", true, "Adresar:\r\r\"E:\\Chybi\"\r\r     - nebyl nalezen !"},
  };
  for (const ResolveCase& c : cases) {
    const Outcome out = Resolve(c.parameter);
    EXPECT_EQ(out.ended, c.ended) << c.parameter;
    if (!c.ended) {
      EXPECT_EQ(out.root, c.root) << c.parameter;
    }
    if (c.message) {
      EXPECT_EQ(out.texts, std::vector<std::string>{c.message}) << c.parameter;
    } else {
      EXPECT_TRUE(out.texts.empty()) << c.parameter;
    }
  }
  // The directory part of "X:..." is kept to 100 characters.
  const Outcome out = Resolve("d:\\" + long_dir);
  EXPECT_FALSE(out.ended);
  EXPECT_EQ(out.root, "D:\\" + long_dir.substr(0, 99));
}

TEST_F(DataDiskTest, WithoutAMarkedDrive) {
  const Outcome path = Resolve("\\Firma");
  EXPECT_FALSE(path.ended);
  EXPECT_EQ(path.root, "");
  EXPECT_TRUE(path.texts.empty());

  const Outcome std_disk = Resolve("STD");
  EXPECT_TRUE(std_disk.ended);
  EXPECT_EQ(std_disk.texts, std::vector<std::string>{
                                "Disk s daty pro ladeni programu nebyl nalezen !\r\rProgram bude ukoncen."});
}

TEST_F(DataDiskTest, FirstMarkedDriveFromCWins) {
  MarkE();
  fs::create_directories(map_ + "/c/" + kMarker);
  fs::create_directories(map_ + "/c/Firma");
  EXPECT_EQ(Resolve("STD").root, "C:");
  EXPECT_EQ(Resolve("\\Firma").root, "C:\\Firma");
}

TEST_F(DataDiskTest, MakeLocalDirsCreatesTheLocalTree) {
  // Whatever the umask, the directory of the rights file is the user's own.
  const mode_t saved = umask(0);
  MakeLocalDirs();
  umask(saved);
  struct stat rights_dir;
  ASSERT_EQ(stat((map_ + "/c/A_Run/PristPr").c_str(), &rights_dir), 0);
  EXPECT_EQ(rights_dir.st_mode & 07777, 0700u);
  MakeLocalDirs();  // existing directories are normal
  for (const char* sub : {"Aplikace", "Archiv", "DefSoub", "ExecR", "Dokum", "Uzivatele", "OtevSoub",
                          "PristPr", "PomSoub", "Sestavy", "Work"}) {
    EXPECT_TRUE(PathIsDir(std::string("C:\\A_Run\\") + sub)) << sub;
  }
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(DataDiskTest, MakeAppDirsBuildsBothTreesAndCopiesDownMissingFiles) {
  MarkE();
  SetDataRoot(Resolve("\\Firma").root);
  ASSERT_EQ(DataRoot(), "E:\\Firma");
  // The shared tree exists partly, in another spelling.
  fs::create_directories(base_ + "/disk-e/Firma/qzorw/POMSOUB");
  Write("E:\\Firma\\QZorW\\PomSoub\\ZorInic.TXT", "01 Podnik\r\n");
  Write("E:\\Firma\\QZorW\\PomSoub\\ZorObd.Txt", "17 04\r\n");
  Write("E:\\Firma\\QZorW\\Dokum\\Navod.Txt", "navod");
  MakeLocalDirs();
  Write("C:\\A_Run\\Aplikace\\QZorW\\PomSoub\\ZorObd.Txt", "16 12\r\n");

  MakeAppDirs();
  for (const char* sub : {"Programy", "DefSoub", "PomSoub", "KvdSoub", "RidSoub", "Cisel", "Dokum", "Xml",
                          "Dbf", "Csv", "Prevody", "Archiv", "Data"}) {
    EXPECT_TRUE(PathIsDir(std::string("E:\\Firma\\QZorW\\") + sub)) << sub;
  }
  for (const char* sub : {"Data", "Cisel", "PomSoub", "Sestavy", "Archiv", "Dokum"}) {
    EXPECT_TRUE(PathIsDir(std::string("C:\\A_Run\\Aplikace\\QZorW\\") + sub)) << sub;
  }
  EXPECT_TRUE(fs::is_directory(base_ + "/disk-e/Firma/qzorw/POMSOUB/.."));
  EXPECT_FALSE(fs::exists(base_ + "/disk-e/Firma/QZorW"));  // the existing spelling was used
  EXPECT_EQ(Read("C:\\A_Run\\Aplikace\\QZorW\\PomSoub\\ZorInic.TXT"), "01 Podnik\r\n");
  EXPECT_EQ(Read("C:\\A_Run\\Aplikace\\QZorW\\PomSoub\\ZorObd.Txt"), "16 12\r\n");  // never overwritten
  EXPECT_EQ(Read("C:\\A_Run\\Aplikace\\QZorW\\Dokum\\Navod.Txt"), "navod");
  EXPECT_EQ(AppFiles().init_file, "E:\\Firma\\QZorW\\PomSoub\\ZorInic.TXT");
  EXPECT_EQ(AppFiles().stored_period, "E:\\Firma\\QZorW\\PomSoub\\ZorObd.Txt");
  EXPECT_EQ(AppFiles().picture, "E:\\Firma\\QZorW\\PomSoub\\Zor.Jpg");
  EXPECT_TRUE(port_.messages().empty());
  SetDataRoot("");
}

}  // namespace
}  // namespace zorw::test
