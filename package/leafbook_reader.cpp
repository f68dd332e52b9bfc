#include "package/leafbook_reader.h"

#include <stdexcept>

#include "compression/lzh.h"

namespace package {

LeafbookReader::LeafbookReader(IByteSource& source, std::string name) : source_(source), name_(std::move(name)) {
  LeafbookProblem problem;
  if (!ReadLeafbookLayout(source_, layout_, problem)) RaiseProblem(name_, problem);
}

std::string ProblemMessage(const std::string& name, const LeafbookProblem& problem) {
  switch (problem.kind) {
    case Damage::Unreadable:
      return platform::EReadError().Message();
    case Damage::NoMemory:
      return platform::EMemoryStreamError().Message();
    case Damage::NotALeafbook:
      return name + " is not a Leafbook: " + problem.what;
    case Damage::Truncated:
      return name + " is truncated: " + problem.what;
    case Damage::BadHeader:
      return name + " has a damaged header: " + problem.what;
    case Damage::BadSignature:
      return name + " has a damaged signature: " + problem.what;
    case Damage::BadEntry:
    case Damage::PayloadDamaged:
      break;
  }
  return name + " has a damaged " + problem.Describe();
}

void RaiseProblem(const std::string& name, const LeafbookProblem& problem) {
  switch (problem.kind) {
    case Damage::Unreadable:
      throw platform::EReadError();
    case Damage::NoMemory:
      throw platform::EMemoryStreamError();
    default:
      throw ELeafbookDamaged(problem.kind, ProblemMessage(name, problem));
  }
}

std::vector<std::uint8_t> LeafbookReader::ReadPayload(std::size_t index) {
  const LeafbookEntry& entry = layout_.entries.at(index);
  std::vector<std::uint8_t> payload(static_cast<std::size_t>(entry.PayloadLength));
  if (!source_.ReadAt(entry.PayloadOffset, payload.data(), entry.PayloadLength)) throw platform::EReadError();
  return payload;
}

std::vector<std::uint8_t> LeafbookReader::Extract(std::size_t index) {
  if (index >= layout_.entries.size()) throw std::out_of_range("no such entry");
  const auto tables = compression::ObtainDecoderTables();
  ExpandedFile file;
  LeafbookProblem problem;
  if (!ExpandEntry(source_, layout_, index, *tables, file, problem)) RaiseProblem(name_, problem);
  return std::vector<std::uint8_t>(file.bytes.get(), file.bytes.get() + file.size);
}

}  // namespace package
