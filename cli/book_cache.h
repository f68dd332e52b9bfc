#pragma once
// The cache behind `leafbook view`: each publication unpacked once for the user, in a folder
// of its own below the user's cache folder, and unpacked afresh when its Leafbook changes.
//
//   <cache root>/<publication key>/book/...   the entries, below their common folder
//   <cache root>/<publication key>/stamp      what identifies the Leafbook they came from
//   <cache root>/<publication key>/page.htm   a page of the viewer's own, when one is shown
//
// A refresh unpacks into a fresh private unpack folder (package/unpack_folder.h) beside the
// publications, and only a complete unpacking takes the publication's name; what a run that
// was killed leaves behind is swept at the next refresh.

#include <string>

#include "package/extraction.h"
#include "package/leafbook_layout.h"

namespace cli {

// The name of a publication's folder: its product name and version made safe as one file name,
// and a hash of its brand name, product name and version as they stand, so that names made
// alike stay apart: "Harbour_Walk-1.0-3f2a9c01d4e5b6a7".
std::string PublicationKey(const package::LeafbookHeader& header);

// What identifies a Leafbook's contents: the size and a hash of its appended part. Raises
// EReadError when the source cannot be read.
std::string LeafbookStamp(package::IByteSource& source, const package::LeafbookLayout& layout);

struct CachedBook {
  std::string folder;                // the publication's folder
  std::string entries;               // the folder of its entries
  bool unpacked = false;             // unpacked by this call rather than found in place
  package::ExtractionCounts counts;  // of the unpacking; zero when found in place
};

// The publication's folder for `key` below `cacheRoot` (made when missing), holding the entries
// of the Leafbook whose stamp is `stamp`: found as it is when its stamp matches, otherwise
// unpacked afresh from `source` and `layout` with each entry told to `observer`. Entries whose
// path is refused or whose payload is damaged are left out (the observer hears why); a file
// or folder that cannot be written raises platform::Exception and leaves the publication's
// folder as it was.
CachedBook UnpackIntoCache(const std::string& cacheRoot, const std::string& key, const std::string& stamp,
                           package::IByteSource& source, const package::LeafbookLayout& layout,
                           package::IExtractionObserver& observer);

// The intro-once rule's memory, per user and publication: the file "<key>.intro-shown" in
// `stateRoot`. RememberIntroShown makes the folder when missing and raises platform::Exception
// when the file cannot be written.
bool IntroShown(const std::string& stateRoot, const std::string& key);
void RememberIntroShown(const std::string& stateRoot, const std::string& key);

}  // namespace cli
