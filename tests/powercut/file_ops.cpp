/*
 * Builds the ops of a trace and replays them on an in-memory folder. FolderState keeps two tables,
 * names to inode numbers and inode numbers to bytes, so a rename touches only the first and the
 * bytes stay with their inode. starting_folder numbers the files and the constructor fills both
 * tables in that order; apply and apply_part then change them op by op, and image joins them
 * again. Bytes whose inode has no name stay in the table but do not show in the image.
 */
#include "powercut/file_ops.h"

#include <algorithm>

namespace dugout::powercut {

namespace {
// Kind has no default value in FileOp, so the factories below all start here; fields a kind does
// not use keep their defaults.
FileOp op_of(FileOp::Kind kind) {
  FileOp op;
  op.kind = kind;
  return op;
}
}  // namespace

FileOp create_op(const std::string& name, int inode) {
  FileOp op = op_of(FileOp::Kind::Create);
  op.name = name;
  op.inode = inode;
  return op;
}

FileOp rename_op(const std::string& from, const std::string& to) {
  FileOp op = op_of(FileOp::Kind::Rename);
  op.name = from;
  op.to = to;
  return op;
}

FileOp unlink_op(const std::string& name) {
  FileOp op = op_of(FileOp::Kind::Unlink);
  op.name = name;
  return op;
}

FileOp write_op(int inode, std::uint64_t offset, std::string bytes) {
  FileOp op = op_of(FileOp::Kind::Write);
  op.inode = inode;
  op.offset = offset;
  op.bytes = std::move(bytes);
  return op;
}

FileOp set_size_op(int inode, std::uint64_t size) {
  FileOp op = op_of(FileOp::Kind::SetSize);
  op.inode = inode;
  op.offset = size;
  return op;
}

FileOp sync_file_op(int inode) {
  FileOp op = op_of(FileOp::Kind::SyncFile);
  op.inode = inode;
  return op;
}

FileOp sync_dir_op() { return op_of(FileOp::Kind::SyncDir); }

// Flushes are neither name ops nor data ops, so code that sorts ops with these two tests must
// expect both to be false.
bool is_name_op(const FileOp& op) {
  return op.kind == FileOp::Kind::Create || op.kind == FileOp::Kind::Rename || op.kind == FileOp::Kind::Unlink;
}

bool is_data_op(const FileOp& op) { return op.kind == FileOp::Kind::Write || op.kind == FileOp::Kind::SetSize; }

std::string describe(const FileOp& op) {
  const std::string inode = " (inode " + std::to_string(op.inode) + ")";
  switch (op.kind) {
    case FileOp::Kind::Create: return "create " + op.name + inode;
    case FileOp::Kind::Rename: return "rename " + op.name + " -> " + op.to;
    case FileOp::Kind::Unlink: return "unlink " + op.name;
    case FileOp::Kind::Write:
      return "write " + std::to_string(op.bytes.size()) + " bytes at " + std::to_string(op.offset) + inode;
    case FileOp::Kind::SetSize: return "set size " + std::to_string(op.offset) + inode;
    case FileOp::Kind::SyncFile: return "fsync" + inode;
    case FileOp::Kind::SyncDir: return "fsync of the folder";
  }
  return "?";
}

StartingFolder starting_folder(const FolderImage& image) {
  StartingFolder start{image, {}};
  // The image is a map, so its names come out sorted: files "a" and "t" become inodes 0 and 1.
  for (const auto& entry : image) start.inode_names.push_back(entry.first);
  return start;
}

FolderState::FolderState(const StartingFolder& start) {
  for (const std::string& name : start.inode_names) {
    // The size before the push is the index the bytes are about to get, so the name has to be
    // added first.
    names_.emplace_back(name, static_cast<int>(contents_.size()));
    contents_.push_back(start.image.at(name));
  }
}

// Grows the table on demand, so a new inode starts out empty. The number must not be negative, and
// a later call that grows the table invalidates the reference.
std::string& FolderState::content(int inode) {
  if (inode >= static_cast<int>(contents_.size())) contents_.resize(static_cast<std::size_t>(inode) + 1);
  return contents_[static_cast<std::size_t>(inode)];
}

int FolderState::inode_of(const std::string& name) const {
  for (const auto& [n, inode] : names_)
    if (n == name) return inode;
  return -1;
}

std::uint64_t FolderState::size_of(int inode) const {
  return inode >= 0 && inode < static_cast<int>(contents_.size()) ? contents_[static_cast<std::size_t>(inode)].size()
                                                                   : 0;
}

void FolderState::apply(const FileOp& op) {
  auto drop_name = [&](const std::string& name) {
    names_.erase(std::remove_if(names_.begin(), names_.end(), [&](const auto& entry) { return entry.first == name; }),
                 names_.end());
  };
  switch (op.kind) {
    case FileOp::Kind::Create:
      // Dropping the name first keeps one entry per name. A file that held it loses the name, but
      // its bytes stay under the old inode.
      drop_name(op.name);
      names_.emplace_back(op.name, op.inode);
      // Called only to make room for the inode: image indexes the table without growing it, so a
      // created but unwritten file needs its entry.
      content(op.inode);
      break;
    case FileOp::Kind::Rename: {
      const int inode = inode_of(op.name);
      // Must come before the drops, or a rename whose source is missing would still remove the
      // target.
      if (inode < 0 || op.name == op.to) break;
      drop_name(op.name);
      drop_name(op.to);
      names_.emplace_back(op.to, inode);
      break;
    }
    case FileOp::Kind::Unlink: drop_name(op.name); break;
    case FileOp::Kind::Write: apply_part(op, op.offset, op.offset + op.bytes.size()); break;
    case FileOp::Kind::SetSize: content(op.inode).resize(op.offset, '\0'); break;
    // Flushes change no bytes here; what they make durable is worked out from the op list.
    case FileOp::Kind::SyncFile:
    case FileOp::Kind::SyncDir: break;
  }
}

// The range must lie inside the write, since from - op.offset is used as an index into its bytes.
void FolderState::apply_part(const FileOp& op, std::uint64_t from, std::uint64_t to) {
  std::string& bytes = content(op.inode);
  // Fills any gap with zeros and only ever grows the file. When the first block of a write to an
  // empty file is lost, the range 4096 to 4196 leaves 4096 zeros before its bytes.
  if (bytes.size() < to) bytes.resize(to, '\0');
  bytes.replace(from, to - from, op.bytes, from - op.offset, to - from);
}

FolderImage FolderState::image() const {
  FolderImage image;
  for (const auto& [name, inode] : names_) image[name] = contents_[static_cast<std::size_t>(inode)];
  return image;
}

}  // namespace dugout::powercut
