/*
 * Reads and writes the main window's settings under a registry key, and lets a downloaded list add
 * values under the program's key. readingOrder maps each value name to a member of
 * MainWindowSettings through a pointer-to-member variant, whose alternative picks the integer,
 * bool or string call. Reading walks that table; writing walks kWritingOrder and looks each name
 * up in it, while "*" names are written from the arguments or from constants. Path values go
 * through the platform's path conversions in both directions.
 */
#include "core/session/main_window_settings.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/files.h"
#include "platform/registry.h"

namespace vektrano {
namespace {

using S = MainWindowSettings;
using Field = std::variant<int S::*, bool S::*, std::string S::*>;

struct Value {
  const char* name;
  Field field;
};

// Every stored value in the order start-up reads them.
const std::vector<Value>& readingOrder() {
  // Built once on first use; findValue searches it by name.
  static const std::vector<Value> order = {
      {"Top", &S::Top},
      {"Left", &S::Left},
      {"Height", &S::Height},
      {"Width", &S::Width},
      {"PouzivatVolacky", &S::PouzivatVolacky},
      {"MestaSvatky", &S::MestaSvatky},
      {"Automatika", &S::Automatika},
      {"AutomatKolecko", &S::AutomatKolecko},
      {"ReportyChecked", &S::ReportyChecked},
      {"NapovedaChecked", &S::NapovedaChecked},
      {"DoplnDatum", &S::DoplnDatum},
      {"KlavesniceCZ", &S::KlavesniceCZ},
      {"PocitejKM", &S::PocitejKM},
      {"DoplnovatKanal", &S::DoplnovatKanal},
      {"Kanal", &S::Kanal},
      {"ukladatazimut", &S::ukladatazimut},
      {"zobrporcisl", &S::zobrporcisl},
      {"zobrdatcas", &S::zobrdatcas},
      {"Zobrrep", &S::Zobrrep},
      {"Zobrvzd", &S::Zobrvzd},
      {"Zobrpoz", &S::Zobrpoz},
      {"ZobrCisSpoj", &S::ZobrCisSpoj},
      {"PrijatyReportDoplnit", &S::PrijatyReportDoplnit},
      {"Nastaven", &S::Nastaven},
      {"UlozisteDat", &S::UlozisteDat},
      {"UlozisteMap", &S::UlozisteMap},
      {"UlozisteFoto", &S::UlozisteFoto},
      {"UlozisteArchiv", &S::UlozisteArchiv},
      {"Poprve", &S::Poprve},
      {"Version", &S::Version},
      {"Lokportable", &S::Lokportable},
      {"Memo", &S::Memo},
      {"VolackyAlter", &S::VolackyAlter},
      {"LokatoryAlter", &S::LokatoryAlter},
      {"Volac2", &S::Volac2},
      {"Volackyoboje", &S::Volackyoboje},
      {"Pouzevolacky1", &S::Pouzevolacky1},
      {"Pouzevolacky2", &S::Pouzevolacky2},
      {"VolackyobojeE", &S::VolackyobojeE},
      {"Pouzevolacky2E", &S::Pouzevolacky2E},
      {"Lokat2", &S::Lokat2},
      {"Lokatoboje", &S::Lokatoboje},
      {"Pouzelok1", &S::Pouzelok1},
      {"Pouzelok2", &S::Pouzelok2},
      {"LokatobojeE", &S::LokatobojeE},
      {"Pouzelok2E", &S::Pouzelok2E},
      {"Maximized", &S::Maximized},
      {"SaveFileName", &S::SaveFileName},
      {"loksecondary", &S::loksecondary},
      {"lokthree", &S::lokthree},
      {"secondstation", &S::secondstation},
      {"threestation", &S::threestation},
      {"doplnvolackuzakm", &S::doplnvolackuzakm},
      {"ZobrazLokatorProtistanice", &S::ZobrazLokatorProtistanice},
      {"aktualcas", &S::aktualcas},
      {"BPOZ", &S::BPOZ},
      {"BPDE", &S::BPDE},
      {"BPND", &S::BPND},
      {"BPOV", &S::BPOV},
      {"BPVR", &S::BPVR},
      {"BHOD", &S::BHOD},
      {"BVVZ", &S::BVVZ},
      {"BDUP", &S::BDUP},
      {"BNJS", &S::BNJS},
      {"MenuRam", &S::MenuRam},
      {"datumupdate", &S::datumupdate},
      {"Pismo", &S::Pismo},
      {"HelpExist", &S::HelpExist},
      {"delkaprodlevy", &S::delkaprodlevy},
      {"prioritka", &S::prioritka},
  };
  return order;
}

// The shut-down order, in its groups; "*" entries are written from elsewhere.
constexpr const char* kWritingOrder[] = {
    "Maximized",
    "Top", "Left", "Height", "Width", "Pismo", "Lokportable",
    "PouzivatVolacky", "MestaSvatky", "Automatika", "AutomatKolecko", "NapovedaChecked",
    "ReportyChecked", "DoplnDatum", "*Poprve", "KlavesniceCZ", "PocitejKM", "DoplnovatKanal",
    "Kanal", "ukladatazimut", "zobrporcisl", "zobrdatcas", "Zobrrep", "Zobrvzd", "Zobrpoz",
    "ZobrCisSpoj", "MenuRam", "PrijatyReportDoplnit",
    "*ProgramFiles", "*FileApp", "UlozisteDat", "UlozisteMap", "UlozisteFoto", "UlozisteArchiv",
    "Nastaven", "Memo", "SaveFileName",
    "BPOZ", "BDUP", "BPDE", "BPND", "BPOV", "BPVR", "BHOD", "BVVZ", "BNJS",
    "VolackyAlter", "LokatoryAlter", "Volac2", "Volackyoboje", "Pouzevolacky1", "Pouzevolacky2",
    "VolackyobojeE", "Pouzevolacky2E", "Lokat2", "Lokatoboje", "Pouzelok1", "Pouzelok2",
    "LokatobojeE", "Pouzelok2E", "secondstation", "loksecondary", "threestation",
    "doplnvolackuzakm", "ZobrazLokatorProtistanice", "aktualcas", "lokthree", "datumupdate",
    "delkaprodlevy", "HelpExist", "prioritka",
    "*Version",
};

// The values that hold a path: kept in the settings as cp1250 text, used as
// the file system's bytes.
bool isPathValue(std::string_view name) {
  // ProgramFiles and FileApp are written from arguments, so they have no member in the table.
  for (const char* p : {"UlozisteDat", "UlozisteMap", "UlozisteFoto", "UlozisteArchiv",
                        "SaveFileName", "VolackyAlter", "LokatoryAlter", "ProgramFiles", "FileApp"})
    if (name == p) return true;
  return false;
}

// What the settings keep of a path; one they cannot hold is kept empty (its
// default), never as another name.
std::string storedOrEmpty(const std::string& path) {
  // platform::storedPath gives nothing for a path the settings cannot hold.
  return platform::storedPath(path).value_or(std::string());
}

const Value* findValue(std::string_view name) {
  // Linear search; a "*" name or any name missing from the table gives null.
  for (const Value& v : readingOrder())
    if (name == v.name) return &v;
  return nullptr;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Only ASCII letters, digits and "_", and at least one of them.
bool plainSegment(std::string_view seg) {
  if (seg.empty()) return false;
  for (char c : seg)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// Segments are split at "\": "Soft\Sub" passes, while a leading, trailing or doubled backslash
// leaves an empty segment and fails, as does "..".
bool plainSubkey(std::string_view subkey) {
  if (subkey.empty()) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = subkey.find('\\', start);
    // With no further "\", the substr takes the rest of the subkey.
    if (!plainSegment(subkey.substr(start, end == std::string_view::npos ? end : end - start)))
      return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// "0x" + 1 to 8 hexadecimal digits, as the DWORD they give.
std::optional<int> hexValue(std::string_view text) {
  // The caller has already checked the "0x" prefix.
  std::string_view digits = text.substr(2);
  // At most 8 digits, so v fits 32 bits without overflow.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  // The DWORD's bits go into the int, so values above 0x7FFFFFFF come out negative.
  return static_cast<int>(v);
}

}  // namespace

SettingsReadResult readMainWindowSettings(MainWindowSettings& s, const std::string& today,
                                          const std::string& keyPath) {
  SettingsReadResult result;
  std::optional<platform::RegistryKey> key = platform::RegistryKey::open(keyPath, true);
  if (!key) {
    // No key: default geometry and, if it is still unset, today as datumupdate. keyOpened stays
    // false and nothing is reported missing.
    s.Top = 10;
    s.Left = 10;
    s.Height = 600;
    s.Width = 450;
    if (s.datumupdate.empty()) s.datumupdate = today;
    return result;
  }
  result.keyOpened = true;
  // Each value on its own: the log path written at start-up must be found
  // even before the first close has written the rest.
  for (const Value& v : readingOrder()) {
    try {
      // Integers and bools are read directly, and a missing one throws RegistryValueMissing,
      // caught below; strings are checked with valueExists first. Each missing value keeps its
      // member, and its name goes to chybi.
      if (auto* f = std::get_if<int S::*>(&v.field)) {
        const int n = key->readInteger(v.name);
        // A prioritka above 255 is treated as missing, and the member keeps its value.
        if (std::string_view(v.name) == "prioritka" && n > 255) {
          result.chybi.push_back(v.name);
          continue;
        }
        s.*(*f) = n;
      } else if (auto* b = std::get_if<bool S::*>(&v.field)) {
        s.*(*b) = key->readBool(v.name);
      } else if (key->valueExists(v.name)) {
        std::string text = key->readString(v.name);
        if (isPathValue(v.name)) text = platform::pathFromText(text);
        s.*std::get<std::string S::*>(v.field) = std::move(text);
      } else {
        result.chybi.push_back(v.name);
      }
    } catch (const platform::RegistryValueMissing&) {
      result.chybi.push_back(v.name);
    }
  }
  return result;
}

bool writeMainWindowSettings(const MainWindowSettings& s, const std::string& executableFolder,
                             const std::string& keyPath, const std::string& programFolder) {
  std::optional<platform::RegistryKey> key = platform::RegistryKey::open(keyPath, true);
  if (!key) return false;
  // Trailing separators go but one character stays: "C:\Prog\" becomes "C:\Prog", and "/" stays
  // "/".
  auto bare = [](std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
  };
  const std::string executable = bare(executableFolder);
  // An empty programFolder falls back to the executable's folder.
  const std::string program = programFolder.empty() ? executable : bare(programFolder);
  for (const char* name : kWritingOrder) {
    const std::string_view n = name;
    // Poprve is always written false, whatever s holds, so the next start reads it false.
    if (n == "*Poprve")
      key->writeBool("Poprve", false);
    else if (n == "*ProgramFiles")
      key->writeString("ProgramFiles", storedOrEmpty(program));
    else if (n == "*FileApp")
      key->writeString("FileApp", storedOrEmpty(executable));
    else if (n == "*Version")
      key->writeString("Version", kVersionText);
    else if (const Value* v = findValue(n)) {
      // A name in the writing order that the table lacks writes nothing.
      if (auto* f = std::get_if<int S::*>(&v->field))
        key->writeInteger(name, s.*(*f));
      else if (auto* b = std::get_if<bool S::*>(&v->field))
        key->writeBool(name, s.*(*b));
      else if (isPathValue(n))
        key->writeString(name, storedOrEmpty(s.*std::get<std::string S::*>(v->field)));
      else
        key->writeString(name, s.*std::get<std::string S::*>(v->field));
    }
  }
  return key->flush();
}

void fitToScreen(MainWindowSettings& s, int screenWidth, int screenHeight) {
  // Only the origin moves, and only when it lies within 10 of the far edge or beyond: Top 1000 on
  // a screen 768 high becomes 1. Height and Width stay as they are.
  if (s.Top > screenHeight - 10) s.Top = 1;
  if (s.Left > screenWidth - 10) s.Left = 1;
}

bool AddToRegistr(const std::string& subkey, const std::string& name, const std::string& value) {
  // The names come from a downloaded list: none may reach outside the
  // program's key or carry control bytes into the store.
  if (!plainSubkey(subkey) || name.empty()) return false;
  // Any byte below 0x20, or 0x7F, rejects the name.
  for (unsigned char c : name)
    if (isControl(c)) return false;
  const std::string keyPath = std::string(kProgramKey) + subkey;

  // "[DELETE]" removes the value; a missing key or value fails the call.
  if (value == "[DELETE]") {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::open(keyPath, false);
    if (!key || !key->deleteValue(name)) return false;
    return key->flush();
  }

  // "0x" followed by at least one character is taken as an integer; "0x" alone is written as text.
  const bool asInteger = value.size() >= 3 && value.compare(0, 2, "0x") == 0;
  std::optional<int> integer;
  if (asInteger) {
    integer = hexValue(value);
    if (!integer) return false;  // a malformed number from the list is left out
  }

  // What the user has stays: any integer, any text that is not empty, even
  // when the list brings the other type.
  if (std::optional<platform::RegistryKey> key = platform::RegistryKey::open(keyPath, false)) {
    // A value readInteger can read is kept. When it throws, the value is read as text and kept
    // unless it is empty, so only an empty text gives way to the list's value.
    if (key->valueExists(name)) {
      try {
        key->readInteger(name);
        return false;
      } catch (const platform::RegistryValueMissing&) {
        if (!key->readString(name).empty()) return false;
      }
    }
  }

  std::optional<platform::RegistryKey> key = platform::RegistryKey::open(keyPath, true);
  if (!key) return false;
  if (integer)
    key->writeInteger(name, *integer);
  else
    key->writeString(name, value);
  return key->flush();
}

}  // namespace vektrano
