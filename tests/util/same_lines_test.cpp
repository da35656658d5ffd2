// Two texts compared line by line but for the lines that begin with a stamp.

#include "util/same_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace korvani {
namespace {

// A stream that reads `text` from its start, closed when it goes.
class TextStream {
 public:
  explicit TextStream(const std::string& text) : file_(std::tmpfile()) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::rewind(file_);
  }
  ~TextStream() { std::fclose(file_); }
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  std::FILE* get() const { return file_; }

 private:
  std::FILE* file_;
};

bool same(const std::string& a, const std::string& b, std::string_view skipped) {
  const TextStream left(a);
  const TextStream right(b);
  return same_lines(left.get(), right.get(), skipped);
}

TEST(SameLines, LinesThatBeginWithTheStampAreLeftOutOfBothSides) {
  struct Case {
    std::string a;
    std::string b;
    bool same;
  };
  const Case cases[] = {
      {.a = "", .b = "", .same = true},
      {.a = "x\r\n", .b = "x\r\n", .same = true},
      {.a = "x\r\n", .b = "x\n", .same = false},
      {.a = "x\r\n", .b = "x\r\ny\r\n", .same = false},
      {.a = "x", .b = "x\n", .same = false},
      {.a = "A\r\nDTSTAMP:20260101T000000Z\r\nB\r\n",
       .b = "A\r\nDTSTAMP:20270505T121212Z\r\nB\r\n",
       .same = true},
      // However many there are on either side, and wherever they stand.
      {.a = "DTSTAMP:1\r\nA\r\nDTSTAMP:2\r\n", .b = "A\r\n", .same = true},
      {.a = "DTSTAMP:1", .b = "", .same = true},
      {.a = "DTSTAMP:1\nDTSTAMP:2\n", .b = "DTSTAMP:3\n", .same = true},
      // A line that only starts like the stamp, or holds it further on, counts.
      {.a = "DTSTA\r\n", .b = "DTSTB\r\n", .same = false},
      {.a = "DTSTA", .b = "DTSTA", .same = true},
      {.a = "DTST\n", .b = "\n", .same = false},
      {.a = "x DTSTAMP:1\r\n", .b = "x DTSTAMP:2\r\n", .same = false},
      {.a = " DTSTAMP:1\r\n", .b = " DTSTAMP:2\r\n", .same = false},
      {.a = "dtstamp:1\r\n", .b = "dtstamp:2\r\n", .same = false},
      {.a = "A\r\nDTSTAMP:1\r\nSUMMARY:Desk\r\n",
       .b = "A\r\nDTSTAMP:2\r\nSUMMARY:Kitchen\r\n",
       .same = false},
      {.a = "\n\nDTSTAMP:1\n", .b = "\n\n", .same = true},
      {.a = "\n\nDTSTAMP:1\n", .b = "\n", .same = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a) + " " + ::testing::PrintToString(c.b));
    EXPECT_EQ(same(c.a, c.b, "DTSTAMP"), c.same);
    EXPECT_EQ(same(c.b, c.a, "DTSTAMP"), c.same);
  }
}

TEST(SameLines, WithoutAStampEveryByteCounts) {
  EXPECT_TRUE(same("a\nb\n", "a\nb\n", ""));
  EXPECT_FALSE(same("DTSTAMP:1\n", "DTSTAMP:2\n", ""));
  EXPECT_FALSE(same("a\n", "", ""));
}

// Past the first difference nothing more is read, however long the line.
TEST(SameLines, AStreamIsReadNoFurtherThanTheFirstDifference) {
  const TextStream left("A\r\nlong" + std::string(100000, 'x'));
  const TextStream right("A\r\nlonG");
  EXPECT_FALSE(same_lines(left.get(), right.get(), "DTSTAMP"));
  EXPECT_LE(std::ftell(left.get()), 8);
}

}  // namespace
}  // namespace korvani
