/*
 * Lets the user look up a converter between two file extensions. CleanSearchExtension reduces each
 * field's text to lower-case ASCII letters and digits from its first 12 characters. The dialog
 * lays out the From and To fields with Search as the default button. Search cleans both fields and
 * stores them in the project, even when they are empty. It then warns and keeps the window, or
 * hides the window, opens the search address and accepts.
 */
#include "ui/converter_search.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/web_links.h"
#include "desktop/workspace.h"

namespace rondix {

std::string CleanSearchExtension(std::string_view text) {
  std::string cleaned;
  size_t characters = 0;
  for (char c : text) {
    // A UTF-8 continuation byte belongs to the character before it.
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    // The count rises only on a character's first byte, and the cut comes before any stripping.
    // For example, "a-b-c-d-e-f-g-h" keeps "a-b-c-d-e-f-", which gives "abcdef".
    if (!continuation && ++characters > kSearchExtensionLength) break;
    // Only ASCII capitals are lowered. Every non-ASCII byte then fails the filter and is dropped.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) cleaned += c;
  }
  return cleaned;
}

ConverterSearch::ConverterSearch(QWidget* parent, const StringTable& strings, ProjectState& project,
                                 const DesktopDialogs& dialogs)
    : QDialog(parent, kFixedDialogFlags), strings_(strings), project_(project), dialogs_(dialogs) {
  setWindowTitle(QStr(strings.GetText("Custom-Converter", "Title")));
  setFixedSize(370, 60);

  auto label = [this](std::string_view key, int x, int width) {
    auto* l = new QLabel(QStr(strings_.GetText("Custom-Converter", key)), this);
    l->setGeometry(x, 23, width, 20);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  };
  label("From", 10, 40);
  from_ = new QLineEdit(this);
  from_->setGeometry(50, 20, 80, 20);
  label("To", 150, 30);
  to_ = new QLineEdit(this);
  to_->setGeometry(180, 20, 80, 20);

  search_ = new QPushButton(QStr(strings.GetText("Custom-Converter", "Search")), this);
  search_->setGeometry(280, 18, 80, 25);
  search_->setDefault(true);
  search_->setAutoDefault(true);
  connect(search_, &QPushButton::clicked, this, [this] { Search(); });

  from_->setFocus();
}

void ConverterSearch::Search() {
  const std::string from = CleanSearchExtension(Utf8(from_->text()));
  const std::string to = CleanSearchExtension(Utf8(to_->text()));
  // Both values are stored before the empty check, so a failed search still updates the project.
  project_.searchFrom = from;
  project_.searchTo = to;
  if (from.empty() || to.empty()) {
    if (dialogs_.warning)
      dialogs_.warning(this, std::string(strings_.GetText("Msg", "Empty extensions")));
    return;
  }
  // Hiding first takes the window off screen before the external page opens.
  hide();
  if (dialogs_.openExternal) dialogs_.openExternal(ConverterSearchAddress(from, to));
  accept();
}

void OpenConverterSearch(QWidget* parent, const StringTable& strings, ProjectState& project,
                         const DesktopDialogs& dialogs) {
  ConverterSearch window(parent, strings, project, dialogs);
  window.exec();
}

}  // namespace rondix
