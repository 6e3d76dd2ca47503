/*
 * Converts between cp1250 bytes and Unicode code points, and builds on that the QString and UTF-8
 * conversions and the check of how outside text bytes are encoded. Bytes below 0x80 stand for
 * themselves, and higher bytes go through one 128-entry table. The reverse map is built from that
 * same table, so both directions always agree. detectTextEncoding decodes strict UTF-8 with
 * nextUtf8, converts each character to cp1250 as it goes, and uses scriptLetterOrPictograph to
 * judge the characters that have no cp1250 byte.
 */
#include "platform/cp1250.h"

#include <QList>
#include <array>
#include <optional>
#include <unordered_map>

namespace vektrano::platform {
namespace {

// Entry i is the code point of byte 0x80 + i; reverseTable reads this array too, so an edit here
// changes both directions.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const std::unordered_map<char32_t, char>& reverseTable() {
  // A function-local static is built once, on the first call, and its initialisation is
  // thread-safe by the language.
  static const std::unordered_map<char32_t, char> table = [] {
    std::unordered_map<char32_t, char> m;
    for (int i = 0; i < 128; ++i) m.emplace(kHigh[i], static_cast<char>(0x80 + i));
    return m;
  }();
  return table;
}

// Encodes one code point with the usual UTF-8 lead and continuation bits; for example 0xE9 gives
// 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t cp1250ToUnicode(unsigned char byte) {
  return byte < 0x80 ? char32_t(byte) : char32_t(kHigh[byte - 0x80]);
}

char unicodeToCp1250(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  const auto& rev = reverseTable();
  auto it = rev.find(cp);
  // An unmapped character and a real '?' give the same byte, which is why missingFromCp1250 skips
  // U'?'.
  return it == rev.end() ? '?' : it->second;
}

QString toQString(std::string_view cp1250) {
  QString out;
  out.reserve(static_cast<qsizetype>(cp1250.size()));
  // Every code point of the table fits in one UTF-16 unit (kHigh is char16_t), so the cast loses
  // nothing.
  for (unsigned char c : cp1250) out += QChar(static_cast<char16_t>(cp1250ToUnicode(c)));
  return out;
}

std::string fromQString(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  // toUcs4 joins a surrogate pair into one code point, so one outside character becomes a single
  // '?'.
  for (char32_t cp : text.toUcs4()) out += unicodeToCp1250(cp);
  return out;
}

std::u32string missingFromCp1250(const QString& text) {
  std::u32string out;
  // The find keeps each character once, in the order it first appears.
  for (char32_t cp : text.toUcs4())
    if (cp != U'?' && unicodeToCp1250(cp) == '?' && out.find(cp) == std::u32string::npos) out += cp;
  return out;
}

std::string cp1250ToUtf8(std::string_view cp1250) {
  std::string out;
  out.reserve(cp1250.size());
  for (unsigned char c : cp1250) appendUtf8(out, cp1250ToUnicode(c));
  return out;
}

std::string utf8ToCp1250(std::string_view utf8) {
  return fromQString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

namespace {

// The next code point of strict UTF-8 at bytes[i] (i advanced past it), or
// nothing for a malformed, overlong or surrogate sequence.
std::optional<char32_t> nextUtf8(std::string_view bytes, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  // Leads 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above would pass 0x10FFFF,
  // so they fall to the else branch with stray continuation bytes.
  const unsigned char c = b(i);
  int more;
  char32_t cp, min;
  if (c < 0x80) {
    ++i;
    return c;
  } else if (c >= 0xC2 && c <= 0xDF) {
    more = 1, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    more = 2, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    more = 3, cp = c & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  // The lead and all its continuation bytes must fit; with i at the last byte and more = 1, size -
  // i = 1 <= 1 fails.
  if (bytes.size() - i <= static_cast<size_t>(more)) return std::nullopt;
  for (int k = 1; k <= more; ++k) {
    const unsigned char n = b(i + static_cast<size_t>(k));
    if ((n & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (n & 0x3F);
  }
  // min rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += static_cast<size_t>(more) + 1;
  return cp;
}

bool scriptLetterOrPictograph(char32_t cp) {
  return (cp >= 0x0100 && cp <= 0x024F) || (cp >= 0x0370 && cp <= 0x03FF) ||
         (cp >= 0x0400 && cp <= 0x052F) || cp >= 0x1F000;
}

}  // namespace

DetectedText detectTextEncoding(std::string_view bytes) {
  DetectedText d;
  size_t i = 0;
  // With a byte-order mark, high starts true, so a file that is otherwise ASCII is still taken for
  // UTF-8.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  bool high = i > 0;
  bool beyond = false;     // a character cp1250 has no place for
  bool foreign = false;    // ... that is a letter of a script or a pictograph
  int line = 1, firstLine = 0;
  std::string out;
  out.reserve(bytes.size());
  while (i < bytes.size()) {
    const std::optional<char32_t> cp = nextUtf8(bytes, i);
    // One malformed sequence makes the whole input cp1250, through the default DetectedText.
    if (!cp) return {};
    // line is counted before the character is judged, so firstLine is the line the character
    // stands on.
    if (*cp == '\n') ++line;
    if (*cp < 0x80) {
      out += static_cast<char>(*cp);
      continue;
    }
    high = true;
    const char c = unicodeToCp1250(*cp);
    if (c == '?') {
      beyond = true;
      if (scriptLetterOrPictograph(*cp) && !foreign) {
        foreign = true;
        firstLine = line;
      }
    }
    out += c;
  }
  // Pure ASCII without a mark reads the same in both encodings and stays Cp1250.
  if (!high) return {};
  if (!beyond) {
    d.encoding = TextEncoding::Utf8;
    d.cp1250 = std::move(out);
  } else if (foreign) {
    d.encoding = TextEncoding::Utf8Beyond;
    d.line = firstLine;
  }
  return d;
}

QString pathToQString(std::string_view path) {
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

std::string pathFromQString(const QString& path) { return path.toUtf8().toStdString(); }

}  // namespace vektrano::platform
