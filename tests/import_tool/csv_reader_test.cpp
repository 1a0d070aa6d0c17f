// The CSV reader on tables of inputs: what each record holds, the line it
// starts on, and which broken records it names; each input read with
// blocks of many sizes, so that every field, quote and line end falls on a
// block's end somewhere, and read alike.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_tool/csv_reader.h"

namespace dugout {
namespace {

using Fields = std::vector<std::string>;

// A record as the test keeps it: its fields copied out of the reader.
struct Read {
  Fields fields;
  long line;
  std::string error;
  // Counted from 0, and also 0 when the record has no error.
  std::size_t error_field;
  // Compares the line and the error as well as the fields, so a block size that only shifts a line
  // number or changes a message still fails.
  bool operator==(const Read&) const = default;
};

// Lets a failed comparison print the records in readable form; it must stay in the namespace of
// Read for the test library to find it.
std::ostream& operator<<(std::ostream& out, const Read& read) {
  out << "line " << read.line << " [";
  for (const std::string& field : read.fields) out << "'" << field << "' ";
  return out << "] " << read.error << " (field " << read.error_field << ")";
}

// The input in a file of its own, read from its start as often as asked.
class Input {
 public:
  explicit Input(const std::string& bytes) : fd_(::memfd_create("csv-input", MFD_CLOEXEC)) {
    // A short write would leave the readers with a cut input and misleading failures further on.
    // ASSERT can't be used here because it returns, which a constructor does not allow.
    EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  ~Input() { ::close(fd_); }
  std::vector<Read> read(std::size_t block = CsvReader::kBlockSize) const {
    ::lseek(fd_, 0, SEEK_SET);
    // Each call seeks back to the start and makes a new reader, so no buffered bytes, line count
    // or chosen separator carries over from the run before.
    CsvReader reader(fd_, "in.csv", block);
    std::vector<Read> records;
    CsvRecord record;
    // One record object is filled again by each call, so its contents are copied out before the
    // next one.
    while (reader.next(record))
      records.push_back({Fields(record.fields.begin(), record.fields.end()), record.line, record.error,
                         record.error_field});
    return records;
  }

 private:
  int fd_;
};

// Block sizes that put a block's end on every byte of a short input.
const std::size_t kSmallBlocks[] = {1, 2, 3, 4, 5, 7, 8, 13, 16, 17, 31, 64, CsvReader::kBlockSize};
// Blocks for inputs of a record's length: a small block would read such a
// record again from its start many times over.
const std::size_t kLargeBlocks[] = {4096, 4099, 65536, 65537, CsvReader::kBlockSize};

// The records of `bytes`, the same for every block size of `blocks`.
template <std::size_t N>
std::vector<Read> read_all(const std::string& bytes, const std::size_t (&blocks)[N] = kSmallBlocks) {
  const Input input(bytes);
  // The run with the default block size is the reference, and the callers' tables then check that
  // reference. A fault shared by all block sizes is caught there, not here.
  const std::vector<Read> records = input.read();
  for (const std::size_t block : blocks) EXPECT_EQ(input.read(block), records) << "blocks of " << block << " bytes";
  return records;
}
// Calls without a block list need this overload: the array length N can't be deduced from a
// default argument.
std::vector<Read> read_all(const std::string& bytes) { return read_all(bytes, kSmallBlocks); }

TEST(CsvReader, RecordsAndTheirLines) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<Fields> fields;
    std::vector<long> lines;
  };
  const Case cases[] = {
      {"LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"CR LF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"no line end at the end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"byte-order mark", "\xEF\xBB\xBF" "DATE,NAME\n", {{"DATE", "NAME"}}, {1}},
      {"empty lines are no records", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}, {1, 4}},
      {"empty fields", ",,\n", {{"", "", ""}}, {1}},
      {"quoted comma and doubled quote", "\"x,y\",\"say \"\"hi\"\"\"\n", {{"x,y", "say \"hi\""}}, {1}},
      {"quoted line break", "\"two\r\nlines\",z\nnext\n", {{"two\r\nlines", "z"}, {"next"}}, {1, 3}},
      {"UTF-8 kept as bytes", "PE\xC3\x91" "A\n", {{"PE\xC3\x91" "A"}}, {1}},
      {"CR alone", "a,b\r1,2\r3,4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 3}},
      {"CR alone after a quoted field", "\"a\"\r\"b\"\r", {{"a"}, {"b"}}, {1, 2}},
      {"empty lines of CRs alone", "a\r\r\rb\r", {{"a"}, {"b"}}, {1, 4}},
      {"blanks around fields, kept inside quotes", " a ,\t\"  b \" , c\t\n", {{"a", "  b ", "c"}}, {1}},
      {"a quoted field at the end of the input", "a,\"b\"\"\"", {{"a", "b\""}}, {1}},
      {"semicolons chosen by the header", "a;b,c;d\n1;2,3;4\n", {{"a", "b,c", "d"}, {"1", "2,3", "4"}}, {1, 2}},
      {"tabs chosen, and no blank then", "a\tb\n 1\t\t2 \n", {{"a", "b"}, {"1", "", "2"}}, {1, 2}},
      {"a field of the most bytes kept", std::string(kFieldLimit, 'x') + "\n", {{std::string(kFieldLimit, 'x')}}, {1}},
      {"a quoted field of the most bytes kept", "\"" + std::string(kFieldLimit - 2, 'x') + "\"\"\"\"\"\n",
       {{std::string(kFieldLimit - 2, 'x') + "\"\""}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto records = read_all(c.input);
    // Must stop the test on a mismatch, because the loop below uses the same index for the
    // expected fields and lines.
    ASSERT_EQ(records.size(), c.fields.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].fields, c.fields[i]);
      EXPECT_EQ(records[i].line, c.lines[i]);
      EXPECT_EQ(records[i].error, "");
    }
  }
}

TEST(CsvReader, BrokenRecordsAreNamedAndReadingGoesOn) {
  struct Case {
    const char* what;
    std::string input;
    long broken_line;
    std::size_t broken_field;
    const char* words;
    std::size_t records;  // all records, the broken one included
  };
  const Case cases[] = {
      {"quote inside an unquoted field", "a,b\nx,5\"6,7\nok,1\n", 2, 1, "a quote inside a field", 3},
      {"text after the closing quote", "a,b\n\"x\"y,1\nok,1\n", 2, 0, "text after the closing quote", 3},
      {"quote never closed", "a,b\nok,1\n\"open,1\nmore,2\n", 3, 0, "not closed", 3},
      {"a quote inside a field, CR line ends", "a,b\rx,5\"6,7\rok,1\r", 2, 1, "a quote inside a field", 3},
      {"text after the closing quote, CR LF", "a,b\r\nx,\"y\" z\"\r\nok,1\r\n", 2, 1, "text after the closing quote",
       3},
      {"a plain field too long", "a,b\nx," + std::string(kFieldLimit + 1, 'y') + "\nok,1\n", 2, 1,
       "longer than 1024 bytes", 3},
      {"a quoted field too long", "a,b\n\"" + std::string(kFieldLimit + 1, 'y') + "\",1\nok,1\n", 2, 0,
       "longer than 1024 bytes", 3},
      {"a quoted field too long by its doubled quotes", "a,b\n\"" + std::string(2 * (kFieldLimit + 1), '"') + "\",1\nok,1\n",
       2, 0, "longer than 1024 bytes", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto records = read_all(c.input);
    ASSERT_EQ(records.size(), c.records);
    std::size_t broken = 0;
    for (const Read& record : records) {
      // The limit holds for the fields of a broken record too, so an overlong field is never
      // handed over whole.
      for (const std::string& field : record.fields) EXPECT_LE(field.size(), kFieldLimit);
      if (record.error.empty()) continue;
      ++broken;
      EXPECT_EQ(record.line, c.broken_line);
      EXPECT_EQ(record.error_field, c.broken_field);
      EXPECT_NE(record.error.find(c.words), std::string::npos) << record.error;
    }
    // Together with the record count this shows that the fault stays in its own record and the
    // lines around it are read normally.
    EXPECT_EQ(broken, 1u);
  }
}

TEST(CsvReader, ARecordPastTheLimitIsTheLastAndKeepsAFieldAtMostOfItsBytes) {
  struct Case {
    const char* what;
    std::string input;
    std::size_t broken_field;
  };
  // In the case of many fields each comma opens the next one: after kRecordLimit commas the reader
  // is in field kRecordLimit, and the following comma is the byte past the limit. The broken line
  // has a stray quote as well, but the error expected is the one about length.
  const Case cases[] = {
      {"one long plain field", "a\n" + std::string(kRecordLimit + 1, 'x') + "\nnot read\n", 0},
      {"many short fields", "a\n" + std::string(kRecordLimit + 1, ',') + "\nnot read\n", kRecordLimit},
      {"one long quoted field", "a\n\"" + std::string(kRecordLimit + 1, 'x') + "\"\nnot read\n", 0},
      {"NUL bytes and no line end", "a\n" + std::string(3 * kRecordLimit, '\0'), 0},
      {"blanks after a closing quote", "a\n\"x\"" + std::string(kRecordLimit, ' ') + "\nnot read\n", 0},
      {"a broken line", "a\nx\"" + std::string(kRecordLimit, 'y') + "\nnot read\n", 0},
      {"a line end one byte late", "a\n" + std::string(kRecordLimit + 1, 'x') + "\r\nnot read\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto records = read_all(c.input, kLargeBlocks);
    // The header and the overlong record only: "not read" must not come back as a third record.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[1].error.find("longer than 65536 bytes"), std::string::npos) << records[1].error;
    EXPECT_EQ(records[1].error_field, c.broken_field);
    for (const std::string& field : records[1].fields) EXPECT_LE(field.size(), kFieldLimit);
  }
}

TEST(CsvReader, ARecordOfTheLimitIsWholeWhateverItsLineEnd) {
  for (const char* line_end : {"\n", "\r\n", "\r", ""}) {
    SCOPED_TRACE(testing::Message() << "line end of " << std::string(line_end).size() << " bytes");
    // 65536 bytes: a field of the most bytes, empty fields, a quoted one.
    const std::string fields = std::string(kFieldLimit, 'x') + std::string(kRecordLimit - kFieldLimit - 3, ',') + "\"y\"";
    // The fields add up to 1024 + 64509 + 3 = 65536 bytes, so the record passes only if its line
    // end is not counted. Without a line end no z is added, as it would become part of the same
    // record.
    const auto records = read_all("a\n" + fields + line_end + (*line_end ? "z\n" : ""), kLargeBlocks);
    ASSERT_EQ(records.size(), *line_end ? 3u : 2u);
    EXPECT_EQ(records[1].error, "");
    EXPECT_EQ(records[1].fields.back(), "y");
    if (*line_end) {
      EXPECT_EQ(records[2].fields, Fields{"z"});
    }
  }
}

TEST(CsvReader, ARecordAcrossTheReadBufferIsWhole) {
  // Far past one block: every field must come back whole.
  std::string input;
  // Rows take 13 to 21 bytes, nearly 400,000 in all, so even blocks of 65537 bytes end inside the
  // input several times. The comma within the quotes would split a name if a block's end made the
  // reader lose track of the open quote.
  for (int i = 0; i < 20000; ++i) input += "\"name, " + std::to_string(i) + "\"," + std::to_string(i) + "\r\n";
  const auto records = read_all(input, kLargeBlocks);
  ASSERT_EQ(records.size(), 20000u);
  for (int i = 0; i < 20000; ++i) {
    // ASSERT stops at the first wrong row; one lost byte could otherwise report thousands of rows.
    ASSERT_EQ(records[static_cast<std::size_t>(i)].fields, (Fields{"name, " + std::to_string(i), std::to_string(i)}));
    ASSERT_EQ(records[static_cast<std::size_t>(i)].line, i + 1);
  }
}

TEST(CsvReader, EveryBlockSizeReadsTheSameRecords) {
  // Every kind of field, quote, blank and line end, and broken records
  // among them, with a block's end on every byte in turn.
  const std::string input =
      "\xEF\xBB\xBF" "DATE ,TEAM,\"NAME\"\r\n"
      "5/4/93,  LIONS ,\"O\"\"NEIL, JR\"\r\n"
      "\r\n"
      "5/5/93,\"TI\r\nGERS\",X\"Y\n"
      "5/6/93,\"a\"\"\",\"\"\"\"\r"
      "\r"
      "5/7/93,\"b\" c,d\r\n"
      "  ,\t, \"\"  \n"
      "5/8/93,\"open,\n"
      "more\r\n";
  const Input whole(input);
  const std::vector<Read> records = whole.read();
  // The header, five dated rows and the row of blanks; the two empty lines give no record.
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[1], (Read{{"5/4/93", "LIONS", "O\"NEIL, JR"}, 2, "", 0}));
  EXPECT_EQ(records[2].line, 4);
  EXPECT_NE(records[2].error.find("a quote inside a field"), std::string::npos);
  // Within quotes each doubled quote is one: "a""" gives a" and """" gives a single quote.
  EXPECT_EQ(records[3], (Read{{"5/6/93", "a\"", "\""}, 6, "", 0}));
  EXPECT_EQ(records[4].line, 8);
  EXPECT_NE(records[4].error.find("text after the closing quote"), std::string::npos);
  // Blanks and an empty pair of quotes still make three empty fields, because the commas make the
  // line a record. The tab is dropped as a blank here since the header chose commas.
  EXPECT_EQ(records[5], (Read{{"", "", ""}, 9, "", 0}));
  EXPECT_EQ(records[6].line, 10);
  EXPECT_NE(records[6].error.find("not closed"), std::string::npos);
  // The last size is one byte more than the input, so the whole input also fits into a block that
  // is not filled.
  for (std::size_t block = 1; block <= input.size() + 1; ++block)
    EXPECT_EQ(whole.read(block), records) << "blocks of " << block << " bytes";
}

}  // namespace
}  // namespace dugout
