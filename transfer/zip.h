#pragma once
// The zip archive components: TZip packs a list of files into one archive
// (deflate, names without folders, entries sorted by name); TUnZip unpacks
// the entries whose names match a list of masks into a folder, walking the
// local headers. Problems go to OnError when it is assigned, otherwise to a
// warning box, and the work goes on. Compress returns false when an
// input-output error stopped it or no file could be packed; Extract when the
// archive is missing, damaged or unreadable, or the folder cannot be made.
//
// The reader is meant for archives from anywhere: no name leaves the target
// folder, no header size is trusted for memory, and a file on disk is
// replaced only by an entry that decoded completely with a good checksum.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vektrano::transfer {

// What one unpacking may write, whoever asks (the internet update and the
// import of the update zip alike). An entry over the limits is refused from
// its header, before a byte is decoded; the decoder never writes more than
// the header declared, so the declared size bounds the actual one.
inline constexpr uint64_t kMaxEntrySize = uint64_t{256} << 20;  // one entry
inline constexpr uint64_t kMaxTotalSize = uint64_t{256} << 20;  // all entries of one Extract
// Unpacked bytes per packed byte; honest data of this program stay far
// below it, a bomb far above. Checked for entries above kRatioFloor only,
// where a small file full of one byte cannot trip it.
inline constexpr uint64_t kMaxRatio = 200;
inline constexpr uint64_t kRatioFloor = uint64_t{1} << 20;

class TZipComponent;

// Percentage of the work on one file.
using TZipProgress = std::function<void(TZipComponent& Sender, int16_t AProgress)>;
using TZipError = std::function<void(TZipComponent& Sender, const std::string& ErrorMsg)>;

class TZipComponent {
 public:
  virtual ~TZipComponent() = default;

  TZipProgress OnProgress;
  TZipError OnError;

  // OnError when assigned, otherwise a warning box.
  void ReportZipError(const std::string& message);

 protected:
  void Progress(int16_t percent);
};

// One file to pack: the writer's entry list is kept sorted by Name, byte by
// byte, with one node per name.
struct TZipEntry {
  std::string Folder;  // as the Files line gave it
  std::string Name;    // as stored in the archive: cp1250, or UTF-8 when Utf8
  std::string Path;    // the file to read
  bool Utf8 = false;   // the code page cannot write the name
  uint16_t DosDate = 0;
  uint16_t DosTime = 0;
};

// Inserts in ascending order of Name; a node of the same name takes the new
// folder and path (the file found later wins).
void InsertSortedEntry(std::vector<TZipEntry>& list, TZipEntry entry);

class TZip : public TZipComponent {
 public:
  TZip();

  std::string ArcName;             // the archive to write
  std::vector<std::string> Files;  // paths of the files to pack
  bool Overwrite = false;          // an existing archive may be replaced

  // Packs Files into ArcName. The archive is built beside it under a
  // temporary name and takes its place only when complete, so an earlier
  // archive survives any failure. False after an input-output error or
  // when no file could be packed (then no archive is left behind).
  bool Compress();

 private:
  bool compress();
  bool deflate_;  // every entry is written with method 8
};

class TUnZip : public TZipComponent {
 public:
  TUnZip() = default;

  std::string ArcName;             // the archive to read
  std::vector<std::string> Files;  // masks of the entries; none means "*.*"
  // Kept for the callers; an existing file of an entry's name is always
  // replaced.
  bool Overwrite = false;
  // Limits of this Extract; an entry that would pass one is reported (in
  // Czech, saying which) and skipped.
  uint64_t MaxTotalSize = kMaxTotalSize;
  uint64_t MaxEntrySize = kMaxEntrySize;
  uint64_t MaxRatio = kMaxRatio;
  // Set from another thread: the entry being written is dropped and Extract
  // ends (false).
  const std::atomic<bool>* Stop = nullptr;
  // Entries that matched no mask, by name (cp1250 text), in archive order.
  std::vector<std::string> Skipped;

  // The target folder; a separator is appended to a text without one.
  void SetExtrPath(const std::string& path);
  const std::string& ExtrPath() const { return extrPath_; }

  // Extracts the matching entries into ExtrPath (created when missing).
  // Unsafe names, encrypted, zip64 and streamed entries are reported and
  // skipped. False when the archive is missing, truncated or unreadable, or
  // the folder cannot be created.
  bool Extract();

 private:
  bool extract();
  bool stopped() const;
  // Why an entry of these sizes may not be unpacked now (Czech), or nothing.
  std::string overLimit(const std::string& name, uint64_t size, uint64_t packed, uint64_t total) const;
  std::string extrPath_;
};

// Windows-style numbers of the input-output errors the reader reports
// (2 file, 3 path, 5 name or access, 101 disk full) for a POSIX errno.
int ZipIoErrorCode(int err, bool creating);
// The reader's message for such a number.
std::string ZipIoErrorText(int code);

}  // namespace vektrano::transfer
