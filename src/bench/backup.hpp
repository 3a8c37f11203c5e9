// The player's settings files, saved whole before a benchmark writes any of them and put back
// after each side and on every way out. The saved copy is also journalled to the data folder, so
// a launcher that ends in the middle of a run puts the files back at its next start; the journal
// names the side's running game too, since that game outlives the launcher and writes its options
// when it quits.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace bench {

struct SavedFile {
  std::filesystem::path path;
  std::optional<std::string> content;  // absent: the file did not exist
};

// The six fixed files, then the shader packs' option files (sorted, once each).
std::vector<std::filesystem::path> collect_settings_files(const std::filesystem::path& game_dir);

// Writes the saved files back (atomically) and deletes those that did not exist; one failing
// file does not stop the others.
lib::Status restore_settings(const std::vector<SavedFile>& files);

// Where the journal of a running benchmark's backup lives.
std::filesystem::path backup_journal_path();

class SettingsBackup {
 public:
  SettingsBackup(std::vector<SavedFile> files, std::filesystem::path journal)
      : files_(std::move(files)), journal_(std::move(journal)) {}
  SettingsBackup(SettingsBackup&& other) noexcept;
  SettingsBackup& operator=(SettingsBackup&&) = delete;
  ~SettingsBackup();

  const std::vector<SavedFile>& files() const { return files_; }
  bool restored() const { return restored_; }
  // The restore between the sides: the guard stays unmarked.
  lib::Status restore() const { return restore_settings(files_); }
  // The final restore: marks the guard, restores and, once all is back, drops the journal.
  lib::Status final_restore();
  // Names the game a side just started (its pid, with the process's start time against a reused
  // pid) in the journal, for a next start that finds it still running.
  lib::Status note_game(std::uint32_t pid);

 private:
  std::vector<SavedFile> files_;
  std::filesystem::path journal_;
  bool restored_ = false;
  bool moved_ = false;
};

// Reads every listed file and journals the copy to `journal` before anything is changed.
lib::Result<SettingsBackup> backup_settings(const std::vector<std::filesystem::path>& paths,
                                            const std::filesystem::path& journal);

// At start: a journal left by a run that never finished is restored, then removed (unless a run
// wrote a journal of its own meanwhile). The game it names, when that very process (pid, start
// time, boot) still runs, is ended first (SIGTERM, SIGKILL after a grace; to its process group
// when it leads one), so that its exit cannot write over what is put back; one that will not end
// keeps the journal for a later start. A pid that can be no side's game (1 or below, this
// process, a process of this process's group) is never signalled. A journal that cannot be read
// is kept for a later start; one that is not a journal, or names a file outside `root` (the
// instances folder), is removed.
void restore_pending_backup(const std::filesystem::path& journal, const std::filesystem::path& root);

}  // namespace bench
