// What a run did to the league folder, as the crash model sees it: changes
// of names (create, rename, remove), changes of a file's bytes (write, set
// size) and the flushes that make them durable. Files are told apart by an
// inode number of the trace's own, so that bytes written to a temporary file
// follow it through its rename.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "powercut/folder_image.h"

namespace dugout::powercut {

struct FileOp {
  enum class Kind { Create, Rename, Unlink, Write, SetSize, SyncFile, SyncDir };
  Kind kind;
  std::string name;          // Create, Unlink; Rename: the old name
  std::string to;            // Rename: the new name
  int inode = -1;            // Create, Write, SetSize, SyncFile
  std::uint64_t offset = 0;  // Write: where the bytes go; SetSize: the new size
  std::string bytes;         // Write
  std::size_t call = 0;      // the recorded call it came from
};

FileOp create_op(const std::string& name, int inode);
FileOp rename_op(const std::string& from, const std::string& to);
FileOp unlink_op(const std::string& name);
FileOp write_op(int inode, std::uint64_t offset, std::string bytes);
FileOp set_size_op(int inode, std::uint64_t size);
FileOp sync_file_op(int inode);
FileOp sync_dir_op();

bool is_name_op(const FileOp& op);
bool is_data_op(const FileOp& op);
// One line for reports: "rename team00.sta.tmp -> team00.sta".
std::string describe(const FileOp& op);

// The folder before the run: each file its own inode, numbered in name order.
struct StartingFolder {
  FolderImage image;
  std::vector<std::string> inode_names;  // inode k is the file inode_names[k]
};
StartingFolder starting_folder(const FolderImage& image);

// The names and the inodes' bytes while ops are applied one by one.
class FolderState {
 public:
  explicit FolderState(const StartingFolder& start);
  // A name op whose old name is gone (its creation lost in a crash) does
  // nothing, as the call would have failed.
  void apply(const FileOp& op);
  // Only the bytes of [from, to) of a write (a part of it reached the disk).
  void apply_part(const FileOp& op, std::uint64_t from, std::uint64_t to);
  FolderImage image() const;
  int inode_of(const std::string& name) const;  // -1 when no such name
  std::uint64_t size_of(int inode) const;

 private:
  std::vector<std::pair<std::string, int>> names_;
  std::vector<std::string> contents_;
  std::string& content(int inode);
};

}  // namespace dugout::powercut
