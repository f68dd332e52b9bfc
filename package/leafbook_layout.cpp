// Temporary stand-in for the exception-free reading core that lands from main: wraps the
// strict reader. Replaced on merge.
#include "package/leafbook_layout.h"

#include "package/LeafbookReader.h"

namespace package {

namespace {

class Adapter : public leafbook::IByteSource {
 public:
  explicit Adapter(package::IByteSource& source) : source_(source) {}
  std::int64_t Size() const override { return source_.Size(); }
  void ReadAt(std::int64_t offset, void* buffer, std::int64_t count) override {
    if (!source_.ReadAt(offset, buffer, count)) throw platform::EReadError();
  }

 private:
  package::IByteSource& source_;
};

// The reader's message is "<name><opening><detail>"; the detail follows the first ": ".
std::string Detail(const std::string& message) {
  const auto colon = message.find(": ");
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

Damage KindOf(leafbook::Damage kind) { return static_cast<Damage>(static_cast<int>(kind)); }

}  // namespace

bool ReadLeafbookLayout(IByteSource& source, LeafbookLayout& layout, LeafbookProblem& problem) {
  try {
    Adapter adapter(source);
    leafbook::LeafbookReader reader(adapter, "");
    layout.stubSize = reader.StubSize();
    layout.appendedLength = reader.AppendedLength();
    layout.header.FileCount = reader.Header().FileCount;
    for (std::size_t i = 0; i < layout.header.Texts.size(); ++i) layout.header.Texts[i] = reader.Header().Texts[i];
    layout.header.AboutText = reader.Header().AboutText;
    layout.entries.clear();
    for (const leafbook::LeafbookEntry& entry : reader.Entries())
      layout.entries.push_back({entry.Path, entry.Offset, entry.PayloadOffset, entry.PayloadLength});
    return true;
  } catch (const leafbook::ELeafbookDamaged& error) {
    problem = {KindOf(error.Kind()), Detail(error.what())};
  } catch (const platform::EReadError& error) {
    problem = {Damage::Unreadable, error.what()};
  }
  return false;
}

bool ExpandEntry(IByteSource& source, const LeafbookEntry& entry, std::vector<std::uint8_t>& file,
                 LeafbookProblem& problem) {
  // A Leafbook of this one entry, shaped so that the reader sees nothing but it.
  try {
    Adapter adapter(source);
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(entry.PayloadLength));
    adapter.ReadAt(entry.PayloadOffset, payload.data(), entry.PayloadLength);
    std::vector<std::uint8_t> book(leafbook::kHeaderFixedSize, 0);
    leafbook::StoreInt32(book.data(), 1);
    book[leafbook::kHeaderFlagOffset] = leafbook::kHeaderFlag;
    std::uint8_t lengths[8];
    leafbook::StoreInt32(lengths, entry.PayloadLength);
    leafbook::StoreInt32(lengths + 4, 0);
    book.insert(book.end(), lengths, lengths + 8);
    book.push_back(0);
    book.insert(book.end(), payload.begin(), payload.end());
    std::uint8_t trailer[8];
    leafbook::StoreInt32(trailer, static_cast<std::int32_t>(book.size()));
    leafbook::StoreInt32(trailer + 4, leafbook::kMagic);
    book.insert(book.end(), trailer, trailer + 8);
    leafbook::MemorySource memory(book);
    leafbook::LeafbookReader reader(memory, "");
    file = reader.Extract(0);
    return true;
  } catch (const leafbook::ELeafbookDamaged& error) {
    problem = {Damage::PayloadDamaged, Detail(error.what())};
  } catch (const platform::EReadError& error) {
    problem = {Damage::Unreadable, error.what()};
  }
  return false;
}

}  // namespace package
