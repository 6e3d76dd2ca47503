// The file layer: one safe file name from any text, and the atomic write and
// the whole-file read when a step fails or the file changes meanwhile.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/cp1250.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_dir.h"

namespace vektrano::platform {
namespace {

namespace fs = std::filesystem;
using test::FileFaults;
using test::TempDir;

// The entries of a folder, hidden temporary files included.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  // Sorted because directory_iterator gives no defined order, and the expected vectors below are
  // listed sorted.
  for (const auto& e : fs::directory_iterator(fsPath(folder))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileNameFromText, HostileNamesStayInsideTheFolder) {
  TempDir dir;
  const fs::path folder = fs::path(dir.path());
  const std::string hostile[] = {
      "..",
      ".",
      "/etc/passwd",
      "a/../../b",
      "..\\..\\windows",
      std::string("a\0b", 3),
      std::string(1, '\0'),
      std::string(300, 'x'),
      std::string(300, '\x9A'),  // š: two bytes each on disk
      std::string(250, '\x80'),  // €: three bytes each on disk
      "....",
      "\x01\x02\x1f\x7f",
      "",
      "/",
  };
  // Each text, however hostile, must give a usable name that can be written and read back under
  // the folder.
  for (const std::string& text : hostile) {
    const std::string name = fileNameFromText(text);
    const std::string shown = cp1250ToUtf8(text).substr(0, 40);
    EXPECT_FALSE(name.empty()) << shown;
    EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << shown;
    EXPECT_NE(name.find_first_not_of('.'), std::string::npos) << shown;
    for (unsigned char c : name) EXPECT_FALSE(c < 0x20 || c == 0x7F) << shown;
    // On disk the name is UTF-8.
    const std::string onDisk = pathFromText(name);
    // The limit is checked on the UTF-8 form because 300 bytes of š become 600 on disk and 250 of
    // € become 750.
    EXPECT_LE(onDisk.size(), kMaxFileNameBytes) << shown;
    // Normalizing resolves any . or .. parts, so a parent equal to the folder itself proves the
    // name neither climbs out nor adds a subfolder.
    EXPECT_EQ((folder / fsPath(onDisk)).lexically_normal().parent_path(), folder) << shown;
    // A file of that name can be written and is found again.
    const std::string path = joinPath(dir.path(), onDisk);
    EXPECT_TRUE(writeFileAtomic(path, "x")) << shown;
    EXPECT_EQ(readWholeFile(path), "x") << shown;
  }
}

// A path is the file system's bytes: a name code page 1250 lacks is written,
// found and read like any other, and becomes text only to be shown (what the
// code page lacks as "?") or kept in a cp1250 file (not at all when the code
// page cannot write it whole).
TEST(FilePaths, PathsAreTheFileSystemsBytesAndBecomeTextOnlyToBeShownOrKept) {
  struct Case {
    const char* what;
    std::string name;                  // the file system's bytes
    std::string shown;                 // pathText
    std::optional<std::string> kept;   // storedPath
  } cases[] = {
      {"ASCII", "denik.qvl", "denik.qvl", "denik.qvl"},
      {"Czech", "den\xC3\xADk \xC5\xA1\xC4\x8D.qvl", "deník šč.qvl", "deník šč.qvl"},
      {"Greek", "\xCE\xA9mega", "?mega", std::nullopt},
      {"Cyrillic", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "????", std::nullopt},
      {"no UTF-8", "\xDAlo\x9Ei\x9At\xEC", "?lo?i?t?", std::nullopt},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder and the file both carry the raw bytes, so every call is exercised on such a path,
    // including the backup path passed to writeFileAtomic.
    const std::string folder = joinPath(dir.path(), c.name);
    const std::string path = joinPath(folder, c.name + ".txt");
    ASSERT_TRUE(fs::create_directory(fsPath(folder)));
    EXPECT_TRUE(writeFileAtomic(path, "obsah", joinPath(folder, "zaloha")));
    EXPECT_TRUE(dirExists(folder));
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(readWholeFile(path), "obsah");
    EXPECT_EQ(entries(folder), std::vector<std::string>{c.name + ".txt"});
    EXPECT_EQ(fromFsPath(fsPath(path)), path);
    EXPECT_EQ(pathText(c.name), c.shown);
    // A path is kept only when cp1250 can write it whole, so every case whose shown text has a ?
    // gives nullopt, and a kept path turns back into the exact bytes.
    EXPECT_EQ(storedPath(c.name), c.kept);
    if (c.kept) {
      EXPECT_EQ(pathFromText(*c.kept), c.name);
    }
    // Only the bytes that are not valid UTF-8 fail the QString round trip; the other four cases
    // come back byte for byte.
    EXPECT_EQ(pathFromQString(pathToQString(c.name)) == c.name, c.what != std::string("no UTF-8"));
  }
  // Ω, which cp1250 lacks, still reaches QString as U+03A9, so this conversion does not go through
  // the code page.
  EXPECT_EQ(pathToQString("\xCE\xA9mega"), QString(QChar(0x03A9)) + QStringLiteral("mega"));
}

TEST(FileNameFromText, OrdinaryNamesKeepEveryByte) {
  for (const std::string text : {"HORA_2008_JO70PO_KOZÁKOV_8_4_2008_14_05_33", "zaloha_1.qvl",
                                 "Sněžka (1602 m)", "a.b", ".skrytý", "x.."})
    EXPECT_EQ(fileNameFromText(text), text);
  // NUL and tab are dropped rather than replaced, while separators become underscores and an
  // all-dots name has each dot replaced.
  EXPECT_EQ(fileNameFromText(std::string("a\0b\tc", 5)), "abc");
  EXPECT_EQ(fileNameFromText(".."), "__");
  EXPECT_EQ(fileNameFromText("a/b\\c"), "a_b_c");
  // 300 š are cut to 100, which is 200 bytes once written as UTF-8.
  EXPECT_EQ(fileNameFromText(std::string(300, '\x9A')), std::string(100, '\x9A'));
}

TEST(FileWriteFaults, EveryFailingStepKeepsThePreviousFileAndARetryWritesTheNew) {
  struct Case {
    FileStep step;
    int err;
    const char* what;
  } cases[] = {
      {FileStep::Create, EROFS, "read-only folder"},
      {FileStep::Create, EACCES, "folder not writable"},
      {FileStep::Write, ENOSPC, "disk full while writing"},
      {FileStep::Sync, EIO, "flush to disk failed"},
      {FileStep::Backup, ENOSPC, "no room for the backup"},
      {FileStep::Rename, ENOENT, "temporary file removed meanwhile"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("denik.qvl"), backup = dir.file("denik.bak");
    ASSERT_TRUE(writeFileAtomic(path, "old\r\n"));
    {
      // The faults last only for this block, so the retry below runs without them.
      FileFaults faults;
      faults.fail(c.step, c.err);
      // Cleared first, so the check below proves that the failing write left the injected code in
      // errno.
      errno = 0;
      EXPECT_FALSE(writeFileAtomic(path, "new\r\n", backup)) << c.what;
      EXPECT_EQ(errno, c.err) << c.what;
      // Exactly one injected failure fired, so the chosen step was really reached.
      EXPECT_EQ(faults.failures(), 1) << c.what;
    }
    EXPECT_EQ(readWholeFile(path), "old\r\n") << c.what;
    // Depending on the failed step a backup may exist or not; either way nothing else may remain
    // beside the data file.
    EXPECT_EQ(entries(dir.path()).size(), fs::exists(fsPath(backup)) ? 2u : 1u) << c.what;  // no temporary file left
    ASSERT_TRUE(writeFileAtomic(path, "new\r\n", backup)) << c.what;
    EXPECT_EQ(readWholeFile(path), "new\r\n") << c.what;
    // The successful retry moved the previous content into the backup.
    EXPECT_EQ(readWholeFile(backup), "old\r\n") << c.what;
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"denik.bak", "denik.qvl"})) << c.what;
  }
}

TEST(FileReadFaults, AFileThatGoesOrShrinksWhileReadIsNoContent) {
  TempDir dir;
  const std::string path = dir.file("seznam.jmn");
  const std::string content(100000, 'a');
  {
    ASSERT_TRUE(writeFileAtomic(path, content));
    FileFaults faults;
    faults.fail(FileStep::Open, ENOENT);
    EXPECT_EQ(readWholeFile(path), std::nullopt) << "removed before it was opened";
  }
  {
    FileFaults faults;
    faults.fail(FileStep::Read, EIO);
    EXPECT_EQ(readWholeFile(path), std::nullopt) << "read error";
  }
  {
    FileFaults faults;
    // The callback runs for a path containing seznam once the file is open and before it is read.
    // Here it cuts 100000 bytes to 10, so the read falls short and gives nullopt instead of a
    // shortened text.
    faults.beforeRead("seznam", [](const std::string& p) { ASSERT_EQ(::truncate(fsPath(p).c_str(), 10), 0); });
    EXPECT_EQ(readWholeFile(path), std::nullopt) << "cut while read";
  }
  {
    // Written again because the block before left the file 10 bytes long.
    ASSERT_TRUE(writeFileAtomic(path, content));
    FileFaults faults;
    faults.beforeRead("seznam", [](const std::string& p) { fs::remove(fsPath(p)); });
    // Unlinking a file keeps an already open descriptor readable, so all 100000 bytes come back.
    EXPECT_EQ(readWholeFile(path), content) << "removed once open: the open file is whole";
  }
}

TEST(FileReadFaults, OnlyPlainFilesAreRead) {
  TempDir dir;
  const std::string fifo = dir.file("roura");
  ASSERT_EQ(::mkfifo(fsPath(fifo).c_str(), 0600), 0);
  EXPECT_EQ(readWholeFile(fifo), std::nullopt);  // neither waits for a writer nor reads for ever
  // A character device with no end, so it must be refused before being read.
  EXPECT_EQ(readWholeFile("/dev/zero"), std::nullopt);
  EXPECT_EQ(readWholeFile(dir.path()), std::nullopt);
}

TEST(FilePaths, ANulByteNamesNoFile) {
  TempDir dir;
  const std::string cut = dir.file("a");
  // std::string keeps the NUL, so withNul is longer than cut, while a C string of it would stop at
  // the NUL and name cut.
  const std::string withNul = cut + std::string("\0b", 2);
  ASSERT_TRUE(writeFileAtomic(cut, "kept"));
  EXPECT_FALSE(writeFileAtomic(withNul, "lost"));
  EXPECT_FALSE(writeFileAtomic(dir.file("c"), "x", withNul));
  EXPECT_EQ(readWholeFile(withNul), std::nullopt);
  EXPECT_FALSE(fileExists(withNul));
  EXPECT_FALSE(dirExists(std::string(dir.path()) + std::string("\0", 1)));
  EXPECT_FALSE(renameNoReplace(cut, withNul));
  EXPECT_EQ(readWholeFile(cut), "kept");
  // Only a remains, so none of the calls above wrote to or renamed onto the cut name.
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace vektrano::platform
