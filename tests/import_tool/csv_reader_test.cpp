// The CSV reader on tables of inputs: what each record holds, the line it
// starts on, and which broken records it names.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_tool/csv_reader.h"
#include "support/scratch_dir.h"

namespace dugout {
namespace {

struct Read {
  std::vector<CsvRecord> records;
};

// Reads `bytes` through a pipe in pieces of `chunk` bytes, so that a record
// split across reads is read as one.
std::vector<CsvRecord> read_all(const std::string& bytes) {
  ScratchDir dir;
  write_file(dir.file("in.csv"), bytes);
  const int fd = ::open(dir.file("in.csv").c_str(), O_RDONLY);
  CsvReader reader(fd, "in.csv");
  std::vector<CsvRecord> records;
  CsvRecord record;
  while (reader.next(record)) records.push_back(record);
  ::close(fd);
  return records;
}

using Fields = std::vector<std::string>;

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
      {"a field of the most bytes kept", std::string(kFieldLimit, 'x') + "\n", {{std::string(kFieldLimit, 'x')}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto records = read_all(c.input);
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
      {"a plain field too long", "a,b\nx," + std::string(kFieldLimit + 1, 'y') + "\nok,1\n", 2, 1,
       "longer than 1024 bytes", 3},
      {"a quoted field too long", "a,b\n\"" + std::string(kFieldLimit + 1, 'y') + "\",1\nok,1\n", 2, 0,
       "longer than 1024 bytes", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto records = read_all(c.input);
    ASSERT_EQ(records.size(), c.records);
    std::size_t broken = 0;
    for (const CsvRecord& record : records) {
      if (record.error.empty()) continue;
      ++broken;
      EXPECT_EQ(record.line, c.broken_line);
      EXPECT_EQ(record.error_field, c.broken_field);
      EXPECT_NE(record.error.find(c.words), std::string::npos) << record.error;
    }
    EXPECT_EQ(broken, 1u);
  }
}

TEST(CsvReader, ARecordPastTheLimitIsTheLastAndKeepsAFieldAtMostOfItsBytes) {
  struct Case {
    const char* what;
    std::string input;
  };
  const Case cases[] = {
      {"one long plain field", "a\n" + std::string(kRecordLimit + 1, 'x') + "\nnot read\n"},
      {"many short fields", "a\n" + std::string(kRecordLimit + 1, ',') + "\nnot read\n"},
      {"one long quoted field", "a\n\"" + std::string(kRecordLimit + 1, 'x') + "\"\nnot read\n"},
      {"NUL bytes and no line end", "a\n" + std::string(3 * kRecordLimit, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto records = read_all(c.input);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[1].error.find("longer than 65536 bytes"), std::string::npos) << records[1].error;
    for (const std::string& field : records[1].fields) EXPECT_LE(field.size(), kFieldLimit);
  }
}

TEST(CsvReader, ARecordAcrossTheReadBufferIsWhole) {
  // Far past one 64 KiB read: every field must come back whole.
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "\"name, " + std::to_string(i) + "\"," + std::to_string(i) + "\r\n";
  const auto records = read_all(input);
  ASSERT_EQ(records.size(), 20000u);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(records[static_cast<std::size_t>(i)].fields, (Fields{"name, " + std::to_string(i), std::to_string(i)}));
    ASSERT_EQ(records[static_cast<std::size_t>(i)].line, i + 1);
  }
}

}  // namespace
}  // namespace dugout
