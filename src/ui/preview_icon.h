// The picture of the preview command: a framed landscape, drawn here since the themes carry
// no picture for it.
#pragma once
#include <QIcon>

namespace rondix {

QIcon PreviewIcon(int pixels);

}  // namespace rondix
