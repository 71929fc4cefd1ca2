/*
 * Checks the conversion between a list of strings and one line of comma text. The first table runs
 * in both directions, so each row fixes what the writer gives and that the reader restores the
 * same items. The second is only read, as several texts can stand for one list: "a," and "a ,"
 * both give the single item "a". A failing row is named and the loop goes on to the next.
 */
#include "shared/text/comma_text.h"

#include <gtest/gtest.h>

namespace pravel {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> items;
  std::string text;
};

// Lists and their comma text, both ways.
const Case kRoundTrips[] = {
    {"empty list", {}, ""},
    {"one item", {"ZIP"}, "ZIP"},
    {"engine types", {"ZIP", "TAR", "TGZ"}, "ZIP,TAR,TGZ"},
    {"blank inside", {"C:\\My Files\\a b.txt", "c.doc"}, "\"C:\\My Files\\a b.txt\",c.doc"},
    {"comma inside", {"a,b", "c"}, "\"a,b\",c"},
    {"quote inside", {"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x"},
    {"control character inside", {"tab\there"}, "\"tab\there\""},
    {"empty item between", {"a", "", "b"}, "a,,b"},
    {"empty first item", {"", "a"}, ",a"},
    {"empty last item", {"a", ""}, "a,\"\""},
    {"two empty last items", {"a", "", ""}, "a,,\"\""},
    {"one empty item", {""}, "\"\""},
    {"blanks at both ends", {" a ", "b"}, "\" a \",b"},
    {"only a quote", {"\""}, "\"\"\"\""},
    {"non-ASCII bytes", {"caf\xe9.txt"}, "caf\xe9.txt"},
};

// An empty last item is written as two quotes, because a bare comma at the end adds no item when
// read. One in the middle needs none: "a", "" and "b" give a,,b.
TEST(CommaText, WritesEachList) {
  for (const Case& c : kRoundTrips) EXPECT_EQ(WriteCommaText(c.items), c.text) << c.name;
}

// An empty text must give no item, while a text of two quotes gives one empty item.
TEST(CommaText, ReadsBackWhatItWrites) {
  for (const Case& c : kRoundTrips) EXPECT_EQ(ReadCommaText(c.text), c.items) << c.name;
}

// Texts written by others: blanks and control characters around items, items
// ended by blanks, quotes in odd places.
const Case kReadOnly[] = {
    {"blanks around items", {"ZIP", "TAR"}, "  ZIP ,\t TAR  "},
    {"blank ends an unquoted item", {"a", "b"}, "a b"},
    {"line ends between items", {"a", "b"}, "a\r\n,\r\nb"},
    {"only blanks", {}, " \t "},
    {"lone comma", {""}, ","},
    {"lone quote", {""}, "\""},
    {"unterminated quote keeps the rest", {"a,b c"}, "\"a,b c"},
    {"text after a closing quote starts an item", {"a", "b"}, "\"a\"b"},
    {"doubled quotes only", {"\""}, "\"\"\"\""},
    {"a comma at the end adds no item", {"a"}, "a,"},
    {"trailing comma after blanks", {"a"}, "a ,"},
    {"blanks after the last comma add no item", {"a"}, "a, "},
    {"two commas at the end", {"a", ""}, "a,,"},
    {"quoted item, blanks, comma", {"a b", "c"}, "\"a b\" , c"},
    {"blank item between commas", {"a", "", "b"}, "a, ,b"},
    {"zero ends the text", {"a"}, std::string("a\0,b", 4)},
};

// In "a,," the first comma ends "a" and the second ends an empty item; nothing follows, so two
// items result. The row with the zero passes its length of 4, or the string would be cut at the
// zero before the reader saw it.
TEST(CommaText, ReadsForeignText) {
  for (const Case& c : kReadOnly) EXPECT_EQ(ReadCommaText(c.text), c.items) << c.name;
}

}  // namespace
}  // namespace pravel
