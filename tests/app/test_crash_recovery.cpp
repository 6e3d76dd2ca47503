// The real program killed with SIGKILL before it was ever closed normally:
// the next start from the icon (no argument) brings back the log that was
// open, with its own locator and numbering, and goes on in the same file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <functional>
#include <string>

#include "core/base/geometry.h"
#include "platform/files.h"
#include "tests/support/started_program.h"
#include "tests/support/temp_dir.h"

namespace vektrano {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 60000;

QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

std::string contentOf(const std::string& path) {
  return platform::readWholeFile(path).value_or("<none>");
}

// The built program, started offscreen; killed with SIGKILL when it ends.
class Started : public test::StartedProgram {
 public:
  Started(const QStringList& args, const QProcessEnvironment& env)
      : StartedProgram(QStringLiteral(VEKTRANO_BIN_DIR "/vektrano"), args, env) {}
};

TEST(CrashRecovery, AKillBeforeTheFirstCloseBringsBackTheOpenLog) {
  test::TempDir home, config, runtime, logs;
  ::chmod(runtime.path().c_str(), 0700);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.insert(QStringLiteral("VEKTRANO_HOME"), q(home.path()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), q(config.path()));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), q(runtime.path()));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("VEKTRANO_MESSAGES"), QStringLiteral("stderr"));
  env.insert(QStringLiteral("VEKTRANO_TEST_HOOKS"), QStringLiteral("1"));

  // A described log of its own locator, without contacts (cp1250, CR LF).
  const std::string own = "JN79US";
  const std::string title = own +
                            ";po\xf8.;\xe8" "as;RV;Vola\xe8ka;RP;Lok\xe1tor;km;pozn;Test;Kopec;" +
                            own + ";;;;;;;;;;;\r\n";
  const std::string log = logs.file("expedice.qvl");
  ASSERT_TRUE(platform::writeFileAtomic(log, title));
  auto line = [&](int n, const char* time, const char* rv, const char* call, const char* rp,
                  const char* loc) {
    return own + ";" + std::to_string(n) + ";" + time + ";" + rv + ";" + call + ";" + rp + ";" +
           loc + ";" + std::to_string(vypocet(own, loc)) + ";;\r\n";
  };
  const std::string two = title + line(1, "12:34:00", "59", "Petr", "57", "JO70PO") +
                          line(2, "12:40:00", "57", "Jana", "59", "JN99JM");

  {
    QProcessEnvironment first = env;
    first.insert(QStringLiteral("VEKTRANO_TEST_TYPE"),
                 QStringLiteral("59 57 jo70po 12:34 petr\n57 59 jn99jm 12:40 jana"));
    Started vektrano({q(log)}, first);
    ASSERT_TRUE(vektrano.waitFor("vektrano-test: typed", 2, kStartMs)) << vektrano.err();
    ASSERT_TRUE(test::eventually([&] { return contentOf(log) == two; }, 10000))
        << contentOf(log) << vektrano.err();
    vektrano.kill();  // SIGKILL: no close ran
  }
  ASSERT_EQ(contentOf(home.file("zaloha.qvl")), two);

  QProcessEnvironment again = env;
  again.insert(QStringLiteral("VEKTRANO_TEST_TYPE"), QStringLiteral("59 59 jo60lj 12:50 karel"));
  Started vektrano({}, again);
  ASSERT_TRUE(vektrano.waitFor("vektrano-test: typed", 1, kStartMs)) << vektrano.err();
  // Number 3, its distance from the log's locator, in the same file.
  const std::string three = two + line(3, "12:50:00", "59", "Karel", "59", "JO60LJ");
  EXPECT_TRUE(test::eventually([&] { return contentOf(log) == three; }, 10000))
      << contentOf(log) << vektrano.err();
  EXPECT_EQ(contentOf(home.file("zaloha.qvl")), three);
  EXPECT_EQ(vektrano.err().find("nepat"), std::string::npos) << vektrano.err();
  // No log but that one: nothing unnamed in the data folder.
  for (const auto& e : fs::directory_iterator(home.file("UlozisteDat")))
    ADD_FAILURE() << e.path();
}

}  // namespace
}  // namespace vektrano
