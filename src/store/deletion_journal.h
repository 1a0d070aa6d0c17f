// Taking a team out of the league's files so that a kill, a power cut or a
// failed call at any moment leaves every team's records whole and under its
// own name.
//
// Before any file changes, a journal "deleting.sta" is written in one step
// with the index as it was, the slot d being deleted and the number n of
// slots in use. Then each later team's data file is renamed one slot down,
// in increasing order (at slot d this replaces the deleted team's file),
// the file left over at the end is deleted, the new index is saved in one
// step and the journal is removed. Each rename leaves exactly one data file
// missing among slots d + 1 .. n - 1, the first slot not yet moved into, so
// the files themselves tell how far the moves got. A program started after
// an interruption finishes the moves from there before it shows anything.
#pragma once

#include "base/league_files.h"
#include "model/globals.h"

namespace dugout {

// What a deletion needs to be finished: the index before it, the slot
// taken out and the number of slots in use (slots 0 to in_use - 1).
struct TeamDeletion {
  char old_index[kSlots][kNameSize];
  int slot;
  int in_use;
};

// The deletion of `slot` from team_index as it stands; the slot must be in use.
TeamDeletion plan_team_deletion(int slot);

// Makes every data file that will move exist (a team without a file moves
// as an empty one, so that a missing file always means a move in progress)
// and writes the journal. Nothing else changes; a failure ends the program
// through fail() and leaves no journal.
void start_team_deletion(const TeamDeletion& deletion);

// Does the moves not done yet, deletes the left-over files (the last used
// slot's and "team19.sta"), sets team_index to the new index and saves it,
// then removes the journal. Safe to run again at any point of an earlier
// run. A rename, deletion or flush that fails ends the program through
// fail() with the journal still in place, so the next start tries again.
void finish_team_deletion(const TeamDeletion& deletion);

// The whole deletion of the team in `slot` (start, then finish); nothing
// happens for a slot that is not among the slots in use.
void remove_team_slot(int slot);

// Start-up: when a journal is left, finishes that deletion and returns
// true. A journal that is damaged, or that fits neither the index before
// nor the index after its deletion, ends the program through fail()
// without touching any file: guessing could put one team's records under
// another team's name.
bool recover_team_deletion();

}  // namespace dugout
