// The files of a league folder and the line each failure to use one writes
// on standard error before the program ends with status 1.
#pragma once

#include <string>

namespace dugout {

inline constexpr char kIndexFile[] = "index.sta";
inline constexpr char kWorkingCopy[] = "tempd.sta";
inline constexpr char kDeletionJournal[] = "deleting.sta";

// Data file of a slot 0 to 19: "team00.sta" to "team19.sta".
std::string data_file_name(int slot);
// Where the bytes after a data file's last whole record are kept:
// "teamNN.bad" beside "teamNN.sta".
std::string bad_file_name(const std::string& data_file);

inline constexpr char kCantOpenIndexFile[] = "Can't open index file.\n";
inline constexpr char kCantOpenIndexFileForRead[] = "Can't open index file for read.\n";
inline constexpr char kCantOpenIndexFileForWrite[] = "Can't open index file for write.\n";
inline constexpr char kCantWriteIndexFile[] = "Can't write index file.\n";
inline constexpr char kCantOpenDataFile[] = "Can't open data file.\n";
inline constexpr char kCantOpenDataFileForRead[] = "Can't open data file for read.\n";
inline constexpr char kCantOpenDataFileForWrite[] = "Can't open data file for write.\n";
inline constexpr char kCantReadDataFile[] = "Can't read data file.\n";
inline constexpr char kCantWriteDataFile[] = "Can't write data file.\n";
inline constexpr char kCantOpenTempdFile[] = "Can't open tempd file.\n";
inline constexpr char kCantOpenTempdFileForRead[] = "Can't open tempd file for read.\n";
inline constexpr char kCantOpenTempdFileForWrite[] = "Can't open tempd file for write.\n";
inline constexpr char kCantReadTempdFile[] = "Can't read tempd file.\n";
inline constexpr char kCantWriteTempdFile[] = "Can't write tempd file.\n";

}  // namespace dugout
