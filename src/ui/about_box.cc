/*
 * Builds the about dialog at a fixed size. It holds the banner at the top, a sunken frame with the
 * title and notice lines, captions, two LinkLabels for the site and the e-mail address, and a
 * default OK button. The links call dialogs.openExternal through a pointer to dialogs, which is
 * read on each click. reject forwards to accept, and keyPressEvent turns Return, Enter and Escape
 * into a click on OK, so every way of closing the dialog reports Accepted. OpenAboutBox runs the
 * dialog modally on the stack.
 */
#include "ui/about_box.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "core/product.h"
#include "desktop/workspace.h"
#include "ui/about_banner.h"

namespace rondix {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 240;

}  // namespace

// Plain text keeps a link's text from being read as rich text.
LinkLabel::LinkLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
    : QLabel(text, parent), onClick_(std::move(onClick)) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  setPalette(palette);
  setCursor(Qt::PointingHandCursor);
  setTextFormat(Qt::PlainText);
}

// pressed_ becomes true only for a left-button press. Any other press clears it.
void LinkLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a press and a release over the link, as with a button.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Clearing pressed_ here means a later release without a fresh press does nothing.
  pressed_ = false;
  event->accept();
  if (click && onClick_) onClick_();
}

AboutBox::AboutBox(QWidget* parent, const StringTable& strings, const DesktopDialogs& dialogs)
    : QDialog(parent, kFixedDialogFlags) {
  setWindowTitle(QStr(strings.GetText("About", "Title")));
  setFixedSize(kWidth, kHeight);

  // The banner, frame and labels are children of the dialog, which deletes them.
  auto* banner = new QLabel(this);
  banner->setPixmap(QPixmap::fromImage(DrawAboutBanner()));
  banner->setGeometry(0, 0, kAboutBannerWidth, kAboutBannerHeight);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  frame->setGeometry(0, 40, kWidth, 150);

  // These lines are centred across the frame, 20 pixels in from each side of the 360-pixel width.
  auto line = [this](const QString& text, int y) {
    auto* l = new QLabel(text, this);
    l->setGeometry(20, y, 320, 20);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setTextFormat(Qt::PlainText);
  };
  line(QStr(TitleText()), 50);
  line(QStr(kMakerNotice), 70);

  auto caption = [this](std::string_view text, int y, int width) {
    auto* l = new QLabel(QStr(text), this);
    l->setGeometry(80, y, width, 20);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  };
  caption(strings.GetText("About", "Website"), 100, 60);
  caption(strings.GetText("About", "Email"), 120, 50);

  // Read when clicked, so a test may swap the opener while the box is open.
  const DesktopDialogs* d = &dialogs;
  // If openExternal is empty, a click does nothing.
  auto open = [d](const std::string& target) {
    if (d->openExternal) d->openExternal(target);
  };
  // The link labels start at x 140, right of the captions at x 80, so their texts line up in one
  // column.
  web_ = new LinkLabel(
      QStr(kMakerSite), [open] { open(std::string(kMakerSite)); }, this);
  web_->setGeometry(140, 100, 215, 20);
  web_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mail_ = new LinkLabel(
      QStr(kSupportEmail), [open] { open("mailto:" + std::string(kSupportEmail)); }, this);
  mail_->setGeometry(140, 120, 215, 20);
  mail_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  ok_ = new QPushButton(QStr(strings.GetText("Dialog", "OK")), this);
  ok_->setGeometry(140, 200, 80, 25);
  // Return normally reaches OK as the default button, and keyPressEvent also routes it there
  // directly.
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

// QDialog sends Escape and the close box through reject. Forwarding to accept emits accepted once
// and never emits rejected.
void AboutBox::reject() { accept(); }

// Each of the three keys is consumed and clicks OK, which runs accept. Every other key goes to
// QDialog's own handling.
void AboutBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();
      ok_->click();
      return;
    default: QDialog::keyPressEvent(event);
  }
}

// exec blocks until the dialog closes, and the dialog is destroyed when the function returns.
void OpenAboutBox(QWidget* parent, const StringTable& strings, const DesktopDialogs& dialogs) {
  AboutBox box(parent, strings, dialogs);
  box.exec();
}

}  // namespace rondix
