// leafbook list: a Leafbook's header values and a table of its entries.

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/leafbook_summary.h"
#include "cli/usage.h"
#include "platform/visible_text.h"

namespace cli {

namespace {

// The widest the path column grows; longer paths are cut at their start.
constexpr std::size_t kPathColumn = 48;

// One line of a text value; a value with line breaks shows its first line and how many more.
std::string OneLine(const std::string& text) {
  const auto lineEnd = text.find_first_of("\r\n");
  if (lineEnd == std::string::npos) return text;
  std::size_t lines = 1;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    if (text[at] == '\r' || text[at] == '\n') ++lines;
  }
  return text.substr(0, lineEnd) + "  (+" + std::to_string(lines - 1) + " more lines)";
}

}  // namespace

int RunList(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(args, {}, {"--help", "--long"});
  if (arguments.Flag("--help")) {
    console.out << ListUsage();
    return kExitSuccess;
  }
  const std::string& path = arguments.Single("Leafbook file");
  const bool longPaths = arguments.Flag("--long");
  package::FileSource source(path);
  const package::LeafbookReader reader(source, path);
  const package::LeafbookHeader& header = reader.Header();

  std::ostream& out = console.out;
  out << "Leafbook " << platform::VisibleText(path) << "\n";
  out << "  " << std::left << std::setw(16) << "Stub" << reader.StubSize() << " bytes\n";
  out << "  " << std::setw(16) << "Appended" << reader.AppendedLength() << " bytes\n";
  if (const package::LeafbookLayout& layout = reader.Layout(); layout.certificateTableSize != 0) {
    out << "  " << std::setw(16) << "Signed"
        << "certificate table of " << layout.certificateTableSize << " bytes at offset "
        << layout.certificateTableOffset << "\n";
  }
  out << "  " << std::setw(16) << "Files" << header.FileCount << "\n";
  for (const auto& field : package::kHeaderTextFields) {
    if (field.text == package::HeaderText::ReservedField) continue;
    out << "  " << std::setw(16) << field.name << platform::VisibleText(header.Text(field.text)) << "\n";
  }
  out << "  " << std::setw(16) << "AboutText" << platform::VisibleText(OneLine(header.AboutText)) << "\n\n";

  // The path column is as wide as the widest path up to kPathColumn columns; a longer path
  // shows its end. Every row is then of bounded width, so the table grows with the number of
  // entries and never with the square of the file. With --long each path is shown whole, in
  // the last column, where it needs no padding.
  std::vector<std::string> paths;
  std::size_t pathWidth = 4;
  for (const auto& entry : reader.Entries()) {
    paths.push_back(platform::VisibleText(entry.Path));
    if (!longPaths) {
      paths.back() = platform::FitToWidth(paths.back(), kPathColumn);
      pathWidth = std::max(pathWidth, platform::DisplayWidth(paths.back()));
    }
  }
  const auto row = [&](const std::string& name, const std::string& stored, const std::string& original,
                       const std::string& ratio) {
    std::ostringstream figures;
    figures << std::right << std::setw(12) << stored << std::setw(12) << original << std::setw(9) << ratio;
    if (longPaths)
      out << figures.str() << "  " << name << "\n";
    else
      out << "  " << platform::PadToWidth(name, pathWidth) << figures.str() << "\n";
  };
  row("Path", "Stored", "Original", "Ratio");
  std::int64_t stored = 0, original = 0;
  for (std::size_t i = 0; i < reader.Entries().size(); ++i) {
    const package::LeafbookEntry& entry = reader.Entries()[i];
    const std::int64_t length = OriginalLength(source, entry);
    stored += entry.PayloadLength;
    original += std::max<std::int64_t>(length, 0);
    row(paths[i], std::to_string(entry.PayloadLength), length < 0 ? std::string("?") : std::to_string(length),
        FormatRatio(entry.PayloadLength, length));
  }
  row(std::to_string(reader.Entries().size()) + " entries", std::to_string(stored), std::to_string(original),
      FormatRatio(stored, original));
  return kExitSuccess;
}

}  // namespace cli
