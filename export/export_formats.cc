/*
 * Looks up and lists the rows of kExportFormats in the table's own order.
 */
#include "export/export_formats.h"

namespace merivane {

const ExportFormatRow* exportFormatOf(const CheatFileFormat* format) {
  for (const ExportFormatRow& row : kExportFormats) {
    // Compares addresses, so a writer has to return the same object at each call.
    if (&row.writer() == format) return &row;
  }
  return nullptr;
}

std::string exportFormatChoices() {
  std::string text = "the formats are ";
  for (const ExportFormatRow& row : kExportFormats) {
    // Only the first row has the array's own address, so it alone gets no comma.
    if (&row != kExportFormats) text += ", ";
    text += row.name;
  }
  return text;
}

std::string exportFormatListing() {
  std::string listing;
  for (const ExportFormatRow& row : kExportFormats) {
    listing += std::string(row.name) + "\t" + std::string(row.title) + "\n";
  }
  return listing;
}

}  // namespace merivane
