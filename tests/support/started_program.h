#pragma once
// Running the built programs from a test: a started program, killed with
// SIGKILL and reaped when the test lets it go, and a wait on another process.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>
#include <functional>
#include <string>

namespace vektrano::test {

// Polls condition (a file another process writes, say) every 50 ms until it
// holds or ms pass; no event loop runs meanwhile.
inline bool eventually(const std::function<bool()>& condition, int ms) {
  QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

class StartedProgram {
 public:
  StartedProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    process_.setProcessEnvironment(env);
    process_.start(program, args);
  }
  ~StartedProgram() { kill(); }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  void kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }
  // Waits until the program has written text to its error output count
  // times; false when it ended or ms passed first.
  bool waitFor(const QByteArray& text, int count, int ms) {
    QDeadlineTimer deadline(ms);
    for (;;) {
      err_ += process_.readAllStandardError();
      if (err_.count(text) >= count) return true;
      if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return false;
      process_.waitForReadyRead(100);
    }
  }
  bool waitForLine(const QByteArray& text, int ms) { return waitFor(text, 1, ms); }
  // Everything the program has written to its error output so far.
  std::string err() {
    err_ += process_.readAllStandardError();
    return err_.toStdString();
  }

 private:
  QProcess process_;
  QByteArray err_;
};

}  // namespace vektrano::test
