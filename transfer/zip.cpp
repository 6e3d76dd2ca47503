/*
 * Writes and reads zip archives with POSIX file calls and zlib. TZip::compress collects the
 * regular files in Files, sorted by stored name, and streams each through raw deflate into a
 * temporary file beside ArcName. It patches each local header's CRC and packed size once the data
 * is written, appends the central directory and end record, and renames the temporary file over
 * the target. TUnZip::extract walks the local headers from the start through a buffered
 * ArchiveReader and filters entries by mask, name safety and size limits. It decodes each entry
 * through ArchiveSource into an FdSink on its own temporary file, committed only when size and CRC
 * match.
 */
#include "transfer/zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QList>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/message.h"
#include "transfer/zip_codec.h"
#include "transfer/zip_support.h"

namespace vektrano::transfer {
namespace fs = std::filesystem;

namespace {

// The zip format's local header, central directory record and end-of-central-directory signatures,
// as little-endian 32-bit values.
constexpr uint32_t kLocalSig = 0x04034B50;
constexpr uint32_t kCentralSig = 0x02014B50;
constexpr uint32_t kEndSig = 0x06054B50;
// 64 KiB: the block size for file reads, deflate output and the archive reader's buffer.
constexpr size_t kChunk = 1 << 16;

std::string fmt(const char* pattern, const std::string& a) {
  // The buffer holds the argument plus 256 bytes for the pattern's fixed text; snprintf cuts
  // anything longer instead of overrunning.
  std::vector<char> buf(a.size() + 256);
  std::snprintf(buf.data(), buf.size(), pattern, a.c_str());
  return buf.data();
}

void put16(std::string& s, uint32_t v) {
  // Zip fields are little-endian: the low byte goes first, so 0x0800 is written as the bytes 00
  // 08.
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t* p) { return get16(p) | (static_cast<uint32_t>(get16(p + 2)) << 16); }

// Retries after EINTR and after partial writes until all n bytes are out. It returns false on any
// other error with errno left set, which FdSink then reads.
bool writeAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// A file descriptor closed on every way out.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// A temporary file beside the target; removed unless committed.
class TempFile {
 public:
  explicit TempFile(const fs::path& target) : target_(target) {
    // The ".name.part-XXXXXX" file lies in the target's own folder, so the final rename never
    // crosses file systems; mkstemp replaces the six X characters.
    std::string base = (target.parent_path() / ("." + target.filename().string() + ".part-XXXXXX")).string();
    std::vector<char> t(base.begin(), base.end());
    t.push_back('\0');
    fd_ = ::mkstemp(t.data());
    // On failure errno is kept in err_ so callers can turn it into a message through
    // ZipIoErrorCode.
    if (fd_ >= 0) path_ = t.data();
    else err_ = errno;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    // path_ is still set unless commit renamed the file, so an uncommitted temporary is always
    // unlinked here.
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  int error() const { return err_; }
  // Closes and renames over the target (the target itself, never what a
  // symbolic link there points to); with noReplace an existing target stays.
  bool commit(bool noReplace) {
    // Closing first lets a failed close count as a failed write. fd_ becomes -1 either way, so the
    // destructor never closes twice.
    if (::close(fd_) != 0) {
      fd_ = -1;
      return false;
    }
    fd_ = -1;
    int r;
    // RENAME_NOREPLACE makes renameat2 fail with EEXIST when the target exists; path_ then stays
    // set and the temporary file is removed.
    if (noReplace) r = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
    else r = ::rename(path_.c_str(), target_.c_str());
    if (r != 0) {
      err_ = errno;
      return false;
    }
    path_.clear();
    return true;
  }

 private:
  fs::path target_;
  std::string path_;
  int fd_ = -1;
  int err_ = 0;
};

// The DOS date packs the year minus 1980 in 7 bits, the month in 4 and the day in 5. The DOS time
// packs hours, minutes and seconds halved, so 14:30:21 gives (14<<11)|(30<<5)|10 = 29642. Years
// before 1980 become midnight on 1 January 1980, and later years stop at 2107.
void dosDateTime(time_t t, uint16_t& date, uint16_t& time) {
  struct tm tm {};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) {
    year = 1980, tm.tm_mon = 0, tm.tm_mday = 1, tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  }
  if (year > 2107) year = 2107;
  date = static_cast<uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

time_t fromDos(uint16_t date, uint16_t time) {
  struct tm tm {};
  tm.tm_year = ((date >> 9) & 0x7F) + 80;
  // A month or day field of 0 is raised to January or day 1 so mktime gets a valid date. tm_isdst
  // -1 lets it decide daylight time for the local zone.
  tm.tm_mon = std::max(((date >> 5) & 0x0F) - 1, 0);
  tm.tm_mday = std::max(date & 0x1F, 1);
  tm.tm_hour = (time >> 11) & 0x1F;
  tm.tm_min = (time >> 5) & 0x3F;
  tm.tm_sec = (time & 0x1F) * 2;
  tm.tm_isdst = -1;
  return mktime(&tm);
}

// What a newly created file gets under the process's umask (mkstemp gives 0600).
mode_t filePermissions() {
  // The umask can only be read by setting it, so it is set to 0 and restored at once; with umask
  // 022 the result is 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string fullPath(const std::string& p) {
  // Paths starting with a slash or backslash are kept as they are; others get the working folder
  // in front. This lets the archive path and each packed or extracted path compare in the same
  // form.
  if (!p.empty() && (p[0] == '/' || p[0] == '\\')) return p;
  return platform::fromFsPath(fs::current_path()) + "/" + p;
}

// The entry's path as text for the masks, which are cp1250 text (the letter
// case they ignore is the code page's): a character cp1250 lacks stands as a
// byte the code page leaves undefined, never as a "?", which a mask would
// take for a wildcard.
std::string maskText(const std::string& path) {
  std::string out;
  for (char32_t cp : platform::pathToQString(path).toUcs4()) {
    const char c = platform::unicodeToCp1250(cp);
    out += c == '?' && cp != U'?' ? '\x81' : c;
  }
  return out;
}

std::string fullMask(const std::string& mask) {
  // Relative masks are completed with the working folder in mask text. They then match entry names
  // that fullPath completes against the same folder.
  if (!mask.empty() && (mask[0] == '/' || mask[0] == '\\')) return mask;
  return maskText(platform::fromFsPath(fs::current_path())) + "/" + mask;
}

}  // namespace

// ---- common ------------------------------------------------------------

void TZipComponent::ReportZipError(const std::string& message) {
  // An OnError handler takes every report in place of the warning message.
  if (OnError)
    OnError(*this, message);
  else
    platform::showMessage(message, platform::MessageKind::Warning);
}

void TZipComponent::Progress(int16_t percent) {
  if (OnProgress) OnProgress(*this, percent);
}

// Maps errno to the small codes ZipIoErrorText names. ENOENT while creating means a folder on the
// path is missing, so it gives 3 rather than 2. An unmapped errno passes through and is shown as
// "Input-output error N".
int ZipIoErrorCode(int err, bool creating) {
  switch (err) {
    case ENOENT:
      return creating ? 3 : 2;
    case ENOTDIR:
      return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ELOOP:
    case ENAMETOOLONG:
    case EINVAL:
    case EEXIST:
      return 5;
    case ENOSPC:
    case EDQUOT:
      return 101;
    default:
      return err;
  }
}

std::string ZipIoErrorText(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Incorrect path or not found";
    case 5: return "Bad name or path or syntax";
    case 101: return "Diskette is full";
    default: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "Input-output error %d", code);
      return buf;
    }
  }
}

void InsertSortedEntry(std::vector<TZipEntry>& list, TZipEntry entry) {
  auto it = list.begin();
  while (it != list.end() && it->Name < entry.Name) ++it;  // std::string compares bytes unsigned
  if (it != list.end() && it->Name == entry.Name) {
    it->Folder = std::move(entry.Folder);
    it->Path = std::move(entry.Path);
    it->Utf8 = entry.Utf8;
    it->DosDate = entry.DosDate;
    it->DosTime = entry.DosTime;
    return;
  }
  list.insert(it, std::move(entry));
}

// ---- writer --------------------------------------------------------------

TZip::TZip() : deflate_(true) {}

bool TZip::Compress() {
  try {
    // Any exception from the writer turns into false; the TempFile destructor still removes a
    // partial archive.
    return compress();
  } catch (...) {
    return false;
  }
}

bool TZip::compress() {
  // An existing archive without Overwrite, or an empty Files list, is reported and nothing is
  // written.
  if (platform::fileExists(ArcName) && !Overwrite) {
    ReportZipError(fmt("No overwite rights for file %s!", ArcName));
    return true;
  }
  if (Files.empty()) {
    ReportZipError("No files for compress!");
    return true;
  }

  const std::string arcFull = fullPath(ArcName);
  std::vector<TZipEntry> entries;
  for (const std::string& line : Files) {
    struct stat st {};
    // Paths that cannot be stat'ed or are not regular files are dropped without a report.
    if (::stat(platform::fsPath(line).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    TZipEntry e;
    e.Folder = FolderPart(line);
    // Sorted by the name as written: cp1250 orders "Č" after "Z", UTF-8 does not.
    const std::string fsName = NamePart(line);
    const std::optional<std::string> cp1250Name = platform::storedPath(fsName);
    // storedPath gives nothing for a name cp1250 cannot hold. The name is then kept as file system
    // bytes and marked as UTF-8.
    e.Name = cp1250Name ? *cp1250Name : fsName;
    e.Utf8 = !cp1250Name;
    e.Path = line;
    if (MatchPathMask(fullPath(line), arcFull)) continue;  // never packs itself
    dosDateTime(st.st_mtime, e.DosDate, e.DosTime);
    InsertSortedEntry(entries, std::move(e));
  }

  const fs::path target = platform::fsPath(ArcName);
  TempFile out(target);
  if (out.fd() < 0) {
    ReportZipError("Open output file error.");
    return false;
  }

  std::string central;
  uint64_t offset = 0;
  uint16_t count = 0;
  std::vector<unsigned char> inBuf(kChunk), outBuf(kChunk);
  for (const TZipEntry& e : entries) {
    Fd in(::open(platform::fsPath(e.Path).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // 0xFFFFFFFE keeps sizes below the 0xFFFFFFFF zip64 marker, and the end record holds 16-bit
    // counts, so a 65536th entry is reported and skipped.
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || st.st_size > 0xFFFFFFFEll || count == 0xFFFF) {
      ReportZipError(fmt("Cannot open %s, go just next...", e.Name));
      continue;
    }
    // The name in cp1250, as the Windows programs read it; one the code page
    // cannot write goes as UTF-8, with the flag that says so.
    std::string name = e.Name.substr(0, 255);
    std::string header;
    put32(header, kLocalSig);
    // The local header holds, in order: version needed 20, flags, method, time, date, CRC and
    // packed size (both zero until patched), real size, name length and no extra field.
    put16(header, 20);
    put16(header, e.Utf8 ? 0x800 : 0);
    put16(header, deflate_ ? 8 : 0);
    put16(header, e.DosTime);
    put16(header, e.DosDate);
    put32(header, 0);
    put32(header, 0);
    put32(header, static_cast<uint32_t>(st.st_size));
    put16(header, static_cast<uint32_t>(name.size()));
    put16(header, 0);
    header += name;
    if (!writeAll(out.fd(), header.data(), header.size())) return false;

    z_stream z{};
    // Negative window bits give raw deflate, without the zlib header and trailer that a zip entry
    // does not carry.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      return false;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, deflateEnd);
    uint32_t crc = 0;
    uint64_t packed = 0, size = 0;
    // Each block read feeds both the CRC and deflate. A read of 0 means end of file and switches
    // to Z_FINISH, and the inner loop drains output while deflate fills the whole buffer. The loop
    // ends when deflate reports Z_STREAM_END.
    for (bool done = false; !done;) {
      ssize_t n = ::read(in.fd, inBuf.data(), inBuf.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      size += static_cast<uint64_t>(n);
      crc = Crc32(crc, inBuf.data(), static_cast<size_t>(n));
      z.next_in = inBuf.data();
      z.avail_in = static_cast<uInt>(n);
      const int flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
      int r;
      do {
        z.next_out = outBuf.data();
        z.avail_out = static_cast<uInt>(outBuf.size());
        r = deflate(&z, flush);
        if (r == Z_STREAM_ERROR) return false;
        size_t have = outBuf.size() - z.avail_out;
        if (!writeAll(out.fd(), outBuf.data(), have)) return false;
        packed += have;
      } while (z.avail_out == 0);
      done = r == Z_STREAM_END;
    }
    // The data offset check keeps every local header offset within 32 bits for the central record.
    if (size != static_cast<uint64_t>(st.st_size) || packed > 0xFFFFFFFEull ||
        offset + header.size() + packed > 0xFFFFFFFEull)
      return false;  // the file changed under us, or the archive outgrew 32-bit offsets
    Progress(100);

    // Patch CRC and compressed size in the local header.
    std::string patch;
    put32(patch, crc);
    put32(patch, static_cast<uint32_t>(packed));
    // The CRC sits 14 bytes into the local header, after signature, version, flags, method, time
    // and date; the packed size follows it. pwrite does not move the file position, so the next
    // entry still goes at the end.
    if (::pwrite(out.fd(), patch.data(), patch.size(), static_cast<off_t>(offset + 14)) != 8) return false;
    // The in-memory header is kept equal to the file, because the central record copies its
    // fields.
    header.replace(14, 8, patch);

    std::string rec;
    put32(rec, kCentralSig);
    put16(rec, 20);
    // The 26 bytes from version needed through extra length are copied from the local header.
    // Comment length, disk number and internal attributes follow as zero, then external attributes
    // and this entry's local header offset.
    rec.append(header, 4, 26);
    put16(rec, 0);
    put16(rec, 0);
    put16(rec, 0);
    put32(rec, 32);
    put32(rec, static_cast<uint32_t>(offset));
    rec += name;
    central += rec;
    offset += header.size() + packed;
    ++count;
  }
  if (count == 0) return false;  // nothing packed: no empty archive is left behind

  // The end record: both disk numbers zero, the entry count for this disk and in total, and the
  // central directory's size and offset, which is where the entries end. The comment length is
  // zero.
  std::string end;
  put32(end, kEndSig);
  put16(end, 0);
  put16(end, 0);
  put16(end, count);
  put16(end, count);
  put32(end, static_cast<uint32_t>(central.size()));
  put32(end, static_cast<uint32_t>(offset));
  put16(end, 0);
  central += end;
  if (!writeAll(out.fd(), central.data(), central.size())) return false;
  ::fchmod(out.fd(), filePermissions());
  // The data reaches the disk before the rename, so the archive under the final name is never a
  // partial one.
  if (::fsync(out.fd()) != 0) return false;
  return out.commit(!Overwrite);
}

// ---- reader --------------------------------------------------------------

namespace {

// Buffered reading of the archive.
class ArchiveReader {
 public:
  // Reads through pread at filePos_, the file offset just past the buffered block, so the
  // descriptor's own position is never used.
  explicit ArchiveReader(int fd) : fd_(fd), buf_(kChunk) {}
  // Up to n bytes; fewer only at the end of the file. -1 on a read error.
  ssize_t read(uint8_t* dst, size_t n) {
    size_t done = 0;
    while (done < n) {
      // Returns fewer than n bytes only at end of file, and -1 only when pread failed.
      if (pos_ == len_ && !fill()) return error_ ? -1 : static_cast<ssize_t>(done);
      size_t take = std::min(n - done, len_ - pos_);
      std::copy(buf_.begin() + static_cast<ptrdiff_t>(pos_), buf_.begin() + static_cast<ptrdiff_t>(pos_ + take),
                dst + done);
      pos_ += take;
      done += take;
    }
    return static_cast<ssize_t>(done);
  }
  int get() {
    if (pos_ == len_ && !fill()) return -1;
    return buf_[pos_++];
  }
  // After a 65536-byte fill from offset 0 with 30 bytes taken, tell gives 65536 - (65536 - 30) =
  // 30.
  uint64_t tell() const { return filePos_ - (len_ - pos_); }
  void seek(uint64_t at) {
    // A target inside the buffered block only moves pos_; any other target drops the buffer, and
    // the next fill reads from there.
    if (at <= filePos_ && at >= filePos_ - len_) {
      pos_ = static_cast<size_t>(at - (filePos_ - len_));
      return;
    }
    filePos_ = at;
    pos_ = len_ = 0;
  }
  bool error() const { return error_; }

 private:
  bool fill() {
    ssize_t n;
    do n = ::pread(fd_, buf_.data(), buf_.size(), static_cast<off_t>(filePos_));
    while (n < 0 && errno == EINTR);
    // A read of 0 means end of file: false without setting error_.
    if (n < 0) error_ = true;
    if (n <= 0) return false;
    filePos_ += static_cast<uint64_t>(n);
    len_ = static_cast<size_t>(n);
    pos_ = 0;
    return true;
  }
  int fd_;
  std::vector<uint8_t> buf_;
  size_t pos_ = 0, len_ = 0;
  uint64_t filePos_ = 0;
  bool error_ = false;
};

// The compressed bytes of one entry, with the reader's progress.
class ArchiveSource : public EntrySource {
 public:
  // left_ counts the entry's compressed bytes not yet handed out. Reading stops at 0, so a decoder
  // can never read into the next header.
  ArchiveSource(ArchiveReader& r, uint64_t size, TZipComponent& owner, bool progress)
      : r_(r), size_(size), left_(size), owner_(owner), progress_(progress) {}
  int get() override {
    if (left_ == 0) return -1;
    tick();
    int c = r_.get();
    if (c < 0) {
      // The archive ended before the entry's declared packed size was read; extract treats this as
      // damage.
      truncated_ = true;
      left_ = 0;
      return -1;
    }
    --left_;
    return c;
  }
  size_t read(uint8_t* dst, size_t n) {
    if (n > left_) n = static_cast<size_t>(left_);
    if (n == 0) return 0;
    tick();
    ssize_t k = r_.read(dst, n);
    if (k < static_cast<ssize_t>(n)) {
      truncated_ = true;
      left_ = 0;
      return k > 0 ? static_cast<size_t>(k) : 0;
    }
    left_ -= n;
    return n;
  }
  bool truncated() const { return truncated_; }

 private:
  // The percentage of the entry's compressed bytes read; told only when it
  // changes, a call per byte would dominate large entries.
  void tick() {
    if (!progress_) return;
    // Rounded to the nearest percent: with size_ 1000 and left_ 333 it gives 100 - (33300 + 500) /
    // 1000 = 67. size_ is never 0 here, because extract turns progress on only for packed > 0.
    int p = 100 - static_cast<int>((left_ * 100 + size_ / 2) / size_);
    if (p != last_) {
      last_ = p;
      owner_.OnProgress(owner_, static_cast<int16_t>(p));
    }
  }
  ArchiveReader& r_;
  uint64_t size_, left_;
  TZipComponent& owner_;
  bool progress_;
  int last_ = -1;
  bool truncated_ = false;
};

class FdSink : public EntrySink {
 public:
  FdSink(uint64_t limit, int fd, const std::atomic<bool>* stop) : EntrySink(limit), fd_(fd), stop_(stop) {}
  int error = 0;

 protected:
  bool consume(const uint8_t* p, size_t n) override {
    // The stop flag is checked for each block. A stop records EINTR, but extract checks stopped()
    // after finish and returns before reporting it.
    if (stop_ && stop_->load(std::memory_order_relaxed)) {
      error = EINTR;
      return false;
    }
    if (writeAll(fd_, p, n)) return true;
    error = errno;
    return false;
  }

 private:
  int fd_;
  const std::atomic<bool>* stop_;
};

std::string mib(uint64_t bytes) {
  // Whole mebibytes read as "N MiB", so 104857600 gives "100 MiB"; anything else is given in
  // bytes.
  if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bajtů";
}

// Raw inflate, streamed; stops at the declared size.
void inflateEntry(ArchiveSource& in, EntrySink& out) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return;
  std::vector<uint8_t> inBuf(kChunk), outBuf(kChunk);
  int r = Z_OK;
  // The loop ends when the sink is full, the entry's bytes run out, the stream ends, or inflate
  // fails.
  while (r == Z_OK && !out.full()) {
    if (z.avail_in == 0) {
      size_t n = in.read(inBuf.data(), inBuf.size());
      if (n == 0) break;
      z.next_in = inBuf.data();
      z.avail_in = static_cast<uInt>(n);
    }
    z.next_out = outBuf.data();
    z.avail_out = static_cast<uInt>(outBuf.size());
    r = inflate(&z, Z_NO_FLUSH);
    // Errors end the loop without a report; the size and CRC check in extract catches the result.
    if (r == Z_NEED_DICT || r == Z_DATA_ERROR || r == Z_MEM_ERROR) break;
    out.write(outBuf.data(), outBuf.size() - z.avail_out);
    // Z_BUF_ERROR only means no progress with the current buffers, so the loop goes on and fetches
    // more input.
    if (r == Z_BUF_ERROR) r = Z_OK;
  }
  inflateEnd(&z);
}

// A stored name that stays inside the target folder: relative, no drive, no
// empty component, and every component one that the safe file name of
// platform/files.h leaves as it is (no "." or "..", no control bytes, not
// too long).
bool safeName(const std::string& name) {
  // For example, "a/../b" fails on its ".." part, "a//b" on the empty part and "C:x" on the colon.
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t end = name.find_first_of("/\\", start);
    std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || platform::fileNameFromText(part) != part) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

void TUnZip::SetExtrPath(const std::string& path) {
  extrPath_ = path;
  // The trailing separator lets extrPath_ + name in the CRC message read as one path.
  if (!extrPath_.empty() && extrPath_.back() != '\\' && extrPath_.back() != '/') extrPath_ += '\\';
}

bool TUnZip::stopped() const { return Stop && Stop->load(std::memory_order_relaxed); }

std::string TUnZip::overLimit(const std::string& name, uint64_t size, uint64_t packed, uint64_t total) const {
  const std::string shown = platform::pathText(name);
  const std::string declared = "Soubor " + shown + " v archivu by se rozbalil na " + std::to_string(size) + " bajtů";
  if (size > MaxEntrySize) return declared + ", jeden soubor smí mít nejvýše " + mib(MaxEntrySize) + ".";
  // Subtracting the capped total never wraps: once total reaches MaxTotalSize, no room is left and
  // any nonzero size is refused.
  if (size > MaxTotalSize - std::min(total, MaxTotalSize))
    return declared + ", celý archiv se smí rozbalit nejvýše na " + mib(MaxTotalSize) + ".";
  // The ratio counts only above kRatioFloor, with packed 0 taken as 1. For example, 200 MiB
  // declared from 100 KiB is a ratio of 2048.
  if (size > kRatioFloor && size / std::max<uint64_t>(packed, 1) > MaxRatio)
    return declared + " z " + std::to_string(packed) + " bajtů, víc než " + std::to_string(MaxRatio) +
           "krát tolik: archiv není pravý.";
  return {};
}

bool TUnZip::Extract() {
  try {
    return extract();
  } catch (...) {
    return false;
  }
}

bool TUnZip::extract() {
  // False on a missing archive, a missing folder, an open or read failure, a stop, or damage that
  // ends the walk. True when the walk reaches the central directory or the end of the file.
  if (!platform::fileExists(ArcName)) return false;
  const fs::path folder = platform::fsPath(extrPath_.empty() ? std::string(".") : extrPath_);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return false;

  std::vector<std::string> masks = Files;
  // An empty Files list stands for the mask "*.*".
  if (masks.empty()) masks.push_back("*.*");
  for (std::string& m : masks) m = fullMask(m);

  Fd arc(::open(platform::fsPath(ArcName).c_str(), O_RDONLY | O_CLOEXEC));
  if (arc.fd < 0) return false;
  ArchiveReader r(arc.fd);
  const std::string damaged = fmt("Header missing or damaged in %s", ArcName);
  uint64_t total = 0;
  Skipped.clear();

  for (;;) {
    if (stopped()) return false;
    uint8_t h[30];
    ssize_t n = r.read(h, 4);
    if (n < 0) return false;
    // A clean end of file between entries ends the walk.
    if (n == 0) return true;
    if (n < 4) {
      ReportZipError(damaged);
      return false;
    }
    const uint32_t sig = get32(h);
    // Only local headers are read: the first central or end record ends the walk.
    if (sig == kCentralSig || sig == kEndSig) return true;
    if (sig != kLocalSig) {
      // Without a header there is no telling where the entry ends.
      ReportZipError(damaged);
      return true;
    }
    if (r.read(h + 4, 26) != 26) {
      ReportZipError(damaged);
      return false;
    }
    const uint16_t flags = get16(h + 6), method = get16(h + 8);
    const uint16_t dosTime = get16(h + 10), dosDate = get16(h + 12);
    const uint32_t crc = get32(h + 14);
    uint64_t packed = get32(h + 18), size = get32(h + 22);
    const uint16_t nameLen = get16(h + 26), extraLen = get16(h + 28);
    std::string name(nameLen, '\0'), extra(extraLen, '\0');
    if (r.read(reinterpret_cast<uint8_t*>(name.data()), nameLen) != nameLen ||
        r.read(reinterpret_cast<uint8_t*>(extra.data()), extraLen) != extraLen) {
      ReportZipError(damaged);
      return false;
    }
    // A name or extra field over 255 bytes is reported. Only the name is cut, and the extra field
    // is still read to its full length.
    if (nameLen > 255 || extraLen > 255) ReportZipError("Invalid file name!");
    if (nameLen > 255) name.resize(255);
    // From here on the name is a path: the file system's bytes.
    if (!(flags & 0x800)) name = platform::pathFromText(name);

    // Zip64 sizes live in the extra field; they serve only to step over the entry.
    bool zip64 = false;
    if (packed == 0xFFFFFFFF || size == 0xFFFFFFFF) {
      zip64 = true;
      for (size_t at = 0; at + 4 <= extra.size();) {
        const auto* e = reinterpret_cast<const uint8_t*>(extra.data() + at);
        const uint16_t id = get16(e), len = get16(e + 2);
        if (id == 1) {
          size_t f = at + 4;
          auto take = [&](uint64_t& v) {
            // Only fields that read 0xFFFFFFFF in the header appear in the block, real size first,
            // then packed size. Each is 8 bytes and is taken only when it lies inside the block
            // and inside the extra field.
            if (v != 0xFFFFFFFF || f + 8 > at + 4 + len || f + 8 > extra.size()) return;
            const auto* q = reinterpret_cast<const uint8_t*>(extra.data() + f);
            v = get32(q) | (static_cast<uint64_t>(get32(q + 4)) << 32);
            f += 8;
          };
          take(size);
          take(packed);
        }
        // Each extra block is a 16-bit id and a 16-bit length followed by that many bytes.
        at += 4 + len;
      }
    }
    // skip goes to the byte after the entry's data by the header's packed size, whatever a decoder
    // used. The next read then always starts at the next header.
    const uint64_t dataStart = r.tell();
    auto skip = [&] { r.seek(dataStart + packed); };

    bool wanted = false;
    // Folder entries are never extracted and are not listed in Skipped.
    const bool isFolder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    if (!isFolder) {
      const std::string full = maskText(fullPath(name));
      for (const std::string& m : masks)
        if (MatchPathMask(full, m)) {
          wanted = true;
          break;
        }
    }
    if (!isFolder && !safeName(name)) {
      ReportZipError(fmt("Invalid file name %s ! Skip next...", name));
      wanted = false;
    } else if (!wanted) {
      // With flag 8 and a packed size of 0, the header does not say where the data ends, so no
      // later header can be found.
      if (packed == 0xFFFFFFFF || ((flags & 8) && packed == 0 && method != 0)) {
        ReportZipError(damaged);  // streamed entry of unknown length: the walk cannot go on
        return true;
      }
    }
    if (!wanted) {
      // Skipped lists only safe names that the masks left out; unsafe names are reported instead.
      if (!isFolder && safeName(name)) Skipped.push_back(platform::pathText(name));
      skip();
      continue;
    }
    // Encrypted (flag bit 0), zip64 and streamed entries are reported. The walk continues only
    // when the packed size still says where the next header is.
    if ((flags & 1) || zip64 || packed == 0xFFFFFFFF || ((flags & 8) && packed == 0 && size == 0 && method != 0)) {
      ReportZipError(fmt("Unsupported file %s (encrypted, zip64 or streamed) ! Skip next...", name));
      if (packed == 0xFFFFFFFF || ((flags & 8) && packed == 0 && method != 0)) return true;
      skip();
      continue;
    }
    // Methods 1 to 6 use the legacy decoders; for 2 to 5, method - 1 passes 1 to 4 to UnReduce.
    if (method == 7 || method > 8) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "Unknown compress method (%d) used on ", method);
      ReportZipError(buf + name + " ! Skip next...");
      skip();
      continue;
    }
    // Limits are checked on the declared sizes before anything is written.
    if (const std::string why = overLimit(name, size, packed, total); !why.empty()) {
      ReportZipError(why);
      skip();
      continue;
    }
    if (stopped()) return false;

    const fs::path target = folder / platform::fsPath(name);
    // Nothing here creates folders. mkstemp fails for an entry whose subfolder does not exist,
    // which is reported as code 3 "Incorrect path or not found".
    TempFile tmp(target);
    if (tmp.fd() < 0) {
      ReportZipError(ZipIoErrorText(ZipIoErrorCode(tmp.error(), true)));
      skip();
      continue;
    }
    FdSink sink(size, tmp.fd(), Stop);
    ArchiveSource src(r, packed, *this, static_cast<bool>(OnProgress) && packed > 0);
    auto report = [this](const std::string& m) { ReportZipError(m); };
    switch (method) {
      case 0: {
        std::vector<uint8_t> buf(kChunk);
        while (!sink.full()) {
          size_t k = src.read(buf.data(), buf.size());
          if (k == 0) break;
          sink.write(buf.data(), k);
        }
        break;
      }
      case 1: UnShrink(src, sink, report); break;
      case 2: case 3: case 4: case 5: UnReduce(src, sink, method - 1, report); break;
      case 6: Explode(src, sink, flags, report); break;
      case 8: inflateEntry(src, sink); break;
    }
    // The entry's result is judged only after the stop and damage checks below, because either
    // ends the whole walk.
    const bool wrote = sink.finish();
    if (stopped()) return false;
    // A truncated entry or a read error leaves no header to find, so the walk returns false. Files
    // already committed stay.
    if (src.truncated() || r.error()) {
      ReportZipError(damaged);
      return false;
    }
    // Positions the reader at the next header even when the decoder stopped before the entry's
    // end.
    skip();
    if (!wrote) {
      ReportZipError(ZipIoErrorText(ZipIoErrorCode(sink.error, false)));
      continue;
    }
    // total counts what was written even when the CRC check then fails.
    total += sink.written();
    if (sink.written() != size || sink.crc() != crc) {
      char buf[96];
      // A short result counts as nothing written.
      const uint32_t computed = sink.written() == size ? sink.crc() : 0;
      std::snprintf(buf, sizeof buf, " has bad CRC! Stored CRC is %x, computed CRC is %x.", crc, computed);
      ReportZipError("File " + extrPath_ + name + buf);
      continue;  // the earlier file of that name stays
    }
    // Access and modification times both take the stored DOS time, and the permissions are widened
    // from mkstemp's 0600 before the rename.
    const time_t t = fromDos(dosDate, dosTime);
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ::futimens(tmp.fd(), times);
    ::fchmod(tmp.fd(), filePermissions());
    // The commit replaces any existing file of that name.
    if (!tmp.commit(false)) ReportZipError(ZipIoErrorText(ZipIoErrorCode(tmp.error(), true)));
  }
}

}  // namespace vektrano::transfer
