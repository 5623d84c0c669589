/*
 * Checks how serials are read from file names, and which of the competing names wins for each way
 * of naming. Both tests are tables of inputs and expected results, with the row's input printed on
 * failure.
 */
#include "export/output_names.h"

#include <gtest/gtest.h>

#include <string>

namespace merivane {
namespace {

// The refused rows each break one rule: lower-case letters, a digit too few or too many, a hash of
// 15 digits or in lower case, or '_' with no dot.
TEST(OutputNamesTest, SerialsInNames) {
  const struct {
    const char* stem;
    const char* serial;  // or nullptr: named after no serial
    const char* suffix;
  } cases[] = {
      {"SLUS-00551", "SLUS-00551", ""},
      {"SLUS-00594_E0562CA25BF7F417", "SLUS-00594", "_E0562CA25BF7F417"},
      {"SLUS_005.51", "SLUS-00551", ""},
      {"SCES-12345", "SCES-12345", ""},
      {"slus-00551", nullptr, ""},
      {"SLUS-0055", nullptr, ""},
      {"SLUS-005510", nullptr, ""},
      {"SLUS-00594_E0562CA25BF7F41", nullptr, ""},
      {"SLUS-00594_e0562ca25bf7f417", nullptr, ""},
      {"SLUS_00551", nullptr, ""},
      {"Resident Evil", nullptr, ""},
  };
  for (const auto& c : cases) {
    std::string serial, suffix;
    ASSERT_EQ(serialNamed(c.stem, &serial, &suffix), c.serial != nullptr)
        << c.stem;
    // serialNamed leaves both strings alone when it returns false, so there is nothing to compare.
    if (c.serial == nullptr) continue;
    EXPECT_EQ(serial, c.serial) << c.stem;
    EXPECT_EQ(suffix, c.suffix) << c.stem;
  }
  EXPECT_EQ(epsxeName("SLUS-00551"), "SLUS_005.51");
}

// The same inputs return under different namings: "SLUS-00551.cht" gives the header's title by
// title, but "SLUS_005.51" for ePSXe, even against a --name.
TEST(OutputNamesTest, TheOrderOfNames) {
  Game header;
  header.title = "Resident Evil - Director's Cut (USA)";
  const Game none;
  using N = SerialNaming;
  const struct {
    // "" stands for no --name; a null pointer could not be made into a string_view.
    const char* nameOption;
    const Game* game;
    const char* input;
    N naming;
    const char* title;
  } cases[] = {
      {"", &none, "codes.cht", N::ByTitle, "codes"},
      {"", &none, "codes", N::ByTitle, "codes"},
      {"", &none, ".cht", N::ByTitle, ".cht"},
      {"", &header, "codes.cht", N::ByTitle,
       "Resident Evil - Director's Cut (USA)"},
      {"Mine", &header, "codes.cht", N::ByTitle, "Mine"},
      {"", &header, "SLUS-00551.cht", N::ByTitle,
       "Resident Evil - Director's Cut (USA)"},
      {"Mine", &header, "SLUS-00594_E0562CA25BF7F417.cht", N::DuckStation,
       "SLUS-00594_E0562CA25BF7F417"},
      {"", &none, "SLUS_005.51.txt", N::DuckStation, "SLUS-00551"},
      {"Mine", &header, "SLUS-00551.cht", N::Epsxe, "SLUS_005.51"},
      {"", &none, "SLUS-00594_E0562CA25BF7F417.cht", N::Epsxe, "SLUS_005.94"},
      {"", &header, "codes.txt", N::Epsxe,
       "Resident Evil - Director's Cut (USA)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outputTitle(c.nameOption, *c.game, c.input, c.naming), c.title)
        << c.input;
  }
}

}  // namespace
}  // namespace merivane
