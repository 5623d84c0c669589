/*
 * Checks the table of formats row by row, then the lookup by name and the two lists made from it.
 */
#include "export/export_formats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace merivane {
namespace {

// Names that --to, file names and scripts take as they stand, titles and
// words for --help's column, a writer of each row's own.
TEST(ExportFormatsTest, EveryRowIsWhole) {
  std::set<std::string_view> names;
  std::set<const CheatFileFormat*> writers;
  for (const ExportFormatRow& row : kExportFormats) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(row.name.empty());
    EXPECT_EQ(
        row.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"),
        std::string_view::npos);
    // insert gives false for a name already in the set, so two rows of one name fail here.
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_FALSE(row.title.empty());
    // exportFormatListing parts its fields with a tab and its rows with a newline.
    EXPECT_EQ(row.title.find_first_of("\t\n"), std::string_view::npos);
    EXPECT_FALSE(row.about.empty());
    // --help shows it after a column of 21, in 80.
    EXPECT_LE(row.about.size(), 58u);
    // Stops the test before the next line would call a null pointer.
    ASSERT_NE(row.writer, nullptr);
    EXPECT_TRUE(writers.insert(&row.writer()).second);
  }
}

TEST(ExportFormatsTest, NamedInAnyCase) {
  for (const ExportFormatRow& row : kExportFormats) {
    std::string upper(row.name);
    for (char& c : upper)
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    EXPECT_EQ(exportFormatNamed(std::string(row.name).c_str()), &row);
    EXPECT_EQ(exportFormatNamed(upper.c_str()), &row);
    // A name has to match whole: one letter more or less finds nothing.
    EXPECT_EQ(exportFormatNamed((upper + "x").c_str()), nullptr);
    EXPECT_EQ(exportFormatNamed(upper.substr(1).c_str()), nullptr);
    // The same lookup with wide characters, as Windows' command line gives them.
    const std::wstring wide(upper.begin(), upper.end());
    EXPECT_EQ(exportFormatNamed(wide.c_str()), &row);
  }
  EXPECT_EQ(exportFormatNamed(""), nullptr);
  EXPECT_EQ(exportFormatNamed("foo"), nullptr);
}

TEST(ExportFormatsTest, TheListsOfTheFormats) {
  std::string choices = "the formats are ";
  std::string listing;
  for (const ExportFormatRow& row : kExportFormats) {
    if (&row != kExportFormats) choices += ", ";
    choices += std::string(row.name);
    listing += std::string(row.name) + "\t" + std::string(row.title) + "\n";
  }
  EXPECT_EQ(exportFormatChoices(), choices);
  EXPECT_EQ(exportFormatListing(), listing);
  // A literal, so that the order of the rows is checked too: the loop above would follow any
  // order. 16 characters of opening and 20 of names make 36.
  EXPECT_EQ(exportFormatChoices().substr(0, 36),
            "the formats are retroarch, duckstati");
}

}  // namespace
}  // namespace merivane
