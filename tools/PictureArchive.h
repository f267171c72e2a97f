// Packs the rendered pictures into the archive the program carries: Images/pic<N>.jpg and
// Images/pic<N>@2x.jpg entries in a 7z archive, LZMA2, one solid block, written through libarchive.
#pragma once

#include <QString>

namespace qorvanel::tools {

// Packs every <folder>/Images/pic<N>.jpg and pic<N>@2x.jpg, in ascending N, into archivePath. The entries carry a fixed
// time and no owner, so the same pictures give the same archive. Throws std::runtime_error.
void packPictures(const QString &folder, const QString &archivePath);

} // namespace qorvanel::tools
