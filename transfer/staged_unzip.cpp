/*
 * Unpacks chosen zip entries into a hidden staging folder made inside the target folder, then
 * moves them into place by rename. run makes the staging folder on first use and drives TUnZip,
 * which adds its reports to errors and its left-out entries to skipped. extract runs it on the
 * calling thread; extractInBackground runs it on a worker while pumping Qt events and passing
 * percentages on. files lists what landed in staging and install renames those over their
 * destinations. The destructor deletes whatever staging still holds, so files that were not
 * installed are discarded.
 */
#include "transfer/staged_unzip.h"

#include <stdlib.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>

#include "platform/files.h"
#include "transfer/zip.h"

namespace vektrano::transfer {

namespace fs = std::filesystem;

StagedUnzip::StagedUnzip(std::string folder) : folder_(std::move(folder)) {}

// Removal errors go into ec, so the destructor never throws.
StagedUnzip::~StagedUnzip() {
  if (staging_.empty()) return;
  std::error_code ec;
  fs::remove_all(platform::fsPath(staging_), ec);
}

namespace {

// A name as a mask that matches it alone: the wildcards a name may hold
// would match others.
bool literalMask(const std::string& name) { return name.find_first_of("*?") == std::string::npos; }

}  // namespace

bool StagedUnzip::extract(const std::string& archive, const std::vector<std::string>& names) {
  // Nobody sets this local flag, so the extraction runs to its end.
  std::atomic<bool> stop{false};
  return run(archive, names, nullptr, stop);
}

bool StagedUnzip::run(const std::string& archive, const std::vector<std::string>& names,
                      std::atomic<int>* percent, const std::atomic<bool>& stop) {
  // The staging folder is made once per object; a later run reuses it.
  if (staging_.empty()) {
    // Inside the target folder, so that installing is a rename.
    std::string pattern = (platform::fsPath(folder_) / ".vektrano-unzip-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so afterwards pattern
    // holds the real path; on failure staging_ stays empty and nothing is unpacked.
    if (!::mkdtemp(pattern.data())) return false;
    staging_ = platform::fromFsPath(fs::path(pattern));
  }
  TUnZip unzip;
  unzip.ArcName = archive;
  unzip.Files = {"*.*"};
  // Names holding * or ? are dropped, so each mask matches only its own entry; if every name was
  // dropped, the one mask that matches nothing keeps the reader from extracting any entry.
  if (!names.empty()) {
    unzip.Files.clear();
    for (const std::string& n : names)
      if (literalMask(n)) unzip.Files.push_back(n);
    if (unzip.Files.empty()) unzip.Files.push_back(std::string(1, '\x01'));  // matches nothing
  }
  unzip.SetExtrPath(staging_);
  unzip.Stop = &stop;
  // Any report makes run return false, even when Extract itself succeeded.
  unzip.OnError = [this](TZipComponent&, const std::string& message) { errors.push_back(message); };
  if (percent) unzip.OnProgress = [percent](TZipComponent&, int16_t p) { percent->store(p); };
  const bool ok = unzip.Extract();
  skipped = unzip.Skipped;
  // A set stop flag also gives false, even if the reader had finished.
  return ok && errors.empty() && !stop.load();
}

bool StagedUnzip::extractInBackground(const std::string& archive, const std::vector<std::string>& names,
                                      const std::function<void(int)>& progress,
                                      const std::atomic<bool>& stop) {
  // The worker owns nothing of the caller but this object, which outlives
  // it: the wait below joins it on every way out.
  std::atomic<int> percent{-1};
  std::atomic<bool> done{false};
  bool ok = false;
  // Captures by reference are valid because join below runs before any of these locals leaves
  // scope.
  std::thread worker([&] {
    ok = run(archive, names, &percent, stop);
    done.store(true);
  });
  int shown = -1;
  // Polls about every 5 ms plus up to 20 ms of event processing; progress is called on this thread
  // only when the percentage changed, and -1 means no entry has reported yet.
  while (!done.load()) {
    if (QCoreApplication::instance())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const int p = percent.load();
    if (p != shown && progress) progress(shown = p);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  worker.join();
  // A change made after the last poll is still reported once.
  if (progress && percent.load() != shown) progress(percent.load());
  return ok;
}

std::vector<std::string> StagedUnzip::files() const {
  std::vector<std::string> out;
  if (staging_.empty()) return out;
  std::error_code ec;
  const fs::path root = platform::fsPath(staging_);
  // Iteration stops at the first error and returns what was collected until then.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Only what the reader wrote: regular files, never links.
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    const std::string name = platform::fromFsPath(it->path().lexically_relative(root));
    // The reader's own temporary files (an entry that failed) stay behind.
    if (platform::fsPath(name).filename().string().rfind('.', 0) == 0) continue;
    out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string StagedUnzip::stagedPath(const std::string& name) const {
  return platform::joinPath(staging_, name);
}

std::string StagedUnzip::destination(const std::string& name) const {
  return platform::joinPath(folder_, name);
}

// The staging folder sits inside folder_, so each rename moves within one file system and replaces
// an existing file at the destination.
bool StagedUnzip::install(const std::function<bool(const std::string&)>& allowed) {
  for (const std::string& name : files()) {
    const std::string to = destination(name);
    if (allowed && !allowed(to)) continue;
    std::error_code ec;
    const fs::path target = platform::fsPath(to);
    // A failure to make the subfolders is ignored here and then shows up as a failed rename.
    fs::create_directories(target.parent_path(), ec);
    fs::rename(platform::fsPath(stagedPath(name)), target, ec);
    // Files renamed before the failure stay installed; the rest stay in staging for the destructor
    // to remove.
    if (ec) return false;
  }
  return true;
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent reports an error when either path is missing, which gives false.
  const bool same = fs::equivalent(platform::fsPath(a), platform::fsPath(b), ec);
  return !ec && same;
}

}  // namespace vektrano::transfer
