/*
 * Turns the update list's text into registry lines, file entries and refused lines, makes the grid
 * rows from the entries and the done and excluded lists, and finds where each entry's file goes.
 * Server names are checked twice: parseUpdateList refuses a line with an unsafe file name or
 * map/photo target, and cilovySoubor checks again while it builds the path. After that the rows'
 * marks drive everything: prepni toggles them, pocetKeStazeni counts "#", and doneListText and
 * excludedListText write both records back from them.
 */
#include "transfer/update_list.h"

#include <cmath>
#include <cstdio>

#include "core/base/file_lines.h"
#include "platform/files.h"

namespace vektrano::transfer {

namespace {

// Applied before any other test, so even a short ";reg;" or comment line is dropped.
constexpr size_t kMinLineLength = 11;
constexpr std::string_view kRegPrefix = ";reg;";
constexpr std::string_view kMapa = "[MAPA]";
constexpr std::string_view kFoto = "[FOTO]";

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool hasControl(std::string_view text) {
  // Only bytes below 0x20 and DEL count; cp1250 letters above 0x7F pass.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The subfolder parts of a map or photo target, or nothing when one of them
// would step out of the folder.
std::optional<std::vector<std::string>> subfolders(std::string_view rest) {
  // Empty parts are skipped. "\Mapy\\CZ" yields "", "Mapy", "", "CZ" and so {"Mapy","CZ"}; an
  // empty rest yields an empty vector, meaning the base folder itself.
  if (hasControl(rest) || rest.find(':') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  // "<=" makes the loop visit the part after the last separator as well.
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string part(rest.substr(start, end - start));
    // ".." fails isPlainFileName as a name of dots, so a part that would climb out refuses the
    // whole target.
    if (!part.empty() && !isPlainFileName(part)) return std::nullopt;
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

void setMark(UpdateRow& row, const char* mark, const char* text) {
  row.mark = mark;
  row.popis = text;
}

}  // namespace

std::vector<std::string> textLines(std::string_view text) {
  return splitFileLines(text);
}

// vysek(3,"a;b;c") gives "c" and vysek(4,"a;b;c") gives "error". Because a real field may read
// "error", parseUpdateList counts the separators itself.
std::string vysek(int n, const std::string& line) {
  if (n < 1) return "error";
  size_t start = 0;
  for (int field = 1; field < n; ++field) {
    const size_t sep = line.find(';', start);
    if (sep == std::string::npos) return "error";
    start = sep + 1;
  }
  const size_t end = line.find(';', start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool isPlainFileName(const std::string& name) {
  // What the safe file name leaves as it is (no separator, control byte or
  // name of dots, not too long for the ".zip" beside it), and no drive.
  if (name.empty() || platform::fileNameFromText(name) != name) return false;
  return name.find(':') == std::string::npos;
}

bool isSafeTargetField(const std::string& cil) {
  // One substr length serves both prefixes, since "[MAPA]" and "[FOTO]" are each six characters.
  if (startsWith(cil, kMapa) || startsWith(cil, kFoto))
    return subfolders(std::string_view(cil).substr(kMapa.size())).has_value();
  // Any other target means the program folder, whatever it says.
  return true;
}

UpdateList parseUpdateList(std::string_view text) {
  UpdateList list;
  // An empty text counts as complete.
  list.complete = text.empty() || text.back() == '\n';
  for (const std::string& line : textLines(text)) {
    if (line.size() < kMinLineLength) continue;
    if (startsWith(line, kRegPrefix)) {
      const std::string rest = line.substr(kRegPrefix.size());
      const size_t a = rest.find(';');
      if (a == std::string::npos) continue;
      const size_t b = rest.find(';', a + 1);
      if (b == std::string::npos) continue;
      // The value is everything after the second ";", so further semicolons stay in it.
      list.registry.push_back({rest.substr(0, a), rest.substr(a + 1, b - a - 1), rest.substr(b + 1)});
      continue;
    }
    if (line[0] == ';') continue;
    FileEntry e;
    e.soubor = vysek(1, line);
    e.popis = vysek(2, line);
    e.cil = vysek(3, line);
    e.adresa = vysek(4, line);
    // "error" stands for a missing field: four are needed.
    size_t separators = 0;
    for (char c : line) separators += c == ';';
    if (separators < 3 || e.adresa.empty() || !isPlainFileName(e.soubor) || !isSafeTargetField(e.cil)) {
      list.refused.push_back(line);
      continue;
    }
    e.radek = line;
    list.files.push_back(std::move(e));
  }
  return list;
}

std::optional<Target> cilovySoubor(const std::string& soubor, const std::string& cil,
                                   const TargetFolders& folders) {
  if (!isPlainFileName(soubor)) return std::nullopt;
  const bool mapa = startsWith(cil, kMapa), foto = startsWith(cil, kFoto);
  if (!mapa && !foto) {
    // An empty program folder gives no target.
    if (folders.programFolder.empty()) return std::nullopt;
    return Target{platform::joinPath(folders.programFolder, platform::pathFromText(soubor)),
                  folders.programFolder, false};
  }
  const std::string& base = mapa ? folders.mapFolder : folders.photoFolder;
  if (base.empty()) return std::nullopt;
  // The substr works for both prefixes because they have the same length.
  const auto parts = subfolders(std::string_view(cil).substr(kMapa.size()));
  if (!parts) return std::nullopt;
  std::string folder = base;
  // The list's names are cp1250 text; the paths are the file system's bytes.
  for (const std::string& p : *parts) folder = platform::joinPath(folder, platform::pathFromText(p));
  return Target{platform::joinPath(folder, platform::pathFromText(soubor)), folder, true};
}

std::vector<UpdateRow> porovnani(const UpdateList& list, std::string_view doneList,
                                 std::string_view excludedList,
                                 const std::function<void(const RegistryLine&)>& applyRegistry) {
  if (applyRegistry)
    for (const RegistryLine& r : list.registry) applyRegistry(r);
  std::vector<UpdateRow> rows;
  for (const FileEntry& e : list.files) {
    UpdateRow row;
    row.mark = kMarkStahnout;
    row.soubor = e.soubor;
    row.popis = e.popis;
    row.radek = e.radek;
    row.entry = e;
    rows.push_back(std::move(row));
  }
  // Done lines match the whole line, so an entry whose line changed on the server stays "#". The
  // excluded pass runs last, so a row named in both lists ends "@".
  for (const std::string& line : textLines(doneList))
    for (UpdateRow& row : rows)
      if (row.radek == line) setMark(row, kMarkInstalovano, kTextInstalovano);
  for (const std::string& line : textLines(excludedList))
    for (UpdateRow& row : rows)
      if (row.soubor == line) setMark(row, kMarkZakazano, kTextZakazano);
  return rows;
}

int pocetKeStazeni(const std::vector<UpdateRow>& rows) {
  int n = 0;
  for (const UpdateRow& r : rows) n += r.mark == kMarkStahnout;
  return n;
}

void prepni(UpdateRow& row) {
  // "!!!" and any other mark fall through and become "#".
  if (row.mark == kMarkStahnout || row.mark == kMarkInstalovano) {
    setMark(row, kMarkZakazano, kTextZakazano);
    return;
  }
  row.mark = kMarkStahnout;
  row.popis = "Ano, soubor " + row.soubor + " byl zařazen pro stažení";
}

std::string doneListText(const std::vector<UpdateRow>& rows) {
  std::string out;
  for (const UpdateRow& r : rows)
    if (r.mark == kMarkInstalovano) out += r.radek + "\r\n";
  return out;
}

std::string excludedListText(const std::vector<UpdateRow>& rows) {
  std::string out;
  for (const UpdateRow& r : rows)
    if (r.mark == kMarkZakazano) out += r.soubor + "\r\n";
  return out;
}

std::string button1Caption(int pocet) {
  // A count of zero or below gives the leave caption.
  return pocet > 0 ? kCaptionStazeni + std::to_string(pocet) : std::string(kCaptionOdejit);
}

std::string label2Text(int pocet) {
  if (pocet > 0)
    return "Dvojklik na řádek slouží jako přepínač\r\n"
           "povoluje / zakazuje stažení vybraného souboru";
  return "Nejsou žádné novinky, klikni dole na tlačítko ODEJÍT\r\n"
         "nebo dvojklikem můžeš změnit nastavení stahování jednotlivých souborů";
}

std::string progressText(int readed, int totalSize, int seconds, const std::string& url,
                         const std::string& fileName) {
  // Rounded as the program always rounded: half to even.
  const long percent =
      totalSize > 0 ? std::lrint(static_cast<double>(readed) * 100.0 / totalSize) : 0;
  char buf[96];
  std::snprintf(buf, sizeof buf, "Staženo %d bajtů z %d (%ld%%", readed, totalSize, percent);
  std::string text = buf;
  // Both divisions are integer: 300000 bytes in 2 s gives 150000 bytes per second and then 146
  // kB/s.
  if (seconds > 0) text += " " + std::to_string((readed / seconds) / 1024) + " kB/s";
  return text + ") " + url + " > " + fileName;
}

}  // namespace vektrano::transfer
