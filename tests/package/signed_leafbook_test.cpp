// Signed Leafbooks: the walk finds the trailer before the certificate table that signing
// appends, reads everything else as strictly as in an unsigned book, and refuses security
// directories and certificate tables that do not fit the file. Books signed for real by
// osslsigncode read whole and keep a valid signature.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "package/byte_source.h"
#include "package/leafbook_reader.h"
#include "package/signed_stub.h"
#include "platform/errors.h"
#include "tests/support/corpus.h"
#include "tests/support/leafbook_bytes.h"
#include "tests/support/signed_pe.h"
#include "tests/support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using package::Damage;
using package::ELeafbookDamaged;
using package::LeafbookReader;
using package::MemorySource;

const std::vector<std::pair<std::string, Bytes>> kFiles = {{"C:\\Book\\index.htm", corpus::HtmlText(3000)},
                                                           {"C:\\Book\\logo.bmp", corpus::Bitmap24(20, 16)},
                                                           {"C:\\Book\\empty.htm", {}}};

Bytes BookOn(const Bytes& stub, std::size_t aboutLength = 5) {
  BookSpec spec;
  spec.stub = stub;
  spec.texts = {{package::HeaderText::ProductName, "Signed Guide"}, {package::HeaderText::Version, "1.0"}};
  spec.about = std::string(aboutLength, 'a');
  spec.files = kFiles;
  return ComposeLeafbook(spec);
}

// Reads `file` whole; the reader's walk must find the stub and every file as composed.
void ExpectReadsWhole(const Bytes& file, std::size_t stubSize, const std::string& label) {
  MemorySource source(file);
  LeafbookReader reader(source, "book.exe");
  EXPECT_EQ(reader.StubSize(), static_cast<std::int64_t>(stubSize)) << label;
  EXPECT_EQ(reader.Header().Text(package::HeaderText::ProductName), "Signed Guide") << label;
  ASSERT_EQ(reader.Entries().size(), kFiles.size()) << label;
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    EXPECT_EQ(reader.Entries()[i].Path, kFiles[i].first) << label;
    EXPECT_EQ(reader.Extract(i), kFiles[i].second) << label;
  }
}

void PutUint32(Bytes& file, std::size_t offset, std::uint32_t value) {
  package::StoreInt32(file.data() + offset, static_cast<std::int32_t>(value));
}

// ---- books signed by osslsigncode with a throwaway certificate

TEST(SignedLeafbook, OsslsigncodeSignedBooksReadWholeAndKeepAValidSignature) {
  if (!CodeSigner::ToolsPresent()) GTEST_SKIP() << "osslsigncode or openssl is not installed";
  TempDir dir;
  const CodeSigner signer(dir.Path().string());
  for (const PeKind kind : {PeKind::Pe32, PeKind::Pe32Plus}) {
    // About texts of 0 to 7 bytes end the book at every offset modulo 8: every amount of padding.
    for (std::size_t aboutLength = 0; aboutLength < 8; ++aboutLength) {
      const std::string label =
          std::string(kind == PeKind::Pe32 ? "PE32" : "PE32+") + ", About " + std::to_string(aboutLength);
      const Bytes stub = MinimalPeImage(kind);
      const Bytes book = BookOn(stub, aboutLength);
      WriteFileBytes(dir / "book.exe", ToText(book));
      signer.Sign(dir / "book.exe", dir / "signed.exe");
      const Bytes signedBook = ReadFileBytes(dir / "signed.exe");

      package::FileSource source(dir / "signed.exe");
      const LeafbookReader reader(source, "signed.exe");
      const package::LeafbookLayout& layout = reader.Layout();
      ASSERT_NE(layout.certificateTableSize, 0) << label;
      EXPECT_EQ(layout.certificateTableOffset + layout.certificateTableSize, source.Size()) << label;
      EXPECT_EQ(layout.End(), static_cast<std::int64_t>(book.size())) << label;
      EXPECT_EQ(layout.certificateTableOffset, static_cast<std::int64_t>((book.size() + 7) / 8 * 8)) << label;
      // Signing changed nothing after the stub: the appended part is ours, byte for byte.
      EXPECT_TRUE(std::equal(book.begin() + static_cast<std::ptrdiff_t>(stub.size()), book.end(),
                             signedBook.begin() + static_cast<std::ptrdiff_t>(stub.size())))
          << label;
      ExpectReadsWhole(signedBook, stub.size(), label);
      EXPECT_TRUE(signer.Verifies(dir / "signed.exe")) << label << ": " << ReadFileText(dir / "verify.log");
    }
  }
}

// ---- signed books made by hand: the walk's rules, one case a line

struct SignedCase {
  const char* label;
  std::function<Bytes()> make;
  // Damage::Unreadable stands for none: the book reads whole, its stub `stubSize` bytes long.
  Damage expected;
  std::size_t stubSize = 512;
  friend void PrintTo(const SignedCase& test, std::ostream* out) { *out << test.label; }
};

constexpr Damage kReadsWhole = Damage::Unreadable;

Bytes Signed(std::uint32_t certificateLength = 1024) {
  return WithCertificateTable(BookOn(MinimalPeImage()), certificateLength);
}
std::size_t TableOf(const Bytes& file) {
  return static_cast<std::size_t>(package::LoadInt32(&file[SecurityDirectoryOffset(file)]));
}
std::size_t TableSizeOf(const Bytes& file) {
  return static_cast<std::size_t>(package::LoadInt32(&file[SecurityDirectoryOffset(file) + 4]));
}

class SignedLeafbookWalk : public testing::TestWithParam<SignedCase> {};

TEST_P(SignedLeafbookWalk, ReadsOrRefusesAsItsCaseSays) {
  const Bytes file = GetParam().make();
  if (GetParam().expected == kReadsWhole) {
    ExpectReadsWhole(file, GetParam().stubSize, GetParam().label);
    return;
  }
  try {
    MemorySource source(file);
    LeafbookReader reader(source, "book.exe");
    ADD_FAILURE() << "no damage found";
  } catch (const ELeafbookDamaged& error) {
    EXPECT_EQ(error.Kind(), GetParam().expected) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignedLeafbookWalk,
    testing::Values(SignedCase{"UnsignedPeStub", [] { return BookOn(MinimalPeImage()); }, kReadsWhole},
                    SignedCase{"SignedByHand", [] { return Signed(); }, kReadsWhole},
                    SignedCase{"SignedPe32Plus",
                               [] { return WithCertificateTable(BookOn(MinimalPeImage(PeKind::Pe32Plus))); },
                               kReadsWhole},
                    SignedCase{"LastCertificateNotAligned", [] { return Signed(1021); }, kReadsWhole},
                    SignedCase{"TableWithoutItsLastAlignment",
                               [] {
                                 Bytes file = Signed(1021);
                                 file.resize(file.size() - 3);
                                 PutUint32(file, SecurityDirectoryOffset(file) + 4,
                                           static_cast<std::uint32_t>(TableSizeOf(file) - 3));
                                 return file;
                               },
                               kReadsWhole},
                    SignedCase{"TwoCertificates",
                               [] {
                                 Bytes file = Signed(1024);
                                 PutUint32(file, TableOf(file), 512);
                                 PutUint32(file, TableOf(file) + 512, 512);
                                 return file;
                               },
                               kReadsWhole},
                    SignedCase{"StubSignedBeforeTheBookWasBuilt",
                               // The stub's own table ends where the book begins: read as if unsigned.
                               [] { return BookOn(WithCertificateTable(MinimalPeImage(), 64)); }, kReadsWhole,
                               512 + 64},
                    SignedCase{"TooFewDirectoriesForASecurityDirectory",
                               [] {
                                 Bytes file = BookOn(MinimalPeImage());
                                 PutUint32(file, 24 + 64 + 92, 4);  // NumberOfRvaAndSizes
                                 SetSecurityDirectory(file, 0xFFFFFFF0, 0xFFFF);
                                 return file;
                               },
                               kReadsWhole},
                    SignedCase{"TableRunsPastTheEnd",
                               [] {
                                 Bytes file = Signed();
                                 SetSecurityDirectory(file, static_cast<std::uint32_t>(TableOf(file)),
                                                      static_cast<std::uint32_t>(TableSizeOf(file) + 8));
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"SignedBookCutShort",
                               [] {
                                 Bytes file = Signed();
                                 file.resize(file.size() - 100);
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"OffsetFarPastTheEnd",
                               [] {
                                 Bytes file = Signed();
                                 SetSecurityDirectory(file, 0xFFFFFFF0, static_cast<std::uint32_t>(TableSizeOf(file)));
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"TableInsideTheAppendedPart",
                               [] {
                                 Bytes file = BookOn(MinimalPeImage());
                                 SetSecurityDirectory(file, 4096, 1024);
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"TableFromTheStubIntoTheBook",
                               [] {
                                 Bytes file = BookOn(MinimalPeImage());
                                 SetSecurityDirectory(file, 256, 512);
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"CertificateLongerThanTheTable",
                               [] {
                                 Bytes file = Signed();
                                 PutUint32(file, TableOf(file), static_cast<std::uint32_t>(TableSizeOf(file) + 8));
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"CertificateShorterThanItsHeader",
                               [] {
                                 Bytes file = Signed();
                                 PutUint32(file, TableOf(file), 4);
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"CertificateLengthZero",
                               [] {
                                 Bytes file = Signed();
                                 PutUint32(file, TableOf(file), 0);
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"RestOfTheTableIsNoCertificate",
                               [] {
                                 Bytes file = Signed(1024);
                                 PutUint32(file, TableOf(file), 512);  // the next 512 bytes begin with A5 A5 A5 A5
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"TableEndsInsideACertificateHeader",
                               [] {
                                 Bytes file = Signed(1024);
                                 file.insert(file.end(), 4, 0);
                                 PutUint32(file, SecurityDirectoryOffset(file) + 4,
                                           static_cast<std::uint32_t>(TableSizeOf(file) + 4));
                                 return file;
                               },
                               Damage::BadSignature},
                    SignedCase{"EightZeroBytesBeforeTheTable",
                               [] {
                                 Bytes book = BookOn(MinimalPeImage());
                                 book.resize((book.size() + 7) / 8 * 8 + 8, 0);
                                 return WithCertificateTable(book);
                               },
                               Damage::NotALeafbook},
                    SignedCase{"MagicDamagedBeforeTheTable",
                               [] {
                                 const Bytes book = BookOn(MinimalPeImage());
                                 Bytes file = WithCertificateTable(book);
                                 file[book.size() - 1] ^= 0x01;
                                 return file;
                               },
                               Damage::NotALeafbook},
                    SignedCase{"TrailerCountsPastTheStart",
                               [] {
                                 const Bytes book = BookOn(MinimalPeImage());
                                 Bytes file = WithCertificateTable(book);
                                 PutUint32(file, book.size() - 8, static_cast<std::uint32_t>(book.size()));
                                 return file;
                               },
                               Damage::Truncated}),
    [](const testing::TestParamInfo<SignedCase>& param) { return std::string(param.param.label); });

TEST(SignedLeafbook, DamageMessagesSayWhatIsWrongWithTheSignature) {
  const auto walk = [](const Bytes& file) {
    return [file] {
      MemorySource source(file);
      LeafbookReader reader(source, "book.exe");
    };
  };
  Bytes pastTheEnd = Signed();
  pastTheEnd.resize(pastTheEnd.size() - 100);
  const std::size_t table = TableOf(pastTheEnd);
  EXPECT_THAT(walk(pastTheEnd), ThrowsMessage<ELeafbookDamaged>(
                                    "book.exe has a damaged signature: the security directory names 1024 bytes at "
                                    "offset " +
                                    std::to_string(table) + ", past the end of the file (" +
                                    std::to_string(pastTheEnd.size()) + " bytes)"));

  Bytes overlapping = BookOn(MinimalPeImage());
  SetSecurityDirectory(overlapping, 4096, 1024);
  EXPECT_THAT(walk(overlapping), ThrowsMessage<ELeafbookDamaged>(
                                     "book.exe has a damaged signature: the security directory names 1024 bytes at "
                                     "offset 4096, which overlap the appended part (offsets 512 to " +
                                     std::to_string(overlapping.size()) + ")"));

  Bytes cut = Signed();
  PutUint32(cut, TableOf(cut), 2000);
  EXPECT_THAT(walk(cut),
              ThrowsMessage<ELeafbookDamaged>(
                  "book.exe has a damaged signature: the certificate table is cut short: its certificate at "
                  "offset " +
                  std::to_string(TableOf(cut)) + " counts 2000 bytes, but 1024 bytes of the table are left"));

  Bytes headerCut = Signed();
  headerCut.insert(headerCut.end(), 4, 0);
  PutUint32(headerCut, SecurityDirectoryOffset(headerCut) + 4, 1028);
  EXPECT_THAT(walk(headerCut), ThrowsMessage<ELeafbookDamaged>(HasSubstr("the certificate table is cut short: 4 bytes "
                                                                         "at offset " +
                                                                         std::to_string(TableOf(headerCut) + 1024) +
                                                                         " are too few for a certificate")));
}

TEST(SignedLeafbook, StubsThatAreNoPeFilesReadAsBefore) {
  for (const Bytes& stub : {Bytes{}, ToBytes("MZ"), ToBytes("VELLORA VIEWER STUB (PLACEHOLDER)\r\n"), Bytes(200, 0),
                            ToBytes("MZ" + std::string(100, '\xFF'))}) {
    ExpectReadsWhole(BookOn(stub), stub.size(), ToText(stub));
  }
}

// ---- the builder's hosts warn about a stub that is signed itself

TEST(SignedStub, IsToldFromAnUnsignedOne) {
  TempDir dir;
  const struct {
    const char* label;
    Bytes stub;
    bool isSigned;
  } cases[] = {
      {"signed PE32", WithCertificateTable(MinimalPeImage()), true},
      {"signed PE32+", WithCertificateTable(MinimalPeImage(PeKind::Pe32Plus)), true},
      {"unsigned PE", MinimalPeImage(), false},
      {"placeholder text", ToBytes("VELLORA VIEWER STUB (PLACEHOLDER)\r\n"), false},
      {"empty", {}, false},
  };
  for (const auto& test : cases) {
    WriteFileBytes(dir / "extractor.sys", ToText(test.stub));
    EXPECT_EQ(package::StubIsSigned(dir / "extractor.sys"), test.isSigned) << test.label;
  }
  EXPECT_THAT([&] { package::StubIsSigned(dir / "missing.sys"); },
              ThrowsMessage<platform::EFOpenError>("Cannot open file " + dir / "missing.sys"));
}

}  // namespace
