#pragma once
// Code page 1250 is the only text encoding inside the programs: every
// std::string of text holds cp1250 bytes (string literals too, by the
// compiler's execution charset). A path is no text: it holds the file
// system's bytes (platform/files.h). These are the only conversions to and
// from the outside: Qt strings at the widget boundary, UTF-8 for file-system
// names.
#include <QString>
#include <string>
#include <string_view>

namespace vektrano::platform {

// Unicode code point of one cp1250 byte. The five bytes the code page leaves
// undefined map to the C1 controls of the same number, so that every byte
// survives a round trip.
char32_t cp1250ToUnicode(unsigned char byte);

// cp1250 byte for a code point, or '?' when the code page has no such character.
char unicodeToCp1250(char32_t cp);

QString toQString(std::string_view cp1250);
// A character that cp1250 cannot hold becomes one "?"; a surrogate pair is one
// character.
std::string fromQString(const QString& text);
// The characters of text that cp1250 cannot hold, each once in the order
// met: what fromQString would turn into "?".
std::u32string missingFromCp1250(const QString& text);

std::string cp1250ToUtf8(std::string_view cp1250);
std::string utf8ToCp1250(std::string_view utf8);

// How the bytes of a text file from outside are to be read. The programs
// write cp1250; another program may have written UTF-8. A file that is
// valid UTF-8 with bytes above 0x7F is taken for UTF-8 when every character
// it decodes to has a place in cp1250 (real cp1250 text is almost never
// valid UTF-8, and then decodes to signs a log never holds). When some do
// not, it is UTF-8 beyond cp1250 if those are letters of a script
// (Latin beyond cp1250, Greek, Cyrillic) or pictographs; otherwise (combining
// marks, CJK) the bytes are cp1250 that happen to form UTF-8.
enum class TextEncoding {
  Cp1250,      // the bytes stand as they are
  Utf8,        // UTF-8 that cp1250 holds whole: see DetectedText::cp1250
  Utf8Beyond,  // UTF-8 with characters cp1250 cannot hold: cannot be kept
};
struct DetectedText {
  TextEncoding encoding = TextEncoding::Cp1250;
  std::string cp1250;  // Utf8: the text converted (a leading byte-order mark dropped)
  int line = 0;        // Utf8Beyond: line (from 1) of the first such character
};
DetectedText detectTextEncoding(std::string_view bytes);

// A path (the file system's bytes, UTF-8) for Qt, and a path Qt gives back
// (a file dialog's choice, the command line), whatever its characters.
QString pathToQString(std::string_view path);
std::string pathFromQString(const QString& path);

}  // namespace vektrano::platform
