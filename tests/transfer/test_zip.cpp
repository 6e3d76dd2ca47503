/*
 * Tests the ZIP writer TZip and the reader TUnZip against archives built byte by byte here,
 * against the zip, unzip and python3 tools, and against crafted hostile input. Small helpers
 * encode little-endian fields, produce raw deflate data with zlib, and assemble local headers, so
 * a test can state every byte it expects or feeds in. Each test sets ArcName, Files and paths on a
 * component and attaches a Recorder to OnError to collect messages. It then calls Compress or
 * Extract and compares the returned flag, the messages and the files left on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/message.h"
#include "tests/support/temp_dir.h"
#include "transfer/zip.h"
#include "transfer/zip_support.h"

using namespace vektrano;
using namespace vektrano::transfer;
using vektrano::test::TempDir;

namespace {

void writeFile(const std::string& path, const std::string& data) {
  std::ofstream(platform::fsPath(path), std::ios::binary) << data;
}
std::string readFile(const std::string& path) { return platform::readWholeFile(path).value_or("<missing>"); }

// Keeps the low 16 bits, low byte first: le16(0x1234) gives the bytes 0x34 0x12. le32 joins the
// low and high halves the same way, so le32(0x04034B50) gives 50 4B 03 04.
std::string le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

std::string rawDeflate(const std::string& data) {
  uLongf n = compressBound(data.size());
  std::string out(n, '\0');
  // compress2 writes a zlib stream (a 2-byte header, the deflate data and a 4-byte Adler-32) and
  // sets n to its length. Cutting 2 bytes from the front and 6 in all leaves the raw deflate that
  // ZIP entries hold. For empty input n is 8, leaving the 2 bytes ByteExactLayout expects.
  compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(data.data()), data.size(),
            Z_DEFAULT_COMPRESSION);
  return out.substr(2, n - 6);  // without the zlib header and the Adler-32
}

// One local header with its data, as a hostile or foreign archive may hold it.
std::string localEntry(const std::string& name, const std::string& data, uint16_t method, uint32_t crc,
                       uint32_t size, uint16_t flags = 0) {
  // Fields follow the local header layout: signature, version 20, flags, method, a zero time and a
  // fixed date, and the CRC. Then come the compressed size, taken from data.size(), and the
  // uncompressed size, passed in, so a test can declare a size the data does not match. Last are
  // the name length, no extra field, the name and the data.
  return le32(0x04034B50) + le16(20) + le16(flags) + le16(method) + le16(0) + le16(0x5A21) + le32(crc) +
         le32(static_cast<uint32_t>(data.size())) + le32(size) + le16(static_cast<uint32_t>(name.size())) +
         le16(0) + name + data;
}
std::string storedEntry(const std::string& name, const std::string& data) {
  // A method-0 entry whose CRC and both sizes are true to the data.
  return localEntry(name, data, 0, Crc32(data), static_cast<uint32_t>(data.size()));
}

// Output is discarded. The result is std::system's status, nonzero when the shell command fails,
// which SetUp uses with command -v to find missing tools.
int sh(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

struct Recorder {
  std::vector<std::string> errors;
  void attach(TZipComponent& z) {
    // The lambda captures this, so the Recorder must outlive every Compress or Extract that may
    // report an error.
    z.OnError = [this](TZipComponent&, const std::string& m) { errors.push_back(m); };
  }
};

// Extracts archive into folder with mask "*.*"; the result and the messages.
struct Extraction {
  bool ok;
  std::vector<std::string> errors;
};
// The default cap, 4 << 30, is 4 GiB for the whole extraction; the hostile tests pass a smaller
// one.
Extraction extract(const std::string& archive, const std::string& folder, uint64_t cap = uint64_t{4} << 30) {
  TUnZip u;
  Recorder rec;
  rec.attach(u);
  u.ArcName = archive;
  u.SetExtrPath(folder);
  u.MaxTotalSize = cap;
  bool ok = u.Extract();
  return {ok, rec.errors};
}

}  // namespace

TEST(ZipWriter, ByteExactLayout) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("a"));
  std::filesystem::create_directory(dir.file("b"));
  writeFile(dir.file("a/same.txt"), "first");
  writeFile(dir.file("b/same.txt"), "second one wins, second one wins");
  writeFile(dir.file("a/Zeta.dat"), "");
  const std::string text(5000, 'x');
  writeFile(dir.file("a/alpha.txt"), text);

  TZip z;
  Recorder rec;
  rec.attach(z);
  z.ArcName = dir.file("out.zip");
  // The list holds a duplicate name, a wildcard that repeats alpha.txt and same.txt, a missing
  // file, a same.txt from another folder and the archive itself. The expected result has three
  // entries and no errors, so all of those are merged or passed over silently.
  z.Files = {dir.file("a/same.txt"), dir.file("a/alpha.txt"), dir.file("a/*.txt"), dir.file("a/Zeta.dat"),
             dir.file("missing.txt"), dir.file("b/same.txt"), dir.file("out.zip")};
  int progress = 0;
  // Counts only callbacks that report 100, one for each entry written.
  z.OnProgress = [&](TZipComponent&, int16_t p) { progress += p == 100; };
  ASSERT_TRUE(z.Compress());
  EXPECT_TRUE(rec.errors.empty());
  EXPECT_EQ(progress, 3);

  // Upper case before lower case; the later "same.txt" wins; the empty file
  // is the two-byte deflate encoding of nothing.
  struct E {
    std::string name, data;
  };
  const E entries[] = {{"Zeta.dat", ""}, {"alpha.txt", text}, {"same.txt", "second one wins, second one wins"}};
  std::string locals, central;
  for (const E& e : entries) {
    const std::string packed = rawDeflate(e.data);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file(e.name == "same.txt" ? "b/same.txt" : "a/" + e.name).c_str(), &st), 0);
    struct tm tm {};
    localtime_r(&st.st_mtime, &tm);
    // DOS time puts hours in bits 11 and up, minutes in bits 5 to 10 and halved seconds in the low
    // 5 bits: 14:05:08 gives 28672 + 160 + 4 = 28836.
    const uint32_t dosTime = (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2);
    // tm_year counts from 1900 and the DOS year from 1980, hence minus 80. tm_mon starts at 0
    // while the DOS month starts at 1.
    const uint32_t dosDate = ((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday;
    // Fields shared by the local and central headers: version needed 20, no flags, method 8
    // (deflate), time, date, CRC, packed and real sizes, name length and no extra field.
    const std::string common = le16(20) + le16(0) + le16(8) + le16(dosTime) + le16(dosDate) + le32(Crc32(e.data)) +
                               le32(static_cast<uint32_t>(packed.size())) +
                               le32(static_cast<uint32_t>(e.data.size())) +
                               le16(static_cast<uint32_t>(e.name.size())) + le16(0);
    // Built before locals grows, so locals.size() is this entry's local header offset. The central
    // record adds version made by, no comment, disk 0, internal attributes 0 and external
    // attributes 32.
    central += le32(0x02014B50) + le16(20) + common + le16(0) + le16(0) + le16(0) + le32(32) +
               le32(static_cast<uint32_t>(locals.size())) + e.name;
    locals += le32(0x04034B50) + common + e.name + packed;
    if (e.data.empty()) {
      EXPECT_EQ(packed.size(), 2u);
    }
  }
  // End record: disk numbers 0, three entries on this disk and in all, and the central directory
  // size. Its offset equals the total size of the local part, and there is no comment.
  const std::string expected = locals + central + le32(0x06054B50) + le16(0) + le16(0) + le16(3) + le16(3) +
                               le32(static_cast<uint32_t>(central.size())) +
                               le32(static_cast<uint32_t>(locals.size())) + le16(0);
  EXPECT_EQ(readFile(dir.file("out.zip")), expected);
}

TEST(ZipWriter, RefusalsAndFailures) {
  TempDir dir;
  writeFile(dir.file("old.zip"), "previous");
  writeFile(dir.file("f.txt"), "data");
  TZip z;
  Recorder rec;
  rec.attach(z);
  z.ArcName = dir.file("old.zip");
  z.Files = {dir.file("f.txt")};
  // Overwrite is false and old.zip exists, so this call is refused with the first expected
  // message. The next call is refused for an empty file list.
  z.Compress();
  z.Files.clear();
  z.Overwrite = true;
  z.Compress();
  EXPECT_EQ(rec.errors, (std::vector<std::string>{"No overwite rights for file " + dir.file("old.zip") + "!",
                                                  "No files for compress!"}));
  EXPECT_EQ(readFile(dir.file("old.zip")), "previous");

  // Nothing could be packed: false, and the earlier archive stays.
  z.Files = {dir.file("none.txt")};
  // Files names only a missing file.
  EXPECT_FALSE(z.Compress());
  EXPECT_EQ(readFile(dir.file("old.zip")), "previous");

  z.ArcName = dir.file("no/such/folder/x.zip");
  z.Files = {dir.file("f.txt")};
  rec.errors.clear();
  // The parent folders of ArcName are not created, so opening the output fails.
  EXPECT_FALSE(z.Compress());
  EXPECT_EQ(rec.errors, std::vector<std::string>{"Open output file error."});

  // Without OnError the message goes to a warning box.
  std::vector<platform::Message> boxes;
  // setMessageHandler returns the handler it replaces, which is restored below so later tests see
  // the usual one.
  auto previous = platform::setMessageHandler([&](const platform::Message& m) {
    boxes.push_back(m);
    return platform::Answer::Ok;
  });
  TZip quiet;
  quiet.ArcName = dir.file("q.zip");
  // quiet has no Files and no OnError.
  quiet.Compress();
  platform::setMessageHandler(previous);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, platform::MessageKind::Warning);
  EXPECT_EQ(boxes[0].text, "No files for compress!");
}

// Entries stand in the byte order of the names as written (cp1250), where
// "Š" and "Ž" come before "Č" and "Ř", unlike in UTF-8; all after "Z".
TEST(ZipWriter, EntriesInTheOrderOfTheCp1250Names) {
  TempDir dir;
  const std::vector<std::string> names = {"Řeka.txt", "Čáp.txt", "Zebra.txt", "Žába.txt", "Ahoj.txt", "Šíp.txt"};
  TZip z;
  Recorder rec;
  rec.attach(z);
  for (const std::string& n : names) {
    // On disk in UTF-8, as the file system names them.
    const std::string path = dir.file(platform::pathFromText(n));
    writeFile(path, n);
    z.Files.push_back(path);
  }
  z.ArcName = dir.file("order.zip");
  ASSERT_TRUE(z.Compress());
  const std::string arc = readFile(z.ArcName);
  std::vector<std::string> local, central;
  // Scans every offset for header signatures. A local header holds its name at offset 30 with the
  // length at 26; a central header holds it at 46 with the length at 28. Stopping 46 bytes before
  // the end keeps every read in range, and the end record after the central directory keeps the
  // last central header within reach.
  for (size_t at = 0; at + 46 <= arc.size(); ++at) {
    const uint32_t sig = static_cast<uint8_t>(arc[at]) | static_cast<uint8_t>(arc[at + 1]) << 8 |
                         static_cast<uint8_t>(arc[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(arc[at + 3])) << 24;
    auto len = [&](size_t off) { return static_cast<uint8_t>(arc[at + off]) | static_cast<uint8_t>(arc[at + off + 1]) << 8; };
    if (sig == 0x04034B50) local.push_back(arc.substr(at + 30, len(26)));
    if (sig == 0x02014B50) central.push_back(arc.substr(at + 46, len(28)));
  }
  // The expected names rise by first byte (0x41, 0x5A, 0x8A, 0x8E, 0xC8, 0xD8), which is the order
  // the writer must produce in both lists.
  const std::vector<std::string> want = {"Ahoj.txt", "Zebra.txt", "\x8A\xED" "p.txt", "\x8E\xE1" "ba.txt",
                                         "\xC8\xE1" "p.txt", "\xD8" "eka.txt"};
  EXPECT_EQ(local, want);
  EXPECT_EQ(central, want);
}

TEST(ZipRoundTrip, WriterToReaderReplacesAndMasks) {
  TempDir dir;
  std::string binary;
  // 200000 bytes of a varied pattern; the char cast keeps the low byte of each value.
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>((i * 7919) ^ (i >> 5));
  writeFile(dir.file("bin.dat"), binary);
  // File names are the file system's bytes (UTF-8); the archive keeps a
  // name cp1250 can write in cp1250, one it cannot in UTF-8 with its flag.
  const std::string cap = platform::pathFromText("Čáp.txt");
  const std::string omega = "\xCE\xA9mega.txt";
  writeFile(dir.file(cap), "čeština");
  writeFile(dir.file(omega), "omega");
  writeFile(dir.file("README"), "no extension");
  TZip z;
  z.ArcName = dir.file("r.zip");
  z.Files = {dir.file("bin.dat"), dir.file(cap), dir.file("README"), dir.file(omega)};
  ASSERT_TRUE(z.Compress());

  const std::string out = dir.file("out");
  std::filesystem::create_directory(out);
  // A stale bin.dat that the extraction must replace.
  writeFile(out + "/bin.dat", "old content");
  Extraction e = extract(dir.file("r.zip"), out);
  EXPECT_TRUE(e.ok);
  EXPECT_TRUE(e.errors.empty());
  EXPECT_EQ(readFile(out + "/bin.dat"), binary);  // replaced whatever Overwrite holds
  EXPECT_EQ(readFile(out + "/" + cap), "čeština");
  EXPECT_EQ(readFile(out + "/" + omega), "omega");
  EXPECT_EQ(readFile(out + "/README"), "no extension");
  const std::string archive = readFile(dir.file("r.zip"));
  EXPECT_NE(archive.find("\xC8\xE1p.txt"), std::string::npos);  // cp1250
  // The UTF-8 form of the name is absent, so the name was written only in cp1250.
  EXPECT_EQ(archive.find(cap), std::string::npos);

  TUnZip u;
  u.ArcName = dir.file("r.zip");
  u.SetExtrPath(dir.file("masked"));  // created with its parents
  // The mask differs in case from the stored name and ends in a wildcard, yet it matches only that
  // entry.
  u.Files = {"ČÁP.*"};
  EXPECT_TRUE(u.Extract());
  EXPECT_TRUE(platform::fileExists(dir.file("masked/" + cap)));
  EXPECT_FALSE(platform::fileExists(dir.file("masked/bin.dat")));
}

class ZipInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    // command -v fails for a missing tool; GTEST_SKIP in SetUp skips the test body.
    if (sh("command -v zip") || sh("command -v unzip") || sh("command -v python3"))
      GTEST_SKIP() << "zip, unzip or python3 missing";
    std::string mixed;
    // Mostly letters, with 51 of every 251 bytes taken from i * 31, so the data packs well but not
    // entirely.
    for (int i = 0; i < 300000; ++i) mixed += static_cast<char>(i % 251 < 200 ? 'a' + i % 26 : i * 31);
    // Covers a long run ending in CRLF, mixed bytes, a one-byte file and an empty one.
    files = {{"text.txt", std::string(100000, 'T') + "end\r\n"}, {"mixed.bin", mixed}, {"tiny", "x"}, {"empty.e", ""}};
    std::filesystem::create_directory(dir.file("src"));
    for (auto& [name, data] : files) writeFile(dir.file("src/" + name), data);
  }
  // Compares each source file with its copy under folder, naming the file on failure.
  void expectSame(const std::string& folder) {
    for (auto& [name, data] : files) EXPECT_EQ(readFile(folder + "/" + name), data) << name;
  }
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> files;
};

TEST_F(ZipInterop, OurArchivePassesUnzipAndPython) {
  TZip z;
  z.ArcName = dir.file("ours.zip");
  for (auto& f : files) z.Files.push_back(dir.file("src/" + f.first));
  ASSERT_TRUE(z.Compress());
  const std::string arc = dir.file("ours.zip");
  // unzip -t checks every entry's CRC without writing anything; -o overwrites without asking.
  EXPECT_EQ(sh("unzip -t " + arc), 0);
  EXPECT_EQ(sh("unzip -o " + arc + " -d " + dir.file("u")), 0);
  expectSame(dir.file("u"));
  // testzip returns None when every entry reads back with a matching CRC; a failed assert gives a
  // nonzero exit.
  EXPECT_EQ(sh("python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
               "assert z.testzip() is None; z.extractall(sys.argv[2])\" " +
               arc + " " + dir.file("p")),
            0);
  expectSame(dir.file("p"));
}

TEST_F(ZipInterop, ReadsInfoZipArchives) {
  // Default (deflate, or stored where it does not pay), forced stored, and
  // the extra fields Info-ZIP adds.
  for (const char* level : {"-6", "-0", "-9"}) {
    SCOPED_TRACE(level);
    const std::string arc = dir.file(std::string("iz") + level + ".zip");
    // zip runs inside src, so the entries carry bare names.
    ASSERT_EQ(sh("cd " + dir.file("src") + " && zip " + level + " " + arc + " text.txt mixed.bin tiny empty.e"), 0);
    const std::string out = dir.file(std::string("o") + level);
    Extraction e = extract(arc, out);
    EXPECT_TRUE(e.ok);
    // The streamed message is built only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(e.errors.empty()) << e.errors.front();
    expectSame(out);
  }
}

TEST_F(ZipInterop, ReadsPythonArchivesWithUtf8Names) {
  const std::string arc = dir.file("py.zip");
  // The script stores tiny and deflates the rest, then adds a non-ASCII name and a folder entry
  // sub/. The expected empty error list means the folder entry raises no message.
  const std::string script =
      "import sys,zipfile\n"
      "z=zipfile.ZipFile(sys.argv[1],'w')\n"
      "for n in ['text.txt','mixed.bin','tiny','empty.e']:\n"
      "  z.write(sys.argv[2]+'/'+n, n, zipfile.ZIP_DEFLATED if n!='tiny' else zipfile.ZIP_STORED)\n"
      "z.writestr('\\u017elu\\u0165ou\\u010dk\\u00fd.txt', 'kun')\n"
      "z.writestr('sub/', '')\n"
      "z.close()\n";
  writeFile(dir.file("mk.py"), script);
  ASSERT_EQ(sh("python3 " + dir.file("mk.py") + " " + arc + " " + dir.file("src")), 0);
  Extraction e = extract(arc, dir.file("o"));
  EXPECT_TRUE(e.ok);
  EXPECT_TRUE(e.errors.empty()) << e.errors.front();
  expectSame(dir.file("o"));
  EXPECT_EQ(readFile(dir.file("o/" + platform::pathFromText("žluťoučký.txt"))), "kun");
}

TEST(ZipReader, HostileArchivesLeaveTheFolderUnharmed) {
  TempDir dir;
  const std::string out = dir.file("out");
  const std::string good = "good file";
  const std::string deflated = rawDeflate(std::string(1000, 'q'));
  std::string varied;
  for (int i = 0; i < 1000; ++i) varied += std::to_string(i * 37 % 101) + ' ';
  std::string flipped = rawDeflate(varied);
  // Flips one bit in the middle of the deflate stream; the test expects this to end in a CRC
  // mismatch.
  flipped[flipped.size() / 2] ^= 0x10;
  const uint32_t crcQ = Crc32(std::string(1000, 'q'));
  const std::string damaged = "Header missing or damaged in ";

  struct Case {
    const char* what;
    std::string archive;
    bool ok;
    std::vector<std::string> errors;  // exact, with {arc} for the archive path
  };
  // Bad-CRC messages are checked by this prefix only, since the stored and computed values vary.
  const std::string badCrc = "File " + out + "\\keep.txt has bad CRC! Stored CRC is ";
  // Each archive targets keep.txt or a name outside out, and ok is the result Extract should
  // return. A declared size of 0xFFFFFFF0 is over the per-entry limit, 0xFFFFFFFF is taken as
  // zip64, flag 1 as encryption, and a 100-byte cut as a damaged header. The 1 MiB of zeros goes
  // against the 512 KiB cap passed below.
  const std::vector<Case> cases = {
      {"traversal", storedEntry("../keep.txt", "evil") + storedEntry("/etc/x.txt", "evil") +
                        storedEntry("C:\\keep.txt", "evil") + storedEntry("a//keep.txt", "evil") +
                        storedEntry("..\\keep.txt", "evil") + storedEntry("...", "evil") +
                        storedEntry("ke\x01ep.txt", "evil") + storedEntry(std::string(201, 'k'), "evil"),
       true,
       {"Invalid file name ../keep.txt ! Skip next...", "Invalid file name /etc/x.txt ! Skip next...",
        "Invalid file name C:\\keep.txt ! Skip next...", "Invalid file name a//keep.txt ! Skip next...",
        "Invalid file name ..\\keep.txt ! Skip next...", "Invalid file name ... ! Skip next...",
        "Invalid file name ke\x01ep.txt ! Skip next...",
        "Invalid file name " + std::string(201, 'k') + " ! Skip next..."}},
      {"claims 4 GiB", localEntry("keep.txt", deflated, 8, crcQ, 0xFFFFFFF0u), true,
       {"Soubor keep.txt v archivu by se rozbalil na 4294967280 bajtů, jeden soubor smí mít nejvýše 256 MiB."}},
      {"claims more than it holds", localEntry("keep.txt", deflated, 8, crcQ, 200000), true, {"*bad CRC"}},
      {"zip64 size", localEntry("keep.txt", deflated, 8, crcQ, 0xFFFFFFFFu), true,
       {"Unsupported file keep.txt (encrypted, zip64 or streamed) ! Skip next..."}},
      {"encrypted", localEntry("keep.txt", deflated, 8, crcQ, 1000, 1), true,
       {"Unsupported file keep.txt (encrypted, zip64 or streamed) ! Skip next..."}},
      {"flipped byte", localEntry("keep.txt", flipped, 8, Crc32(varied), static_cast<uint32_t>(varied.size())), true, {"*bad CRC"}},
      {"bad crc stored", localEntry("keep.txt", "evil", 0, 1234, 4), true, {"*bad CRC"}},
      {"truncated", localEntry("keep.txt", rawDeflate(varied), 8, Crc32(varied), 4000).substr(0, 100), false, {damaged + "{arc}"}},
      {"bad signature", "PK\x05\x05" + std::string(40, 'z') + storedEntry("keep.txt", "evil"), true,
       {damaged + "{arc}"}},
      {"central directory first", le32(0x02014B50) + storedEntry("keep.txt", "evil"), true, {}},
      {"unknown method", localEntry("keep.txt", "evil", 9, 0, 4) + storedEntry("other.txt", "fine"), true,
       {"Unknown compress method (9) used on keep.txt ! Skip next..."}},
      {"bomb over the cap", localEntry("keep.txt", rawDeflate(std::string(1 << 20, 0)), 8,
                                       Crc32(std::string(1 << 20, 0)), 1 << 20),
       true,
       {"Soubor keep.txt v archivu by se rozbalil na 1048576 bajtů, celý archiv se smí rozbalit nejvýše na "
        "524288 bajtů."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    writeFile(out + "/keep.txt", good);
    const std::string arc = dir.file("hostile.zip");
    writeFile(arc, c.archive);
    // 512 * 1024 = 524288, the total named in the bomb case's message.
    Extraction e = extract(arc, out, 512 * 1024);
    EXPECT_EQ(e.ok, c.ok);
    ASSERT_EQ(e.errors.size(), c.errors.size());
    for (size_t i = 0; i < c.errors.size(); ++i) {
      std::string want = c.errors[i];
      if (want == "*bad CRC") {
        EXPECT_EQ(e.errors[i].rfind(badCrc, 0), 0u) << e.errors[i];
      } else {
        // 5 is the length of {arc}, which is swapped for this run's archive path.
        if (auto at = want.find("{arc}"); at != std::string::npos) want.replace(at, 5, arc);
        EXPECT_EQ(e.errors[i], want);
      }
    }
    // keep.txt keeps its content and nothing lands beside out. Apart from other.txt, from the
    // unknown-method case, only keep.txt remains.
    EXPECT_EQ(readFile(out + "/keep.txt"), good);
    EXPECT_FALSE(platform::fileExists(dir.file("keep.txt")));
    size_t count = 0;
    for (auto& entry : std::filesystem::directory_iterator(out)) count += entry.path().filename() != "other.txt";
    EXPECT_EQ(count, 1u) << "no temporary file left behind";
  }
}

// The limits of one Extract on small crafted archives: each refused entry is
// named with its reason, nothing of it is written, and the old file stays.
TEST(ZipReader, UnpackLimitsRefuseBombsAndLies) {
  TempDir dir;
  const std::string out = dir.file("out");
  const std::string zeros(2 << 20, '\0');  // 2 MiB of one byte: packs about 1000 times
  const std::string text = "honest text\r\n";
  struct Case {
    const char* what;
    std::string archive;
    uint64_t maxEntry;
    std::vector<std::string> errors;
    std::vector<std::string> skipped;
    std::string keep;  // keep.txt afterwards
  };
  // maxEntry is the per-entry limit. Errors ending in * are compared as prefixes, and *bad CRC by
  // substring. skipped lists the entries passed over because Files names only keep.txt, and keep
  // is that file's content afterwards.
  const std::vector<Case> cases = {
      {"high ratio", localEntry("keep.txt", rawDeflate(zeros), 8, Crc32(zeros), 2 << 20), kMaxEntrySize,
       {"Soubor keep.txt v archivu by se rozbalil na 2097152 bajtů z *"}, {}, "old"},
      {"entry over its limit", storedEntry("keep.txt", std::string(5000, 'x')), 4096,
       {"Soubor keep.txt v archivu by se rozbalil na 5000 bajtů, jeden soubor smí mít nejvýše 4096 bajtů."}, {},
       "old"},
      // Declares 100 bytes, holds 2 MiB: decoding stops at the declared size.
      {"lying declared size", localEntry("keep.txt", rawDeflate(zeros), 8, Crc32(zeros), 100), kMaxEntrySize,
       {"*bad CRC"}, {}, "old"},
      {"entry not named", storedEntry("keep.txt", text) + storedEntry("poznamka.txt", "x"), kMaxEntrySize, {},
       {"poznamka.txt"}, text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    writeFile(out + "/keep.txt", "old");
    const std::string arc = dir.file("crafted.zip");
    writeFile(arc, c.archive);
    TUnZip u;
    Recorder rec;
    rec.attach(u);
    u.ArcName = arc;
    u.SetExtrPath(out);
    u.Files = {"keep.txt"};
    u.MaxEntrySize = c.maxEntry;
    // Extract returns true in every case, since refusals apply per entry.
    EXPECT_TRUE(u.Extract());
    ASSERT_EQ(rec.errors.size(), c.errors.size());
    for (size_t i = 0; i < c.errors.size(); ++i) {
      const std::string& want = c.errors[i];
      if (want == "*bad CRC") EXPECT_NE(rec.errors[i].find("has bad CRC"), std::string::npos) << rec.errors[i];
      else if (want.back() == '*') EXPECT_EQ(rec.errors[i].rfind(want.substr(0, want.size() - 1), 0), 0u) << rec.errors[i];
      else EXPECT_EQ(rec.errors[i], want);
    }
    EXPECT_EQ(u.Skipped, c.skipped);
    EXPECT_EQ(readFile(out + "/keep.txt"), c.keep);
    EXPECT_FALSE(platform::fileExists(out + "/poznamka.txt"));
    // One directory entry, keep.txt, means no partial or temporary file stays.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator{}), 1)
        << "no temporary file left behind";
  }
  // The ratio is not held against a small file, however well it packs.
  const std::string small(kRatioFloor, 'a');
  // Exactly kRatioFloor bytes of one letter, which packs very well, yet the file is extracted.
  writeFile(dir.file("small.zip"), localEntry("keep.txt", rawDeflate(small), 8, Crc32(small), kRatioFloor));
  Extraction e = extract(dir.file("small.zip"), out);
  EXPECT_TRUE(e.ok);
  EXPECT_TRUE(e.errors.empty());
  EXPECT_EQ(readFile(out + "/keep.txt"), small);
}

TEST(ZipReader, StopEndsTheExtractAndKeepsTheOldFile) {
  TempDir dir;
  const std::string out = dir.file("out");
  std::filesystem::create_directory(out);
  writeFile(out + "/keep.txt", "old");
  writeFile(dir.file("a.zip"), storedEntry("keep.txt", "new"));
  // stop is already true when Extract starts, so it returns false without replacing keep.txt.
  std::atomic<bool> stop{true};
  TUnZip u;
  u.ArcName = dir.file("a.zip");
  u.SetExtrPath(out);
  u.Stop = &stop;
  EXPECT_FALSE(u.Extract());
  EXPECT_EQ(readFile(out + "/keep.txt"), "old");
}

TEST(ZipReader, MissingArchiveFolderAndSymlinks) {
  TempDir dir;
  EXPECT_FALSE(extract(dir.file("none.zip"), dir.file("out")).ok);
  writeFile(dir.file("a.zip"), storedEntry("link.txt", "new"));
  writeFile(dir.file("blocker"), "a file, not a folder");
  // blocker is a regular file, so blocker/sub cannot be created.
  EXPECT_FALSE(extract(dir.file("a.zip"), dir.file("blocker/sub")).ok);

  // A symbolic link at the target is replaced, never followed.
  std::filesystem::create_directory(dir.file("out"));
  writeFile(dir.file("outside.txt"), "outside");
  // link.txt points to a file outside out.
  std::filesystem::create_symlink(dir.file("outside.txt"), dir.file("out/link.txt"));
  EXPECT_TRUE(extract(dir.file("a.zip"), dir.file("out")).ok);
  EXPECT_EQ(readFile(dir.file("outside.txt")), "outside");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("out/link.txt")));
  EXPECT_EQ(readFile(dir.file("out/link.txt")), "new");
}

TEST(ZipReader, IoErrorTexts) {
  // ZipIoErrorCode turns an errno and a flag into a code; for ENOENT the flag changes the text.
  EXPECT_EQ(ZipIoErrorText(ZipIoErrorCode(ENOENT, false)), "File not found");
  EXPECT_EQ(ZipIoErrorText(ZipIoErrorCode(ENOENT, true)), "Incorrect path or not found");
  EXPECT_EQ(ZipIoErrorText(ZipIoErrorCode(EACCES, true)), "Bad name or path or syntax");
  EXPECT_EQ(ZipIoErrorText(ZipIoErrorCode(ENOSPC, true)), "Diskette is full");
  // A code with no text of its own is shown by its number.
  EXPECT_EQ(ZipIoErrorText(77), "Input-output error 77");
}
