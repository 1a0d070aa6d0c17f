// The power-cut model of a folder with folders in it, for the site's
// exchange: a site is built in a folder beside DIR, flushed and exchanged
// with DIR, and the old site removed. The model is the one of
// crash_model.h, per folder:
//
// - A cut falls between two ops; nothing after it happened.
// - A creation, rename, exchange or removal in a folder is durable once
//   an fsync of that folder (or a syncfs) has followed it; until then each
//   may be lost or kept on its own, whatever the order it was made in.
// - A write is durable once an fsync of its file (or a syncfs) followed it.
//
// Folders and files are told apart by node numbers of the model's own, so
// that an op in a folder follows the folder through a rename: the removal
// of an old site's pages stays in the old site when the exchange before it
// was lost. A name op whose name is gone in a state does nothing, as the
// call would have failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dugout::powercut {

// A folder as plain data: every path below it, a folder's as "<dir>".
using TreeImage = std::map<std::string, std::string>;
inline constexpr char kFolderBytes[] = "<dir>";

TreeImage read_tree(const std::string& folder);
// Makes `folder` (created or emptied) hold exactly `image`.
void lay_out_tree(const TreeImage& image, const std::string& folder);
// The paths below `name`, relative to it; empty when it does not stand there.
TreeImage subtree(const TreeImage& image, const std::string& name);

struct TreeOp {
  enum class Kind { MakeDir, Create, Write, Unlink, RemoveDir, Rename, Exchange, SyncFolder, SyncFile, SyncAll };
  Kind kind;
  int folder = -1;     // the folder of a name op (Rename: the old name's)
  std::string name;    // name ops
  int to_folder = -1;  // Rename, Exchange
  std::string to;
  bool no_replace = false;  // Rename
  int node = -1;            // MakeDir, Create: the new node; Write, SyncFile, SyncFolder: its node
  std::uint64_t offset = 0;
  std::string bytes;
};
std::string describe(const TreeOp& op);

// The folder's nodes while ops are applied: node 0 is the top folder.
class Tree {
 public:
  explicit Tree(const TreeImage& image);
  void apply(const TreeOp& op);
  TreeImage image() const;
  // The node at `path` (relative, "" for the top), -1 when none.
  int node_at(const std::string& path) const;
  // A number for a node made by the run, past every node of the start.
  int new_node();

 private:
  struct Node {
    bool folder = false;
    std::string bytes;
    std::map<std::string, int> entries;
  };
  Node& node(int n);
  void add(TreeImage& image, int n, const std::string& path) const;
  std::vector<Node> nodes_;
};

struct TreeState {
  std::vector<std::size_t> cuts;
  std::string how;
  TreeImage image;
};

// Every cut point with: only the durable ops, every op kept (a kill), the
// pending ops kept in order up to each, each pending op alone lost (at
// most 12 of each a cut), and `random` seeded random subsets; equal states
// once, with all the cuts they came from.
std::vector<TreeState> build_tree_states(const TreeImage& before, const std::vector<TreeOp>& ops, int random,
                                         unsigned seed, std::size_t* built);

// The ops of a run on the folder `top` (canonical) from the output of
// `strace -f -qq -yy -xx -s <big>`; its pages written by one thread.
// Throws TraceError on a call on the folder the model has no op for.
std::vector<TreeOp> parse_tree_trace(const std::string& text, const std::string& top, const TreeImage& before);

}  // namespace dugout::powercut
