#include "package/book_face.h"

#include "package/byte_source.h"
#include "package/icon_file.h"
#include "package/pe_resources.h"
#include "package/pe_security.h"
#include "package/version_resource.h"
#include "platform/paths.h"

namespace package {

namespace {

std::vector<IconImage> BookIcon(const BookFaceOptions& options, IMakerHost& host) {
  if (options.iconPath.empty()) return {};
  if (options.iconChosen) return ReadIconFile(options.iconPath);
  try {
    return ReadIconFile(options.iconPath);
  } catch (const platform::Exception& error) {
    // A file that merely has the icon's name in the site is no reason to fail the book.
    host.Warn(error.Message() + "; the book keeps the viewer's icon");
    return {};
  }
}

}  // namespace

std::int64_t GiveStubItsFace(std::vector<std::uint8_t>& stub, const std::string& stubPath,
                             const std::string& outputPath, IMakerHost& host) {
  const BookFaceOptions options = host.FaceOptions();
  // Read before anything is decided: a bad icon of the author's fails the build either way.
  const std::vector<IconImage> icon = BookIcon(options, host);
  if (!IsPeFile(stub)) return -1;
  // A signed stub stays as it is: the builder's hosts tell the author to sign the book instead
  // (signed_stub.h), and a stub signed no more takes the book's face.
  MemorySource source(stub);
  SecurityDirectory signature;
  if (!ReadSecurityDirectory(source, signature) || signature.size != 0) return -1;
  const auto keptAsItIs = [&](const std::string& problem) {
    host.Warn("The viewer stub " + stubPath +
              " keeps its own icon and version information in this Leafbook: " + problem + ".");
    return std::int64_t{-1};
  };
  ResourceTree tree;
  if (const std::string problem = ReadResourceTree(stub, tree); !problem.empty()) return keptAsItIs(problem);

  const project::IProjectSettings& settings = host.Settings();
  BookVersion version;
  version.productName = settings.Get(project::ProjectField::ProductName);
  version.version = settings.Get(project::ProjectField::Version);
  version.originalFilename = platform::FileNamePart(outputPath);
  version.company = options.company;
  version.copyright = options.copyright;
  SetVersionInfo(tree, VersionResource(version));
  if (!icon.empty()) SetIcon(tree, icon);

  const RewriteResult result = RewriteResources(stub, tree);
  if (result.refusal != RewriteRefusal::kNone) return keptAsItIs(result.problem);
  return result.checksumOffset;
}

}  // namespace package
