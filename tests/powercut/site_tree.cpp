/*
 * Turns the system calls recorded from one program run into operations on a modelled folder, and
 * builds the folder contents a power cut may leave. The trace reader resolves paths against its
 * own Tree and applies each operation as it records it, so later paths see the earlier changes.
 * build_tree_states then replays the operations before each cut, leaving out some of the unflushed
 * ones. Both sides must start from the same image, because operations name files and folders by
 * node number and Tree hands those numbers out in the image's order.
 */
#include "powercut/site_tree.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include "powercut/strace_calls.h"
#include "powercut/strace_parser.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace dugout::powercut {

// Keys are relative to the folder, which has no entry of its own, so an empty folder gives an
// empty image.
TreeImage read_tree(const std::string& folder) {
  TreeImage image;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string path = fs::relative(entry.path(), folder).string();
    // is_directory and is_regular_file follow links, so a link has to be asked for separately; an
    // image has no way to hold one.
    if (entry.is_symlink() || (!entry.is_directory() && !entry.is_regular_file()))
      throw std::runtime_error("neither a file nor a folder: " + entry.path().string());
    image[path] = entry.is_directory() ? kFolderBytes : read_file(entry.path().string());
  }
  return image;
}

void lay_out_tree(const TreeImage& image, const std::string& folder) {
  // The old contents go first, so one place can be used for image after image with no path of the
  // last one left in it.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A map's order puts a folder before the paths below it.
  for (const auto& [path, bytes] : image) {
    if (bytes == kFolderBytes) fs::create_directory(folder + "/" + path);
    else write_file(folder + "/" + path, bytes);
  }
}

// The named folder itself is left out, so a missing folder and an empty one both give an empty
// image; a caller who needs to tell them apart must look up the name in the whole image.
TreeImage subtree(const TreeImage& image, const std::string& name) {
  TreeImage below;
  const std::string prefix = name + "/";
  // Paths with the same prefix stand together in the map's order, so the loop can stop at the
  // first without it. The slash in the prefix keeps out a neighbour: for "out", the path "out/a/b"
  // is taken as "a/b" and "out2/a" is not.
  for (auto it = image.lower_bound(prefix); it != image.end() && it->first.starts_with(prefix); ++it)
    below[it->first.substr(prefix.size())] = it->second;
  return below;
}

std::string describe(const TreeOp& op) {
  using K = TreeOp::Kind;
  const std::string in = " in " + std::to_string(op.folder);
  switch (op.kind) {
    case K::MakeDir: return "mkdir " + op.name + in + " -> node " + std::to_string(op.node);
    case K::Create: return "create " + op.name + in + " -> node " + std::to_string(op.node);
    case K::Write: return "write " + std::to_string(op.bytes.size()) + " bytes to node " + std::to_string(op.node);
    case K::Unlink: return "unlink " + op.name + in;
    case K::RemoveDir: return "rmdir " + op.name + in;
    case K::Rename: return "rename " + op.name + in + " -> " + op.to + (op.no_replace ? " (no replace)" : "");
    case K::Exchange: return "exchange " + op.name + " and " + op.to + in;
    case K::SyncFolder: return "fsync folder node " + std::to_string(op.node);
    case K::SyncFile: return "fsync file node " + std::to_string(op.node);
    case K::SyncAll: return "syncfs";
  }
  return "?";
}

Tree::Tree(const TreeImage& image) {
  // Node 0 is the top folder, where node_at starts and which an empty path means.
  nodes_.push_back(Node{true, "", {}});
  for (const auto& [path, bytes] : image) {
    const fs::path p(path);
    const int parent = node_at(p.parent_path().string());
    if (parent < 0) throw std::runtime_error("no folder for " + path);
    // Nodes are held by index here, since new_node may move the vector and leave a reference
    // dangling.
    const int n = new_node();
    nodes_[static_cast<std::size_t>(n)].folder = bytes == kFolderBytes;
    if (bytes != kFolderBytes) nodes_[static_cast<std::size_t>(n)].bytes = bytes;
    nodes_[static_cast<std::size_t>(parent)].entries[p.filename().string()] = n;
  }
}

int Tree::new_node() {
  nodes_.emplace_back();
  return static_cast<int>(nodes_.size() - 1);
}

Tree::Node& Tree::node(int n) {
  if (n < 0) throw std::runtime_error("no such node");
  // A replay that leaves out a Create or MakeDir still meets later operations with that node's
  // number. The vector grows to hold it, and as no folder names the node, nothing written to it
  // appears in the image.
  if (static_cast<std::size_t>(n) >= nodes_.size()) nodes_.resize(static_cast<std::size_t>(n) + 1);
  return nodes_[static_cast<std::size_t>(n)];
}

// Gives -1 when a part of the path is missing; the empty path gives 0, the top.
int Tree::node_at(const std::string& path) const {
  int n = 0;
  for (const auto& part : fs::path(path)) {
    if (part.empty() || part == ".") continue;
    const auto& entries = nodes_[static_cast<std::size_t>(n)].entries;
    const auto found = entries.find(part.string());
    if (found == entries.end()) return -1;
    n = found->second;
  }
  return n;
}

void Tree::apply(const TreeOp& op) {
  using K = TreeOp::Kind;
  switch (op.kind) {
    case K::MakeDir:
    case K::Create: {
      Node& made = node(op.node);
      made.folder = op.kind == K::MakeDir;
      // emplace keeps a name that is already there, as when the unlink before it was lost; the old
      // node then stays visible and the new one has no name. The fields of the new node are set
      // first because this call to node may move the vector.
      node(op.folder).entries.emplace(op.name, op.node);
      break;
    }
    case K::Write: {
      Node& file = node(op.node);
      // When an earlier write was lost, the gap before this one reads as zeros: 100 bytes at
      // offset 4096 into an empty file make 4196 bytes, the first 4096 of them zero.
      if (file.bytes.size() < op.offset + op.bytes.size()) file.bytes.resize(op.offset + op.bytes.size(), '\0');
      file.bytes.replace(op.offset, op.bytes.size(), op.bytes);
      break;
    }
    case K::Unlink:
    case K::RemoveDir: {
      auto& entries = node(op.folder).entries;
      const auto found = entries.find(op.name);
      if (found == entries.end()) break;
      const Node& gone = node(found->second);
      // Unlink takes only files and RemoveDir only empty folders. If the unlink of a file inside
      // was lost, the folder is not empty in this replay and stays.
      if (gone.folder != (op.kind == K::RemoveDir) || !gone.entries.empty()) break;
      entries.erase(found);
      break;
    }
    case K::Rename: {
      auto& from = node(op.folder).entries;
      auto& to = node(op.to_folder).entries;
      const auto source = from.find(op.name);
      if (source == from.end()) break;
      const auto target = to.find(op.to);
      // The call fails on a name taken (without replacing) or on a folder that is not empty.
      if (target != to.end() && (op.no_replace || !node(target->second).entries.empty())) break;
      // The number is copied before the erase, which ends the iterator's life. Only the number
      // moves, so a renamed folder takes all below it along, and a replaced target merely loses
      // its name.
      const int moved = source->second;
      from.erase(source);
      to[op.to] = moved;
      break;
    }
    case K::Exchange: {
      auto& from = node(op.folder).entries;
      auto& to = node(op.to_folder).entries;
      const auto a = from.find(op.name);
      const auto b = to.find(op.to);
      // Swapping the two numbers changes both whole subtrees over in one step; with either name
      // missing nothing happens.
      if (a != from.end() && b != to.end()) std::swap(a->second, b->second);
      break;
    }
    // Flushes leave the tree as it is; they count only in durable_from.
    default: break;
  }
}

void Tree::add(TreeImage& image, int n, const std::string& path) const {
  for (const auto& [name, child] : nodes_[static_cast<std::size_t>(n)].entries) {
    const std::string below = path.empty() ? name : path + "/" + name;
    const Node& node = nodes_[static_cast<std::size_t>(child)];
    image[below] = node.folder ? kFolderBytes : node.bytes;
    if (node.folder) add(image, child, below);
  }
}

TreeImage Tree::image() const {
  TreeImage image;
  add(image, 0, "");
  return image;
}

namespace {

using K = TreeOp::Kind;

bool is_flush(const TreeOp& op) { return op.kind == K::SyncFolder || op.kind == K::SyncFile || op.kind == K::SyncAll; }

bool covers(const TreeOp& flush, const TreeOp& op) {
  if (flush.kind == K::SyncAll) return true;
  if (op.kind == K::Write) return flush.kind == K::SyncFile && flush.node == op.node;
  if (flush.kind != K::SyncFolder) return false;
  const bool two = op.kind == K::Rename || op.kind == K::Exchange;
  return flush.node == op.folder && (!two || op.to_folder == op.folder);
}

// For each op, the first cut at which it is durable.
std::vector<std::size_t> durable_from(const std::vector<TreeOp>& ops) {
  // The value stays at the largest number for an op that no later flush covers, so it is pending
  // at every cut after it. Example: create in folder 0, write to node 3, fsync of node 3, fsync of
  // folder 0 give 4, 3, 3, 4. At cut 3 the bytes are durable but the name is not.
  std::vector<std::size_t> from(ops.size(), static_cast<std::size_t>(-1));
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (is_flush(ops[i])) {
      from[i] = i + 1;
      continue;
    }
    // A folder flushed after a rename that needs two is covered once both are.
    std::set<int> need = {ops[i].folder};
    if (ops[i].kind == K::Rename || ops[i].kind == K::Exchange) need.insert(ops[i].to_folder);
    // Only flushes after the op count, and the first that completes its cover settles the value.
    for (std::size_t j = i + 1; j < ops.size() && from[i] == static_cast<std::size_t>(-1); ++j) {
      if (!is_flush(ops[j])) continue;
      if (ops[j].kind == K::SyncAll || (ops[i].kind == K::Write && covers(ops[j], ops[i]))) {
        from[i] = j + 1;
      } else if (ops[i].kind != K::Write && ops[j].kind == K::SyncFolder) {
        // The folders may be flushed in either order. A rename from folder 0 to folder 4 as op 5,
        // with folder 4 flushed by op 6 and folder 0 by op 8, is durable from cut 9.
        need.erase(ops[j].node);
        if (need.empty()) from[i] = j + 1;
      }
    }
  }
  return from;
}

}  // namespace

std::vector<TreeState> build_tree_states(const TreeImage& before, const std::vector<TreeOp>& ops, int random,
                                         unsigned seed, std::size_t* built) {
  // Bounds the work where many ops are pending: a cut tries at most 2 + 12 + 12 states and the
  // random ones.
  constexpr std::size_t kEachCap = 12;
  const std::vector<std::size_t> durable = durable_from(ops);
  // One generator serves all cuts, so the same seed, ops and count give the same subsets again.
  std::mt19937 generator(seed);
  std::vector<TreeState> states;
  std::map<TreeImage, std::size_t> seen;
  *built = 0;
  // A cut is the number of ops issued before the power fails: 0 is the untouched folder, and
  // ops.size() is a failure after the last op.
  for (std::size_t cut = 0; cut <= ops.size(); ++cut) {
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < cut; ++i)
      if (!is_flush(ops[i]) && durable[i] > cut) pending.push_back(i);
    const auto add = [&](const std::set<std::size_t>& lost, const std::string& how) {
      Tree tree(before);
      for (std::size_t i = 0; i < cut; ++i)
        if (!lost.count(i)) tree.apply(ops[i]);
      TreeImage image = tree.image();
      ++*built;
      // Different losses often give the same folder. It is kept once, with the description of its
      // first finding, and each further cut is appended, so cuts stays in rising order; built
      // counts the repeats too.
      const auto found = seen.find(image);
      if (found != seen.end()) {
        states[found->second].cuts.push_back(cut);
        return;
      }
      // The index is taken before the push, and the map gets its copy before the image is moved
      // away.
      seen.emplace(image, states.size());
      states.push_back({{cut}, "cut " + std::to_string(cut) + ", " + how, std::move(image)});
    };
    add({}, "every op kept");
    if (pending.empty()) continue;
    add({pending.begin(), pending.end()}, "only the durable ops");
    // Keeps a prefix of the pending ops, as if they reached the disk in order. With 2, 5 and 6
    // pending, k = 1 loses 5 and 6, and k = 2 loses 6; keeping none or all was added above.
    for (std::size_t k = 1; k < pending.size() && k <= kEachCap; ++k)
      add({pending.begin() + static_cast<std::ptrdiff_t>(k), pending.end()},
          "the first " + std::to_string(k) + " pending kept");
    // The opposite case, ops reaching the disk out of order: one is missing while later ones are
    // there.
    for (std::size_t k = 0; k < pending.size() && k < kEachCap; ++k)
      add({pending[k]}, "op " + std::to_string(pending[k]) + " alone lost");
    for (int r = 0; r < random; ++r) {
      std::set<std::size_t> lost;
      for (std::size_t i : pending)
        if (generator() % 2) lost.insert(i);
      add(lost, "a random subset lost");
    }
  }
  return states;
}

namespace {

// The calls that change nothing a power cut could lose.
const std::set<std::string> kHarmless = {"getdents64", "newfstatat", "fstat",     "statx",  "lstat",     "stat",
                                         "flock",      "chmod",      "fchmod",    "access", "faccessat2", "fcntl",
                                         "lseek",      "ioctl",      "fstatfs",   "statfs", "readlink",  "read",
                                         "pread64",    "fadvise64",  "faccessat", "getcwd", "chdir",     "mmap",
                                         "execve"};

// Follows open descriptors and the tree through the trace, line by line in the order of the calls.
// A successful call that it sees touch the folder but cannot model raises an error, since a
// dropped change would make the built states wrong.
class TreeTraceReader {
 public:
  TreeTraceReader(const std::string& top, const TreeImage& before) : top_(top), tree_(before) {
    std::ostringstream hex;
    // Spells the folder's path as the trace does when strings are printed in hex, "/" becoming
    // \x2f, so that handle can search a call's raw text for it.
    for (unsigned char c : top) hex << "\\x" << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    top_hex_ = hex.str();
  }

  void line(const std::string& raw) {
    std::string text = raw;
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    // Drops the process number that may lead a line: "1234 mkdir(" becomes "mkdir(".
    if (digits > 0 && digits < text.size() && text[digits] == ' ') text = text.substr(text.find_first_not_of(' ', digits));
    if (text.starts_with("+++") || text.starts_with("---")) return;
    if (text.ends_with("<unfinished ...>") || text.starts_with("<... "))
      throw TraceError("a call interrupted by another thread (the pages must be written by one): " + text.substr(0, 120));
    Call call;
    if (!parse_call(text, call)) throw TraceError("unreadable line: " + text.substr(0, 120));
    handle(call);
  }

  // Moves the ops out, so call it once, after the last line.
  std::vector<TreeOp> finish() { return std::move(ops_); }

 private:
  struct Open {
    int node = -1;
    bool folder = false;
    // A write call does not name its offset, so it is counted up here from the writes seen.
    std::uint64_t position = 0;
  };

  // The path below the top of `path` (absolute, or relative to `base`); false when outside it.
  bool below_top(const std::string& base, const std::string& path, std::string& relative) const {
    // Normalised as text alone, without asking the disk, because the path may be gone once the run
    // is over. Links are not resolved, so top must be given in its canonical form.
    const fs::path full = (path.starts_with("/") ? fs::path(path) : fs::path(base) / path).lexically_normal();
    std::string text = full.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text == top_) {
      relative.clear();
      return true;
    }
    // The added slash keeps a neighbour such as /tmp/site2 from counting as inside /tmp/site.
    if (!text.starts_with(top_ + "/")) return false;
    relative = text.substr(top_.size() + 1);
    return true;
  }

  // The folder node and name of a path argument, relative to a descriptor argument.
  bool place(const Call& call, std::size_t dir_at, std::size_t path_at, int& folder, std::string& name,
             std::string& relative) const {
    const FdArg dir = fd_arg(call.args.at(dir_at));
    if (!below_top(dir.path, string_arg(call.args.at(path_at)).bytes, relative)) return false;
    const fs::path p(relative);
    folder = tree_.node_at(p.parent_path().string());
    name = p.filename().string();
    if (folder < 0) throw TraceError("a path in no folder the model knows: " + call.text.substr(0, 160));
    return true;
  }

  void emit(TreeOp op) {
    tree_.apply(op);
    ops_.push_back(std::move(op));
  }

  [[noreturn]] void refuse(const Call& call) const {
    throw TraceError("a call on the folder that the model has no op for: " + call.text.substr(0, 160));
  }

  Open* open_of(const Call& call) {
    const FdArg fd = fd_arg(call.args.at(0));
    const auto found = open_.find(fd.fd);
    if (found != open_.end()) return &found->second;
    std::string ignored;
    // A descriptor that was never seen opened is ignored when it lies elsewhere, but refused when
    // its path is in the folder, as its writes would be missed.
    if (!fd.path.empty() && below_top("/", fd.path, ignored)) refuse(call);
    return nullptr;
  }

  void handle(const Call& call) {
    const std::string& n = call.name;
    // A failed call changed nothing, so it makes no op.
    if (call.result < 0) return;
    int folder = -1;
    std::string name, relative;
    if (n == "openat") {
      if (!place(call, 0, 1, folder, name, relative)) return;
      Open file;
      file.node = tree_.node_at(relative);
      const std::string& flags = call.args.at(2);
      if (file.node < 0) {
        // The open succeeded on a path the model lacks and without O_CREAT, so the model has
        // missed a change.
        if (flags.find("O_CREAT") == std::string::npos) refuse(call);
        file.node = tree_.new_node();
        emit({K::Create, folder, name, -1, "", false, file.node, 0, ""});
      }
      // Decides whether a later fsync here makes names durable or a file's bytes.
      file.folder = flags.find("O_DIRECTORY") != std::string::npos || relative.empty();
      open_[call.result] = file;
    } else if (n == "mkdir") {
      if (!place_path(call, 0, folder, name)) return;
      emit({K::MakeDir, folder, name, -1, "", false, tree_.new_node(), 0, ""});
    } else if (n == "write") {
      Open* file = open_of(call);
      if (!file) return;
      // A short write counts only for what it wrote: 1000 of 4096 bytes asked for give an op of
      // 1000.
      const std::string bytes = string_arg(call.args.at(1)).bytes.substr(0, static_cast<std::size_t>(call.result));
      emit({K::Write, -1, "", -1, "", false, file->node, file->position, bytes});
      file->position += bytes.size();
    } else if (n == "fsync" || n == "fdatasync") {
      Open* file = open_of(call);
      if (!file) return;
      emit({file->folder ? K::SyncFolder : K::SyncFile, -1, "", -1, "", false, file->node, 0, ""});
    } else if (n == "syncfs" || n == "sync") {
      emit({K::SyncAll, -1, "", -1, "", false, -1, 0, ""});
    } else if (n == "renameat2" || n == "renameat") {
      int to_folder = -1;
      std::string to, to_relative;
      const bool from_in = place(call, 0, 1, folder, name, relative);
      const bool to_in = place(call, 2, 3, to_folder, to, to_relative);
      if (!from_in && !to_in) return;
      // A move across the folder's edge has only one end in the model, so no op can express it.
      if (!from_in || !to_in) refuse(call);
      const std::string flags = call.args.size() > 4 ? call.args[4] : "";
      if (flags.find("RENAME_EXCHANGE") != std::string::npos)
        emit({K::Exchange, folder, name, to_folder, to, false, -1, 0, ""});
      else emit({K::Rename, folder, name, to_folder, to, flags.find("RENAME_NOREPLACE") != std::string::npos, -1, 0, ""});
    } else if (n == "unlinkat") {
      if (!place(call, 0, 1, folder, name, relative)) return;
      const bool folder_too = call.args.size() > 2 && call.args[2].find("AT_REMOVEDIR") != std::string::npos;
      emit({folder_too ? K::RemoveDir : K::Unlink, folder, name, -1, "", false, -1, 0, ""});
    } else if (n == "rmdir") {
      if (!place_path(call, 0, folder, name)) return;
      emit({K::RemoveDir, folder, name, -1, "", false, -1, 0, ""});
    } else if (n == "close") {
      // The system hands closed numbers out again; a stale entry would credit another file's
      // writes to this node.
      open_.erase(fd_arg(call.args.at(0)).fd);
    } else if (!kHarmless.count(n) && call.text.find(top_hex_) != std::string::npos) {
      // Reached by a call such as rename, which has no branch above and is not listed as harmless,
      // when it names the folder.
      refuse(call);
    }
  }

  bool place_path(const Call& call, std::size_t path_at, int& folder, std::string& name) const {
    std::string relative;
    if (!below_top("/", string_arg(call.args.at(path_at)).bytes, relative)) return false;
    const fs::path p(relative);
    folder = tree_.node_at(p.parent_path().string());
    name = p.filename().string();
    if (folder < 0) throw TraceError("a path in no folder the model knows: " + call.text.substr(0, 160));
    return true;
  }

  std::string top_;
  std::string top_hex_;
  Tree tree_;
  std::map<long, Open> open_;
  std::vector<TreeOp> ops_;
};

}  // namespace

// `before` must be the folder as it was just before the run, and the same image must go to
// build_tree_states, or the node numbers in the ops will not match.
std::vector<TreeOp> parse_tree_trace(const std::string& text, const std::string& top, const TreeImage& before) {
  TreeTraceReader reader(top, before);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) reader.line(line);
  return reader.finish();
}

}  // namespace dugout::powercut
