// The preview's latency: the window follows CHANGES changes of the text watermark's X offset
// on one picture; for each, the time from the change to the new picture drawn in the window,
// and the longest the event loop was held while the picture was rendered (the longest gap
// between the ticks of a 1 ms timer, less the millisecond). Prints "<median ms> <longest ms>
// <longest stall ms>".
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings.h"
#include "ui/preview_window.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_preview PICTURE.tga CHANGES\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  using namespace rondix;
  const std::string picture = argv[1];
  const int changes = std::atoi(argv[2]);

  StringTable strings;
  PreviewWindow window(strings);
  window.resize(800, 600);
  window.show();

  PreviewRequest request{{}, {}, {picture, {}, {}}};
  ResetSettings(request.settings, false);
  request.settings.SetInt(setting::kDoWatermark, 1);
  request.settings.SetText(setting::kFont, "DejaVu Sans");
  request.settings.SetText(setting::kWatermarkText, "Pelloran TGA to PNG %width%x%height%");
  request.settings.SetInt(setting::kTextPosition, 4);
  request.state.currentOutputFolder = "/tmp/";
  request.state.outputExtension = "png";

  QElapsedTimer clock;
  clock.start();
  int64_t lastTick = 0, longestStall = 0;
  bool measuring = false;
  // Every millisecond: the loop sleeps between ticks, so the ticker takes no core of its own.
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const int64_t now = clock.nsecsElapsed();
    if (measuring) longestStall = std::max(longestStall, now - lastTick);
    lastTick = now;
  });
  ticker.start();

  std::vector<double> latencies;
  uint64_t waitingFor = 0;
  int64_t changedAt = 0;
  QObject::connect(window.canvas(), &PreviewCanvas::painted, [&](uint64_t look) {
    if (look != waitingFor) return;
    latencies.push_back(static_cast<double>(clock.nsecsElapsed() - changedAt) / 1e6);
    waitingFor = 0;
  });
  QObject::connect(&window.renderer(), &PreviewRenderer::rendered, [](const PreviewPicture& look) {
    if (look.status == Preview::Status::kReady) return;
    std::fprintf(stderr, "the picture was not rendered: %s\n", look.reason.c_str());
    std::exit(1);
  });
  // One look first, so the font and the window are ready as they are for a user.
  for (int i = 0; i <= changes; ++i) {
    request.settings.SetInt(setting::kTextXOffset, 10 + 5 * i);
    measuring = false;
    QApplication::processEvents();
    lastTick = clock.nsecsElapsed();
    measuring = i > 0;
    changedAt = clock.nsecsElapsed();
    window.Show(request);
    waitingFor = window.renderer().newest();
    while (waitingFor != 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (i == 0) latencies.clear();
  }
  ticker.stop();
  std::sort(latencies.begin(), latencies.end());
  std::printf("%.1f %.1f %.1f\n", latencies[latencies.size() / 2], latencies.back(),
              std::max(0.0, static_cast<double>(longestStall) / 1e6 - 1));
  return 0;
}
