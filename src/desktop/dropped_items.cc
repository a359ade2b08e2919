/*
 * Turns the URI lists carried by drops into local paths and other entries, handling the text as
 * raw bytes throughout. ReadDroppedItems takes the list out of the mime data. ParseUriList splits
 * it into trimmed lines. LocalPath then decides, line by line, whether a line is a file URI of
 * this machine, and decodes it through PercentDecoded.
 */
#include "desktop/dropped_items.h"

#include <unistd.h>

#include <QByteArray>
#include <QMimeData>

#include <climits>

#include "core/text.h"

namespace rondix {
namespace {

// %XX as the byte XX; a '%' without two hex digits stays as it is.
std::string PercentDecoded(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    // Example: "%20" gives 2*16+0 = 32, a space. "%zz", and a "%4" at the very end, fail the
    // checks and are copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
        HexDigitValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      // Skips the two hex digits just used.
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

bool ThisMachine(std::string_view host) {
  if (host.empty() || EqualsNoCase(host, "localhost")) return true;
  char name[HOST_NAME_MAX + 1] = {};
  return gethostname(name, sizeof name) == 0 && host == name;
}

// The local path of a file URI; empty when it is not one.
std::string LocalPath(std::string_view uri) {
  constexpr std::string_view kScheme = "file:";
  // The scheme is compared without case, so "FILE:/b.tga" is taken.
  if (uri.size() < kScheme.size() || !EqualsNoCase(uri.substr(0, kScheme.size()), kScheme))
    return {};
  std::string_view rest = uri.substr(kScheme.size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !ThisMachine(rest.substr(0, slash))) return {};
    // Keeps the slash, so the path starts with '/'.
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with('/')) return {};
  std::string path = PercentDecoded(rest);
  // Checked after decoding, because "%00" only becomes a zero byte here. Such a line then goes to
  // `others` as given.
  if (path.find('\0') != std::string::npos) return {};  // no file is named so
  return path;
}

}  // namespace

// A line ends at LF, and a CR before the LF is dropped. Each kept line goes to `paths` or `others`
// in list order.
DroppedItems ParseUriList(std::string_view text) {
  DroppedItems items;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = TrimBlanks(line);
    // A last line without LF consumes the rest and ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    std::string path = LocalPath(line);
    if (!path.empty()) {
      items.paths.push_back(std::move(path));
    } else {
      // Anything that is not a local path stays as its trimmed text.
      items.others.emplace_back(line);
    }
  }
  return items;
}

DroppedItems ReadDroppedItems(const QMimeData& data) {
  // A URI list wins over any other format the drop carries, plain text included.
  if (data.hasFormat(QStringLiteral("text/uri-list"))) {
    const QByteArray bytes = data.data(QStringLiteral("text/uri-list"));
    return ParseUriList(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  }
  const QString gnome = QStringLiteral("x-special/gnome-copied-files");
  if (data.hasFormat(gnome)) {
    // "copy" or "cut" on the first line, then the URIs.
    const QByteArray bytes = data.data(gnome);
    const std::string_view all(bytes.constData(), static_cast<size_t>(bytes.size()));
    const size_t first = all.find('\n');
    // Without a newline the data holds no URIs, and nothing is returned.
    if (first != std::string_view::npos) return ParseUriList(all.substr(first + 1));
  }
  return {};
}

}  // namespace rondix
