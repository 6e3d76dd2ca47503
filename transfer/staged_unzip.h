#pragma once
// Installing the files of a downloaded or carried archive: the archive is
// unpacked into a fresh hidden folder inside the target folder, and only
// when every entry came out whole are the files renamed into their places.
// A damaged archive therefore changes nothing, and each file in place is
// either the old one or the complete new one.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace vektrano::transfer {

class StagedUnzip {
 public:
  // folder: where the files go in the end (it must exist).
  explicit StagedUnzip(std::string folder);
  // Removes the staging folder with whatever is still in it.
  ~StagedUnzip();
  StagedUnzip(const StagedUnzip&) = delete;
  StagedUnzip& operator=(const StagedUnzip&) = delete;

  // Unpacks the entries named in names (file names as cp1250 text, letter
  // case ignored; none: every entry). False when the staging folder could
  // not be made, the archive is missing or damaged, or any entry was refused
  // or came out wrong (a name leaving the folder, a bad checksum, over the
  // zip component's limits, ...): errors holds the zip reader's reports.
  // Entries not named are left out and listed in skipped.
  bool extract(const std::string& archive, const std::vector<std::string>& names = {});
  // The same on a worker thread, while the calling thread goes on processing
  // its events (so its windows paint and take clicks) and is told the
  // percentage of the entry being unpacked as it changes. Setting stop ends
  // the work: false, and the destructor leaves nothing behind. The caller
  // must outlive the wait (a window refuses to close meanwhile and sets stop).
  bool extractInBackground(const std::string& archive, const std::vector<std::string>& names,
                           const std::function<void(int percent)>& progress, const std::atomic<bool>& stop);
  std::vector<std::string> errors;
  std::vector<std::string> skipped;

  // Names of the unpacked files relative to the folder, "/" separated, sorted.
  std::vector<std::string> files() const;
  // Where an unpacked file waits.
  std::string stagedPath(const std::string& name) const;
  // Where it goes.
  std::string destination(const std::string& name) const;

  // Renames every unpacked file over its destination (subfolders made),
  // except those whose destination allowed refuses, which stay behind.
  // False after the first rename that failed.
  bool install(const std::function<bool(const std::string& destination)>& allowed = {});

 private:
  bool run(const std::string& archive, const std::vector<std::string>& names, std::atomic<int>* percent,
           const std::atomic<bool>& stop);
  std::string folder_;
  std::string staging_;  // empty until made
};

// Whether two paths name the same file (also through links); false when
// either is missing.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace vektrano::transfer
