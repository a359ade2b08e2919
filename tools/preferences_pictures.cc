// Pictures of every page of the preferences dialog, for looking at its layout:
//   preferences_pictures FOLDER
// writes FOLDER/preferences-PAGE.png, the watermark page twice (text and picture). Drawn off
// screen unless QT_QPA_PLATFORM names a platform (scripts/screenshots runs it on Xvfb).
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/project.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "platform/paths.h"
#include "storage/string_table.h"
#include "ui/image_sets.h"
#include "ui/preferences_dialog.h"
#include "ui/theme_registry.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: preferences_pictures FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);

  using namespace rondix;
  SettingsStore settings;
  ResetSettings(settings, false);
  ProjectState project;
  const StringTable strings;
  ImageSets images;
  LoadBuiltInImages(images, ToolbarIconPixels(2));
  PreferencesContext ctx{settings, project, strings, &images};
  // The themes the program beside this tool finds (the build folder's gfx/).
  ctx.themes = DiscoverThemes(ThemeFolder(ProgramFolder()));
  // The pages that show more with their step on.
  settings.SetInt(setting::kDoFrame, 1);
  settings.SetInt(setting::kDoImageRotation, 1);
  struct Shot {
    int page;
    int watermark;  // "Do Watermark": 1 text, 2 picture
    const char* name;
  } shots[] = {{0, 1, "general"}, {1, 1, "interface"},      {2, 1, "input"},
               {3, 1, "output"},  {4, 1, "transform"},      {5, 1, "adjustment"},
               {6, 1, "frame"},   {7, 1, "watermark-text"}, {7, 2, "watermark-image"},
               {8, 1, "advanced"}};
  int failed = 0;
  for (const Shot& shot : shots) {
    settings.SetInt(setting::kDoWatermark, shot.watermark);
    project.preferencesStartPage = shot.page;
    PreferencesDialog dialog(ctx);
    dialog.show();
    QApplication::processEvents();
    const std::string path = folder + "/preferences-" + shot.name + ".png";
    if (!dialog.grab().save(QString::fromStdString(path))) {
      std::fprintf(stderr, "preferences_pictures: cannot write %s\n", path.c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
