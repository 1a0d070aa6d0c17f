// The league's backup: a text file of our own that carries everything of
// the league's files a reader uses, so that a restore into an empty folder
// gives back the same index (every slot, free ones too), the same data
// file of every slot that has one (a team without games keeps its empty
// file) and in each the same records in the same order: every date, name
// and position as stored, every value bit for bit.
//
// CSV (RFC 4180) under a header naming the columns
//   KIND,SLOT,NAME,POS,ROW,H,AB,RBI,HR,SO,BB,2B,3B,R,SF,AVE,ER,IP,PSO,PBB,ERA
// and one line for each of these, in this order (a line may stop after its
// last field):
//   BACKUP  the format's mark, NAME holding its version ("1")
//   TEAM    slot SLOT's name in the index (NAME); a free slot has none
//   FILE    slot SLOT has its data file; the GAME lines after it are its records
//   GAME    a record of that file, its date in NAME
//   ROW     row ROW (0 to 49) of the last GAME: player NAME, position POS and
//           the 16 values in stat column order; a row that is an empty row
//           exactly (name "*", position "*", every value +0) has no line
//   SCHEDULE  the league has its games file, "games.txt"; the GAMES lines
//           after it are its text, one line of the file each (NAME), split
//           at its line ends, so that the file comes back byte for byte
//   END     the end mark: a backup cut short is refused
// Texts are their stored bytes: printable ASCII as itself, a byte from
// 128 to 255 as its code page 437 letter in UTF-8 (as the screen shows it),
// and a control byte, a '%' or a blank at either end of the text as %XX.
// Values are decimal as printf's %.9g writes them, which reads back as the
// same float; a NaN or an infinity is written as its 32 bits, 0x7FC00000.
// Bytes after a field's NUL are no part of it: readers never use them.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream_output.h"
#include "model/globals.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

inline constexpr char kBackupVersion[] = "1";

// A league as a backup carries it, all in memory: what a restore reads.
struct BackupLeague {
  std::array<std::string, kSlots> index;  // slot texts; "" a free slot
  std::array<bool, kSlots> has_file{};
  std::array<std::vector<RecordBytes>, kSlots> records;
  std::optional<std::string> games;  // the bytes of "games.txt", when there is one
};

// What a damaged folder holds that a backup cannot carry, named as the
// messages name it.
struct Uncarried {
  std::string file;
  std::string where;  // "record 12", or "" for the whole file
  std::string what;
};

// The league of the working directory as a backup carries it, its files
// opened but not yet read: the text is written record by record as the
// files are read, through one read buffer, so memory stays the same
// however large the league.
class BackupSource {
 public:
  // Reads the index and the games file (one line a game of the schedule)
  // and opens every data file. Bytes after the last whole record of a data
  // file and a data file or games file that is no plain file are not
  // carried: each is told in `uncarried`. A file that cannot be read
  // throws LeagueReadError.
  explicit BackupSource(std::vector<Uncarried>& uncarried);
  ~BackupSource();
  BackupSource(const BackupSource&) = delete;
  BackupSource& operator=(const BackupSource&) = delete;

  // The slots with a name, and the whole records of all the data files.
  std::size_t teams() const;
  std::size_t games() const;

  // The backup's text onto `out`; once only, as it reads the files. A read
  // that fails throws, as the readers of the store do.
  void write(StreamOutput& out);

 private:
  std::array<std::string, kSlots> index_;  // slot texts; "" a free slot
  std::array<bool, kSlots> has_file_{};
  std::array<std::unique_ptr<RecordReader>, kSlots> files_;  // until each is read
  std::array<std::size_t, kSlots> records_{};  // whole records when it was opened
  std::optional<std::string> games_;  // the bytes of "games.txt", when there is one
  std::unique_ptr<unsigned char[]> buffer_;  // read through by each file in turn
};

// The columns of the header, in order.
std::vector<std::string> backup_headings();
inline constexpr int kBackupValueColumn = 5;  // H; the 16 values follow in stat column order

// A text of the backup back to its stored bytes; false with `problem` for
// a %XX that is none, or a character code page 437 lacks.
bool backup_bytes(std::string_view text, std::string& bytes, std::string& problem);
// A value of the backup back to its float; false for a text that is none.
bool backup_value(std::string_view text, float& value);

}  // namespace dugout
