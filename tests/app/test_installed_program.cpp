// The programs installed as a Linux program: `cmake --install` into a
// temporary DESTDIR or prefix, the installed Vektrano and Palomir started
// offscreen with their home and XDG folders in a temporary place, the
// desktop entries and the log file type as the desktop sees them, and the
// uninstall.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cp1250.h"
#include "platform/files.h"
#include "tests/support/started_program.h"
#include "tests/support/temp_dir.h"
#include "viewer/association.h"

namespace vektrano {
namespace {

namespace fs = std::filesystem;

// The build and source folders come from compile definitions, so the tests use the build they were
// compiled with.
const std::string kBuild = VEKTRANO_BUILD_DIR;
const std::string kSource = VEKTRANO_SOURCE_DIR;
// Start time in milliseconds allowed for an offscreen program.
constexpr int kStartMs = 60000;

QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

struct Outcome {
  int code = -1;
  std::string output;
};

// Standard output and error are merged into one output. The code is -1 in three cases: the program
// did not start within 10 seconds, it ran past ms (it is then killed and given 5 seconds to end),
// or it ended abnormally, as from a signal.
Outcome run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
            int ms = 120000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  Outcome o;
  if (!p.waitForStarted(10000)) return {-1, "could not start " + program.toStdString()};
  if (!p.waitForFinished(ms)) {
    p.kill();
    p.waitForFinished(5000);
    return {-1, "timed out: " + program.toStdString()};
  }
  o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  o.output = p.readAll().toStdString();
  return o;
}

// Asks the shell whether the tool is on PATH. command -v exits with 0 only when it finds the tool.
bool haveTool(const char* tool) {
  return run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v ") + tool},
             QProcessEnvironment::systemEnvironment())
             .code == 0;
}

std::string contentOf(const fs::path& p) {
  return platform::readWholeFile(platform::fromFsPath(p)).value_or("<none>");
}

// Every file and folder under root, relative, folders ending with "/".
std::set<std::string> tree(const fs::path& root) {
  // Errors go into ec, so a missing or unreadable root ends the walk with an empty set instead of
  // throwing. Example: a root holding bin/vektrano gives {"bin/", "bin/vektrano"}.
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), root).generic_string();
    out.insert(it->is_directory() ? rel + "/" : rel);
  }
  return out;
}

// The shipped data: the files directly in the source's data/ folder.
std::vector<std::string> shippedNames() {
  // Only regular files whose names do not start with a dot are listed, so subfolders and hidden
  // files are never expected among the shipped names.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(kSource) / "data"))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.')
      names.push_back(e.path().filename().string());
  return names;
}

// Installs the build (everything of the default component) with the given
// DESTDIR and prefix. Installs of parallel tests take turns, and the
// manifest of this one is kept as manifest: the build's own
// install_manifest.txt, a real installation's, is never touched.
Outcome install(const std::string& destdir, const std::string& prefix, const fs::path& manifest) {
  // An exclusive flock on a file in the build folder makes installs from parallel test processes
  // wait for each other. Closing the descriptor releases the lock. If the lock file cannot be
  // opened, the install runs without waiting.
  const std::string lockPath = kBuild + "/install_test.lock";
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // An empty destdir removes any DESTDIR inherited from the environment, so the prefix alone
  // decides where files go.
  if (destdir.empty())
    env.remove(QStringLiteral("DESTDIR"));
  else
    env.insert(QStringLiteral("DESTDIR"), q(destdir));
  // Only the default component is installed. The prefix given on the command line replaces the one
  // the build was configured with.
  Outcome o = run(QStringLiteral(VEKTRANO_CMAKE_COMMAND),
                  {QStringLiteral("--install"), q(kBuild), QStringLiteral("--prefix"), q(prefix),
                   QStringLiteral("--component"), QStringLiteral("Unspecified")},
                  env);
  std::error_code ec;
  // cmake writes the component's manifest into the build folder. It is copied out while the lock
  // is still held, so a parallel install cannot overwrite it first. A failed copy marks the whole
  // install as failed.
  fs::copy_file(fs::path(kBuild) / "install_manifest_Unspecified.txt", manifest,
                fs::copy_options::overwrite_existing, ec);
  if (ec) o.code = -1;
  if (lock >= 0) ::close(lock);
  return o;
}

// One started program; always killed and reaped at the end.
class Started : public test::StartedProgram {
 public:
  Started(const fs::path& program, const QStringList& args, const QProcessEnvironment& env)
      : StartedProgram(q(program.string()), args, env) {}
};

// One installation into a DESTDIR for the whole suite; the runs of the
// installed programs start from it.
class InstalledPrograms : public ::testing::Test {
 protected:
  // Runs once for the suite. The build is staged under stage with the prefix /usr/local, so files
  // land in stage/usr/local while the paths written into them name /usr/local.
  static void SetUpTestSuite() {
    work_ = new test::TempDir;
    fs::create_directories(stage());
    installed_ = install(stage().string(), "/usr/local", fs::path(work_->path()) / "manifest.txt");
  }
  // Deleting the temporary folder removes the staged install and its manifest.
  static void TearDownTestSuite() {
    delete work_;
    work_ = nullptr;
  }
  void SetUp() override {
    // If the suite's install failed, each test fails here and prints the install's output.
    ASSERT_EQ(installed_.code, 0) << installed_.output;
    // The runtime folder is made owner-only, as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    for (const char* sub : {"home", "run", "logs"}) fs::create_directories(user_.file(sub));
    ::chmod(user_.file("run").c_str(), 0700);
  }

  static fs::path stage() { return fs::path(work_->path()) / "stage"; }
  static fs::path prefix() { return stage() / "usr/local"; }
  fs::path dataHome() const { return fs::path(user_.file("home")) / ".local/share"; }

  // A user of the desktop whose every folder lies in the temporary place.
  QProcessEnvironment userEnvironment() const {
    // VEKTRANO_HOME and the typing hook are removed if inherited from the caller. Each run then
    // uses the XDG folders set here and types only what a test adds.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VEKTRANO_HOME"));
    env.remove(QStringLiteral("VEKTRANO_TEST_TYPE"));
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("HOME"), q(user_.file("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), q(dataHome().string()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), q(user_.file("home") + "/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), q(user_.file("home") + "/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), q(user_.file("run")));
    // The staged share is searched first, so the installed desktop entries, icons and file type
    // are found there. /usr/share comes after it.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), q((prefix() / "share").string() + ":/usr/share"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VEKTRANO_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("VEKTRANO_TEST_HOOKS"), QStringLiteral("1"));
    return env;
  }

  static test::TempDir* work_;  // the DESTDIR "stage" and the install's manifest
  static Outcome installed_;
  test::TempDir user_;
};

// Static members of the fixture: the temporary folder lives from SetUpTestSuite to
// TearDownTestSuite, and the install outcome is kept for every test's SetUp.
test::TempDir* InstalledPrograms::work_ = nullptr;
Outcome InstalledPrograms::installed_;

TEST_F(InstalledPrograms, ProgramsDataDesktopEntriesIconsAndTheFileType) {
  std::set<std::string> expected = {
      "usr/", "usr/local/", "usr/local/bin/", "usr/local/bin/vektrano", "usr/local/bin/palomir",
      "usr/local/share/", "usr/local/share/vektrano/",
      "usr/local/share/applications/", "usr/local/share/applications/vektrano.desktop",
      "usr/local/share/applications/palomir.desktop",
      "usr/local/share/icons/", "usr/local/share/icons/hicolor/",
      "usr/local/share/icons/hicolor/scalable/", "usr/local/share/icons/hicolor/scalable/apps/",
      "usr/local/share/icons/hicolor/scalable/apps/vektrano.svg",
      "usr/local/share/icons/hicolor/scalable/apps/palomir.svg",
      "usr/local/share/mime/", "usr/local/share/mime/packages/",
      "usr/local/share/mime/packages/palomir.xml"};
  // Each shipped file is expected in share/vektrano, byte for byte the same as in the source's
  // data folder.
  for (const std::string& name : shippedNames()) {
    expected.insert("usr/local/share/vektrano/" + name);
    EXPECT_EQ(contentOf(prefix() / "share/vektrano" / name), contentOf(fs::path(kSource) / "data" / name))
        << name;
  }
  // Exactly these: a staged install leaves the desktop's caches to its package.
  EXPECT_EQ(tree(stage()), expected);
  // Both installed programs must be executable by the user running the test.
  for (const char* program : {"vektrano", "palomir"})
    EXPECT_EQ(::access((prefix() / "bin" / program).c_str(), X_OK), 0) << program;

  // The file type is the one Palomir registers for a user.
  EXPECT_EQ(contentOf(prefix() / "share/mime/packages/palomir.xml"), palomir::mimePackageXml());

  const std::string vektrano = contentOf(prefix() / "share/applications/vektrano.desktop");
  const std::string palomirEntry = contentOf(prefix() / "share/applications/palomir.desktop");
  // The Exec line names the prefix, not the DESTDIR stage, because the stage is only where the
  // files were written.
  EXPECT_NE(vektrano.find("\nExec=/usr/local/bin/vektrano %f\n"), std::string::npos) << vektrano;
  EXPECT_NE(vektrano.find("\nIcon=vektrano\n"), std::string::npos);
  // The entries are UTF-8; the literals here are cp1250 like all of the program's.
  EXPECT_NE(vektrano.find(platform::cp1250ToUtf8("\nComment=Deník spojení")), std::string::npos);
  EXPECT_NE(vektrano.find("HamRadio;"), std::string::npos);
  EXPECT_NE(palomirEntry.find("\nExec=/usr/local/bin/palomir %f\n"), std::string::npos) << palomirEntry;
  EXPECT_NE(palomirEntry.find(std::string("\nMimeType=") + palomir::kLogMimeType + ";\n"),
            std::string::npos);
  EXPECT_NE(palomirEntry.find("\nIcon=palomir\n"), std::string::npos);
  EXPECT_NE(palomirEntry.find("HamRadio;"), std::string::npos);

  // Without the validator the test is skipped here, after every check above has already run.
  if (!haveTool("desktop-file-validate")) GTEST_SKIP() << "desktop-file-utils not installed";
  for (const char* entry : {"vektrano.desktop", "palomir.desktop"}) {
    const Outcome v = run(QStringLiteral("desktop-file-validate"),
                          {q((prefix() / "share/applications" / entry).string())},
                          QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(v.code, 0) << entry << ": " << v.output;
    // An empty output means no warnings as well as no errors.
    EXPECT_EQ(v.output, "") << entry;
  }
}

// The installed folders are recorded before any run, to show later that the program wrote nothing
// beside itself.
TEST_F(InstalledPrograms, VektranoFillsItsDataHomeStoresAContactAndKeepsTheUsersDatabase) {
  const fs::path bin = prefix() / "bin";
  const fs::path share = prefix() / "share/vektrano";
  const std::set<std::string> binBefore = tree(bin), shareBefore = tree(share);
  const fs::path folder = dataHome() / "vektrano";

  // A described log without contacts (cp1250, CR LF), as in the end-to-end test.
  const std::string title =
      "JO70GQ;po\xf8.;\xe8" "as;RV;Vola\xe8ka;RP;Lok\xe1tor;km;pozn;Test;Kopec;JO70GQ;;;;;;;;;;;\r\n";
  const std::string contact = "JO70GQ;1;12:34:00;59;Petr;57;JO70PO;54;;\r\n";
  const std::string log = user_.file("logs/denik.qvl");
  ASSERT_TRUE(platform::writeFileAtomic(log, title));

  {
    QProcessEnvironment env = userEnvironment();
    // The hook types one contact, which is expected to be appended to the log.
    env.insert(QStringLiteral("VEKTRANO_TEST_TYPE"), QStringLiteral("59 57 jo70po 12:34 petr"));
    Started vektrano(bin / "vektrano", {q(log)}, env);
    // Ready is awaited before typed, each with the full start time.
    ASSERT_TRUE(vektrano.waitForLine("vektrano-test: ready", kStartMs)) << vektrano.err();
    ASSERT_TRUE(vektrano.waitForLine("vektrano-test: typed", kStartMs)) << vektrano.err();
    // The log's content is polled for up to 10 seconds instead of being read once.
    EXPECT_TRUE(test::eventually([&] { return contentOf(log) == title + contact; }, 10000))
        << contentOf(log) << vektrano.err();
  }

  // The program folder is the data home's, seeded with every shipped file.
  ASSERT_TRUE(fs::is_directory(folder));
  for (const std::string& name : shippedNames())
    EXPECT_EQ(contentOf(folder / name), contentOf(share / name)) << name;
  EXPECT_TRUE(fs::exists(folder / "vektrano.rep"));
  // The backup file holds the same header and contact as the log.
  EXPECT_EQ(contentOf(folder / "zaloha.qvl"), title + contact);
  // A non-empty index folder shows that the first start built the index.
  EXPECT_FALSE(tree(folder / "idx/locl").empty()) << "the first index build";
  // Nothing went beside the installed programs (this runs as root, too).
  EXPECT_EQ(tree(bin), binBefore);
  EXPECT_EQ(tree(share), shareBefore);

  // The operator edits his database and loses the sound; the next start
  // keeps his file and brings the sound back.
  const std::string own = "JO70FC;Moje Praha\r\n";
  ASSERT_TRUE(platform::writeFileAtomic(platform::fromFsPath(folder / "vektrano.zr4"), own));
  fs::remove(folder / "vektrano.wav");
  {
    // A start without a log argument.
    Started vektrano(bin / "vektrano", {}, userEnvironment());
    ASSERT_TRUE(vektrano.waitForLine("vektrano-test: ready", kStartMs)) << vektrano.err();
    EXPECT_EQ(contentOf(folder / "vektrano.zr4"), own);
    EXPECT_EQ(contentOf(folder / "vektrano.wav"), contentOf(share / "vektrano.wav"));
    // Standard error must not contain the message text given here followed by either file's path.
    for (const char* required : {"vektrano.zr4", "vektrano.wav"})
      EXPECT_EQ(vektrano.err().find(platform::cp1250ToUtf8("Chybí soubor : ") + (folder / required).string()),
                std::string::npos)
          << vektrano.err();
  }
  EXPECT_EQ(tree(bin), binBefore);
}

// Palomir starts before the tool check, so it runs even when the test is then skipped. The Started
// object kills it when the test ends.
TEST_F(InstalledPrograms, PalomirMakesItsInstalledEntryTheDefaultWithoutHidingIt) {
  const std::string log = user_.file("logs/denik.qvl");
  ASSERT_TRUE(platform::writeFileAtomic(log, "JO70GQ;po\xf8.;\r\n"));
  const fs::path config = fs::path(user_.file("home")) / ".config";
  Started palomir(prefix() / "bin/palomir", {q(log)}, userEnvironment());
  if (!haveTool("xdg-mime")) GTEST_SKIP() << "xdg-utils not installed";
  // Palomir's default for the file type is looked for in mimeapps.list under XDG_CONFIG_HOME,
  // polled for up to the start time.
  ASSERT_TRUE(test::eventually(
      [&] { return contentOf(config / "mimeapps.list").find("application/x-palomir=palomir.desktop") !=
                   std::string::npos; },
      kStartMs))
      << palomir.err();
  // A user entry of that name would shadow the installed one and its menu item.
  EXPECT_FALSE(fs::exists(dataHome() / "applications/palomir.desktop"));
}

// Installed without DESTDIR, straight into a temporary prefix, so the entry's Exec names that real
// path.
TEST(InstalledIntoAPrefix, CachesRefreshedXdgMimeNamesPalomirAndUninstallRemovesIt) {
  test::TempDir root, user;
  const fs::path prefix = fs::path(root.path()) / "usr";
  const fs::path manifest = fs::path(root.path()) / "manifest.txt";
  const Outcome o = install("", prefix.string(), manifest);
  ASSERT_EQ(o.code, 0) << o.output;
  const std::string entry = contentOf(prefix / "share/applications/palomir.desktop");
  EXPECT_NE(entry.find("\nExec=" + (prefix / "bin/palomir").string() + " %f\n"), std::string::npos)
      << entry;

  // The test is skipped before the cache checks if any of the four tools is missing. The Exec
  // check above still counts.
  if (!haveTool("xdg-mime") || !haveTool("update-mime-database") ||
      !haveTool("update-desktop-database") || !haveTool("gio"))
    GTEST_SKIP() << "xdg-utils, shared-mime-info, desktop-file-utils or gio not installed";
  // Both caches are expected to exist in the prefix after the install alone.
  EXPECT_TRUE(fs::exists(prefix / "share/mime/mime.cache"));
  EXPECT_TRUE(fs::exists(prefix / "share/applications/mimeinfo.cache"));

  // The user's data and config folders are temporary, and the only system data folder is the
  // prefix's share, so no file type or default from the machine running the test takes part.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), q(user.path()));
  env.insert(QStringLiteral("XDG_DATA_HOME"), q(user.file("data")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), q(user.file("config")));
  env.insert(QStringLiteral("XDG_DATA_DIRS"), q((prefix / "share").string()));
  // xdg-mime asks gio for a file's type on this desktop; local files only.
  env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
  env.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
  // A KDE session variable inherited from the machine running the test is removed, leaving GNOME
  // as the only desktop named.
  env.remove(QStringLiteral("KDE_SESSION_VERSION"));
  const std::string log = user.file("den.qvl");
  ASSERT_TRUE(platform::writeFileAtomic(log, "JO70GQ;po\xf8.;\r\n"));
  const Outcome type = run(QStringLiteral("xdg-mime"),
                           {QStringLiteral("query"), QStringLiteral("filetype"), q(log)}, env);
  // xdg-mime prints the type followed by a newline.
  EXPECT_EQ(type.output, std::string(palomir::kLogMimeType) + "\n");
  const Outcome app =
      run(QStringLiteral("xdg-mime"),
          {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(palomir::kLogMimeType)},
          env);
  EXPECT_EQ(app.output, "palomir.desktop\n");

  // Uninstalled: every installed file and share/vektrano go; the caches stay,
  // refreshed without the file type.
  const Outcome u = run(QStringLiteral(VEKTRANO_CMAKE_COMMAND),
                        {q("-DMANIFEST=" + manifest.string()), QStringLiteral("-P"),
                         q(kSource + "/cmake/Uninstall.cmake")},
                        QProcessEnvironment::systemEnvironment());
  ASSERT_EQ(u.code, 0) << u.output;
  // Only folders, paths containing cache and anything under share/mime/ may remain.
  for (const std::string& p : tree(prefix))
    EXPECT_TRUE(p.back() == '/' || p.find("cache") != std::string::npos ||
                p.rfind("share/mime/", 0) == 0)
        << p << " was left";
  EXPECT_FALSE(fs::exists(prefix / "share/vektrano"));
  EXPECT_FALSE(fs::exists(prefix / "bin/vektrano"));
  // After the uninstall, the default query no longer names palomir.desktop.
  EXPECT_EQ(run(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QString::fromLatin1(palomir::kLogMimeType)},
                env)
                .output.find("palomir.desktop"),
            std::string::npos);
}

// CopyMissing.cmake copies the files of SRC that DST lacks. The wav is copied, the user's zr4
// stays as written, and the desktop subfolder is not created.
TEST(BuildFolder, ShippedFilesReachItWithoutReplacingTheOperatorsOwn) {
  test::TempDir src, dst;
  ASSERT_TRUE(platform::writeFileAtomic(src.file("vektrano.zr4"), "shipped zr4"));
  ASSERT_TRUE(platform::writeFileAtomic(src.file("vektrano.wav"), "shipped wav"));
  fs::create_directories(src.file("desktop"));  // no shipped file itself
  ASSERT_TRUE(platform::writeFileAtomic(dst.file("vektrano.zr4"), "his zr4"));
  const Outcome o = run(QStringLiteral(VEKTRANO_CMAKE_COMMAND),
                        {q("-DSRC=" + src.path()), q("-DDST=" + dst.path()), QStringLiteral("-P"),
                         q(kSource + "/cmake/CopyMissing.cmake")},
                        QProcessEnvironment::systemEnvironment());
  ASSERT_EQ(o.code, 0) << o.output;
  EXPECT_EQ(tree(dst.path()), (std::set<std::string>{"vektrano.wav", "vektrano.zr4"}));
  EXPECT_EQ(contentOf(dst.file("vektrano.zr4")), "his zr4");
  EXPECT_EQ(contentOf(dst.file("vektrano.wav")), "shipped wav");
}

}  // namespace
}  // namespace vektrano
