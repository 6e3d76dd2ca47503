#include "core/session/shutdown.h"

#include <filesystem>
#include <system_error>

#include "core/log/log_file.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace vektrano {

std::string zpravaOtevrenaOkna(std::size_t count) {
  return "VEKTRANO nelze ukončit. Máš ještě otevřená některá okna, celkem : " +
         std::to_string(count) + " oken.";
}

ShutdownContext::ShutdownContext(LogDocument& log_, MainWindowSettings& settings_,
                                 ShutdownUi& ui_)
    : log(log_),
      settings(settings_),
      ui(ui_),
      programFolder(platform::programFolder()),
      executableFolder(platform::executableFolder()) {}

bool FormCloseQuery(ShutdownContext& ctx) {
  ctx.denikZapsan = ctx.ulozenoJinam = ctx.zalohaZapsana = false;
  if (ctx.startupEnded) return true;
  LogDocument& log = ctx.log;
  if (log.contactCount() < 1) return true;
  if (log.SaveFileName.size() >= 8) {
    ctx.denikZapsan = ulozdata(log, log.SaveFileName);
  } else {
    const std::string& dataFolder = ctx.settings.UlozisteDat;
    if (const std::optional<std::string> chosen = ctx.ui.askSaveName(log.SaveFileName, dataFolder)) {
      ctx.denikZapsan = UlozJakoQVL(log, chosen, dataFolder);
    } else {
      // As Save does when cancelled; here the close must know the copy exists.
      ctx.ulozenoJinam =
          !bezpecnostniKopie(log, dataFolder, true, "Data deníku jsou uložena v souboru :").empty();
    }
  }
  if (ctx.denikZapsan || ctx.ulozenoJinam) return true;

  // The log could not be written: the crash backup, brought up to date now,
  // keeps the contacts for the recovery at the next start.
  ctx.zalohaZapsana = !log.ZalohaFileName.empty() && ulozZalohu(log);
  if (ctx.zalohaZapsana) {
    platform::showMessage("Deník se nepodařilo uložit, jeho data zůstávají v záloze :\r\n\r\n" +
                              platform::pathText(logTargetName(log.ZalohaFileName)),
                          platform::MessageKind::Warning);
    return true;
  }
  platform::showMessage(
      "Deník se nepodařilo uložit ani do zálohy: spojení, která v nich chybí, jsou jen v paměti "
      "programu.\r\n\r\nProgram proto zůstává spuštěn: uvolni místo na disku a ukonči jej "
      "znovu, nebo ulož deník jinam [CTRL+U].",
      platform::MessageKind::Error);
  return false;
}

ZavreniVysledek FormClose(ShutdownContext& ctx) {
  ZavreniVysledek r;
  if (ctx.startupEnded) return r;
  LogDocument& log = ctx.log;

  if (ctx.denikZapsan || ctx.ulozenoJinam)
    r.denikUlozen = true;
  else if (ctx.zalohaZapsana)
    r.denikUlozen = false;  // told already: the backup holds the contacts
  else if (!log.SaveFileName.empty())
    r.denikUlozen = ulozdata(log, log.SaveFileName);
  else
    r.denikUlozen = log.contactCount() < 1;

  // The crash backup is the only other copy of the contacts while the log
  // could not be written, and never the log's own file (nor a folder that
  // stands in its place).
  if (r.denikUlozen && !jeZaloha(log.SaveFileName, log.ZalohaFileName) &&
      !platform::dirExists(log.ZalohaFileName)) {
    std::error_code ec;
    std::filesystem::remove(platform::fsPath(log.ZalohaFileName), ec);
    r.zalohaSmazana = !platform::fileExists(log.ZalohaFileName);
  }

  MainWindowSettings& s = ctx.settings;
  ctx.ui.collectSettings(s);
  s.SaveFileName = log.SaveFileName;
  s.Lokportable = log.lokportable;
  s.Poprve = false;
  r.nastaveniZapsano = writeMainWindowSettings(s, ctx.executableFolder, ctx.settingsKey, ctx.programFolder);
  if (!r.nastaveniZapsano)
    platform::showMessage("Chyba I/O při ukládání souboru : " +
                              platform::pathText(platform::registryFile()) +
                              "\r\n\r\nNastavení programu se nepodařilo uložit.",
                          platform::MessageKind::Error);
  return r;
}

}  // namespace vektrano
